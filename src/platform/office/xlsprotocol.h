#pragma once

#include <string>
#include <string_view>

// The lines the legacy .xls reader (a child process of the program) writes to its standard
// output, one record a line, fields split by tabs, UTF-8:
//   SNEDARA-XLS 1                     first line
//   S <name>                          a worksheet begins
//   N <row> <col> <number>            a number (rows and columns from 1)
//   T <row> <col> <text>              a text
//   D <row> <col> <iso> <kind>        a date (d), time (t) or moment (m), ISO 8601 text
//   F <row> <col>                     a formula, whose value the format does not give
//   E <reason>                        the file is refused: damaged, protected, large
//   END                               last line: the reading ended well
// Texts escape "\" as "\\", a tab as "\t", a line feed as "\n" and a carriage return as "\r".
namespace office::xlsprotocol {

inline constexpr std::string_view kHeader = "SNEDARA-XLS 1";

inline std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

inline std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

} // namespace office::xlsprotocol
