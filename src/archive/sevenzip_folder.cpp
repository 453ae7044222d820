/*
 * Decodes one 7-Zip folder into its bytes. Each coder's method id is mapped to a liblzma filter,
 * and the coders must form a single straight chain. liblzma's raw decoder then runs over the
 * packed stream, while a chain of copy coders alone becomes a plain truncated copy. The result
 * must be exactly the folder's unpack size, which unpack_size takes from the one out stream no
 * binding reads. The result must also match the folder's CRC when one is stored.
 */
#include "archive/sevenzip_folder.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Size of the stack buffer each lzma_code call writes into.
constexpr std::size_t Chunk = 64 * 1024;
// A value distinct from LZMA_VLI_UNKNOWN, so filter_of can tell a known copy coder from an unknown
// method.
constexpr lzma_vli CopyFilter = LZMA_VLI_UNKNOWN - 1;

struct MethodFilter {
    const char* id;
    std::size_t id_length;
    lzma_vli filter;
};

// Ids are matched by exact length, so the one-byte id that gives Delta never matches the longer
// ids that share its first byte.
constexpr MethodFilter Methods[] = {
    {"\x00", 1, CopyFilter},
    {"\x21", 1, LZMA_FILTER_LZMA2},
    {"\x03\x01\x01", 3, LZMA_FILTER_LZMA1},
    {"\x03", 1, LZMA_FILTER_DELTA},
    {"\x03\x03\x01\x03", 4, LZMA_FILTER_X86},
    {"\x03\x03\x02\x05", 4, LZMA_FILTER_POWERPC},
    {"\x03\x03\x04\x01", 4, LZMA_FILTER_IA64},
    {"\x03\x03\x05\x01", 4, LZMA_FILTER_ARM},
    {"\x03\x03\x07\x01", 4, LZMA_FILTER_ARMTHUMB},
    {"\x03\x03\x08\x05", 4, LZMA_FILTER_SPARC},
};

lzma_vli filter_of(const std::string& method) {
    for (const MethodFilter& m : Methods)
        if (method.size() == m.id_length && std::memcmp(method.data(), m.id, m.id_length) == 0)
            return m.filter;
    return LZMA_VLI_UNKNOWN;
}

// Whether each coder reads what the next one writes and the last one
// reads the packed stream: the only shape a filter chain can take.
bool linear(const SevenZipFolder& folder) {
    const std::uint64_t n = folder.coders.size();
    // Coder i's single in stream has index i, so the packed stream must feed the last coder. For
    // example, with n = 2 there is one binding, which must be (0, 1), and packed_streams must be
    // {1}. Fewer than LZMA_FILTERS_MAX coders leaves room for the terminator.
    if (n == 0 || n >= LZMA_FILTERS_MAX || folder.bindings.size() != n - 1 ||
        folder.packed_streams.size() != 1 || folder.packed_streams[0] != n - 1)
        return false;
    for (const SevenZipCoder& c : folder.coders)
        if (c.in_streams != 1 || c.out_streams != 1)
            return false;
    // A binding (i, i+1) means in stream i reads out stream i+1, so coder i decodes what coder i+1
    // produced.
    for (std::uint64_t i = 0; i + 1 < n; ++i)
        if (std::find(folder.bindings.begin(), folder.bindings.end(), std::make_pair(i, i + 1)) ==
            folder.bindings.end())
            return false;
    return true;
}

// The filter chain in liblzma's order (the order of encoding, which is
// the order of the folder's coders), copy coders left out.
class FilterChain {
public:
    // Frees the options that lzma_properties_decode allocated, for those filters counted in used_.
    ~FilterChain() {
        for (std::size_t i = 0; i < used_; ++i)
            std::free(filters_[i].options);
    }
    FolderDecode build(const SevenZipFolder& folder, std::uint64_t out_size) {
        for (const SevenZipCoder& coder : folder.coders) {
            const lzma_vli id = filter_of(coder.method);
            if (id == LZMA_VLI_UNKNOWN)
                return FolderDecode::Unsupported;
            if (id == CopyFilter)
                continue;
            lzma_filter& f = filters_[used_];
            f.id = id;
            f.options = nullptr;
            if (lzma_properties_decode(&f, nullptr,
                                       reinterpret_cast<const std::uint8_t*>(coder.properties.data()),
                                       coder.properties.size()) != LZMA_OK)
                return FolderDecode::Damaged;
            // Counted only after the properties decoded, so the destructor frees no options of a
            // filter that failed.
            ++used_;
            if (id == LZMA_FILTER_LZMA1 || id == LZMA_FILTER_LZMA2) {
                // No match reaches further back than the output is long, so
                // a dictionary as long as the output decodes the same and a
                // stored size of 4 GiB allocates nothing.
                auto* lzma = static_cast<lzma_options_lzma*>(f.options);
                // A small output still gets the liblzma minimum dictionary. For example, out_size
                // 100 limits dict_size to LZMA_DICT_SIZE_MIN rather than 100.
                lzma->dict_size = std::uint32_t(std::min<std::uint64_t>(
                    lzma->dict_size, std::max<std::uint64_t>(out_size, LZMA_DICT_SIZE_MIN)));
            }
        }
        // Terminates the chain for lzma_raw_decoder.
        filters_[used_].id = LZMA_VLI_UNKNOWN;
        return FolderDecode::Done;
    }
    bool empty() const { return used_ == 0; }
    const lzma_filter* get() const { return filters_; }

private:
    lzma_filter filters_[LZMA_FILTERS_MAX + 1] = {};
    std::size_t used_ = 0;
};

FolderDecode run_decoder(const lzma_filter* filters, const std::string& packed, std::uint64_t size,
                         std::string& out) {
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&stream, filters) != LZMA_OK)
        return FolderDecode::Damaged;
    stream.next_in = reinterpret_cast<const std::uint8_t*>(packed.data());
    stream.avail_in = packed.size();
    out.reserve(std::size_t(size));
    std::uint8_t buffer[Chunk];
    FolderDecode result = FolderDecode::Damaged;
    while (out.size() < size) {
        stream.next_out = buffer;
        // Output is capped at what is still missing, so the decoder never writes past size. For
        // example, with size 100000, the second call asks for 34464 bytes.
        stream.avail_out = std::size_t(std::min<std::uint64_t>(Chunk, size - out.size()));
        const lzma_ret ret = lzma_code(&stream, LZMA_FINISH);
        const std::size_t produced = std::size_t(stream.next_out - buffer);
        out.append(reinterpret_cast<const char*>(buffer), produced);
        // Stops on an error, on a stream that ends short, or on a call that produced nothing,
        // which would otherwise loop forever.
        if ((ret != LZMA_OK && ret != LZMA_STREAM_END) || (ret == LZMA_STREAM_END && out.size() < size) ||
            produced == 0)
            break;
    }
    if (out.size() == size)
        result = FolderDecode::Done;
    // Reached on every path after a successful lzma_raw_decoder, so the decoder's memory is
    // released.
    lzma_end(&stream);
    return result;
}

}  // namespace

std::uint64_t SevenZipFolder::unpack_size() const {
    for (std::uint64_t out = 0; out < unpack_sizes.size(); ++out)
        if (std::none_of(bindings.begin(), bindings.end(), [&](const auto& b) { return b.second == out; }))
            return unpack_sizes[out];
    // Gives 0 when every out stream is bound.
    return 0;
}

FolderDecode decode_folder(const SevenZipFolder& folder, const std::string& packed, std::string& out) {
    out.clear();
    if (!linear(folder))
        return FolderDecode::Unsupported;
    const std::uint64_t size = folder.unpack_size();
    FilterChain chain;
    if (const FolderDecode built = chain.build(folder, size); built != FolderDecode::Done)
        return built;
    if (chain.empty()) {
        if (packed.size() < size)
            return FolderDecode::Damaged;
        // With only copy coders, the result is the first size bytes of the packed stream.
        out = packed.substr(0, std::size_t(size));
    } else if (const FolderDecode decoded = run_decoder(chain.get(), packed, size, out);
               decoded != FolderDecode::Done) {
        return decoded;
    }
    if (folder.has_crc &&
        lzma_crc32(reinterpret_cast<const std::uint8_t*>(out.data()), out.size(), 0) != folder.crc)
        return FolderDecode::Damaged;
    return FolderDecode::Done;
}
