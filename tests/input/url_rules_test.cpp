// The rules of the input tab that need no window: which URLs count as
// having a scheme, where the browser button sends a URL, the program path
// of a registered command, and the captions of the copy buttons.
#include "input/url_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sites/sjis.h"

namespace bm {
namespace {

using test::Sj;

TEST(HasUrlScheme, OnlyTheThreeSchemesInExactCaseAtTheStart) {
    const struct {
        const char* url;
        bool expected;
    } cases[] = {
        {"http://example.jp", true},
        {"https://example.jp", true},
        {"ftp://files.example.jp", true},
        {"http://", true},
        {"HTTP://example.jp", false},
        {"Https://example.jp", false},
        {"example.jp", false},
        {"www.example.jp", false},
        {" http://example.jp", false},  // callers trim first
        {"mailto:a@example.jp", false},
        {"http:/example.jp", false},
        {"ftps://example.jp", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasUrlScheme(c.url), c.expected) << c.url;
}

TEST(ProgramPathFromCommand, TakesTheQuotedPathAndDropsTheArguments) {
    const struct {
        const char* command;
        const char* expected;
    } cases[] = {
        {R"("C:\Program Files\Internet Explorer\iexplore.exe" -nohome "%1")",
         R"(C:\Program Files\Internet Explorer\iexplore.exe)"},
        {R"("/usr/bin/firefox" %u)", "/usr/bin/firefox"},
        {R"("/opt/my browser/bin/browser")", "/opt/my browser/bin/browser"},
        // Text before the first quote is dropped with it.
        {R"(start "/usr/bin/x" y)", "/usr/bin/x"},
        // A path that is not quoted gives nothing; a quoted argument after it
        // is taken for the path (and starts nothing).
        {"/usr/bin/firefox %u", ""},
        {R"(/usr/bin/firefox "%1")", "%1"},
        {R"("/usr/bin/firefox)", ""},
        {R"("" %u)", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramPathFromCommand(c.command), c.expected) << c.command;
}

TEST(PlanOpenSite, PutsHttpInFrontOfAnythingWithoutAScheme) {
    const struct {
        const char* url;
        OpenTarget target;
        const char* opened;
    } cases[] = {
        {"example.jp/login", OpenTarget::Browser, "http://example.jp/login"},
        {"  example.jp \t", OpenTarget::Browser, "http://example.jp"},
        {"http://example.jp", OpenTarget::Browser, "http://example.jp"},
        {"https://example.jp/a?b=c", OpenTarget::Browser, "https://example.jp/a?b=c"},
        {"ftp://files.example.jp/pub", OpenTarget::FileExplorer, "ftp://files.example.jp/pub"},
        // A scheme in capitals is not one: the whole text becomes the host part.
        {"HTTP://EXAMPLE.JP", OpenTarget::Browser, "http://HTTP://EXAMPLE.JP"},
        {"FTP://files.example.jp", OpenTarget::Browser, "http://FTP://files.example.jp"},
        {"", OpenTarget::Nothing, ""},
        {" \t\r\n", OpenTarget::Nothing, ""},
    };
    for (const auto& c : cases) {
        const OpenPlan plan = PlanOpenSite(c.url);
        EXPECT_EQ(plan.target, c.target) << c.url;
        EXPECT_EQ(plan.url, c.opened) << c.url;
    }
}

TEST(PlanOpenSite, TheEmptyFieldMarkIsOpenedLikeAnyText) {
    const std::string mark = Sj("－－－");
    const OpenPlan plan = PlanOpenSite(mark);
    EXPECT_EQ(plan.target, OpenTarget::Browser);
    EXPECT_EQ(plan.url, "http://" + mark);
}

TEST(MaskedPasswordCaption, ShowsAFewBytesByLength) {
    const struct {
        std::string password;
        std::optional<std::string> expected;
    } cases[] = {
        {"Abcdefghijkl", "Abcd?????"},  // 12 bytes
        {"Abcdefghijk", "Abcd?????"},   // 11
        {"Abcdefghij", "Ab????"},       // 10
        {"Abcdef", "Ab????"},           // 6
        {"Abcde", "Ab????"},            // 5
        {"Abcd", std::nullopt},         // 4: the caption stays as it was
        {"A", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskedPasswordCaption(c.password), c.expected) << c.password;
}

TEST(MaskedPasswordCaption, CountsBytesNotCharacters) {
    // Three double-byte characters are six bytes.
    EXPECT_EQ(MaskedPasswordCaption(Sj("あいう")), Sj("あ") + "????");
}

TEST(MaskedPasswordCaption, NeverSplitsADoubleByteCharacter) {
    // The cut ends at the last whole character at or before the byte count.
    const struct {
        std::string password;
        std::string expected;
    } cases[] = {
        {Sj("aあいう"), "a????"},                    // 7 bytes, cut 2 falls inside "あ"
        {Sj("abcあいうえお"), Sj("abc") + "?????"},  // 13 bytes, cut 4 inside "あ"
        {Sj("aあいうえお"), Sj("aあ") + "?????"},    // 11 bytes, cut 4 inside "い"
        {Sj("あいうえおか"), Sj("あい") + "?????"},  // 12 bytes, cut 4 on a boundary
        {Sj("ｱｲｳｴｵ"), Sj("ｱｲ") + "????"},            // half-width kana are one byte each
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskedPasswordCaption(c.password), c.expected) << c.password;
}

TEST(UrlCaptionText, RemovesTheFirstSchemeAndWwwInExactCase) {
    const struct {
        std::string url;
        std::string expected;
    } cases[] = {
        {"http://www.example.jp/login", "example.jp/login"},
        {"https://www.example.jp", "example.jp"},
        {"ftp://files.example.jp", "files.example.jp"},
        {"www.example.jp", "example.jp"},
        {"example.jp", "example.jp"},
        {"HTTP://WWW.EXAMPLE.JP", "HTTP://WWW.EXAMPLE.JP"},
        {"HTTP://www.example.jp", "HTTP://example.jp"},
        // Only the first occurrence of each goes, wherever it stands.
        {"http://a.jp/?next=http://www.b.jp", "a.jp/?next=http://b.jp"},
        {" \t http://www.example.jp  ", "example.jp"},
        {Sj("　http://www.example.jp　"), "example.jp"},
        {"http://www.", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlCaptionText(c.url), c.expected) << c.url;
}

}  // namespace
}  // namespace bm
