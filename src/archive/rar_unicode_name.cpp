// The compact wide-name encoding of RAR 1.5-4.x: after the 8-bit name and
// a zero come a high byte and groups of a flag byte whose 2-bit codes,
// most significant first, say how each following character is given.
#include <cstring>
#include <vector>

#include "archive/byte_order.h"
#include "archive/member_names.h"

namespace {

class WideNameDecoder {
public:
    WideNameDecoder(const unsigned char* narrow, std::size_t narrow_length, const unsigned char* encoded,
                    std::size_t encoded_length)
        : narrow_(narrow), narrow_length_(narrow_length), in_(encoded), length_(encoded_length) {}

    // The name as UTF-16LE units.
    std::vector<unsigned char> decode() {
        if (at_ >= length_)
            return units_;
        const unsigned high = unsigned(in_[at_++]) << 8;
        unsigned flags = 0;
        int bits = 0;
        while (at_ < length_) {
            if (bits == 0) {
                flags = in_[at_++];
                bits = 8;
            }
            if (!step(flags >> 6, high))
                break;
            flags = (flags << 2) & 0xFF;
            bits -= 2;
        }
        return units_;
    }

private:
    // One code; false when its bytes run past the field.
    bool step(unsigned code, unsigned high) {
        switch (code) {
        case 0:
            return take(1) && put(in_[at_ - 1]);
        case 1:
            return take(1) && put(high + in_[at_ - 1]);
        case 2:
            return take(2) && put(le16(in_ + at_ - 2));
        default:
            return copy_narrow(high);
        }
    }

    // A run of characters at the same places of the 8-bit name, moved by a
    // correction into the high byte's page when one is given.
    bool copy_narrow(unsigned high) {
        if (!take(1))
            return false;
        const unsigned run = in_[at_ - 1];
        unsigned correction = 0;
        if ((run & 0x80) && !take(1))
            return false;
        if (run & 0x80)
            correction = in_[at_ - 1];
        for (unsigned count = (run & 0x7F) + 2; count > 0; --count) {
            const std::size_t position = units_.size() / 2;
            if (position >= narrow_length_)
                break;
            const unsigned byte = narrow_[position];
            put((run & 0x80) ? ((byte + correction) & 0xFF) + high : byte);
        }
        return true;
    }

    bool take(std::size_t n) {
        if (n > length_ - at_)
            return false;
        at_ += n;
        return true;
    }

    bool put(unsigned unit) {
        units_.push_back(static_cast<unsigned char>(unit & 0xFF));
        units_.push_back(static_cast<unsigned char>(unit >> 8 & 0xFF));
        return true;
    }

    const unsigned char* narrow_;
    std::size_t narrow_length_;
    const unsigned char* in_;
    std::size_t length_;
    std::size_t at_ = 0;
    std::vector<unsigned char> units_;
};

}  // namespace

Westring DecodeRarUnicodeName(const unsigned char* field, std::size_t n, int codepage) {
    const auto* zero = static_cast<const unsigned char*>(std::memchr(field, 0, n));
    if (!zero)
        return DecodeUtf8Name(field, n);
    const std::size_t narrow = std::size_t(zero - field);
    WideNameDecoder decoder(field, narrow, zero + 1, n - narrow - 1);
    const std::vector<unsigned char> units = decoder.decode();
    if (units.empty())
        return DecodeCodePageName(field, narrow, codepage);
    return DecodeUtf16Name(units.data(), units.size() / 2);
}
