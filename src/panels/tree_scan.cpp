// Building a tree from the file system.  Symbolic links are never
// followed, no directory is entered twice (bind mounts cannot loop), the
// kernel's pseudo file systems are left out, and a directory that cannot
// be listed is counted and skipped.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/directory_walk.h"
#include "panels/tree.h"

namespace {

// Builds a subtree from open directory descriptors, listing each directory completely before
// descending into its subdirectories. guard_ admits each directory at most once per scan. found_
// counts every directory found, for the view's progress display.
class TreeScanner {
public:
    TreeScanner(CTree& tree, TreeScanView& view) : tree_(tree), view_(view) {}

    // Lists the open directory dir (closed here) into node's children and
    // descends; false when abandoned.
    bool List(TREENODE* node, int dir) {
        // A directory already entered is skipped silently. Its node stays childless, and the scan
        // goes on.
        if (!guard_.Admit(dir)) {
            close(dir);
            return true;
        }
        DIR* d = fdopendir(dir);
        if (!d) {
            close(dir);
            ++tree_.unreadable;
            return true;
        }
        // Children are appended in readdir order through a tail pointer.
        TREENODE** tail = &node->child;
        while (const dirent* e = readdir(d)) {
            if (!is_subdirectory(dirfd(d), *e))
                continue;
            Westring name;
            name.FromUTF8(e->d_name, std::strlen(e->d_name));
            TREENODE* child = new_tree_node(name);
            child->parent = node;
            child->depth = static_cast<std::uint8_t>(node->depth + 1);
            *tail = child;
            tail = &child->next;
            view_.Found(++found_);
        }
        // Children at the depth limit are not opened. Otherwise the scan descends while d is still
        // open, so openat resolves names against it. closedir then also closes dir.
        const bool going_on = node->depth + 1 >= MaxTreeDepth || Descend(node, dirfd(d));
        closedir(d);
        return going_on;
    }

private:
    static bool is_subdirectory(int dir, const dirent& e) {
        // "." and ".." are skipped, and any other name starting with a dot is kept.
        if (e.d_name[0] == '.' && (e.d_name[1] == 0 || (e.d_name[1] == '.' && e.d_name[2] == 0)))
            return false;
        if (e.d_type != DT_UNKNOWN)
            return e.d_type == DT_DIR;
        // When d_type is unknown, lstat semantics are used, so a link to a directory does not
        // count as one.
        struct stat st {};
        return fstatat(dir, e.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }

    bool Descend(TREENODE* node, int dir) {
        for (TREENODE* c = node->child; c; c = c->next) {
            // Abandoning is checked before each child, so a stop request takes effect between
            // directories.
            if (view_.Abandoned())
                return false;
            const int sub =
                openat(dir, c->name.ToUTF8().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                ++tree_.unreadable;
                continue;
            }
            if (!List(c, sub))
                return false;
        }
        return true;
    }

    CTree& tree_;
    TreeScanView& view_;
    DirectoryWalkGuard guard_;
    std::uint64_t found_ = 0;
};

}  // namespace

bool CTree::ScanBelow(TREENODE* node, const Westring& path, TreeScanView& view) {
    // Old children are deleted first, so even a failed or abandoned scan leaves the node empty and
    // the tree marked changed.
    while (TREENODE* c = node->child) {
        node->Unlink(c);
        delete c;
    }
    changed = true;
    if (view.Abandoned())
        return false;
    const int dir = open(path.ToUTF8().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // When the start directory cannot be opened, it is counted and the node stays childless. This
    // is still a success, not an abandon.
    if (dir < 0) {
        ++unreadable;
        return true;
    }
    return TreeScanner(*this, view).List(node, dir);
}

bool CTree::Scan(TreeScanView& view) {
    Reset();
    unreadable = 0;
    // An abandoned scan leaves no root and an invalid tree, so nothing half-built is shown or
    // written.
    if (!ScanBelow(root.get(), Westring(L"/"), view)) {
        root.reset();
        valid = false;
        return false;
    }
    valid = true;
    Write();
    return true;
}
