// Any byte string (up to its first NUL, as names from the OS come) must
// survive decoding and encoding unchanged, and decoding must never yield a
// character that could stand for "/" unless the input held that byte.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/westring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bytes = bytes.c_str();  // names never hold a NUL

    Westring decoded;
    decoded.FromUTF8(bytes.c_str());
    Estring encoded = decoded.ToUTF8();
    if (std::string(encoded.c_str()) != bytes)
        __builtin_trap();

    int slashes_in = 0, slashes_out = 0;
    for (char c : bytes)
        slashes_in += (c == '/');
    for (int i = 0; i < decoded.strlen(); ++i)
        slashes_out += (decoded[i] == L'/');
    if (slashes_in != slashes_out)
        __builtin_trap();
    return 0;
}
