// Archive tests: archives made by the real archivers in a scratch
// directory, and their listings as text a test can compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "panels/entry.h"
#include "support/files.h"
#include "support/scratch_dir.h"

class ArchiveScratch : public ScratchDir {
public:
    ArchiveScratch() : ScratchDir("qv-archive") {}
    // Runs a shell command in the directory; true when it succeeded.
    bool sh(const std::string& command) const {
        return std::system(("cd '" + path() + "' && (" + command + ") >/dev/null 2>&1").c_str()) == 0;
    }
};

// The items a reader found, one line each: "directory|name|size|packed|
// seconds|attributes", "|outside" added for a path that climbs out with
// "..", and the messages it gave.
struct ReadResult {
    int result = 0;
    std::vector<std::string> items;
    std::vector<std::string> messages;
};

inline std::string describe(const ArchiveEntry& e) {
    return utf8(Westring(e.directory)) + "|" + utf8(Westring(e.name)) + "|" + std::to_string(e.size) + "|" +
           std::to_string(e.packed) + "|" +
           (e.time.seconds == NoArchiveTime ? std::string("none") : std::to_string(e.time.seconds)) + "|" +
           std::to_string(e.attributes) + (e.leaves_tree ? "|outside" : "");
}

inline ReadResult read_bytes(const std::string& bytes, int (*reader)(ArchiveReading&) = nullptr,
                             const Westring& name = L"/tmp/archive") {
    MemoryInput input(bytes.data(), bytes.size());
    ArchiveListing listing;
    ArchiveReading reading(input, listing, name);
    ReadResult out;
    reading.report = [&](const Westring& message) { out.messages.push_back(utf8(message)); };
    out.result = reader ? reader(reading) : read_archive(reading);
    if (reader)
        listing.sort();
    for (int i = 0; i < listing.count(); ++i)
        out.items.push_back(describe(listing.at(i)));
    return out;
}

// A whole archive walked level by level as the panels do: "d path/" for
// each directory, "f path size" for each file.
inline void walk(Archive& archive, const Westring& level, std::vector<std::string>& lines) {
    entry* e = nullptr;
    ASSERT_EQ(archive.FindFirst(level, &e), 0) << utf8(level);
    EXPECT_TRUE(qv::is_dotdot(e->name()));
    std::vector<std::pair<Westring, bool>> found;
    while (archive.FindNext(&e) == 0) {
        const Westring path = level.empty() ? Westring(e->name()) : level + L"/" + e->name();
        found.emplace_back(path, e->is_directory());
        lines.push_back(e->is_directory() ? "d " + utf8(path) + "/"
                                          : "f " + utf8(path) + " " + std::to_string(e->size));
    }
    for (auto& [path, directory] : found)
        if (directory)
            walk(archive, path, lines);
}

inline std::vector<std::string> walk(Archive& archive) {
    std::vector<std::string> lines;
    walk(archive, Westring(), lines);
    return lines;
}

// An archive read with its messages collected instead of shown.
struct QuietArchive {
    explicit QuietArchive(const std::string& path)
        : archive(Westring(path.c_str()), nullptr,
                  [this](const Westring& message, const Westring&) { messages.push_back(utf8(message)); }) {}
    std::vector<std::string> messages;
    Archive archive;
};
