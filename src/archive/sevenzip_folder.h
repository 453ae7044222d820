// 7-Zip folders: a chain of coders that turns one packed stream into the
// bytes it holds.  Only what a packed file list uses is decoded: a linear
// chain of LZMA, LZMA2, the branch converters and Delta, through liblzma's
// raw decoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SevenZipCoder {
    std::string method;      // the codec id bytes
    std::string properties;  // as stored
    std::uint64_t in_streams = 1;
    std::uint64_t out_streams = 1;
};

struct SevenZipFolder {
    std::vector<SevenZipCoder> coders;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> bindings;  // in stream <- out stream
    std::vector<std::uint64_t> packed_streams;                      // in stream indexes
    std::vector<std::uint64_t> unpack_sizes;                        // one per out stream
    bool has_crc = false;
    std::uint32_t crc = 0;

    // The size of the out stream no coder reads: the folder's result.
    std::uint64_t unpack_size() const;
};

enum class FolderDecode { Done, Unsupported, Damaged };

// Decodes folder from packed (its one packed stream) into out, which gets
// exactly the folder's unpack size when it succeeds and the CRC matches.
FolderDecode decode_folder(const SevenZipFolder& folder, const std::string& packed, std::string& out);
