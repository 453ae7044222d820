/*
 * Converts between the compiled help format and its sources. parse_help walks the records by their
 * stored lengths and splits each record's text at 0 bytes. compile_help turns each UTF-8 source
 * into one record through compile_page and joins the records, the end page last.
 */
#include "tui/help_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

int read_int16(const std::string& bytes, std::size_t at) {
    const auto low = static_cast<unsigned char>(bytes[at]);
    const auto high = static_cast<unsigned char>(bytes[at + 1]);
    // The cast to int16_t makes the field signed, so a length with its top bit set reads as
    // negative and fails the length check. E.g. bytes FF FF read as -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void write_int16(std::string& out, int value) {
    // Both callers pass values already in the signed 16-bit range, stored in two's complement, low
    // byte first.
    const auto v = static_cast<std::uint16_t>(value);
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

// The lines of one record's text: each runs to its 0 byte, the last one
// to the record's end when its 0 byte is missing.
std::vector<Westring> page_lines(const char* text, std::size_t size) {
    std::vector<Westring> lines;
    std::size_t start = 0;
    while (start < size) {
        const char* end = static_cast<const char*>(std::memchr(text + start, 0, size - start));
        const std::size_t length = end ? static_cast<std::size_t>(end - (text + start)) : size - start;
        Westring line;
        line.FromCodePage(std::string(text + start, length).c_str(), HelpCodePage);
        lines.push_back(line);
        // This also skips the 0 byte; when the last line had none, start passes size and the loop
        // ends. E.g. "ab\0c" of size 4 gives "ab" and "c", and "ab\0" gives only "ab".
        start += length + 1;
    }
    return lines;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // CR LF line ends lose their CR. A final newline adds no empty line, but "a\n\nb" keeps
        // its empty middle line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The page number of a "@page N" line, or false.
bool page_header(const std::string& line, int& number) {
    static const std::string tag = "@page ";
    if (line.compare(0, tag.size(), tag) != 0)
        return false;
    const char* digits = line.c_str() + tag.size();
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 10);
    // strtol skips leading blanks and accepts a sign, but the rest must be digits alone, so "@page
    // 12x" fails. The range is what the record's field can hold.
    if (end == digits || *end != 0 || value < INT16_MIN || value > INT16_MAX)
        return false;
    number = static_cast<int>(value);
    return true;
}

// One record of a source, or false with the message.
bool compile_page(const HelpSource& source, int& number, std::string& record, std::string& message) {
    const std::vector<std::string> lines = split_lines(source.text);
    if (lines.empty() || !page_header(lines[0], number)) {
        message = source.name + ": the first line must be \"@page N\" with N a 16-bit number";
        return false;
    }
    std::string text;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // A 0 byte would end the line early in the compiled text and split it when read back.
        if (lines[i].find('\0') != std::string::npos) {
            message = source.name + ": line " + std::to_string(i + 1) + " holds a 0 byte";
            return false;
        }
        Westring line;
        line.FromUTF8(lines[i].c_str());
        bool substituted = false;
        const Estring encoded = line.ToCodePage(HelpCodePage, &substituted);
        if (substituted) {
            message =
                source.name + ": line " + std::to_string(i + 1) + " has a character code page 850 lacks";
            return false;
        }
        text += encoded.c_str();
        text += '\0';
    }
    if (text.size() + 4 > static_cast<std::size_t>(MaxHelpRecord)) {
        message = source.name + ": the page is too long for one record";
        return false;
    }
    record.clear();
    write_int16(record, number);
    write_int16(record, static_cast<int>(text.size() + 4));
    record += text;
    return true;
}

}  // namespace

HelpParse parse_help(const std::string& bytes) {
    HelpParse result;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        // Fewer than four bytes cannot hold a header, so trailing bytes mark the file as damaged.
        if (left < 4) {
            result.ok = false;
            break;
        }
        const int number = read_int16(bytes, at);
        const int length = read_int16(bytes, at + 2);
        if (length < 4 || static_cast<std::size_t>(length) > left) {
            result.ok = false;
            break;
        }
        HelpPage page;
        page.number = number;
        page.lines = page_lines(bytes.data() + at + 4, static_cast<std::size_t>(length) - 4);
        result.pages.push_back(std::move(page));
        at += static_cast<std::size_t>(length);
        // Bytes after the end record are never read and leave ok true.
        if (number == HelpEndPage)
            break;
    }
    return result;
}

bool compile_help(const std::vector<HelpSource>& sources, std::string& compiled, std::string& message) {
    std::set<int> seen;
    std::string end_record;
    compiled.clear();
    for (const HelpSource& source : sources) {
        int number = 0;
        std::string record;
        if (!compile_page(source, number, record, message))
            return false;
        // insert reports false for a second page with a number already seen.
        if (!seen.insert(number).second) {
            message = source.name + ": page " + std::to_string(number) + " is given twice";
            return false;
        }
        // The end record is held back and appended after all others, because parse_help stops
        // reading at it.
        if (number == HelpEndPage)
            end_record = record;
        else
            compiled += record;
    }
    if (end_record.empty()) {
        message = "no source gives the end page " + std::to_string(HelpEndPage);
        return false;
    }
    compiled += end_record;
    return true;
}
