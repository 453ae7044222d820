// F5 and F6 between an archive panel and another panel: members are
// extracted into a private directory beside the destination and moved
// from there with the ordinary move (its overwrite questions included);
// files are added with the archiver's Compress command.  A move removes
// only what demonstrably arrived: members that reached the destination,
// files the re-read archive lists.
#include <unistd.h>

#include <cerrno>

#include "archive/archive.h"
#include "archive/archive_commands.h"
#include "archive/archive_members.h"
#include "archive/archiver_batches.h"
#include "archive/archiver_run.h"
#include "archive/in_directory.h"
#include "archive/member_path.h"
#include "archive/private_dir.h"
#include "archive/stored_names.h"
#include "console/console.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "core/pathresolve.h"
#include "core/strutil.h"
#include "fileops/copy_dialog.h"
#include "fileops/copy_file.h"
#include "fileops/copy_status.h"
#include "fileops/delete.h"
#include "fileops/file_copy_move.h"
#include "fileops/file_globals.h"
#include "fileops/path_helpers.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"

using qv::ArchiverBzip2;
using qv::ArchiverGzip;
using qv::DialogEnter;
using qv::MessagesColour;
using qv::NoFieldHistory;
using qv::upper_layers;

namespace {

// The most characters the destination field accepts.
constexpr int MaxDestination = 512;
// Longer names are cut to this many characters in the prompt.
constexpr int ShownNameLength = 50;

void say(const Westring& message, const Westring& title = Westring()) {
    archiver_hooks().message(message, title);
}

bool ends_with_slash(const Westring& path) { return path.strlen() > 0 && path[path.strlen() - 1] == L'/'; }

// The offered target is the other archive panel's working directory when extracting and its path
// when adding. Otherwise it is a tree panel's highlighted row, or else the panel's path. When
// extracting, a trailing '/' marks it as a directory.
Westring offered_destination(PANEL& dst, bool extracting) {
    Westring dest;
    if (dst.archive)
        dest = extracting ? GetWD(dst) : dst.path;
    else if (const entry* e = dst.is_tree() ? dst.current() : nullptr)
        dest = upper_layers().tree_row_path(dst, *e);
    else
        dest = dst.path;
    if (extracting && !ends_with_slash(dest))
        dest += L"/";
    return dest;
}

bool ask_destination(const PANEL& src, bool extracting, bool move, Westring& dest) {
    Westring prompt = extracting ? L"Extract" : L"Compress";
    if (move)
        prompt += L" and Move";
    // With tags the prompt counts them, e.g. "Extract and Move 3 files to"; otherwise it quotes
    // the current entry's name.
    if (src.tagged_count > 0) {
        prompt +=
            Westring(esprintf(" %d file%s to", src.tagged_count, src.tagged_count > 1 ? "s" : "").c_str());
    } else {
        const entry* e = src.current();
        prompt += Westring(L" \"") + Westring(e->name()).left(ShownNameLength) + L"\" to";
    }
    Dialog dlg(-1, -4, 76, 7, config.Colours[MessagesColour]);
    dlg.AddStaticText(1, 0, prompt);
    dlg.AddStringField(1, 1, 1, dest, 72, MaxDestination, CopyTargetHistory);
    dlg.AddOkCancel(-1, -1, 1);
    return dlg.Process() == DialogEnter;
}

// Whether the re-read archive holds the item at its root.
bool archive_lists(const Archive& archive, const JobItem& item) {
    ArchiveListing::Cursor cursor;
    // A directory counts as listed when the listing has a level of that name, and a file when the
    // root holds a member of that name.
    return item.directory ? archive.listing().first(item.name, cursor)
                          : archive.FindMember(L"", item.name) != nullptr;
}

void delete_added_sources(const PANEL& src, const Archive& into, const std::vector<JobItem>& items) {
    for (const JobItem& item : items) {
        // Only items the archiver reported done and the re-read archive actually shows are deleted
        // from the source, so a source whose add failed is kept.
        if (!item.done || !archive_lists(into, item))
            continue;
        const Westring path = src.full_path(item.name.c_str());
        if (item.directory)
            delete_tree2(path);
        else
            delete_file(path, DeleteSilent);
    }
}

void add_to_archive(PANEL& src, PANEL& dst, Archive& into, bool move, const Westring& dest) {
    // These two types are refused with a message before any archiver runs.
    if (into.type() == ArchiverGzip || into.type() == ArchiverBzip2) {
        say(into.type() == ArchiverGzip ? L"Cannot add to a GZip file" : L"Cannot add to a BZip2 file");
        return;
    }
    const Westring& root = into.VirtualRoot();
    const int n = root.strlen();
    // A destination outside the archive's virtual root is not an add at all. With root "/x/a.zip",
    // "/x/a.zipper" fails the '/' test and goes to the ordinary copy or move.
    if (dest.left(n) != root || (dest[n] != 0 && dest[n] != L'/')) {
        file_copy_move(&src, &dst, move ? CopyMoveMove : 0, &dest);
        return;
    }
    // Only the archive's root takes files: "/x/a.zip" and "/x/a.zip/" pass, "/x/a.zip/d" is
    // refused.
    if (dest[n] == L'/' && dest[n + 1] != 0) {
        say(L"Compressing into subdirectories not supported");
        return;
    }
    std::vector<JobItem> items = selected_items(src);
    // Refuses the whole move when any moved item is the target archive's own file.
    for (const JobItem& item : items)
        if (move && src.full_path(item.name.c_str()) == into.path()) {
            say(L"Cannot move an archive into itself", item.name);
            return;
        }
    {
        // The archiver runs in the source directory, so items are added by their plain names; the
        // inner block limits how long the InDirectory stays in effect.
        InDirectory in(src.path);
        if (!in.entered())
            return;
        ExecOnFiles(archiver_job(into.type(), ArchiverOperation::Add, into.path(), Westring()), items,
                    src.tagged_count > 0);
    }
    // The reload must come first, because delete_added_sources checks the fresh listing. The
    // identity check confirms the panel still shows this same Archive, since a failed reload
    // leaves it.
    ArchiveReload(dst);
    if (move && panel_archive(dst) == &into)
        delete_added_sources(src, into, items);
    untag_done(src, items);
}

// Members whose stored names lead outside are never extracted.
bool extractable(const Archive& from, const JobItem& item) {
    const ArchiveEntry* e = from.FindMember(from.CurrentDirectory(), item.name);
    // An item name containing ShownParentComponent, or a member flagged leaves_tree or absolute,
    // is refused with a message; the others are kept.
    const bool unsafe = item.name.chr(ShownParentComponent) >= 0 || (e && (e->leaves_tree || e->absolute));
    if (unsafe)
        say(L"The member's stored name leads outside the archive: it is not extracted", item.name);
    return !unsafe;
}

// Moves what the archiver extracted into tmp on to dest: the items that
// arrived are marked done, the others are not.
void deliver(const std::vector<JobItem>& extracted, const Westring& tmp, const Westring& prefix,
             const Westring& dest, std::vector<JobItem>& arrived) {
    ResetFileGlobals();
    copy_status status;
    const int count = int(extracted.size());
    int index = 0;
    for (const JobItem& item : extracted) {
        ++index;
        if (!item.done)
            continue;
        // The archiver extracts under the member prefix, so the file sits at tmp/prefix/name. A
        // path that resolves outside tmp is skipped and not delivered.
        const Westring from = tmp + L"/" + prefix + item.name;
        if (!ResolvesInside(from, tmp))
            continue;
        // 0 means moved; -1 or a pressed break key ends the loop, and the items after that stay
        // undelivered.
        const int r = move_file(from, dest + L"/" + item.name, index, count, &status, nullptr);
        if (r == 0)
            arrived.push_back(JobItem{item.name, item.directory});
        if (r == -1 || break_status == 2)
            break;
    }
    // The copy status window is closed and the shared file window reset however the loop ended.
    status.StopUpdate();
    status.SetWindow(nullptr);
    fwin.reset();
}

void extract_from_archive(PANEL& src, Archive& from, bool move, Westring dest) {
    const bool slash = ends_with_slash(dest);
    const Westring base = GetWD(src);
    // The destination is resolved against the source panel's working directory, so a relative name
    // is taken there.
    if (ResolvePath(dest, &base) != 0) {
        say(L"Invalid path", dest);
        return;
    }
    if (!ValidDirectory(dest)) {
        // A trailing slash asked for a directory, hence the different message.
        say(slash ? L"Directory does not exist" : L"Destination must be a valid directory", dest);
        return;
    }
    // A trailing slash is dropped, so "/dst/" becomes "/dst"; paths of three characters or fewer,
    // such as "/", keep it.
    if (dest.strlen() > 3 && ends_with_slash(dest))
        dest = dest.chop(1);
    std::vector<JobItem> items;
    for (const JobItem& item : selected_items(src))
        if (extractable(from, item))
            items.push_back(item);
    if (items.empty())
        return;
    // An empty result means the directory could not be made, and errno still holds the reason.
    const Westring tmp = MakePrivateDirectory(dest);
    if (tmp.empty()) {
        say(L"Unable to create temporary directory", GetOSErrorMessage(errno));
        return;
    }
    const Westring prefix = member_prefix(from);
    int status = -1;
    {
        InDirectory in(tmp);
        if (in.entered())
            status = ExecOnMembers(from, ArchiverOperation::Extract,
                                   archiver_job(from.type(), ArchiverOperation::Extract, from.path(), prefix),
                                   items, src.tagged_count > 0);
    }
    std::vector<JobItem> arrived;
    // Nothing is delivered unless the archiver run as a whole returned 0.
    if (status == 0)
        deliver(items, tmp, prefix, dest, arrived);
    RemovePrivateDirectory(tmp);
    // Only members that arrived are deleted from the archive, which is then re-read. A copy marks
    // them done instead, so untag_done untags exactly the delivered items.
    if (move && !arrived.empty()) {
        delete_members(from, arrived, true);
        ArchiveReload(src);
    } else {
        for (JobItem& item : arrived)
            item.done = true;
    }
    untag_done(src, arrived);
}

}  // namespace

void archive_copy_move(PANEL* panels, int source, bool move, const Westring* target) {
    PANEL& src = panels[source];
    PANEL& dst = panels[1 - source];
    Archive* from = panel_archive(src);
    Archive* into = panel_archive(dst);
    const entry* current = src.current();
    // Nothing is done for an empty panel, when neither panel shows an archive, or with no tags and
    // only ".." or nothing under the cursor.
    if (src.count == 0 || (!from && !into) || (src.tagged_count == 0 && (!current || current->is_parent())))
        return;
    // from decides the direction: a source archive means extracting, otherwise adding to the
    // destination's archive.
    Westring dest = target ? *target : offered_destination(dst, from != nullptr);
    if (!target && !ask_destination(src, from != nullptr, move, dest))
        return;
    dest = dest.trim();
    if (dest.empty())
        return;
    // The break key is live for the whole operation and reset before the panels refresh.
    break_status = 1;
    if (from)
        extract_from_archive(src, *from, move, dest);
    else
        add_to_archive(src, dst, *into, move, dest);
    break_status = 0;
    panel_refresh();
}
