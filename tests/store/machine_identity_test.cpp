/*
 * Tests the identity helpers. DecodeProductKey is checked against a straightforward 128-bit
 * reference, and ReadMachineIdentity is checked with a fake source. MakeRecordKey is checked for
 * its character replacement, and CheckIdentity for its decisions and report text. One test follows
 * the full path: a fake source goes through ReadMachineIdentity, ComposeBindingEntries writes the
 * result as entry text, GetIni parses it back into a StoredBinding, and CheckIdentity compares the
 * two. That round trip must report no difference, so mended values are stable across starts.
 */
#include "store/machine_identity.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "store/split_fields.h"

namespace bm::store {
namespace {

// ---------------------------------------------------------------------------
// Product key

__extension__ typedef unsigned __int128 U128;

// Straight from the definition: N is the 120-bit little-endian number in
// bytes 52..66; the key's characters are its base-24 digits, last first.
std::string ReferenceKey(const std::vector<std::uint8_t>& dpid) {
    // A digit's value is its index in this 24-character alphabet.
    static const char kAlphabet[] = "BCDFGHJKMPQRTVWXY2346789";
    U128 n = 0;
    // Bytes are taken from 66 down to 52, so byte 52 ends up least significant. Fifteen bytes make
    // 120 bits, which fit in the 128-bit type.
    for (int i = 66; i >= 52; --i) n = (n << 8) | dpid[i];
    std::string out(29, '-');
    // The key is filled from the last position backward. Positions 5, 11, 17 and 23 keep their
    // '-'. For example, with n = 24, position 28 gets index 0 ('B') and position 27 gets index 1
    // ('C'), giving "...BBBCB".
    for (int p = 28; p >= 0; --p) {
        if ((p + 1) % 6 == 0) continue;
        out[p] = kAlphabet[static_cast<int>(n % 24)];
        n /= 24;
    }
    return out;
}

std::vector<std::uint8_t> WithKeyBytes(std::vector<std::uint8_t> bytes15) {
    // The 0xEE filler makes any read outside the key area change the result.
    std::vector<std::uint8_t> dpid(164, 0xEE);  // bytes outside 52..66 must not matter
    // Bytes not given become zero, so an empty list gives an all-zero key area.
    for (std::size_t i = 0; i < 15; ++i) dpid[52 + i] = i < bytes15.size() ? bytes15[i] : 0;
    return dpid;
}

TEST(ProductKeyTest, KnownValues) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;  // from offset 52, least significant first
        const char* key;
    };
    const Case cases[] = {
        {"zero", {}, "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB"},
        {"one", {1}, "BBBBB-BBBBB-BBBBB-BBBBB-BBBBC"},
        {"twenty_three", {23}, "BBBBB-BBBBB-BBBBB-BBBBB-BBBB9"},
        {"twenty_four", {24}, "BBBBB-BBBBB-BBBBB-BBBBB-BBBCB"},
        // 24^5 = 7962624 = 0x798000: the first digit of the fourth group.
        {"24_pow_5", {0x00, 0x80, 0x79}, "BBBBB-BBBBB-BBBBB-BBBBC-BBBBB"},
        // 24 * 24 - 1 = 575 = 0x23F: two top digits "99".
        {"575", {0x3F, 0x02}, "BBBBB-BBBBB-BBBBB-BBBBB-BBB99"},
    };
    for (const auto& c : cases) {
        // Both the decoder and the reference must match the hand-written keys, so the reference is
        // checked as well.
        EXPECT_EQ(DecodeProductKey(WithKeyBytes(c.bytes)), c.key) << c.name;
        EXPECT_EQ(ReferenceKey(WithKeyBytes(c.bytes)), c.key) << c.name << " (reference)";
    }
}

TEST(ProductKeyTest, MatchesWideArithmeticForRandomBytes) {
    // A fixed seed makes every run use the same bytes.
    std::mt19937 rng(2012);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes(15);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        // Round 0 uses all 0xFF, the largest 120-bit value, where any overflow in the decoder
        // would show.
        if (round == 0) bytes.assign(15, 0xFF);
        const auto dpid = WithKeyBytes(bytes);
        ASSERT_EQ(DecodeProductKey(dpid), ReferenceKey(dpid)) << "round " << round;
    }
}

// A key needs byte 66, so 67 bytes is the shortest array that yields one. With 66 bytes the result
// is "".
TEST(ProductKeyTest, ShortArrayHoldsNoKey) {
    EXPECT_EQ(DecodeProductKey({}), "");
    EXPECT_EQ(DecodeProductKey(std::vector<std::uint8_t>(66, 0)), "");
    EXPECT_EQ(DecodeProductKey(std::vector<std::uint8_t>(67, 0)), "BBBBB-BBBBB-BBBBB-BBBBB-BBBBB");
}

// ---------------------------------------------------------------------------
// Reading the identity

class FakeSource : public IdentitySource {
  public:
    // Each override returns its field unchanged. The product stays nullopt until a test sets it.
    std::string login = "taro", computer = "MYPC", address = "10.0.0.1";
    std::optional<ProductValues> product;
    std::string LoginName() override { return login; }
    std::string ComputerName() override { return computer; }
    std::string HostAddress() override { return address; }
    std::optional<ProductValues> ReadProductValues() override { return product; }
};

TEST(ReadMachineIdentityTest, TakesEveryValueAndMendsTheProductValues) {
    FakeSource source;
    source.product =
        ProductValues{"Windows XP Professional", "55274-640-1011873-23081", WithKeyBytes({1})};
    const auto id = ReadMachineIdentity(source);
    EXPECT_EQ(id.loginName, "taro");
    EXPECT_EQ(id.computerName, "MYPC");
    EXPECT_TRUE(id.hostAddress.empty());  // read only for the hidden panel, when needed
    EXPECT_EQ(id.productName, "Windows_XP_Professional");
    EXPECT_EQ(id.productId, "55274-640-1011873-23081");
    EXPECT_EQ(id.productKey, "BBBBB-BBBBB-BBBBB-BBBBB-BBBBC");

    // Values that would break the comma list inside "<" ">".
    source.product = ProductValues{"Distro, \"Edition\" <x>\t1", "id 1,2", {}};
    const auto mended = ReadMachineIdentity(source);
    EXPECT_EQ(mended.productName, "Distro___Edition___x__1");
    EXPECT_EQ(mended.productId, "id_1_2");
    EXPECT_EQ(mended.productKey, "");

    // Without product values, the three product fields are empty but the other values are still
    // read.
    source.product.reset();
    const auto none = ReadMachineIdentity(source);
    EXPECT_EQ(none.productName, "");
    EXPECT_EQ(none.productId, "");
    EXPECT_EQ(none.productKey, "");
    EXPECT_EQ(none.loginName, "taro");
}

// The mended product values survive the binding entry and read back equal,
// so the identity check does not report a difference at every start.
TEST(ReadMachineIdentityTest, MendedValuesReadBackFromTheBindingEntry) {
    FakeSource source;
    source.product = ProductValues{"Some OS, \"Pro\" 2", "x y", WithKeyBytes({7, 7})};
    const auto id = ReadMachineIdentity(source);
    BindingMarks marks;
    marks.noPasswordMarker = "#~#~#";
    StoredBinding stored;
    // The identity is written as binding entry text and parsed back into `stored` by GetIni, the
    // same path a later start uses.
    GetIni(ComposeBindingEntries("", "", "1211260905", id, marks), marks, stored);
    const auto check = CheckIdentity(id, stored);
    EXPECT_FALSE(check.otherLogin);
    // The report is streamed so that a failure shows what differed.
    EXPECT_FALSE(check.showReport) << check.report;
}

// ---------------------------------------------------------------------------
// Record key

TEST(RecordKeyTest, SeparatorsAndCaretBecomeUnderscores) {
    struct Case {
        std::string computer, login, key;
    };
    // Bytes 0 to 32, the comma and the caret become "_". A double quote is replaced only as the
    // first character, and bytes from 0x80 up are kept unchanged.
    const std::vector<Case> cases = {
        {"MYPC", "taro", "MYPCtaro"},
        {"MYPC", "john smith", "MYPCjohn_smith"},
        {"MY PC", "a\tb", "MY_PCa_b"},
        {"PC", "a,b^c", "PCa_b_c"},
        {"PC", std::string("a\0b\x01\x1f\x20z", 7), "PCa_b___z"},
        {"", "\"quoted", "_quoted"},
        {"PC", "x\"y", "PCx\"y"},
        {"PC", "\x83\x41\x82\xA0", "PC\x83\x41\x82\xA0"},  // double-byte text kept
        {"", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeRecordKey(c.computer, c.login), c.key);
}

// A login name with a blank: the raw key would be cut at the blank when the
// record text is split, every entry would fail the key test and the start
// would re-create the file. The mended key stays one token.
TEST(RecordKeyTest, LoginNameWithBlankStaysOneTokenOfTheRecordText) {
    // This is the unmended concatenation, kept to show what breaks.
    const std::string raw = std::string("MYPC") + "john smith";
    const std::string key = MakeRecordKey("MYPC", "john smith");
    auto recordTokens = [](const std::string& k) {
        // The key sits in the fourth field, followed by '^' and a stamp, as in the record shape.
        return SplitFields("abcdefghijklmnopq,-,Site," + k + "^1211260905,-,id,-,pw,Zzzz");
    };
    const auto broken = recordTokens(raw);
    // The blank splits the raw key across two tokens, so the part of field 3 before '^' is no
    // longer the raw key.
    EXPECT_NE(broken[3].substr(0, broken[3].find('^')), raw);

    const auto tokens = recordTokens(key);
    ASSERT_EQ(tokens.size(), 9u);
    EXPECT_EQ(tokens[3], key + "^1211260905");
    EXPECT_EQ(tokens[3].substr(0, tokens[3].find('^')), key);
}

// ---------------------------------------------------------------------------
// Identity check

MachineIdentity Current() {
    // This is the baseline identity. StoredFrom copies it, so an unchanged pair matches.
    MachineIdentity id;
    id.loginName = "taro";
    id.computerName = "MYPC";
    id.productKey = "KEY";
    id.productName = "OS_1";
    id.productId = "ID1";
    return id;
}

StoredBinding StoredFrom(const MachineIdentity& id) {
    StoredBinding s;
    s.loginName = id.loginName;
    s.computerName = id.computerName;
    s.productKey = id.productKey;
    s.productName = id.productName;
    s.productId = id.productId;
    return s;
}

// Each case changes a copy of the matching stored binding. A login that differs alone, even only
// in case, sets otherLogin without a report. A computer that differs alone sets neither flag.
// Computer and login both differing, any product field differing, or nothing stored each give a
// report. In these cases otherLogin and a report never come together.
TEST(IdentityCheckTest, Decisions) {
    struct Case {
        const char* name;
        void (*change)(StoredBinding&);
        bool otherLogin;
        bool report;
    };
    const Case cases[] = {
        {"same", [](StoredBinding&) {}, false, false},
        {"other_login_same_computer", [](StoredBinding& s) { s.loginName = "jiro"; }, true, false},
        {"login_differs_in_case_only", [](StoredBinding& s) { s.loginName = "Taro"; }, true, false},
        {"other_computer_same_login", [](StoredBinding& s) { s.computerName = "OTHER"; }, false,
         false},
        {"other_computer_other_login",
         [](StoredBinding& s) {
             s.computerName = "OTHER";
             s.loginName = "jiro";
         },
         false, true},
        {"product_key", [](StoredBinding& s) { s.productKey = "KEY2"; }, false, true},
        {"product_name", [](StoredBinding& s) { s.productName = "OS_2"; }, false, true},
        {"product_id", [](StoredBinding& s) { s.productId = "ID2"; }, false, true},
        {"other_computer_other_product",
         [](StoredBinding& s) {
             s.computerName = "OTHER";
             s.productKey = "KEY2";
         },
         false, true},
        {"nothing_stored", [](StoredBinding& s) { s = StoredBinding{}; }, false, true},
        {"passwords_and_stamp_do_not_count",
         [](StoredBinding& s) {
             s.takeOutPassword = "x";
             s.logonPassword = "y";
             s.fileStamp = "1";
         },
         false, false},
    };
    for (const auto& c : cases) {
        // The trace adds the case name to every failure inside the loop.
        SCOPED_TRACE(c.name);
        StoredBinding stored = StoredFrom(Current());
        c.change(stored);
        const auto check = CheckIdentity(Current(), stored);
        EXPECT_EQ(check.otherLogin, c.otherLogin);
        EXPECT_EQ(check.showReport, c.report);
        // The report text is non-empty exactly when it is to be shown.
        EXPECT_EQ(check.report.empty(), !c.report);
    }
}

TEST(IdentityCheckTest, ReportText) {
    MachineIdentity current = Current();
    current.productKey = "BCDFG-HJKMP-QRTVW-XY234-6789B";
    current.productName = "Debian_GNU/Linux_12";
    current.productId = "abc123";
    StoredBinding stored = StoredFrom(current);
    stored.productName = "Debian_GNU/Linux_11";
    stored.productId = "";
    const auto check = CheckIdentity(current, stored);
    ASSERT_TRUE(check.showReport);
    // All three product lines are listed even though only the name and id differ. Each line holds
    // the current value after ">>" and the stored value after "Ini...>>", and an empty stored id
    // leaves nothing after "IniPID>>".
    EXPECT_EQ(check.report,
              "@@00 ->>\r\n\r\n"
              "DPK>>BCDFG-HJKMP-QRTVW-XY234-6789B     IniDPK>>BCDFG-HJKMP-QRTVW-XY234-6789B"
              "\r\n\r\n"
              "PN>>Debian_GNU/Linux_12    IniPN>>Debian_GNU/Linux_11"
              "\r\n\r\n"
              "PID>>abc123     IniPID>>");
}

}  // namespace
}  // namespace bm::store
