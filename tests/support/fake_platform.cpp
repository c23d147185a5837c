/*
 * Implements the test fakes. Dialogs pop queued answers and record every box, and timers run on a
 * millisecond clock that only tests move. A platform object wires these fakes into one Platform,
 * and a guard lowers the file-size limit, alongside small file helpers. The caller owns each timer
 * through the unique_ptr, while FakeTimers keeps only raw pointers. A timer that is destroyed
 * removes itself from that list, and destroying FakeTimers detaches the timers, so neither side
 * touches a dead object.
 */
#include "support/fake_platform.h"

#include <sys/resource.h>

#include <QApplication>
#include <QDialog>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/main_window.h"

namespace bm::test {

namespace {
// The next scripted answer of a box; cancel when the script has run out.
std::optional<QString> PopAnswer(std::deque<std::optional<QString>>& answers) {
    // An empty queue means cancel. A queued nullopt also cancels, but it is consumed.
    if (answers.empty()) return std::nullopt;
    const bool given = answers.front().has_value();
    QString text = given ? *answers.front() : QString();
    answers.pop_front();
    if (!given) return std::nullopt;
    return text;
}
}  // namespace

ProductValues FakeIdentity::DefaultProduct() {
    ProductValues p;
    p.name = "Debian GNU/Linux 12 (bookworm)";
    p.id = "0123456789abcdef0123456789abcdef";
    p.digitalProductId.assign(164, 0);
    // The key bytes are i*7 truncated to a byte (52 gives 108), which is non-zero, so the decoded
    // key is not all "B".
    for (int i = 52; i <= 66; ++i) p.digitalProductId[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7);
    return p;
}

bool ScriptedDialogs::Confirm(QWidget*, const QString& text) {
    shown.push_back({ShownBox::Confirm, text});
    // With no answer queued, the box is answered No.
    if (confirmAnswers.empty()) return false;
    const bool a = confirmAnswers.front();
    confirmAnswers.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::InputText(QWidget*, const QString& caption, const QString&,
                                                  const QString& initial) {
    shown.push_back({ShownBox::Input, caption});
    inputInitials.push_back(initial);
    return PopAnswer(inputAnswers);
}

std::optional<QString> ScriptedDialogs::OpenFileName(QWidget*, const QString& filter) {
    shown.push_back({ShownBox::OpenFile, filter});
    // The open and save boxes both overwrite lastFilter.
    lastFilter = filter;
    return PopAnswer(openAnswers);
}

std::optional<QString> ScriptedDialogs::SaveFileName(QWidget*, const QString& filter) {
    shown.push_back({ShownBox::SaveFile, filter});
    lastFilter = filter;
    return PopAnswer(saveAnswers);
}

int ScriptedDialogs::ExecModal(QDialog* dialog) {
    shown.push_back({ShownBox::Modal, dialog->windowTitle()});
    // The dialog is never run and always counts as accepted, so the code after it continues
    // without user input.
    return QDialog::Accepted;
}

std::vector<QString> ScriptedDialogs::Messages() const {
    std::vector<QString> out;
    // Input, file and modal boxes are left out, because their texts are captions or filters.
    for (const auto& b : shown)
        if (b.kind == ShownBox::Information || b.kind == ShownBox::Confirm || b.kind == ShownBox::Plain)
            out.push_back(b.text);
    return out;
}

bool ScriptedDialogs::Showed(const QString& text) const {
    for (const auto& b : shown)
        if (b.text == text) return true;
    return false;
}

class FakeTimers::FakeTimer : public Timer {
  public:
    FakeTimer(FakeTimers* owner, bool repeating, std::function<void()> onTimeout)
        : owner(owner), repeating(repeating), onTimeout(std::move(onTimeout)) {}
    ~FakeTimer() override {
        // Leaving the list keeps Advance from calling a destroyed timer. The owner is null once
        // FakeTimers itself is gone.
        if (owner) std::erase(owner->timers_, this);
    }
    void Start(int milliseconds) override {
        interval = milliseconds;
        active = true;
        // The deadline is relative to the current fake time, so starting again replaces the old
        // deadline.
        if (owner) deadline = owner->now_ + milliseconds;
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }

    FakeTimers* owner;
    bool repeating;
    std::function<void()> onTimeout;
    int interval = 0;
    long long deadline = 0;
    bool active = false;
};

FakeTimers::~FakeTimers() {
    // Detaching lets timers that outlive their source skip erasing from a destroyed vector.
    for (FakeTimer* t : timers_) t->owner = nullptr;
}

std::unique_ptr<Timer> FakeTimers::MakeTimer(bool repeating, std::function<void()> onTimeout) {
    auto timer = std::make_unique<FakeTimer>(this, repeating, std::move(onTimeout));
    timers_.push_back(timer.get());
    return timer;
}

void FakeTimers::Advance(long long milliseconds) {
    // For example, from now 0 with a repeating 100 ms timer, Advance(250) fires it at 100 and 200,
    // leaves now at 250 and the next deadline at 300.
    const long long target = now_ + milliseconds;
    for (;;) {
        // The earliest timer due by the target; a callback may start, stop
        // or destroy timers, so the list is searched afresh every time.
        FakeTimer* next = nullptr;
        for (FakeTimer* t : timers_)
            if (t->active && t->deadline <= target && (!next || t->deadline < next->deadline))
                next = t;
        if (!next) break;
        // The clock is moved before the callback, so timers started inside it count from the
        // firing time.
        now_ = next->deadline;
        if (next->repeating)
            next->deadline += std::max(next->interval, 1);
        else
            next->active = false;
        next->onTimeout();
    }
    // The clock lands on the target even when nothing fired.
    now_ = target;
}

FakePlatform::FakePlatform() : dir_(std::make_unique<QTemporaryDir>()) {
    std::string folder = dir_->path().toStdString();
    // path() appends names directly, so the folder must end with '/'.
    if (folder.back() != '/') folder += '/';
    platform_.programFolder = folder;
    Wire();
}

// No temporary folder is made here, so the caller's folder is left in place.
FakePlatform::FakePlatform(const std::string& folder) {
    platform_.programFolder = folder;
    Wire();
}

// The Platform holds pointers to these members, so this object must outlive every window started
// from it.
void FakePlatform::Wire() {
    platform_.clock = &clock;
    platform_.identity = &identity;
    platform_.clipboard = &clipboard;
    platform_.dialogs = &dialogs;
    platform_.launcher = &launcher;
    platform_.timers = &timers;
}

std::unique_ptr<TAMainForm> FakePlatform::Start() {
    auto form = std::make_unique<TAMainForm>(platform_);
    form->show();
    // Processing events lets whatever show() queued run before the test looks at the window.
    QApplication::processEvents();
    return form;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    // With SIGXFSZ ignored, a write beyond the limit fails instead of ending the process. The old
    // handler is kept for restoring.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    // Only the soft limit is changed; the hard limit is left as it was.
    getrlimit(RLIMIT_FSIZE, &r);
    oldSoft_ = r.rlim_cur;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = oldSoft_;
    setrlimit(RLIMIT_FSIZE, &r);
    std::signal(SIGXFSZ, oldHandler_);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file leaves the stream failed, which yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

Snapshot Take(const std::string& folder) {
    namespace fs = std::filesystem;
    Snapshot s;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Only the top level is listed, and subfolders appear as "<folder>".
        s[name] = e.is_regular_file() ? ReadBytes(e.path().string()) : std::string("<folder>");
    }
    return s;
}

bool OnlyOwnerReadWrite(const std::string& path) {
    namespace fs = std::filesystem;
    // The comparison is exact, so any other permission bit, such as execute or group, makes it
    // false.
    return fs::status(path).permissions() == (fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace bm::test
