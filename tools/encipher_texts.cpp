// Build-time helper: turns the readable text table (UTF-8, one
// "Name<TAB>text" per line) into a C++ header holding each text in code page
// 932, enciphered with the keyed text cipher under the program's key word.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "codec/keyed_cipher.h"
#include "platform/cp932.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: encipher_texts <table.txt> <out.h>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) {
            std::cerr << argv[1] << ":" << lineNo << ": expected Name<TAB>text\n";
            return 1;
        }
        std::string text = line.substr(tab + 1);
        std::string expanded;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                expanded += "\r\n";
                ++i;
            } else {
                expanded += text[i];
            }
        }
        auto encoded = bm::cp932::FromUtf8(expanded);
        if (!encoded) {
            std::cerr << argv[1] << ":" << lineNo << ": " << encoded.error << "\n";
            return 1;
        }
        entries.emplace_back(line.substr(0, tab), bm::EncipherText(encoded.bytes, bm::kTextKeyWord));
    }
    std::ostringstream out;
    out << "// Generated from text_table.txt by tools/encipher_texts. Do not edit.\n"
        << "#pragma once\n\nnamespace bm {\n\nenum class TextId {\n";
    for (const auto& e : entries) out << "    " << e.first << ",\n";
    out << "    Count\n};\n\ninline constexpr const char* kEncipheredTexts[] = {\n";
    for (const auto& e : entries) out << "    \"" << e.second << "\",  // " << e.first << "\n";
    out << "};\n\ninline constexpr const char* kTextNames[] = {\n";
    for (const auto& e : entries) out << "    \"" << e.first << "\",\n";
    out << "};\n\n}  // namespace bm\n";
    std::ofstream o(argv[2], std::ios::binary);
    o << out.str();
    return o ? 0 : 1;
}
