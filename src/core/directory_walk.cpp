#include "core/directory_walk.h"

#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

bool DirectoryWalkGuard::Admit(int directory_fd) {
    struct stat st {};
    if (fstat(directory_fd, &st) != 0)
        return false;
    auto [known, first] = pseudo_.try_emplace(st.st_dev, false);
    if (first)
        known->second = on_pseudo_file_system(directory_fd);
    return !known->second && seen_.insert({st.st_dev, st.st_ino}).second;
}

bool on_pseudo_file_system(int directory_fd) {
    // The magic numbers of linux/magic.h for the file systems that only
    // show the kernel's state.
    static constexpr std::array<unsigned long, 19> pseudo = {
        0x9fa0,      // proc
        0x62656572,  // sysfs
        0x27e0eb,    // cgroup
        0x63677270,  // cgroup2
        0x64626720,  // debugfs
        0x74726163,  // tracefs
        0x73636673,  // securityfs
        0x6165676c,  // pstore
        0xcafe4a11,  // bpf
        0x62656570,  // configfs
        0x65735543,  // fusectl
        0x42494e4d,  // binfmt_misc
        0x19800202,  // mqueue
        0x1cd1,      // devpts
        0x6e736673,  // nsfs
        0xde5e81e4,  // efivarfs
        0x0187,      // autofs
        0x67596969,  // rpc_pipefs
        0x50495045,  // pipefs
    };
    struct statfs fs {};
    if (fstatfs(directory_fd, &fs) != 0)
        return false;
    return std::find(pseudo.begin(), pseudo.end(), static_cast<unsigned long>(fs.f_type)) != pseudo.end();
}
