// Any ini file must read without a crash, and what is read must survive
// being written and read again: the second text equals the first, and no
// written line holds a stray line break.
#include <cstdint>
#include <string>

#include "tui/ini_format.h"
#include "tui/ini_reader.h"

namespace {

Estring read_and_format(const char* text, std::size_t size) {
    qv::Config cfg{};
    qv::set_default_config(cfg);
    qv::IniReader reader(cfg, false, [](const Westring&, const Westring&) {});
    reader.read(text, size);
    return qv::format_ini(cfg, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Estring first = read_and_format(reinterpret_cast<const char*>(data), size);
    const std::string text = first.c_str();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool cr_lf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        const bool after_cr = text[i] == '\n' && i > 0 && text[i - 1] == '\r';
        if ((text[i] == '\r' && !cr_lf) || (text[i] == '\n' && !after_cr))
            __builtin_trap();
    }
    const Estring second = read_and_format(text.data(), text.size());
    if (text != second.c_str())
        __builtin_trap();
    return 0;
}
