#include "app/archiver_defaults.h"

namespace {

// In the order of ArchiverType.  ZIP's list-file switch is "-@ <" with no
// blank after it: the ini file trims its values, so a trailing blank would
// not survive a save and a restart, and the shell reads "<" followed
// directly by the quoted list file just the same.  lha takes no DOS
// switches: it reads "/s" as the archive's name and writes an archive there,
// at the root, so LHARC's commands have none; it adds a directory named
// as it is, with everything below it, and cannot read "dir/*" (it says so
// and still returns 0).  arj asks before creating a directory while
// extracting and matches a bare name in every directory: "-y" answers its
// questions, "-p1 -r" makes names match whole paths and "dir/*" everything
// below dir.  Adding with "-r" would add a same-named file of every
// subdirectory as well, so arj adds without it and is given a directory
// as the files below it.
const qv::ArchiverRecord defaults[qv::ArchiverCount] = {
    // Extract, ExtractListfileSwitch, Compress, CompressListfileSwitch,
    // Delete, CompressDirSpec, ExtractDirSpec
    {"unzip --z", "", "zip -r", "-@ <", "zip -d", "!", "!/*"},                              // ZIP
    {"rar x -std", "@", "rar a -std -r0", "@", "rar d -std -r", "!", "!"},                  // RAR
    {"lha x", "", "lha a", "", "lha d", "!", "!/*"},                                        // LHARC
    {"arj x -y -p1 -r", "!", "arj a", "!", "arj d -y -p1 -r", "!/*", "!/*"},                // ARJ
    {"unace x", "@", "unace a -r", "@", "unace d", "!", "!"},                               // ACE
    {"ha x", "", "ha ar", "", "ha d", "!/*", "!/*"},                                        // HA
    {"gzip -dc %a > %f", "", "gzip -c %f > %a", "", "", "", ""},                            // GZIP
    {"tar -xf", "--files-from=", "tar -rf", "--files-from=", "tar --delete -f", "!", "!"},  // TAR
    {"7z x", "@", "7z a", "@", "7z d", "!", "!"},                                           // 7ZIP
    {"bzip2 -dc %a > %f", "", "bzip2 -c %f > %a", "", "", "", ""},                          // BZIP2
};

}  // namespace

void InitializeArchivers(qv::ArchiverRecord (&archivers)[qv::ArchiverCount]) {
    for (int i = 0; i < qv::ArchiverCount; ++i)
        archivers[i] = defaults[i];
}
