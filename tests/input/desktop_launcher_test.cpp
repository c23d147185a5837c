// The Linux launcher: the registered command it builds from the desktop's
// default web browser, what it starts for a URL, and its fallbacks.
#include "platform/desktop_launcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "input/url_rules.h"

namespace bm {
namespace {

using desktop::DesktopEntryValue;
using desktop::DesktopIdPaths;
using desktop::ExpandFieldCodes;
using desktop::QuotedCommand;
using desktop::SplitExec;
using desktop::UnescapeValue;
using Args = std::vector<std::string>;

TEST(DesktopEntry, UnescapesTheGeneralEscapes) {
    EXPECT_EQ(UnescapeValue(R"(a\sb\tc\\d\ne\rf)"), "a b\tc\\d\ne\rf");
    // Other escapes are left for the Exec quoting rules.
    EXPECT_EQ(UnescapeValue(R"(\"x\" \$)"), R"(\"x\" \$)");
    // A backslash with nothing after it is kept as it is.
    EXPECT_EQ(UnescapeValue(R"(end\)"), R"(end\)");
}

// Only keys under the [Desktop Entry] group count.
TEST(DesktopEntry, ReadsTheKeyOfTheDesktopEntryGroupOnly) {
    const std::string file =
        "# comment\n"
        "[Desktop Entry]\n"
        "Name=Browser\n"
        "Exec[ja]=wrong %u\n"
        "Exec = /usr/bin/browser --new-window %u\r\n"
        "[Desktop Action private]\n"
        "Exec=/usr/bin/browser --private %u\n";
    // The spaces around "=" and the trailing CR are dropped. The localized Exec[ja] is not taken
    // for Exec, and the Exec of the action group is ignored.
    EXPECT_EQ(DesktopEntryValue(file, "Exec"), "/usr/bin/browser --new-window %u");
    EXPECT_EQ(DesktopEntryValue(file, "Name"), "Browser");
    EXPECT_EQ(DesktopEntryValue(file, "TryExec"), std::nullopt);
    // A key that sits only in another group, or before any group header, reads as nullopt.
    EXPECT_EQ(DesktopEntryValue("[Desktop Action x]\nExec=a\n", "Exec"), std::nullopt);
    EXPECT_EQ(DesktopEntryValue("Exec=a\n", "Exec"), std::nullopt);
}

TEST(DesktopEntry, SplitsExecLinesByTheirQuotingRules) {
    const struct {
        std::string exec;
        std::optional<Args> expected;
    } cases[] = {
        {"firefox %u", Args{"firefox", "%u"}},
        {"  /usr/bin/chromium   --flag  %U ", Args{"/usr/bin/chromium", "--flag", "%U"}},
        {R"("/opt/My Browser/browser" %u)", Args{"/opt/My Browser/browser", "%u"}},
        {R"("a \"b\" \$c \\d \`e")", Args{R"(a "b" $c \d `e)"}},
        {R"(x"y z"w)", Args{"xy zw"}},
        {R"("" x)", Args{"", "x"}},
        {R"("unterminated %u)", std::nullopt},
        {"   ", std::nullopt},
        {"", std::nullopt},
    };
    // Streaming c.exec names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(SplitExec(c.exec), c.expected) << c.exec;
}

// %u, %U and %f become the URL, even inside an argument such as --url=%u. %i, %c and %k are
// removed, and %% becomes %. When no file or URL code is present, the URL is appended.
TEST(DesktopEntry, PutsTheUrlInPlaceOfTheFieldCodes) {
    // The URL contains "%20", and the expected results keep it, so the substituted text is not
    // scanned again for codes.
    const std::string url = "https://example.jp/a%20b";
    const struct {
        Args args;
        Args expected;
    } cases[] = {
        {{"%u"}, {url}},
        {{"--new-window", "%U"}, {"--new-window", url}},
        {{"%f"}, {url}},
        {{"--url=%u"}, {"--url=" + url}},
        // Codes that carry nothing here disappear, with an argument made only of them.
        {{"%i", "%c", "%k", "%u"}, {url}},
        {{"--class=%c-x", "%u"}, {"--class=-x", url}},
        {{"100%%", "%u"}, {"100%", url}},
        // No file or URL code: the URL goes last.
        {{}, {url}},
        {{"--private"}, {"--private", url}},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandFieldCodes(c.args, url), c.expected);
}

// Each dash in turn, from the left, becomes a slash, adding one path per dash after the flat id.
// For example, kde-org-browser gives three paths.
TEST(DesktopEntry, LooksForDashedIdsInSubFolders) {
    EXPECT_EQ(DesktopIdPaths("firefox.desktop"), (Args{"firefox.desktop"}));
    EXPECT_EQ(
        DesktopIdPaths("kde-org-browser.desktop"),
        (Args{"kde-org-browser.desktop", "kde/org-browser.desktop", "kde/org/browser.desktop"}));
}

// The command quotes the program path and appends the arguments. SplitExec must give back the path
// and arguments for every path, so a double quote inside the path has to be escaped.
TEST(DesktopEntry, TheQuotedCommandGivesBackItsProgramPath) {
    for (const std::string path : {"/usr/bin/firefox", "/opt/My Browser/browser", "/x/y\"z"}) {
        const std::string command = QuotedCommand(path, {"--new-window", "%u"});
        // ProgramPathFromCommand and the exact command text are checked only for paths without a
        // double quote.
        if (path.find('"') == std::string::npos) {
            EXPECT_EQ(ProgramPathFromCommand(command), path) << command;
            EXPECT_EQ(command, "\"" + path + "\" --new-window %u");
        }
        EXPECT_EQ(SplitExec(command), (Args{path, "--new-window", "%u"})) << command;
    }
}

// A launcher on a scripted desktop: desktop files in temporary folders,
// programs that "exist" by name, and a record of what was started.
class DesktopLauncherTest : public ::testing::Test {
  protected:
    // One recorded call of startDetached.
    struct Start {
        QString program;
        QStringList args;
    };

    // Without both temporary folders, the desktop files would have nowhere to go.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        ASSERT_TRUE(system_.isValid());
    }

    // The hooks capture this and read the fixture fields when they are called, not when Env is
    // built. Folders are searched home first, then system.
    DesktopLauncher::Environment Env() {
        DesktopLauncher::Environment env;
        env.defaultBrowserId = [this] { return browserId_; };
        env.applicationDirs = {home_.path(), system_.path()};
        // An empty string means not installed. Absolute names come back unchanged; others resolve
        // under /usr/bin, so "browser" becomes "/usr/bin/browser".
        env.findExecutable = [this](const QString& name) -> QString {
            if (!installed_.contains(name)) return {};
            return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/usr/bin/") + name;
        };
        // Every start is recorded and reported as successful.
        env.startDetached = [this](const QString& program, const QStringList& args) {
            starts_.push_back({program, args});
            return true;
        };
        return env;
    }

    // rel may contain subfolders, as in kde/browser.desktop, so the parent folder is created
    // first. The ASSERT inside this void helper returns only from the helper.
    static void WriteDesktopFile(const QString& dir, const QString& rel, const QByteArray& text) {
        const QString path = dir + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir home_, system_;
    QString browserId_;
    QStringList installed_;
    std::vector<Start> starts_;
};

// The Exec program "browser" is resolved through findExecutable and quoted. The following
// arguments, including %u, are kept unchanged.
TEST_F(DesktopLauncherTest, CommandOfTheDefaultBrowserQuotesItsProgramPath) {
    browserId_ = QStringLiteral("org.example.Browser.desktop");
    installed_ = {QStringLiteral("browser"), QStringLiteral("xdg-open")};
    WriteDesktopFile(system_.path(), browserId_,
                     "[Desktop Entry]\nName=Browser\nExec=browser --new-window %u\n");
    DesktopLauncher launcher(Env());

    const QString command = launcher.RegisteredHtmlCommand();
    EXPECT_EQ(command, QStringLiteral("\"/usr/bin/browser\" --new-window %u"));
    const std::string program = ProgramPathFromCommand(command.toStdString());
    ASSERT_EQ(program, "/usr/bin/browser");

    // Opening that program starts the browser with its own options and the URL.
    launcher.ShellOpen(QString::fromStdString(program), QStringLiteral("https://example.jp"), true);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].program, QStringLiteral("/usr/bin/browser"));
    EXPECT_EQ(starts_[0].args,
              (QStringList{QStringLiteral("--new-window"), QStringLiteral("https://example.jp")}));
    EXPECT_FALSE(launcher.MaximizeFrame(QStringLiteral("IEFrame")));
}

// The id kde-browser.desktop is found as kde/browser.desktop in the home folder before the flat
// file in the system folder, so folder order decides over path form. The quoted path with a space
// and its %U are kept.
TEST_F(DesktopLauncherTest, TheFirstFolderHoldingTheIdDecides) {
    browserId_ = QStringLiteral("kde-browser.desktop");
    installed_ = {QStringLiteral("/opt/home browser/run"), QStringLiteral("system-browser")};
    WriteDesktopFile(home_.path(), QStringLiteral("kde/browser.desktop"),
                     "[Desktop Entry]\nExec=\"/opt/home browser/run\" %U\n");
    WriteDesktopFile(system_.path(), QStringLiteral("kde-browser.desktop"),
                     "[Desktop Entry]\nExec=system-browser %u\n");
    DesktopLauncher launcher(Env());
    EXPECT_EQ(launcher.RegisteredHtmlCommand(), QStringLiteral("\"/opt/home browser/run\" %U"));
}

// Each case lacks a usable entry: no id, no file, no Exec, a program that is not installed, a
// broken quote, or an id that leaves the folder. Every one falls back to xdg-open with %u.
TEST_F(DesktopLauncherTest, FallsBackToXdgOpenWithoutAUsableBrowserEntry) {
    installed_ = {QStringLiteral("xdg-open")};
    const struct {
        QString id;
        QByteArray file;  // written under the id when not empty
    } cases[] = {
        {QString(), {}},                          // no default browser
        {QStringLiteral("missing.desktop"), {}},  // no such file
        {QStringLiteral("noexec.desktop"), "[Desktop Entry]\nName=x\n"},
        {QStringLiteral("gone.desktop"), "[Desktop Entry]\nExec=not-installed %u\n"},
        {QStringLiteral("broken.desktop"), "[Desktop Entry]\nExec=\"unterminated %u\n"},
        {QStringLiteral("../escape.desktop"), {}},
    };
    for (const auto& c : cases) {
        browserId_ = c.id;
        // Files stay in system_ across iterations; the ids differ, so no case sees another's file.
        if (!c.file.isEmpty()) WriteDesktopFile(system_.path(), c.id, c.file);
        // Clearing makes the size check count only this case's start.
        starts_.clear();
        DesktopLauncher launcher(Env());
        const QString command = launcher.RegisteredHtmlCommand();
        EXPECT_EQ(command, QStringLiteral("\"/usr/bin/xdg-open\" %u")) << c.id.toStdString();
        launcher.ShellOpen(QStringLiteral("/usr/bin/xdg-open"), QStringLiteral("http://example.jp"),
                           true);
        ASSERT_EQ(starts_.size(), 1u);
        EXPECT_EQ(starts_[0].program, QStringLiteral("/usr/bin/xdg-open"));
        EXPECT_EQ(starts_[0].args, QStringList{QStringLiteral("http://example.jp")});
    }
}

// With no browser id and nothing installed, neither the browser nor xdg-open can give a command.
TEST_F(DesktopLauncherTest, NoBrowserAndNoXdgOpenGiveNoCommand) {
    DesktopLauncher launcher(Env());
    EXPECT_TRUE(launcher.RegisteredHtmlCommand().isEmpty());
}

// explorer.exe is not started itself: the URL is handed to xdg-open alone.
TEST_F(DesktopLauncherTest, TheFileExplorerIsTheDesktopsFileManagerThroughXdgOpen) {
    installed_ = {QStringLiteral("xdg-open")};
    DesktopLauncher launcher(Env());
    launcher.ShellOpen(QStringLiteral("explorer.exe"), QStringLiteral("ftp://files.example.jp"),
                       false);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].program, QStringLiteral("/usr/bin/xdg-open"));
    EXPECT_EQ(starts_[0].args, QStringList{QStringLiteral("ftp://files.example.jp")});

    // Without xdg-open nothing starts.
    installed_.clear();
    starts_.clear();
    DesktopLauncher bare(Env());
    bare.ShellOpen(QStringLiteral("explorer.exe"), QStringLiteral("ftp://files.example.jp"), false);
    // The missing xdg-open shows only as no start at all.
    EXPECT_TRUE(starts_.empty());
}

// A program that is neither the registered browser nor explorer.exe is started as given, with the
// URL as its only argument, even though nothing is installed here.
TEST_F(DesktopLauncherTest, AnotherProgramIsStartedWithTheParameterAlone) {
    DesktopLauncher launcher(Env());
    launcher.ShellOpen(QStringLiteral("/usr/bin/other"), QStringLiteral("http://example.jp"), true);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].program, QStringLiteral("/usr/bin/other"));
    EXPECT_EQ(starts_[0].args, QStringList{QStringLiteral("http://example.jp")});
}

}  // namespace
}  // namespace bm
