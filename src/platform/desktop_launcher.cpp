/*
 * Finds the default web browser of a Linux desktop through its desktop entry and starts it, or
 * xdg-open, with a URL. RegisteredHtmlCommand asks the environment for the browser's desktop file
 * ID, searches the applications folders for that file, reads and splits its Exec value, resolves
 * the program and remembers the result in lastBrowser_. ShellOpen compares the program it is given
 * with that remembered one to rebuild the browser's own arguments with the URL expanded into them,
 * so it relies on RegisteredHtmlCommand having run first. The desktop helpers are pure text
 * functions; every system access goes through the Environment callbacks.
 */
#include "platform/desktop_launcher.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace bm {

namespace desktop {

std::string UnescapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A backslash that is the last character is kept as it is.
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const char n = value[++i];
        switch (n) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:  // not a general escape: left for the Exec quoting rules
                out += '\\';
                out += n;
                break;
        }
    }
    return out;
}

namespace {

std::string_view TrimAscii(std::string_view s) {
    // Only space, tab and CR are trimmed; CR covers files with CRLF line ends, since lines are
    // split on LF alone.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool IsFileOrUrlCode(char c) {
    return c == 'u' || c == 'U' || c == 'f' || c == 'F';
}

bool NeedsQuotes(const std::string& arg) {
    return arg.empty() || arg.find_first_of(" \t\n\"'\\`$") != std::string::npos;
}

std::string QuoteArg(const std::string& arg) {
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

std::optional<std::string> DesktopEntryValue(std::string_view fileText, std::string_view key) {
    bool inEntry = false;
    std::size_t pos = 0;
    // The <= bound lets the last line be read when the text has no final newline; when it has one,
    // an extra empty line is read and skipped.
    while (pos <= fileText.size()) {
        std::size_t end = fileText.find('\n', pos);
        if (end == std::string_view::npos) end = fileText.size();
        const std::string_view line = TrimAscii(fileText.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any later group header ends the entry group, so keys in other groups such as desktop
            // actions are not matched.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        // Localized keys ("Name[ja]") are other keys.
        if (TrimAscii(line.substr(0, eq)) != key) continue;
        // The first matching key wins; a repeat of it later in the group is ignored.
        return UnescapeValue(TrimAscii(line.substr(eq + 1)));
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> SplitExec(std::string_view exec) {
    std::vector<std::string> args;
    std::string current;
    // inToken records that an argument has begun, so an empty quoted pair "" still gives an empty
    // argument while runs of blanks give none.
    bool inToken = false;
    bool quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            // Inside quotes a backslash takes whatever character follows literally.
            if (c == '\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inToken) args.push_back(std::move(current));
            current.clear();
            inToken = false;
        } else if (c == '"') {
            quoted = true;
            inToken = true;
        } else if (c == '\\' && i + 1 < exec.size()) {
            current += exec[++i];
            inToken = true;
        } else {
            current += c;
            inToken = true;
        }
    }
    // An unterminated quote or a line of only blanks fails, and FindDefaultBrowser then treats the
    // browser as unknown.
    if (quoted) return std::nullopt;
    if (inToken) args.push_back(std::move(current));
    if (args.empty()) return std::nullopt;
    return args;
}

std::vector<std::string> ExpandFieldCodes(const std::vector<std::string>& args,
                                          const std::string& url) {
    std::vector<std::string> out;
    bool placed = false;
    for (const std::string& arg : args) {
        // A list code standing alone is replaced by the one URL.
        if (arg == "%U" || arg == "%F" || arg == "%u" || arg == "%f") {
            out.push_back(url);
            placed = true;
            continue;
        }
        std::string expanded;
        bool dropped = false;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            // A lone % at the end of an argument is kept literally.
            if (arg[i] != '%' || i + 1 == arg.size()) {
                expanded += arg[i];
                continue;
            }
            const char code = arg[++i];
            if (code == '%') {
                expanded += '%';
            } else if (IsFileOrUrlCode(code)) {
                expanded += url;
                placed = true;
            } else {
                dropped = true;  // %i %c %k and the deprecated codes carry nothing here
            }
        }
        // An argument that was only "%i" vanishes, "--icon=%i" survives as "--icon=", and "%%"
        // alone becomes "%" and is kept because nothing was dropped.
        if (dropped && expanded.empty()) continue;
        out.push_back(std::move(expanded));
    }
    // Example: ["--new-window"] with no field code gives ["--new-window", url].
    if (!placed) out.push_back(url);
    return out;
}

std::vector<std::string> DesktopIdPaths(const std::string& desktopId) {
    // The ID itself comes first, so a dashed file name in the top folder is preferred over the
    // sub-folder forms.
    std::vector<std::string> paths{desktopId};
    std::string path = desktopId;
    for (std::size_t pos = path.find('-'); pos != std::string::npos;
         pos = path.find('-', pos + 1)) {
        // Dashes are replaced cumulatively from the left: "a-b-c.desktop" gives "a/b-c.desktop"
        // and then "a/b/c.desktop".
        path[pos] = '/';
        paths.push_back(path);
    }
    return paths;
}

std::string QuotedCommand(const std::string& programPath, const std::vector<std::string>& rest) {
    std::string out = QuoteArg(programPath);
    for (const std::string& arg : rest) {
        out += ' ';
        // Only empty arguments and those with blanks, quotes, backslashes, backquotes or dollar
        // signs are quoted; "%u" stays bare.
        out += NeedsQuotes(arg) ? QuoteArg(arg) : arg;
    }
    return out;
}

}  // namespace desktop

namespace {

std::string ToUtf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

QString FromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList ToQt(const std::vector<std::string>& args) {
    QStringList out;
    for (const std::string& a : args) out << FromUtf8(a);
    return out;
}

}  // namespace

DesktopLauncher::Environment DesktopLauncher::SystemEnvironment() {
    Environment env;
    // An absolute name is accepted only when it is an existing executable regular file; other
    // names are searched in PATH.
    env.findExecutable = [](const QString& name) -> QString {
        if (QFileInfo(name).isAbsolute()) {
            const QFileInfo info(name);
            return info.isFile() && info.isExecutable() ? name : QString();
        }
        return QStandardPaths::findExecutable(name);
    };
    env.defaultBrowserId = [find = env.findExecutable]() -> QString {
        const QString tool = find(QStringLiteral("xdg-settings"));
        if (tool.isEmpty()) return {};
        QProcess p;
        p.start(tool, {QStringLiteral("get"), QStringLiteral("default-web-browser")});
        // xdg-settings gets five seconds; on a timeout it is killed and given one more second, and
        // the result counts as no default browser.
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(1000);
            return {};
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
        // The output ends with a newline, hence the trim.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    env.applicationDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    env.startDetached = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    return env;
}

DesktopLauncher::DesktopLauncher() : DesktopLauncher(SystemEnvironment()) {}

DesktopLauncher::DesktopLauncher(Environment env) : env_(std::move(env)) {}

std::optional<DesktopLauncher::Browser> DesktopLauncher::FindDefaultBrowser() const {
    const QString id = env_.defaultBrowserId ? env_.defaultBrowserId() : QString();
    // An ID is a file name; anything with a path in it is not one.
    if (id.isEmpty() || !id.endsWith(QStringLiteral(".desktop")) || id.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString& dir : env_.applicationDirs) {
        // Folders are tried in order, and within each folder every candidate path of the ID; the
        // first file that opens ends the search even when it proves unusable.
        for (const std::string& rel : desktop::DesktopIdPaths(ToUtf8(id))) {
            QFile file(dir + QLatin1Char('/') + FromUtf8(rel));
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = file.readAll();
            const auto exec = desktop::DesktopEntryValue(
                std::string_view(text.constData(), static_cast<std::size_t>(text.size())), "Exec");
            // The first file found decides, as for the desktop itself.
            if (!exec) return std::nullopt;
            auto args = desktop::SplitExec(*exec);
            if (!args) return std::nullopt;
            // The first Exec word may be a bare name or an absolute path; either way it must
            // resolve to an executable, or the browser counts as unknown.
            const QString program = env_.findExecutable(FromUtf8(args->front()));
            if (program.isEmpty()) return std::nullopt;
            args->erase(args->begin());
            return Browser{program, std::move(*args)};
        }
    }
    return std::nullopt;
}

QString DesktopLauncher::RegisteredHtmlCommand() {
    // Each call repeats the lookup and overwrites lastBrowser_, so ShellOpen always matches
    // against the most recent command.
    lastBrowser_ = FindDefaultBrowser();
    if (!lastBrowser_) {
        // No default browser known: let xdg-open choose one.
        const QString xdgOpen = env_.findExecutable(QStringLiteral("xdg-open"));
        if (xdgOpen.isEmpty()) return {};
        // The "%u" argument makes ShellOpen pass the URL to xdg-open as its only argument through
        // ExpandFieldCodes.
        lastBrowser_ = Browser{xdgOpen, {"%u"}};
    }
    // Example: program /usr/bin/firefox with args ["%u"] gives "/usr/bin/firefox" in double quotes
    // followed by %u.
    return FromUtf8(desktop::QuotedCommand(ToUtf8(lastBrowser_->program), lastBrowser_->args));
}

void DesktopLauncher::ShellOpen(const QString& program, const QString& parameter, bool maximized) {
    // Whether the browser window comes up maximized is the window manager's decision here.
    (void)maximized;
    // A request for explorer.exe goes to xdg-open with the parameter as its only argument; without
    // xdg-open nothing starts.
    if (program.compare(QStringLiteral("explorer.exe"), Qt::CaseInsensitive) == 0) {
        const QString xdgOpen = env_.findExecutable(QStringLiteral("xdg-open"));
        if (!xdgOpen.isEmpty()) env_.startDetached(xdgOpen, {parameter});
        return;
    }
    // Only the exact program of the last registered command gets the Exec options back; any other
    // program gets the parameter alone.
    if (lastBrowser_ && program == lastBrowser_->program) {
        env_.startDetached(program,
                           ToQt(desktop::ExpandFieldCodes(lastBrowser_->args, ToUtf8(parameter))));
        return;
    }
    env_.startDetached(program, {parameter});
}

bool DesktopLauncher::MaximizeFrame(const QString& windowClass) {
    (void)windowClass;
    return false;
}

}  // namespace bm
