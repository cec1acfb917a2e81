// Build-time tool: turns the readable help source into the scrambled lines
// the program holds. Usage: make_help_lines SOURCE.txt OUTPUT.inc
//
// Every line of the source is one help line, except lines starting with
// "//", which are comments. A comment "// page N" must stand right before
// the first line of page N, so that a line added or lost shows up here
// rather than as a page that starts in the middle. Any fault stops the
// build with "SOURCE:LINE: message".
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_text.h"

namespace {

struct Fault {
    int sourceLine;
    std::string message;
};

bool pageMarker(const std::string& comment, int& page) {
    std::istringstream in(comment.substr(2));
    std::string word;
    return (in >> word) && word == "page" && (in >> page) && (in >> std::ws).eof();
}

void check(const std::vector<std::string>& source, std::vector<std::string>& lines, std::vector<Fault>& faults) {
    using namespace sol::help;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const std::string& text = source[i];
        const int sourceLine = int(i) + 1;
        if (text.rfind("//", 0) == 0) {
            int page = 0;
            if (pageMarker(text, page) && std::size_t(page - 1) * linesPerPage != lines.size()) {
                faults.push_back({sourceLine, "page " + std::to_string(page) + " would start at help line " +
                                                  std::to_string(lines.size()) + ", not at line " +
                                                  std::to_string((page - 1) * linesPerPage)});
            }
            continue;
        }
        if (text.size() > maxPlainLine) {
            faults.push_back({sourceLine, "line of " + std::to_string(text.size()) + " characters, more than " +
                                              std::to_string(maxPlainLine)});
        }
        for (std::size_t col = 0; col < text.size(); ++col) {
            if (!canScramble(text[col])) {
                char code[8];
                std::snprintf(code, sizeof code, "0x%02X", unsigned(static_cast<unsigned char>(text[col])));
                faults.push_back({sourceLine, "character " + std::string(code) + " in column " +
                                                  std::to_string(col + 1) +
                                                  " cannot be scrambled (printable ASCII only, no tabs)"});
                break;
            }
        }
        lines.push_back(text);
        // Every page leads back to the contents from one place, its last line.
        const int lineOfPage = int((lines.size() - 1) % linesPerPage);
        if (linkTarget(text) == 1 && lineOfPage != linesPerPage - 1)
            faults.push_back({sourceLine, "the link back to the contents stands on line " + std::to_string(lineOfPage) +
                                              " of its page, not on its last line (" +
                                              std::to_string(linesPerPage - 1) + ")"});
    }
    if (lines.size() > std::size_t(maxPageCount) * linesPerPage)
        faults.push_back({int(source.size()), "more help lines than 255 pages hold"});
}

// Every stored byte as a three-digit octal escape: no digit that follows
// can ever extend it, and no byte needs a special case.
std::string literal(const std::string& stored) {
    std::string out = "std::string_view(\"";
    for (char ch : stored) {
        char code[6];
        std::snprintf(code, sizeof code, "\\%03o", unsigned(static_cast<unsigned char>(ch)));
        out += code;
    }
    return out + "\", " + std::to_string(stored.size()) + ")";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_help_lines SOURCE.txt OUTPUT.inc\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    std::vector<std::string> source;
    for (std::string text; std::getline(in, text);) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        source.push_back(text);
    }

    std::vector<std::string> lines;
    std::vector<Fault> faults;
    check(source, lines, faults);
    for (const Fault& f : faults) std::cerr << argv[1] << ':' << f.sourceLine << ": " << f.message << '\n';
    if (!faults.empty()) return 1;

    std::ostringstream out;
    out << "// Generated from the help source by make_help_lines; edit the source instead.\n"
        << "inline constexpr std::array<std::string_view, " << lines.size() << "> helpLines{\n";
    std::uint32_t noise = 0x5eed;
    for (const std::string& text : lines) out << "    " << literal(sol::help::scrambleLine(text, noise)) << ",\n";
    out << "};\n";

    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush()) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
