// Fakes behind the platform seam for widget tests: a fixed clock, a
// temporary program folder, a chosen identity, a recording clipboard,
// dialogs that answer from queues and record every message, and a launcher
// that records what would start.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace bm {
class TAMainForm;
}

namespace bm::test {

class FixedClock : public Clock {
public:
    LocalDateTime now{2026, 12, 12, 9, 5, 0};
    LocalDateTime Now() override { return now; }
};

class FakeIdentity : public IdentitySource {
public:
    std::string login = "taro";
    std::string computer = "TESTPC";
    std::string address = "192.0.2.10";
    std::optional<ProductValues> product = DefaultProduct();

    static ProductValues DefaultProduct();
    std::string LoginName() override { return login; }
    std::string ComputerName() override { return computer; }
    std::string HostAddress() override { return address; }
    std::optional<ProductValues> ReadProductValues() override { return product; }
};

class FakeClipboard : public Clipboard {
public:
    QString text;
    bool secret = false;
    int setCount = 0;
    void SetText(const QString& t, bool s) override {
        text = t;
        secret = s;
        ++setCount;
    }
    QString Text() override { return text; }
    void Clear() override {
        text.clear();
        secret = false;
        ++clearCount;
    }
    int clearCount = 0;
};

// Timers that run on a fake clock: nothing fires until a test moves the
// clock with Advance, which runs every timer that falls due on the way, in
// the order of their deadlines.
class FakeTimers : public TimerSource {
  public:
    FakeTimers() = default;
    ~FakeTimers() override;
    FakeTimers(const FakeTimers&) = delete;
    FakeTimers& operator=(const FakeTimers&) = delete;

    std::unique_ptr<Timer> MakeTimer(bool repeating, std::function<void()> onTimeout) override;
    // Moves the clock forward by `milliseconds`.
    void Advance(long long milliseconds);
    // Milliseconds since the fake clock began.
    long long Now() const { return now_; }

  private:
    class FakeTimer;
    friend class FakeTimer;
    long long now_ = 0;
    std::vector<FakeTimer*> timers_;
};

// One box the program showed.
struct ShownBox {
    enum Kind { Information, Confirm, Plain, Input, OpenFile, SaveFile, Modal } kind;
    QString text;  // message, or the caption of an input box
};

class ScriptedDialogs : public Dialogs {
public:
    std::vector<ShownBox> shown;
    std::deque<bool> confirmAnswers;                    // default: No
    std::deque<std::optional<QString>> inputAnswers;    // default: cancel
    std::deque<QString> inputInitials;                  // initial values seen
    std::deque<std::optional<QString>> openAnswers;     // default: cancel
    std::deque<std::optional<QString>> saveAnswers;     // default: cancel
    QString lastFilter;

    void Information(QWidget*, const QString& text) override { shown.push_back({ShownBox::Information, text}); }
    bool Confirm(QWidget*, const QString& text) override;
    void Plain(QWidget*, const QString& text) override { shown.push_back({ShownBox::Plain, text}); }
    std::optional<QString> InputText(QWidget*, const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    std::optional<QString> OpenFileName(QWidget*, const QString& filter) override;
    std::optional<QString> SaveFileName(QWidget*, const QString& filter) override;
    int ExecModal(QDialog* dialog) override;

    // Messages of the information, confirmation and plain boxes, in order.
    std::vector<QString> Messages() const;
    // True when some box's text equals `text`.
    bool Showed(const QString& text) const;
    void Clear() { shown.clear(); }
};

class FakeLauncher : public Launcher {
public:
    struct Start {
        QString program;
        QString parameter;
        bool maximized;
    };
    QString htmlCommand = QStringLiteral("\"/usr/bin/firefox\" %u");
    bool frameExists = false;
    std::vector<Start> starts;
    std::vector<QString> maximizeRequests;
    int commandLookups = 0;

    QString RegisteredHtmlCommand() override {
        ++commandLookups;
        return htmlCommand;
    }
    void ShellOpen(const QString& program, const QString& parameter, bool maximized) override {
        starts.push_back({program, parameter, maximized});
    }
    bool MaximizeFrame(const QString& windowClass) override {
        if (!frameExists) return false;
        maximizeRequests.push_back(windowClass);
        return true;
    }
};

// A whole fake platform on a temporary program folder. Several windows
// made from one FakePlatform share the folder: the second is the next start.
class FakePlatform {
public:
    FakePlatform();
    // Uses an existing folder (must end with "/") instead of a fresh one.
    explicit FakePlatform(const std::string& folder);

    FixedClock clock;
    FakeIdentity identity;
    FakeClipboard clipboard;
    ScriptedDialogs dialogs;
    FakeLauncher launcher;
    FakeTimers timers;

    Platform& platform() { return platform_; }
    const std::string& folder() const { return platform_.programFolder; }
    // Path of a file in the program folder.
    std::string path(const std::string& name) const { return platform_.programFolder + name; }
    std::string dataFile() const { return path("Korvanblik121126.inf"); }

    // Creates the main window and runs its start (create, show) as the program does.
    std::unique_ptr<TAMainForm> Start();

private:
    void Wire();
    std::unique_ptr<QTemporaryDir> dir_;
    Platform platform_;
};

// While alive, files this process writes cannot grow beyond `bytes`
// (a full disk); SIGXFSZ is ignored so writes fail with EFBIG instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long oldSoft_ = 0;
    void (*oldHandler_)(int) = nullptr;
};

// The whole file as bytes ("" when missing).
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// A folder's files as name -> bytes (folders are listed as "<folder>").
using Snapshot = std::map<std::string, std::string>;
Snapshot Take(const std::string& folder);

// True when only the owner may read and write the file (mode 0600).
bool OnlyOwnerReadWrite(const std::string& path);

}  // namespace bm::test
