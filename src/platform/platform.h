// The seam between the program and the operating system.
//
// Everything the program asks of the desktop goes through one Platform
// value handed to the main window: the clock, the program folder, the
// identity sources, the clipboard, every modal box, the launcher that
// opens a site, and the timers. Production wires the Linux/Qt
// implementations (MakeDesktopPlatform); tests wire fakes that answer from
// a script and timers that run only when the test moves their clock.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/identity.h"
#include "platform/timer.h"

class QDialog;
class QWidget;

namespace bm {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Replaces the clipboard with plain text. `secret` adds the hint that
    // clipboard managers read to keep the text out of their history.
    virtual void SetText(const QString& text, bool secret = false) = 0;
    virtual QString Text() = 0;  // empty when the clipboard holds no text
    // Empties the clipboard.
    virtual void Clear() = 0;
};

// Every modal box of the program. Nothing else may open one, so a test can
// answer each from a queue and see every message the user would have seen.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The information box: title "情報", information icon, one "OK" button.
    virtual void Information(QWidget* parent, const QString& text) = 0;
    // The confirmation box: title "確認", question icon, "はい(&Y)" / "いいえ(&N)".
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    // The plain box: no icon, one OK button, titled with the application title.
    virtual void Plain(QWidget* parent, const QString& text) = 0;
    // One-line text input; nullopt when cancelled.
    virtual std::optional<QString> InputText(QWidget* parent, const QString& caption,
                                             const QString& prompt, const QString& initial) = 0;
    // File dialogs with a filter such as "ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ（*.csv）|*.csv"; nullopt when cancelled.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& filter) = 0;
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& filter) = 0;
    // Runs one of the program's own modal windows (the About box).
    virtual int ExecModal(QDialog* dialog) = 0;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // The command line registered for opening HTML files, with the program
    // path in double quotes; empty when there is none.
    virtual QString RegisteredHtmlCommand() = 0;
    // Starts `program` with one parameter; `maximized` asks for a maximized window.
    // "explorer.exe" stands for the desktop's file manager.
    virtual void ShellOpen(const QString& program, const QString& parameter, bool maximized) = 0;
    // Finds a browser frame window of the given class and maximizes it;
    // false when there is none (then nothing is sent).
    virtual bool MaximizeFrame(const QString& windowClass) = 0;
};

struct Platform {
    Clock* clock = nullptr;
    std::string programFolder;  // native path, ends with "/"
    IdentitySource* identity = nullptr;
    Clipboard* clipboard = nullptr;
    Dialogs* dialogs = nullptr;
    Launcher* launcher = nullptr;
    TimerSource* timers = nullptr;
};

// Owns the real implementations behind a Platform.
class DesktopPlatform {
public:
    DesktopPlatform();
    ~DesktopPlatform();
    Platform& platform() { return platform_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Platform platform_;
};

// The application title shown on the task bar and in the plain box.
inline const char* const kApplicationTitle = "QTRN-MOLTKP";

}  // namespace bm
