// The conversion pair between Qt strings and the program's code page 932 bytes.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

// Converts to code page 932; nullopt when a character cannot be held
// (the caller refuses the input with a message; nothing becomes "?").
std::optional<std::string> toCp932(const QString& text, QString* badCharacter = nullptr);

QString fromCp932(std::string_view bytes);

// Native file paths (UTF-8 on this platform) to and from QString.
std::string toNativePath(const QString& path);
QString fromNativePath(const std::string& path);

}  // namespace bm
