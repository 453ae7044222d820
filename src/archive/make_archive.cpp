// "Compress Files": a new archive of the tagged files of a panel, made by
// the chosen type's Compress command.
#include <memory>

#include "archive/archive_commands.h"
#include "archive/archive_members.h"
#include "archive/archive_reader.h"
#include "archive/archiver_batches.h"
#include "archive/archiver_run.h"
#include "archive/in_directory.h"
#include "archive/stored_names.h"
#include "core/fileattr.h"
#include "core/pathresolve.h"
#include "core/strutil.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/hot_label.h"
#include "tui/msgbox.h"

using qv::ArchiverBzip2;
using qv::ArchiverGzip;
using qv::ArchiverTar;
using qv::ArchiverZip;
using qv::DialogEnter;
using qv::is_dotdot;
using qv::MessagesColour;
using qv::NoFieldHistory;

namespace {

// Upper bound on the typed name's length, passed to AddStringField.
constexpr int MaxArchiveName = 512;
// Passed to AddStringField as its history argument.
constexpr int ArchiveNameHistory = 9;

// The type chosen last, for the life of the process.
int last_type = ArchiverZip;

// Builds the default name. It takes the other panel's directory when that panel shows a plain file
// list (not an archive, not a tree), then adds the current entry's name without its last
// extension. On a parent entry or with no entry the name part is "archive". Example: the other
// panel at /home/u/docs and the cursor on report.txt give "/home/u/docs/report". Because dot must
// be above 0, ".bashrc" keeps its leading dot.
Westring proposed_name(const PANEL& panel) {
    // Assumes side() is 0 or 1, so 1 - side() picks the opposite panel.
    const PANEL& other = panel_base[1 - panel.side()];
    Westring name =
        !other.archive && other.is_file_list() && !other.is_tree() ? other.path + L"/" : Westring();
    const entry* e = panel.current();
    Westring base = !e || e->is_parent() || is_dotdot(e->name()) ? Westring(L"archive") : Westring(e->name());
    const int dot = base.rchr(L'.');
    if (dot > 0)
        base = base.left(dot);
    return name + base;
}

// The radio buttons for the types fill two columns of five: index below 5 at column 48, the rest
// at 58, row i % 5. The chosen index is written to type. Returns true only on Enter with a name
// that is not blank once trimmed.
bool ask_archive(Westring& name, int& type) {
    Dialog dlg(-1, -4, 70, 7, config.Colours[MessagesColour]);
    dlg.AddStaticText(-1, -1, L" Compress Files ");
    dlg.AddElement(std::make_unique<HotLabel>(dlg, 1, 0, L"Archive _Name:"), 0);
    dlg.AddStringField(1, 1, 1, name, 44, MaxArchiveName, ArchiveNameHistory);
    for (int i = 0; i < ArchiveTypeCount; ++i)
        dlg.AddRadioButton(i < 5 ? 48 : 58, i % 5, i == 0 ? 2 : 0, type, i, ArchiveTypeNames[i]);
    dlg.AddOkCancel(-1, -1, 3);
    return dlg.Process() == DialogEnter && !name.trim().empty();
}

// Only the name's tail is lowercased, so tail must be given in lower case; "SRC.TGZ" matches
// ".tgz".
bool ends_with(const Westring& name, const wchar_t* tail) {
    const int n = Westring(tail).strlen();
    return name.strlen() >= n && name.right(n).downcase() == Westring(tail);
}

// Adds the type's extension unless the name already ends in it or in the combined tar form. Gzip
// keeps "src.tgz" and turns "src" into "src.gz". Types other than gzip, tar and bzip2, zip among
// them, get nothing added here.
Westring with_extension(Westring name, int type) {
    if (type == ArchiverGzip && !ends_with(name, L".gz") && !ends_with(name, L".tgz"))
        name += L".gz";
    else if (type == ArchiverTar && !ends_with(name, L".tar"))
        name += L".tar";
    else if (type == ArchiverBzip2 && !ends_with(name, L".bz2") && !ends_with(name, L".tbz"))
        name += L".bz2";
    return name;
}

// Used both to refuse several items and to ask before overwriting an existing file.
bool single_file_type(int type) { return type == ArchiverGzip || type == ArchiverBzip2; }

}  // namespace

// The steps run in order: item count check, extension, path resolution, overwrite prompt, then the
// archiver run from inside the panel's directory. Untagging and refresh happen even when the run
// failed or the directory could not be entered. The result is only 0 or -1.
int make_archive(PANEL& panel, Westring name, int type) {
    std::vector<JobItem> items = selected_items(panel);
    // Only more than one item is refused; an empty selection goes on.
    if (single_file_type(type) && items.size() > 1) {
        archiver_hooks().message(
            Westring(esprintf("%ls archives cannot contain multiple files", ArchiveTypeNames[type]).c_str()),
            Westring());
        return -1;
    }
    name = with_extension(name.trim(), type);
    // The name is resolved with the panel's path passed as base; a nonzero result stops here with
    // a message.
    if (ResolvePath(name, &panel.path) != 0) {
        archiver_hooks().message(L"Invalid path", name);
        return -1;
    }
    // The single-file types rewrite the whole file: only when the user says so.
    if (single_file_type(type) && FileExists(name) &&
        error(L"Overwrite existing file?", name, ButtonsOkCancel) != 'y')
        return -1;
    // Stays -1 when the panel's directory cannot be entered.
    int status = -1;
    {
        // The braces end the InDirectory object before the panel is untagged and refreshed.
        InDirectory in(panel.path);
        if (in.entered())
            status = ExecOnFiles(archiver_job(type, ArchiverOperation::Add, name, Westring()), items,
                                 panel.tagged_count > 0);
    }
    untag_done(panel, items);
    panel_refresh();
    return status == 0 ? 0 : -1;
}

// Refuses to run inside an archive, on an empty panel, or with no tags and the cursor on a parent
// entry or on nothing. last_type is both the dialog's default and where the choice is stored, so
// the next call starts from it.
int MakeArchive(PANEL& panel) {
    const entry* e = panel.current();
    if (panel.archive || panel.count == 0 || (panel.tagged_count == 0 && (!e || e->is_parent())))
        return -1;
    Westring name = proposed_name(panel);
    if (!ask_archive(name, last_type))
        return -1;
    return make_archive(panel, name, last_type);
}
