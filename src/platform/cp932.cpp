/*
 * Converts between UTF-8 and code page 932 through iconv and supplies byte-counting helpers that
 * never split a double-byte character. FromUtf8 walks the input one UTF-8 sequence at a time,
 * copying ASCII directly and sending each other character alone through a per-thread converter, so
 * a failure can name the character and its index. ToUtf8 works the other way, feeding one or two
 * bytes at a time and putting U+FFFD where iconv rejects them. Both converters are opened on first
 * use in each thread and reset before every call.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace bm::cp932 {
namespace {

// One converter per direction and thread; iconv_open is costly and the
// listing at start converts many short texts.
class Converter {
public:
    // iconv_open reports failure as (iconv_t)-1; that value is kept, and valid() and the
    // destructor check for it.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() {
        // Resetting before each use keeps state left by an earlier failed call from affecting the
        // next character.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return cd_;
    }

private:
    iconv_t cd_;
};

Converter& ToCp932() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& FromCp932() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

// Decodes one UTF-8 sequence at s[i]; returns its length or 0 when malformed.
std::size_t Utf8Sequence(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // For E3 81 82, cp starts as 3, becomes (3<<6)|1 = 193, then (193<<6)|2 = 12354, that is
        // U+3042.
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

std::string HexCode(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

}  // namespace

Encoded FromUtf8(std::string_view utf8) {
    Encoded out;
    Converter& conv = ToCp932();
    if (!conv.valid()) {
        out.error = "the system has no CP932 converter";
        return out;
    }
    out.bytes.reserve(utf8.size());
    std::size_t chars = 0;
    // Convert one character at a time: iconv's own handling of unmappable
    // characters differs between libraries (some substitute silently), and
    // per-character calls let us name the offending character.
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = Utf8Sequence(utf8, i, cp);
        if (len == 0) {
            // Partial output is dropped so a failed result never carries bytes; badIndex counts
            // code points, not bytes.
            out.bytes.clear();
            out.badIndex = chars;
            out.error = "malformed UTF-8 text";
            return out;
        }
        if (cp < 0x80) {
            out.bytes.push_back(static_cast<char>(cp));
        } else {
            char* in = const_cast<char*>(utf8.data() + i);
            std::size_t inLeft = len;
            char buf[8];
            char* o = buf;
            std::size_t outLeft = sizeof buf;
            const std::size_t r = iconv(conv.get(), &in, &inLeft, &o, &outLeft);
            // A nonzero r counts irreversible conversions, meaning iconv substituted something, so
            // it is treated as unmappable just like an outright error.
            if (r == static_cast<std::size_t>(-1) || inLeft != 0 || r != 0) {
                out.bytes.clear();
                out.badChar = cp;
                out.badIndex = chars;
                out.error = "character " + HexCode(cp) + " cannot be held in code page 932";
                return out;
            }
            out.bytes.append(buf, o);
        }
        i += len;
        ++chars;
    }
    out.ok = true;
    return out;
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2 + 4);
    Converter& conv = FromCp932();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {  // ASCII is the same in both
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // A lead byte that is the last byte of the text is passed alone; iconv then cannot
        // complete it and it becomes U+FFFD.
        const std::size_t len = (IsLeadByte(b) && i + 1 < text.size()) ? 2 : 1;
        char* in = const_cast<char*>(text.data() + i);
        std::size_t inLeft = len;
        char buf[8];
        char* o = buf;
        std::size_t outLeft = sizeof buf;
        const std::size_t r =
            conv.valid() ? iconv(conv.get(), &in, &inLeft, &o, &outLeft) : static_cast<std::size_t>(-1);
        if (r == static_cast<std::size_t>(-1) || inLeft != 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            i += 1;                 // resynchronise on the next byte
        } else {
            out.append(buf, o);
            i += len;
        }
    }
    return out;
}

std::size_t CharCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) {
        // A lead byte at the very end counts as one character, stepping the same way
        // WholeCharBytes and ToUtf8 do.
        i += (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
    }
    return n;
}

std::size_t WholeCharBytes(std::string_view s, std::size_t maxBytes) {
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len =
            (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
        // With maxBytes 3 over "a", one double-byte character and "b": i reaches 1, then 1+2 = 3
        // fits, then 3+1 > 3 stops, returning 3.
        if (i + len > maxBytes) break;
        i += len;
    }
    return i;
}

}  // namespace bm::cp932
