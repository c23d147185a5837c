// Code page 932 bytes of a UTF-8 literal, so tests can write Japanese text
// as it reads.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/cp932.h"

namespace bm::test {

inline std::string Sj(std::string_view utf8) {
    cp932::Encoded e = cp932::FromUtf8(utf8);
    if (!e) throw std::invalid_argument("not code page 932 text: " + std::string(utf8));
    return e.bytes;
}

}  // namespace bm::test
