// Timers, behind an interface so tests can move time themselves instead of
// waiting for it.
#pragma once

#include <functional>
#include <memory>

namespace bm {

class Timer {
  public:
    virtual ~Timer() = default;
    // (Re)starts the timer: the callback runs `milliseconds` from now and,
    // for a repeating timer, every `milliseconds` after that until stopped.
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

class TimerSource {
  public:
    virtual ~TimerSource() = default;
    // The callback runs on the user-interface thread, never after the timer
    // is destroyed.
    virtual std::unique_ptr<Timer> MakeTimer(bool repeating, std::function<void()> onTimeout) = 0;
};

// Timers of the Qt event loop.
class QtTimerSource : public TimerSource {
  public:
    std::unique_ptr<Timer> MakeTimer(bool repeating, std::function<void()> onTimeout) override;
};

}  // namespace bm
