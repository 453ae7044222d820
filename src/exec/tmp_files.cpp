/*
 * Hands out temporary names and files in a directory by counting a sequence number up from 0 until
 * a name is free. CreateTmpFile records each file it makes with its device and inode.
 * CleanupTmpFiles later deletes only the paths that still match that record, then forgets them
 * all.
 */
#include "exec/tmp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "fileops/path_helpers.h"

namespace {

// Names taken before giving up on a directory full of them.
constexpr int MaxAttempts = 10000;

// The device and inode are kept so that another file put later under the same path is not deleted.
struct CreatedFile {
    std::string path;
    dev_t device;
    ino_t inode;
};

std::vector<CreatedFile> created;

Westring name_in(const Westring& directory, int sequence) {
    // The name is built from the pid mod 65536 and the sequence number: pid 70000 and n 3 give
    // QV#4464.3.
    const Estring name = esprintf("QV#%u.%d", static_cast<unsigned>(getpid()) % 65536u, sequence);
    return directory.AppendBackslash() + Westring(name);
}

Westring directory_of(const wchar_t* directory) { return directory ? Westring(directory) : TmpDir(); }

}  // namespace

Westring TmpFileName(const wchar_t* directory) {
    const Westring dir = directory_of(directory);
    for (int n = 0;; ++n) {
        const Westring candidate = name_in(dir, n);
        struct stat st;
        if (lstat(candidate.ToUTF8().c_str(), &st) != 0 || n >= MaxAttempts)
            return candidate;
    }
}

int CreateTmpFile(Westring& path, const wchar_t* directory) {
    const Westring dir = directory_of(directory);
    for (int n = 0; n < MaxAttempts; ++n) {
        const Westring candidate = name_in(dir, n);
        const Estring os_path = candidate.ToUTF8();
        const int fd = open(os_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a taken name moves on to the next number; any other failure ends the search
            // with open's errno.
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat st;
        if (fstat(fd, &st) == 0)
            created.push_back({os_path.c_str(), st.st_dev, st.st_ino});
        path = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void CleanupTmpFiles() {
    for (const CreatedFile& file : created) {
        struct stat st;
        if (lstat(file.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == file.device &&
            st.st_ino == file.inode)
            unlink(file.path.c_str());
    }
    created.clear();
}
