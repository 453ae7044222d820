// What every walk through a directory tree of the file system needs so
// that it ends: it must never enter a directory twice (a bind mount can
// make a directory its own descendant) and must stay out of the pseudo
// file systems of the kernel, whose directories are endless or costly to
// list and hold no files worth counting.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

class DirectoryWalkGuard {
public:
    // True when the walk may list the open directory: it is the first
    // visit and the directory is not on a pseudo file system.
    bool Admit(int directory_fd);

private:
    struct Key {
        dev_t device;
        ino_t inode;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.inode) * 1000003u ^ k.device);
        }
    };
    std::unordered_set<Key, Hash> seen_;
    std::unordered_map<dev_t, bool> pseudo_;  // per device, asked once
};

// Whether the open directory lies on a kernel pseudo file system (proc,
// sysfs, cgroup, debugfs and the like).
bool on_pseudo_file_system(int directory_fd);
