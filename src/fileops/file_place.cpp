/*
 * Builds places from an open directory and a name. Inside adds a "/" between the directory path
 * and the name only when one is missing. Open splits the path at its last "/": "/name" opens "/",
 * a path without "/" opens ".", and a trailing "/" leaves the name ".".
 */
#include "fileops/file_place.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

FilePlace FilePlace::Inside(int dir, const Westring& directory_path, const std::string& name) {
    Westring wide;
    wide.FromUTF8(name.c_str(), name.size());
    Westring path = directory_path;
    if (path.empty() || path[path.strlen() - 1] != L'/')
        path += L'/';
    return FilePlace{dir, name, path + wide};
}

OpenedPlace::~OpenedPlace() {
    if (place_.dir >= 0)
        close(place_.dir);
}

int OpenedPlace::Open(const Westring& path) {
    const std::string bytes = path.ToUTF8().c_str();
    const std::size_t slash = bytes.rfind('/');
    std::string directory = ".";
    std::string name = bytes;
    if (slash != std::string::npos) {
        directory = slash == 0 ? "/" : bytes.substr(0, slash);
        name = bytes.substr(slash + 1);
    }
    const int dir = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    // The previous directory is closed only after the new one opened, so a failed Open keeps the
    // old place.
    if (place_.dir >= 0)
        close(place_.dir);
    place_ = FilePlace{dir, name.empty() ? "." : name, path};
    return 0;
}
