/*
 * Tests the Linux identity source against os-release and machine-id text and files. Pure parsing
 * of the PRETTY_NAME line is checked first. A fixture then writes files into a fresh temporary
 * folder and points a source at them, so product values, fallback paths, shortening and character
 * conversion can be checked. ReadMachineIdentity is applied to the same source to see how the file
 * values turn into a product name and key. A last test reads the real machine and checks only the
 * shape of the values.
 */
#include "platform/linux_identity.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/files.h"
#include "store/machine_identity.h"
#include "store/temp_folder.h"

namespace bm {
namespace {

using test::TempFolder;

// Each case feeds raw os-release text straight to PrettyName. The cases cover the quoting styles,
// backslash escapes, trimming of blanks and CR, the last assignment winning, and the rule that
// only a line starting with exactly PRETTY_NAME= counts. A nullopt result means no value was
// found.
TEST(LinuxIdentityTest, PrettyNameOfOsRelease) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"double_quoted", "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"single_quoted", "PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
        {"unquoted", "PRETTY_NAME=Gentoo\n", "Gentoo"},
        {"escapes", "PRETTY_NAME=\"A \\\"B\\\" \\\\ \\$x\"\n", "A \"B\" \\ $x"},
        {"crlf_and_blanks", "  PRETTY_NAME=\"X\"  \r\n", "X"},
        {"last_one_counts", "PRETTY_NAME=a\nPRETTY_NAME=b\n", "b"},
        {"similar_key_ignored", "MY_PRETTY_NAME=a\n# PRETTY_NAME=b\n", std::nullopt},
        {"missing", "NAME=x\n", std::nullopt},
        {"empty_text", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinuxIdentitySource::PrettyName(c.text), c.expected) << c.name;
    }
}

// Paths are built from the fresh folder, so a test can write the files before or after it
// constructs a source. Source() gives empty fallback paths.
class LinuxProductTest : public ::testing::Test {
  protected:
    TempFolder dir;
    std::string osRelease = dir / "os-release";
    std::string machineId = dir / "machine-id";
    LinuxIdentitySource Source() { return LinuxIdentitySource(osRelease, machineId, "", ""); }
    void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(files::WriteFileAtomic(path, text));
    }
};

TEST_F(LinuxProductTest, ProductValuesFromTheFiles) {
    Write(osRelease, "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    // The trailing newline must not reach the id, as the check on v->id shows.
    Write(machineId, "0123456789abcdef0123456789abcdef\n");
    auto source = Source();
    const auto v = source.ReadProductValues();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(v->id, "0123456789abcdef0123456789abcdef");
    // The array is 164 bytes long, and every byte outside 52..66 (the key area) must stay zero.
    ASSERT_EQ(v->digitalProductId.size(), 164u);
    for (std::size_t i = 0; i < 164; ++i) {
        if (i < 52 || i > 66) {
            EXPECT_EQ(v->digitalProductId[i], 0) << i;
        }
    }

    const auto id = store::ReadMachineIdentity(source);
    // Blanks become underscores, while the slash and the parentheses are kept.
    EXPECT_EQ(id.productName, "Debian_GNU/Linux_12_(bookworm)");
    EXPECT_EQ(id.productKey.size(), 29u);
    // 29 characters are five groups of five plus four dashes. The all-B key is what an all-zero
    // key area decodes to, so a different key shows the machine ID reached the key bytes.
    EXPECT_NE(id.productKey, "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB");
    // Stable between reads.
    EXPECT_EQ(store::ReadMachineIdentity(source).productKey, id.productKey);

    // Another machine ID gives another key.
    Write(machineId, "fedcba9876543210fedcba9876543210\n");
    EXPECT_NE(store::ReadMachineIdentity(source).productKey, id.productKey);
}

// With neither file present, there are no product values at all.
TEST_F(LinuxProductTest, MissingFiles) {
    auto none = Source();
    EXPECT_FALSE(none.ReadProductValues());

    // The os-release file alone is enough. The name falls back to "Linux", the id is empty and the
    // byte array is empty, which decodes to an empty key.
    Write(osRelease, "NAME=x\n");  // no PRETTY_NAME, no machine ID
    const auto v = Source().ReadProductValues();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name, "Linux");
    EXPECT_EQ(v->id, "");
    EXPECT_TRUE(v->digitalProductId.empty());

    // The fallback paths are tried when the first ones are missing.
    Write(dir / "fallback-id", "abc\n");
    // The first two paths name files that do not exist, so the third (os-release) and fourth
    // (machine-id) arguments are read instead.
    LinuxIdentitySource withFallback(dir / "none1", dir / "none2", osRelease, dir / "fallback-id");
    const auto f = withFallback.ReadProductValues();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->id, "abc");
}

TEST_F(LinuxProductTest, LongOrForeignProductNamesStayShortAndStable) {
    Write(osRelease, "PRETTY_NAME=\"" + std::string(500, 'x') + "\"\n");
    auto v = Source().ReadProductValues();
    ASSERT_TRUE(v);
    // A 500-character name is cut to kProductNameMax characters.
    EXPECT_EQ(v->name, std::string(LinuxIdentitySource::kProductNameMax, 'x'));

    // "日本" converts to code page 932; an emoji does not and keeps its
    // ASCII bytes only.
    Write(osRelease, "PRETTY_NAME=\"OS \xE6\x97\xA5\xE6\x9C\xAC\"\n");
    v = Source().ReadProductValues();
    ASSERT_TRUE(v);
    // The two characters are replaced by their code-page bytes, while the ASCII prefix is
    // unchanged.
    EXPECT_EQ(v->name, "OS \x93\xfa\x96\x7b");
    Write(osRelease, "PRETTY_NAME=\"OS \xF0\x9F\x98\x80\"\n");
    v = Source().ReadProductValues();
    ASSERT_TRUE(v);
    // Each of the emoji's four UTF-8 bytes becomes one underscore.
    EXPECT_EQ(v->name, "OS ____");
}

// The real machine: values have the documented shape.
TEST(LinuxIdentityTest, ThisMachine) {
    // A default-constructed source reads the real system.
    LinuxIdentitySource source;
    EXPECT_FALSE(source.LoginName().empty());

    char host[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the buffer keeps the zeroed last byte as a terminator, even if
    // the host name is truncated.
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string computer = source.ComputerName();
    EXPECT_LE(computer.size(), 15u);
    // The computer name is the first 15 characters of the host name.
    EXPECT_EQ(std::string(host).substr(0, 15), computer);

    const std::string address = source.HostAddress();
    // An empty address is allowed. Otherwise it must parse as dotted IPv4, for which inet_pton
    // returns 1.
    if (!address.empty()) {
        in_addr parsed{};
        EXPECT_EQ(::inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
    }
}

}  // namespace
}  // namespace bm
