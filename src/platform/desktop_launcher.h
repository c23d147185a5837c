// The launcher of a Linux desktop: opens sites in the desktop's default web
// browser and ftp addresses in its file manager.
//
// The program asks for "the command registered for HTML files" and starts
// the program named in it. Here that command comes from the desktop entry of
// the default web browser (`xdg-settings get default-web-browser`, then that
// .desktop file in the XDG data folders, then its Exec line); when there is
// no such browser the command names xdg-open. The program path always stands
// in double quotes, so the command reads like the Windows one.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace bm {

namespace desktop {

// The general escapes of a desktop-file value: \s \n \t \r \\.
std::string UnescapeValue(std::string_view value);

// The value of key `key` in the "[Desktop Entry]" group, unescaped;
// nullopt when the group or the key is missing.
std::optional<std::string> DesktopEntryValue(std::string_view fileText, std::string_view key);

// Splits an Exec value into arguments by the desktop-entry quoting rules
// (blanks separate; "..." groups, where \" \` \$ \\ stand for the character).
// nullopt for an unterminated quote or an empty line.
std::optional<std::vector<std::string>> SplitExec(std::string_view exec);

// Puts `url` in place of the file and URL field codes (%u %U %f %F), drops
// the other field codes and turns "%%" into "%". When the line has no file
// or URL field code, the URL is added as the last argument.
std::vector<std::string> ExpandFieldCodes(const std::vector<std::string>& args,
                                          const std::string& url);

// Candidate paths, relative to an "applications" folder, of a desktop file
// ID: the ID itself, then with its leading dashes taken as sub-folders
// ("kde-foo.desktop" -> "kde/foo.desktop").
std::vector<std::string> DesktopIdPaths(const std::string& desktopId);

// The registered-command form: program path in double quotes, then the other
// arguments separated by blanks.
std::string QuotedCommand(const std::string& programPath, const std::vector<std::string>& rest);

}  // namespace desktop

class DesktopLauncher : public Launcher {
  public:
    // What the launcher takes from the desktop; the defaults ask the real
    // one, tests put in their own.
    struct Environment {
        // The desktop file ID of the default web browser ("firefox.desktop"); empty when none.
        std::function<QString()> defaultBrowserId;
        // The "applications" folders, most important first.
        QStringList applicationDirs;
        // Absolute path of a program found in PATH (an absolute path is checked
        // as it is); empty when not found.
        std::function<QString(const QString&)> findExecutable;
        // Starts a program detached; false when it could not be started.
        std::function<bool(const QString&, const QStringList&)> startDetached;
    };

    DesktopLauncher();
    explicit DesktopLauncher(Environment env);

    QString RegisteredHtmlCommand() override;
    void ShellOpen(const QString& program, const QString& parameter, bool maximized) override;
    // No window of the Windows browser classes exists on this desktop.
    bool MaximizeFrame(const QString& windowClass) override;

    static Environment SystemEnvironment();

  private:
    // The browser's Exec line, to start it with its own options when the
    // program of the registered command is opened.
    struct Browser {
        QString program;
        std::vector<std::string> args;  // after the program
    };
    std::optional<Browser> FindDefaultBrowser() const;

    Environment env_;
    std::optional<Browser> lastBrowser_;
};

}  // namespace bm
