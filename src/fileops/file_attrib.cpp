/*
 * Shows and changes the permission bits, owner and group of the current entry or of every tagged
 * entry. file_attrib fills an AttributeChange from the entry, or with keep cells for several
 * entries, and runs AttributeDialog over it; the dialog edits a 3 by 4 grid of cells, rows user,
 * group and other, columns read, write, execute and a special bit. On OK the typed names become
 * ids, and each entry is changed through change_entry_attributes, retried through the file system
 * error handling, then read back into its panel entry.
 */
#include "fileops/file_attrib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/keys.h"
#include "core/numfmt.h"
#include "core/userdb.h"
#include "fileops/fs_error.h"
#include "panels/entry.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/help.h"
#include "tui/help_pages.h"
#include "tui/msgbox.h"

namespace {

// The special column per row: set-user-id for user, set-group-id for group, sticky for other.
constexpr mode_t SpecialBits[3] = {S_ISUID, S_ISGID, S_ISVTX};

// r, w, x, s name the columns; -1 for other keys.
int column_of_letter(int key) {
    // Only lowercase letters match; OnOtherKey maps uppercase ones onto these itself.
    static const char letters[] = "rwxs";
    for (int column = 0; column < 4; ++column)
        if (key == letters[column])
            return column;
    return -1;
}

mode_t bit_of(int row, int column) {
    if (column == 3)
        return SpecialBits[row];
    // S_IRUSR >> column gives the user's read, write or execute bit, and each row shifts three
    // bits further down. Example: row 1, column 2 gives 0100 >> 3, the group execute bit 010.
    return static_cast<mode_t>(S_IRUSR >> column) >> (3 * row);
}

class AttributeDialog : public Dialog {
public:
    AttributeDialog(const Westring& path, AttributeChange& change, Westring& owner, Westring& group)
        : Dialog(-1, -4, 45, 10, config.Colours[qv::MessagesColour]), change_(change) {
        AddStaticText(-1, -1, Westring(L" File  Attributes "));
        AddStaticText(1, 0, collapse_path(path, 41));
        AddStaticText(8, 2, Westring(L" R   W   X   S"));
        const wchar_t* rows[3] = {L"User", L"Group", L"Other"};
        for (int row = 0; row < 3; ++row) {
            AddStaticText(1, 3 + row, Westring(rows[row]));
            for (int column = 0; column < 4; ++column)
                first_cell_[row][column] = AddCell(8 + 4 * column, 3 + row, column == 0 ? 1 : 0, row, column);
        }
        AddStaticText(28, 3, Westring(L"Owner"));
        AddStringField(34, 3, 1, owner, 8, 20);
        AddStaticText(28, 4, Westring(L"Group"));
        AddStringField(34, 4, 1, group, 8, 20);
        AddPushButtonGroup(-1, -1, 1, {{qv::DialogEnter, "_OK"}, {qv::DialogEscape, "Cancel"}});
        AddExitKey(kbF1);
    }

    int OnOtherKey(int key) override {
        // Keys act only while the focus is on a cell of the grid.
        const int row = FocusedRow();
        if (row < 0)
            return 0;
        // A digit sets the focused row as an octal digit; a lowercase r, w, x or s steps that cell
        // of the row; an uppercase one steps the user cell and copies it to group and other.
        // Example: with one entry, X on a clear user execute cell sets execute in all three rows.
        if (key >= '0' && key <= '7') {
            SetRow(row, key - '0');
        } else if (const int column = column_of_letter(key); column >= 0) {
            Step(Cell(row, column));
        } else if (const int all_rows = column_of_letter(key - 'A' + 'a'); all_rows >= 0 && key >= 'A') {
            Step(Cell(0, all_rows));
            Cell(1, all_rows) = Cell(2, all_rows) = Cell(0, all_rows);
        } else {
            return 0;
        }
        Draw(-1);
        return 0;
    }

private:
    int AddCell(int x, int y, int group, int row, int column) {
        // With several entries a cell has three states, 0 clear, 1 keep, 2 set, as changed_mode
        // reads them; with one entry it is 0 or 1.
        char& value = change_.cells.cell[row][column];
        return change_.several ? AddCheckBox3S(x, y, group, value, Westring())
                               : AddCheckBox(x, y, group, value, Westring());
    }
    int FocusedRow() const {
        // Relies on each row's four cells having been added one after another, as the constructor
        // does.
        for (int row = 0; row < 3; ++row)
            if (Focused() >= first_cell_[row][0] && Focused() <= first_cell_[row][3])
                return row;
        return -1;
    }
    char& Cell(int row, int column) { return change_.cells.cell[row][column]; }
    // The octal digit's read, write and execute bits; the focus moves on.
    void SetRow(int row, int digit) {
        // Example: digit 5 sets read and execute and clears write; the special column is left
        // alone. Set is state 2 with several entries, so the bit is forced rather than kept.
        for (int column = 0; column < 3; ++column)
            Cell(row, column) = digit & (4 >> column) ? SetState() : 0;
        if (row < 2)
            ChangeFocus(first_cell_[row + 1][0]);
    }
    char SetState() const { return change_.several ? 2 : 1; }
    // Cycles 0, 1, 0 for one entry and 0, 1, 2, 0 for several.
    void Step(char& cell) const { cell = static_cast<char>((cell + 1) % (change_.several ? 3 : 2)); }

    AttributeChange& change_;
    int first_cell_[3][4] = {};
};

// The typed names as ids; an empty text keeps the entries' own.
bool resolve_owner(const Westring& owner, const Westring& group, AttributeChange& change) {
    // -1 keeps each entry's current id; an unknown name shows an error and returns false so the
    // dialog stays open.
    change.owner = owner.empty() ? -1 : Str2UID(owner);
    if (!owner.empty() && change.owner < 0) {
        error(Westring(L"Invalid user"), owner, 0);
        return false;
    }
    change.group = group.empty() ? -1 : Str2GID(group);
    if (!group.empty() && change.group < 0) {
        error(Westring(L"Invalid group"), group, 0);
        return false;
    }
    return true;
}

void read_back(const Westring& path, entry& e) {
    struct stat st;
    // Refreshes the panel entry from the file after the change; if lstat fails the entry is left
    // as it was.
    if (lstat(path.ToUTF8().c_str(), &st) != 0)
        return;
    e.mode = st.st_mode;
    e.owner = st.st_uid;
    e.group = st.st_gid;
}

// False when the user cancelled.
bool apply_to_entries(PANEL& p, const AttributeChange& change) {
    // Stops at the first entry whose change ends unsuccessfully; entries changed before it keep
    // their changes.
    if (!change.several) {
        const Westring path = p.full_path(p.current()->name());
        if (change_entry_attributes(path, change) != 0)
            return false;
        read_back(path, *p.current());
        return true;
    }
    for (int i = 0; i < p.count; ++i) {
        entry& e = *p.entries[i];
        if (!e.tagged)
            continue;
        const Westring path = p.full_path(e.name());
        if (change_entry_attributes(path, change) != 0)
            return false;
        read_back(path, e);
    }
    return true;
}

}  // namespace

AttributeCells cells_of_mode(mode_t mode) {
    AttributeCells cells;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            cells.cell[row][column] = (mode & bit_of(row, column)) ? 1 : 0;
    return cells;
}

mode_t changed_mode(mode_t mode, const AttributeChange& change) {
    // Starts from the permission bits only, dropping the file type. State 0 clears a bit; state 2,
    // or state 1 for a single entry, sets it; state 1 with several entries leaves the file's bit
    // as it was.
    mode_t result = mode & 07777;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const char state = change.cells.cell[row][column];
            const mode_t bit = bit_of(row, column);
            if (state == 0)
                result &= ~bit;
            else if (state == 2 || !change.several)
                result |= bit;
        }
    }
    return result;
}

int set_entry_attributes(const char* path, const AttributeChange& change) {
    struct stat st;
    if (lstat(path, &st) != 0)
        return errno;
    // -1 keeps the current id, and lchown is only called when an id changes, acting on a link
    // itself rather than its target.
    const uid_t owner = change.owner < 0 ? st.st_uid : static_cast<uid_t>(change.owner);
    const gid_t group = change.group < 0 ? st.st_gid : static_cast<gid_t>(change.group);
    if ((owner != st.st_uid || group != st.st_gid) && lchown(path, owner, group) != 0)
        return errno;
    // For a link only owner and group can change; its mode is not touched.
    if (S_ISLNK(st.st_mode))
        return 0;
    // chown clears set-user-id and set-group-id, so the mode comes after it.
    if (fchmodat(AT_FDCWD, path, changed_mode(st.st_mode, change), 0) != 0)
        return errno;
    return 0;
}

int change_entry_attributes(const Westring& path, const AttributeChange& change) {
    const Estring bytes = path.ToUTF8();
    // The path is converted once and the same attempt is handed to retry_through_fs_error; its
    // success gives 0, anything else 1.
    const auto attempt = [&] { return set_entry_attributes(bytes.c_str(), change); };
    return retry_through_fs_error(attempt, path, Westring()) ? 0 : 1;
}

void file_attrib(PANEL* panel) {
    PANEL& p = *panel;
    const entry* current = p.current();
    if (p.count == 0 || !current)
        return;
    AttributeChange change;
    change.several = p.tagged_count > 0;
    Westring owner, group, path;
    if (change.several) {
        // With tagged entries every cell starts at keep (1) and both names empty, so OK without
        // edits changes nothing; the path line shows the directory.
        for (auto& row : change.cells.cell)
            for (char& cell : row)
                cell = 1;
        path = p.path;
    } else {
        // One entry: the grid starts from its mode and the fields from its owner and group names.
        change.cells = cells_of_mode(current->mode);
        owner = UID2Str(current->owner);
        group = GID2Str(current->group);
        path = p.full_path(current->name());
    }
    {
        // A refused name or a cancelled file leaves the dialog open.
        AttributeDialog dialog(path, change, owner, group);
        for (;;) {
            const int result = dialog.Process();
            if (result == kbF1) {
                help(HelpFileAttributes);
                continue;
            }
            // Anything but OK, Escape included, closes the dialog without changes.
            if (result != qv::DialogEnter)
                break;
            if (resolve_owner(owner, group, change) && apply_to_entries(p, change))
                break;
        }
    }
    panel_refresh();
}
