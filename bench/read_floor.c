/* The least any program must do to show a directory's entries with their
 * sizes and times: read the directory and fstatat every name, nothing
 * else.  The floor that bench/panel_read.sh measures qv against.
 *
 *     read_floor DIRECTORY
 *
 * Prints the number of names whose status it took. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    DIR* dir = opendir(argv[1]);
    if (dir == NULL) {
        perror(argv[1]);
        return 1;
    }
    const int fd = dirfd(dir);
    long count = 0;
    unsigned long long bytes = 0;
    struct dirent* d;
    while ((d = readdir(dir)) != NULL) {
        struct stat st;
        if (fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            bytes += (unsigned long long)st.st_size;
            ++count;
        }
    }
    closedir(dir);
    printf("%ld entries, %llu bytes\n", count, bytes);
    return count > 0 ? 0 : 1;
}
