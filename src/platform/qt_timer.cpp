/*
 * Backs the Timer interface with a QTimer owned by each QtTimer. The repeating flag chooses
 * single-shot or repeating once, at construction, and each timeout calls the stored callback.
 */
#include <QTimer>

#include "platform/timer.h"

namespace bm {
namespace {

class QtTimer : public Timer {
  public:
    QtTimer(bool repeating, std::function<void()> onTimeout) : onTimeout_(std::move(onTimeout)) {
        timer_.setSingleShot(!repeating);
        timer_.setTimerType(Qt::CoarseTimer);
        // The connection ends when timer_ is destroyed together with this object, so capturing
        // this is not used after destruction.
        QObject::connect(&timer_, &QTimer::timeout, [this] { onTimeout_(); });
    }
    void Start(int milliseconds) override { timer_.start(milliseconds); }
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
    std::function<void()> onTimeout_;
};

}  // namespace

std::unique_ptr<Timer> QtTimerSource::MakeTimer(bool repeating, std::function<void()> onTimeout) {
    return std::make_unique<QtTimer>(repeating, std::move(onTimeout));
}

}  // namespace bm
