#include "core/codepage.h"

#include <iconv.h>
#include <bit>
#include <cerrno>
#include <cstring>

#include "core/utf8.h"
#include "core/westring.h"

static_assert(sizeof(wchar_t) == 4 && std::endian::native == std::endian::little,
              "Westring buffers are handed to iconv as UCS-4LE");

namespace {

// What a byte the code page rejects decodes to.
constexpr wchar_t RejectedByte = 0x2302;
// What a character the code page cannot hold encodes to.
constexpr char Unrepresentable = '?';

int default_text_codepage_setting = 0;

// A growable output area for iconv, in bytes, on top of a string buffer of
// elements C.
template <typename S, typename C>
class Output {
public:
    Output(S& s, int elements) : s_(s), capacity_(elements) { s_.prepare(elements); }
    char* cursor() { return bytes() + used_; }
    std::size_t room() const { return capacity_ * sizeof(C) - used_; }
    void advance_to(char* p) { used_ = p - bytes(); }
    void put(C element) {
        reserve(1);
        std::memcpy(cursor(), &element, sizeof element);
        used_ += sizeof element;
    }
    // Room for at least n more elements; the contents stay.
    void reserve(int n) {
        int length = static_cast<int>(used_ / sizeof(C));
        int needed = length + n;
        if (needed <= capacity_)
            return;
        s_.data()[length] = 0;  // reallocate keeps what is terminated
        s_.reallocate(needed + needed / 2);
        capacity_ = s_.capacity() - 1;
    }
    void terminate() { s_.data()[used_ / sizeof(C)] = 0; }

private:
    char* bytes() { return reinterpret_cast<char*>(s_.data()); }

    S& s_;
    int capacity_;  // elements, not counting the terminator
    std::size_t used_ = 0;
};

// Owns one iconv descriptor.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts into the free room of out; returns 0 or the errno of the
    // step that stopped.
    template <typename S, typename C>
    int convert(char** in, std::size_t* in_left, Output<S, C>& out) {
        return step(in, in_left, out);
    }
    // Ends a stateful encoding (shift sequences) and resets the state.
    template <typename S, typename C>
    int finish(Output<S, C>& out) {
        return step(nullptr, nullptr, out);
    }

private:
    template <typename S, typename C>
    int step(char** in, std::size_t* in_left, Output<S, C>& out) {
        char* cursor = out.cursor();
        std::size_t room = out.room();
        const bool stopped = iconv(cd_, in, in_left, &cursor, &room) == static_cast<std::size_t>(-1);
        const int err = stopped ? errno : 0;
        out.advance_to(cursor);
        return err;
    }

    iconv_t cd_;
};

}  // namespace

namespace qv {

std::string CodePageConverterName(int codepage) {
    switch (codepage) {
    case 819:
        return "ISO-8859-1";
    case 878:
    case 20866:
        return "KOI8-R";
    default:
        return "CP" + std::to_string(codepage);
    }
}

bool CodePageAvailable(int codepage) {
    Converter to(CodePageConverterName(codepage).c_str(), WideConverterName);
    Converter from(WideConverterName, CodePageConverterName(codepage).c_str());
    return to.ok() && from.ok();
}

}  // namespace qv

bool Westring::FromCodePage(const char* s, int codepage) {
    Converter converter(qv::WideConverterName, qv::CodePageConverterName(codepage).c_str());
    if (!converter.ok()) {
        *this = L"";
        return false;
    }
    std::size_t in_left = s ? std::strlen(s) : 0;
    char* in = const_cast<char*>(s);
    Westring decoded;
    Output<Westring, wchar_t> out(decoded, static_cast<int>(in_left));
    bool all_accepted = true;
    while (in_left > 0) {
        int err = converter.convert(&in, &in_left, out);
        if (err == E2BIG) {
            out.reserve(static_cast<int>(in_left) + 4);
        } else if (err != 0) {
            // A rejected byte, or a sequence the input ends inside of:
            // either way one byte is consumed, so this always ends.
            out.put(RejectedByte);
            ++in;
            --in_left;
            all_accepted = false;
        }
    }
    converter.finish(out);
    out.terminate();
    *this = static_cast<Westring&&>(decoded);
    return all_accepted;
}

Estring Westring::ToCodePage(int codepage, bool* substituted) const {
    if (substituted)
        *substituted = false;
    Converter converter(qv::CodePageConverterName(codepage).c_str(), qv::WideConverterName);
    if (!converter.ok()) {
        if (substituted)
            *substituted = !empty();
        return Estring();
    }
    std::size_t in_left = strlen() * sizeof(wchar_t);
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(c_str()));
    Estring encoded;
    Output<Estring, char> out(encoded, strlen() + 16);
    while (in_left > 0) {
        int err = converter.convert(&in, &in_left, out);
        if (err == E2BIG) {
            out.reserve(static_cast<int>(in_left / sizeof(wchar_t)) + 16);
        } else if (err != 0) {
            wchar_t c;
            std::memcpy(&c, in, sizeof c);
            // A byte that came from undecodable UTF-8 goes back as itself.
            bool raw_byte = c >= qv::Utf8EscapeFirst && c <= qv::Utf8EscapeLast;
            out.put(raw_byte ? static_cast<char>(c & 0xFF) : Unrepresentable);
            if (!raw_byte && substituted)
                *substituted = true;
            in += sizeof(wchar_t);
            in_left -= sizeof(wchar_t);
        }
    }
    if (converter.finish(out) == E2BIG) {
        out.reserve(16);
        converter.finish(out);
    }
    out.terminate();
    return encoded;
}

Estring MkEstring(const Westring& s) { return s.ToCodePage(Estring::codepage); }
Estring MkEstring(const Estring& s) { return s; }
Westring MkWestring(const Estring& s) { return Westring(s.c_str(), Estring::codepage); }
Westring MkWestring(const Westring& s) { return s; }

int DefaultTextCodePage() { return default_text_codepage_setting != 0 ? default_text_codepage_setting : 819; }

namespace qv {

void SetDefaultTextCodePage(int configured) { default_text_codepage_setting = configured; }

}  // namespace qv
