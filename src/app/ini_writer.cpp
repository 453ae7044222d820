/*
 * Builds the ini file's text from a Config and writes it to disk. format_ini emits the association
 * sections, then the environment, then one section per archiver, then the general options and
 * stored directories. Each pair goes through put_pair, which skips a name or value that would
 * break the line and records what was skipped in refused. replace_file writes a "!!!" file beside
 * the resolved target, carries over the old mode and owner, syncs it, and renames it over the
 * target.
 */
#include "app/ini_writer.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/ini_reader.h"
#include "core/nls.h"

namespace {

// Every line ends in CR LF, including the blank lines that separate sections.
constexpr const char* LineEnd = "\r\n";

// Appends "name=value" unless the value would split the line.
void put_pair(Estring& out, const Estring& name, const Estring& value, const char* separator,
              std::vector<Westring>* refused, const Westring& what) {
    // Both name and value are checked. A refused pair loses only its own line, and what names it
    // in the list.
    if (!fits_on_ini_line(name) || !fits_on_ini_line(value)) {
        // refused may be null; the pair is then dropped without a record.
        if (refused) refused->push_back(what);
        return;
    }
    out += name;
    out += separator;
    out += value;
    out += LineEnd;
}

void put_line(Estring& out, const char* text) {
    out += text;
    out += LineEnd;
}

void write_environment(const Config& cfg, Estring& out, std::vector<Westring>* refused) {
    put_line(out, ini_section_names[EnvironmentSection]);
    for (const EnvironmentLine& e : cfg.environment)
        put_pair(out, e.name, e.value, "=", refused, Westring(e.name.c_str()));
    // A blank line closes each section.
    out += LineEnd;
}

void write_archivers(const Config& cfg, Estring& out, std::vector<Westring>* refused) {
    for (int i = 0; i < ArchiverCount; ++i) {
        const ArchiverRecord& a = cfg.Archiver[i];
        const char* section = ini_section_names[FirstArchiverSection + i];
        put_line(out, section);
        // The table holds references to the record's texts, so nothing is copied; its order fixes
        // the order of the written lines.
        const struct {
            const char* name;
            const Estring& text;
        } lines[] = {
            {"Compress", a.Compress}, {"CompressListfileSwitch", a.CompressListfileSwitch},
            {"Extract", a.Extract},   {"ExtractListfileSwitch", a.ExtractListfileSwitch},
            {"Delete", a.Delete},     {"CompressDirSpec", a.CompressDirSpec},
            {"ExtractDirSpec", a.ExtractDirSpec},
        };
        for (const auto& line : lines)
            put_pair(out, line.name, line.text, "=", refused, Westring(section) + Westring(line.name));
        out += LineEnd;
    }
}

void write_general_options(const Config& cfg, Estring& out, std::vector<Westring>* refused) {
    put_line(out, ini_section_names[GeneralOptionsSection]);
    for (const ConfigKey& key : config_keys()) {
        // Keys of type Ignored are never written.
        if (key.type == KeyType::Ignored) continue;
        put_pair(out, key.name, config_value_text(cfg, key), "=", refused, Westring(key.name));
    }
    out += LineEnd;
    for (int slot = 0; slot < StoredDirectoryCount; ++slot) {
        // Empty slots produce no line.
        if (cfg.dirstore[slot].empty()) continue;
        // The key is "d" followed by the slot digit: slot 3 gives "d3".
        const char name[3] = {'d', static_cast<char>('0' + slot), 0};
        put_pair(out, name, cfg.dirstore[slot].ToUTF8(), "=", refused, Westring(name));
    }
}

bool same_name(const Westring& a, const Westring& b) { return fncompare(a.c_str(), b.c_str()) == 0; }

// The file a save replaces: the target of a symbolic link, so that a
// linked configuration stays linked.
Estring resolved_target(const Estring& path) {
    struct stat st {};
    // A path that is not a symbolic link, or that lstat cannot reach, is replaced as named.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    // A link that realpath cannot resolve, such as a dangling one, is itself replaced.
    if (!real) return path;
    Estring target(real);
    std::free(real);
    return target;
}

int write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may take less than asked for; the loop goes on with the rest, and EINTR retries.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Writes bytes into the new file fd; the old file's mode (and owner, where
// we may set it) carries over.
int fill_new_file(int fd, const Estring& bytes, const Estring& old_path) {
    if (int err = write_all(fd, bytes.c_str(), static_cast<std::size_t>(bytes.strlen()))) return err;
    struct stat old {};
    // With no old file, the new file keeps the mode it was created with in openini.
    if (stat(old_path.c_str(), &old) == 0) {
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        if (fchmod(fd, old.st_mode & 07777) != 0) return errno;
        // Only root may give a file away; for anyone else this fails
        // harmlessly and the new file is the user's own, as it must be.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return errno;
    }
    // The data reaches the disk before the rename makes it the ini file.
    if (fsync(fd) != 0) return errno;
    return 0;
}

}  // namespace

void WriteAssociationSet(const std::vector<AssociationLine>& set, const char* section, Estring& out,
                         std::vector<Westring>* refused) {
    put_line(out, section);
    // Associations use ": " between mask and command, where the other sections use "=".
    for (const AssociationLine& a : set)
        put_pair(out, a.mask.ToUTF8(), a.value.ToUTF8(), ": ", refused, Westring(section) + a.mask);
    out += LineEnd;
}

Estring format_ini(const Config& cfg, std::vector<Westring>* refused) {
    Estring out;
    for (int set = 0; set < AssociationSectionCount; ++set)
        WriteAssociationSet(cfg.associations[set], ini_section_names[AssociationsSection + set], out, refused);
    write_environment(cfg, out, refused);
    write_archivers(cfg, out, refused);
    write_general_options(cfg, out, refused);
    return out;
}

Westring ini_temp_name(const Westring& path) {
    const Westring dir = path.path();
    const Westring name = path.filename();
    const int dot = name.rchr(L'.');
    // "qv.ini" gives "qv.!!!", and a name without a dot such as "qv" gives "qv.!!!" as well.
    Westring temp = (dot < 0 ? name + L"." : name.left(dot + 1)) + L"!!!";
    // A name that would be its own temporary name gets ".!!!" appended: "qv.!!!" gives
    // "qv.!!!.!!!".
    if (same_name(temp, name)) temp = name + L".!!!";
    // A bare name stays relative to the current directory.
    return path.chr(L'/') < 0 ? temp : dir + L"/" + temp;
}

int openini(const Westring& path, int flags) {
    if ((flags & O_ACCMODE) == O_RDONLY) return open(path.ToUTF8().c_str(), O_RDONLY | O_CLOEXEC);
    const Estring temp = ini_temp_name(path).ToUTF8();
    // A "!!!" file left by an interrupted save is ours to remove.
    if (unlink(temp.c_str()) != 0 && errno != ENOENT) return -1;
    // O_EXCL with O_NOFOLLOW fails if anything, link or file, appeared under the name after the
    // unlink.
    return open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int replace_file(const Westring& path, const Estring& bytes, Westring* failed_path) {
    const Estring target = resolved_target(path.ToUTF8());
    Westring wide_target;
    wide_target.FromUTF8(target.c_str());
    // The temporary file lies beside the resolved target, so the rename stays within one
    // directory.
    const Estring temp = ini_temp_name(wide_target).ToUTF8();

    auto fail = [&](int err, const Estring& where) {
        if (failed_path) failed_path->FromUTF8(where.c_str());
        return err;
    };

    const int fd = openini(wide_target, O_WRONLY);
    if (fd < 0) return fail(errno, temp);

    int err = fill_new_file(fd, bytes, target);
    // close can report a deferred write error; it counts only when no earlier step failed.
    if (close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        // A failed rename keeps the old file, removes the new one and reports the target.
        unlink(temp.c_str());
        return fail(err, target);
    }
    if (err != 0) {
        unlink(temp.c_str());
        // Failures before the rename remove the partial file and report the temporary name.
        return fail(err, temp);
    }
    return 0;
}
