// Random words drawn from the operating system's cryptographic random
// source. Each character is chosen by rejection sampling, so every
// character of the alphabet is equally likely.
#include "codec/random_words.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "codec/wipe.h"

namespace bm {
namespace {

constexpr std::string_view kAlphabets[4] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&@+-_*?=",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
    "0123456789",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
};

bool ReadUrandom(std::uint8_t* p, std::size_t n) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            ::close(fd);
            return false;
        }
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    ::close(fd);
    return true;
}

// Fills the buffer from the kernel's random source. Without one there is
// no safe way to make a password, so the program stops rather than hand
// out predictable text.
void FillRandom(std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t r = ::getrandom(p, n, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            if (errno == ENOSYS && ReadUrandom(p, n)) return;
            std::fputs("brindlemoor: no random source available\n", stderr);
            std::abort();
        }
        p += r;
        n -= static_cast<std::size_t>(r);
    }
}

// Draws `count` characters of `alphabet` (1..256 characters). A random
// byte b is accepted only below the largest multiple of the alphabet size
// that fits in 256, so b mod size is uniform.
std::string Draw(std::string_view alphabet, std::size_t count) {
    const std::size_t size = alphabet.size();
    const unsigned limit = static_cast<unsigned>(256 - 256 % size);
    std::string out;
    out.reserve(count);
    // Enough bytes for the usual case in one system call: the least
    // efficient alphabet here (52 letters) accepts 208 of 256 values.
    std::vector<std::uint8_t> pool(count + count / 2 + 16);
    std::size_t used = pool.size();
    while (out.size() < count) {
        if (used == pool.size()) {
            FillRandom(pool.data(), pool.size());
            used = 0;
        }
        const unsigned b = pool[used++];
        if (b < limit) out.push_back(alphabet[b % size]);
    }
    SecureWipe(pool.data(), pool.size());
    return out;
}

}  // namespace

std::string_view RandomAlphabet(int type) {
    if (type < 0 || type > 3) return {};
    return kAlphabets[type];
}

std::string MakeRandomWord(int count, int type) {
    const std::string_view alphabet = RandomAlphabet(type);
    if (count <= 1 || alphabet.empty()) return {};
    return Draw(alphabet, static_cast<std::size_t>(count - 1));
}

std::string MakeRandomText(std::size_t minLength) {
    constexpr std::size_t kWord = 29;
    const std::size_t words = minLength <= kWord ? 1 : (minLength + kWord - 1) / kWord;
    return Draw(RandomAlphabet(1), words * kWord);
}

}  // namespace bm
