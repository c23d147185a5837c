// Base64 (RFC 4648 alphabet) with the program's lenient decoder rules.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bm {

// Raised by Base64Decode for an input whose length is not a multiple of 4.
class Base64FormatError : public std::runtime_error {
  public:
    Base64FormatError() : std::runtime_error("Base64: Incorrect string format") {}
};

std::string Base64Encode(std::string_view bytes);
std::string Base64Decode(std::string_view text);  // throws Base64FormatError
std::optional<std::string> TryBase64Decode(std::string_view text);

}  // namespace bm
