// The directory enumerator takes the statuses of names ahead of its caller
// on a helper thread; what it hands out must still be what one reader taking
// them one by one would have seen.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "core/direnum.h"
#include "core/oserror.h"
#include "support/scratch_dir.h"

namespace {

// Files of distinct sizes, so a status taken for the wrong name shows.
std::map<std::string, off_t> make_files(const ScratchDir& dir, int count) {
    std::map<std::string, off_t> sizes;
    for (int i = 0; i < count; ++i) {
        const std::string name = "f" + std::to_string(i);
        dir.Write(name, std::string(static_cast<std::size_t>(i % 97), 'x'));
        sizes[name] = i % 97;
    }
    return sizes;
}

TEST(DirEnumerator, NamesRemovedMidReadAreSkippedOrListedWithTheirOwnStatus) {
    ScratchDir dir;
    const std::map<std::string, off_t> sizes = make_files(dir, 3000);
    qv::DirEnumerator names;
    ASSERT_EQ(names.Open(Westring(dir.path().c_str())), 0);

    // A few names in, half the directory goes: the helper may already hold
    // some of their statuses, and every later name must keep its own.
    std::map<std::string, int> seen;
    qv::DirEntryInfo info;
    int status = 0;
    for (int read = 0; (status = names.Next(info)) == 0; ++read) {
        if (read == 10)
            for (const auto& [name, size] : sizes)
                if (name.back() % 2 == 1)
                    unlink((dir / name).c_str());
        const std::string name = info.name;
        if (name == "." || name == "..")
            continue;
        ++seen[name];
        ASSERT_TRUE(sizes.count(name)) << name;
        EXPECT_EQ(info.st.st_size, sizes.at(name)) << name;
    }
    EXPECT_EQ(status, ErrorNoMoreFiles);
    for (const auto& [name, count] : seen)
        EXPECT_EQ(count, 1) << name;
    for (const auto& [name, size] : sizes) {
        struct stat st;
        if (stat((dir / name).c_str(), &st) == 0)
            EXPECT_EQ(seen.count(name), 1u) << name << " stayed but was not listed";
    }
}

}  // namespace
