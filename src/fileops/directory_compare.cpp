/*
 * Tags the files by which the two panels' directories differ, leaving the disk untouched.
 * directory_compare checks that both panels are visible file lists, runs the options dialog that
 * writes the CMP... settings, and hands those settings to tag_differences with a comparer that
 * reads through the file system. tag_differences pairs files by exact name through a hash table
 * over the second panel, decides each pair's tags from date, size and, when asked, contents, and
 * tags files that have no partner. Content comparison reads both files block by block under a
 * progress window; an error or Esc ends it and clears every tag.
 */
#include "fileops/directory_compare.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/events.h"
#include "console/keys.h"
#include "core/numfmt.h"
#include "core/oserror.h"
#include "panels/mask.h"
#include "panels/navigation.h"
#include "panels/panel.h"
#include "panels/selection.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/help.h"
#include "tui/help_pages.h"
#include "tui/msgbox.h"

using qv::current_panel;
using qv::DialogEnter;
using qv::DialogEscape;
using qv::Mask;
using qv::MessageInfo;
using qv::MessagesColour;
using qv::other_panel;
using qv::repaint_panel;

namespace {

// Both files are read in blocks of this many bytes (262144), so a content comparison holds two
// such buffers at once.
constexpr std::size_t ContentBlock = 256 * 1024;

// ---- Tagging.

struct Verdict {
    // Whether the entry of the first panel is to be tagged; second is the same for its partner in
    // the second panel.
    bool first = false;
    bool second = false;
};

// rule applied to a comparison of first with second (<0, 0, >0).
Verdict judge(int rule, int order) {
    // order is the first file's value compared with the second's. TagGreater tags whichever side
    // is greater, TagLesser whichever is smaller, TagDifferent both when they differ; Ignore and
    // any other value tag neither. Example: with TagGreater, a first file newer than its partner
    // gives order 1 and so {true, false}.
    switch (rule) {
    case CompareCriteria::TagGreater:
        return {order > 0, order < 0};
    case CompareCriteria::TagLesser:
        return {order<0, order> 0};
    case CompareCriteria::TagDifferent:
        return {order != 0, order != 0};
    default:
        return {};
    }
}

template <typename T>
int order_of(const T& a, const T& b) {
    // Only operator< is needed: -1 when a sorts before b, 1 when after, 0 otherwise.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Directories and the parent entry are never paired or tagged by the compare.
bool comparable_file(const entry& e) { return !e.is_directory() && !e.is_parent(); }

// Exact names of the second panel's files to their first index.
std::unordered_map<std::wstring_view, int> partner_index(const PANEL& second) {
    // The views point into the entries' own names, so the index is only valid while the panel's
    // entries stay unchanged. emplace keeps the first index of a repeated name, so a later
    // duplicate never becomes a partner.
    std::unordered_map<std::wstring_view, int> index;
    index.reserve(static_cast<std::size_t>(second.count));
    for (int i = 0; i < second.count; ++i) {
        const entry& e = *second.entries[i];
        if (comparable_file(e))
            index.emplace(std::wstring_view(e.name(), e.name_length), i);
    }
    return index;
}

void recount_tags(PANEL& p) {
    // Count and bytes are rebuilt from scratch after tagging; only entries whose size is known add
    // bytes.
    p.tagged_count = 0;
    p.tagged_bytes = 0;
    for (int i = 0; i < p.count; ++i) {
        const entry& e = *p.entries[i];
        if (e.tagged) {
            ++p.tagged_count;
            if (e.has_size())
                p.tagged_bytes += e.size;
        }
    }
}

void clear_tags(PANEL& p) {
    for (int i = 0; i < p.count; ++i)
        p.entries[i]->tagged = false;
}

// The mask of the criteria; an empty mask takes every name.
Mask criteria_mask(const CompareCriteria& criteria) {
    return Mask(criteria.mask.empty() ? Westring(L"*") : criteria.mask);
}

// 0 equal, 1 different, -1 abort.
int compare_partners(const entry& a, const entry& b, const CompareCriteria& criteria,
                     const ContentComparer& contents, Verdict& verdict) {
    // Date and size verdicts are merged with OR, so a file is tagged when either rule asks for it.
    // The outcome is carried in verdict; the return value is negative only when the content
    // comparer aborts.
    verdict = judge(criteria.time, order_of(a.time, b.time));
    const Verdict by_size = judge(criteria.size, order_of(a.size, b.size));
    verdict.first |= by_size.first;
    verdict.second |= by_size.second;
    // Contents are read only when enabled and the pair is not already tagged on both sides, since
    // reading could then add nothing.
    if (!criteria.contents || (verdict.first && verdict.second))
        return 0;
    // Files of different sizes cannot hold the same bytes, so they count as different without
    // being opened; any difference in contents tags both sides.
    int differs = a.size != b.size ? 1 : contents(a, b);
    if (differs < 0)
        return -1;
    if (differs)
        verdict = {true, true};
    return 0;
}

// ---- Contents.

int show_file_error(int code, const Westring& name) {
    // Returns -1 so that callers can show the error and return the abort value in one step.
    error(GetOSErrorMessage(code), name);
    return -1;
}

class FileReader {
public:
    // O_NONBLOCK keeps open from waiting, for instance on a FIFO with no writer. A failed open
    // records errno here, and callers check Error before reading.
    explicit FileReader(const Westring& path) : fd_(open(path.ToUTF8().c_str(), O_RDONLY | O_NONBLOCK)) {
        if (fd_ < 0)
            error_ = errno;
    }
    ~FileReader() {
        if (fd_ >= 0)
            close(fd_);
    }
    // Not copyable, so the descriptor is closed once, by the destructor.
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    int Error() const { return error_; }
    // Fills buffer as far as the file goes; the bytes read, or -1.
    ssize_t Read(char* buffer, std::size_t size) {
        // Loops because read may return fewer bytes than asked; EINTR is retried and only end of
        // file ends the loop early. A short count therefore means the file has ended, which
        // compareFileContents relies on to keep the two files' blocks in step.
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = read(fd_, buffer + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error_ = errno;
                return -1;
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        return static_cast<ssize_t>(done);
    }

private:
    int fd_;
    int error_ = 0;
};

class ContentProgress {
public:
    // A centred window naming the first file; it stays on screen as long as the object lives, that
    // is for one compareFileContents call.
    ContentProgress(const Westring& name, std::uint64_t total)
        : window_(-1, -3, 40, 6, config.Colours[MessagesColour]), total_(total) {
        window_.PutCentre(0, Westring(L"Comparing"));
        window_.PutCentre(1, collapse_path(name.filename(), 36));
        window_.AddProgressIndicator(1, 2, 36, fraction_);
        window_.Draw(-1);
    }
    void Done(std::uint64_t bytes) {
        // A total of 0 (an empty file or a failed stat) leaves the bar as it is and avoids
        // dividing by zero.
        if (total_ == 0)
            return;
        fraction_ = static_cast<float>(static_cast<double>(bytes) / static_cast<double>(total_));
        window_.Draw(-1);
    }

private:
    Dialog window_;
    float fraction_ = 0;
    std::uint64_t total_;
};

std::uint64_t file_size(const Westring& path) {
    struct stat st;
    // Size of the first file for the progress bar; 0 when stat fails.
    return stat(path.ToUTF8().c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// Of two entries that are not both regular files only the kind (and a
// device's number) can be compared: reading a FIFO or a device could block
// or never end.
int compare_special(const Westring& first, const Westring& second) {
    // stat follows links, so a link is judged by what it points to. Different kinds count as
    // different, as do character or block devices with different device numbers. Two regular
    // files, reachable here through links, are compared by contents; two other entries of the same
    // kind, such as two FIFOs, count as equal.
    struct stat a;
    struct stat b;
    if (stat(first.ToUTF8().c_str(), &a) != 0)
        return show_file_error(errno, first);
    if (stat(second.ToUTF8().c_str(), &b) != 0)
        return show_file_error(errno, second);
    if ((a.st_mode & S_IFMT) != (b.st_mode & S_IFMT))
        return 1;
    if ((S_ISCHR(a.st_mode) || S_ISBLK(a.st_mode)) && a.st_rdev != b.st_rdev)
        return 1;
    return S_ISREG(a.st_mode) ? compareFileContents(first, second) : 0;
}

ContentComparer file_system_contents(const PANEL& first, const PANEL& second) {
    // The lambda keeps references to both panels, so it must not outlive them; directory_compare
    // uses it only within the tag_differences call. Entries that are both regular by their panel
    // mode go straight to a content compare, anything else through compare_special.
    return [&first, &second](const entry& a, const entry& b) {
        const Westring pa = first.full_path(a.name());
        const Westring pb = second.full_path(b.name());
        if (S_ISREG(a.mode) && S_ISREG(b.mode))
            return compareFileContents(pa, pb);
        return compare_special(pa, pb);
    };
}

bool comparable_panel(const PANEL& p) { return p.visible && p.is_file_list() && !p.is_tree(); }

class CompareOptionsDialog : public Dialog {
public:
    // The radio values 0 to 3 are the CompareCriteria::Rule values, so Tag Newer and Tag Larger
    // give TagGreater, Tag Older and Tag Smaller give TagLesser. The two check boxes work on char
    // copies of the config flags, written back only by Store; Compare Contents is left out when
    // either panel base is an archive.
    explicit CompareOptionsDialog(bool with_contents)
        : Dialog(-1, -1, 46, 14, config.Colours[MessagesColour]),
          unmatched_(config.CMPUnmatched),
          contents_(config.CMPContents) {
        AddStaticText(-1, -1, Westring(L" Directory Compare "));
        AddStaticText(1, 1, Westring(L"Date/Time"));
        AddRadioButton(1, 3, 2, config.CMPTime, 0, Westring(L"_Ignore Date"));
        AddRadioButton(1, 4, 0, config.CMPTime, 1, Westring(L"Tag _Newer"));
        AddRadioButton(1, 5, 0, config.CMPTime, 2, Westring(L"Tag _Older"));
        AddRadioButton(1, 6, 0, config.CMPTime, 3, Westring(L"Tag _Different"));
        AddStaticText(24, 1, Westring(L"Size"));
        AddRadioButton(24, 3, 2, config.CMPSize, 0, Westring(L"I_gnore Size"));
        AddRadioButton(24, 4, 0, config.CMPSize, 1, Westring(L"Tag _Larger"));
        AddRadioButton(24, 5, 0, config.CMPSize, 2, Westring(L"Tag _Smaller"));
        AddRadioButton(24, 6, 0, config.CMPSize, 3, Westring(L"Tag Di_fferent"));
        AddCheckBox(1, 8, 1, unmatched_, Westring(L"Tag _Unmatched"), true);
        if (with_contents)
            AddCheckBox(1, 9, 1, contents_, Westring(L"_Compare Contents"), true);
        AddStaticText(24, 8, Westring(L"Mask"));
        const int mask = AddStringField(29, 8, 1, config.CMPMask, 14, 100, 1);
        AddPushButtonGroup(8, 11, 1, {{DialogEnter, "O_K"}, {DialogEscape, "Cancel"}, {kbF1, "_Help"}});
        AddExitKey(kbF1);
        GiveLetter(mask, 'm');
    }

    // Contents stay off whenever the box was not offered, whatever its copy holds.
    void Store(bool with_contents) {
        config.CMPUnmatched = unmatched_ != 0;
        config.CMPContents = with_contents && contents_ != 0;
    }

private:
    // A field has no label of its own to carry its hot letter.
    void GiveLetter(int index, char letter) {
        // Rebuilds the whole accelerator table from the current letters and changes only the one
        // at index, so every other control keeps its letter.
        std::vector<char> letters(static_cast<std::size_t>(Count()), 0);
        for (int i = 0; i < Count(); ++i)
            letters[static_cast<std::size_t>(i)] = static_cast<char>(Accelerator(i));
        letters[static_cast<std::size_t>(index)] = letter;
        SetAccelerators(letters.data(), Count());
    }

    // Check box states as char, copied from config in the constructor.
    char unmatched_;
    char contents_;
};

}  // namespace

// Copies the stored settings into a value that tag_differences uses without reading config itself.
CompareCriteria CompareCriteria::FromConfig() {
    CompareCriteria c;
    c.time = config.CMPTime;
    c.size = config.CMPSize;
    c.unmatched = config.CMPUnmatched;
    c.contents = config.CMPContents;
    c.mask = config.CMPMask;
    return c;
}

bool tag_differences(PANEL& first, PANEL& second, const CompareCriteria& criteria,
                     const ContentComparer& contents) {
    // An empty mask matches every name.
    const Mask mask = criteria_mask(criteria);
    auto masked = [&mask](const entry& e) { return mask.matches(e); };
    // The first panel's tags are all cleared; the second panel's are set just below to the
    // unmatched default.
    clear_tags(first);
    // Each comparable, masked, non-reserved file of the second panel starts tagged as unmatched
    // when unmatched tagging is on; finding its partner below untags it before the verdict, so
    // only second files no first file names keep this tag.
    for (int i = 0; i < second.count; ++i) {
        entry& e = *second.entries[i];
        e.tagged = criteria.unmatched && comparable_file(e) && !reserved_file(e.name()) && masked(e);
    }
    const auto partners = partner_index(second);
    bool aborted = false;
    for (int i = 0; i < first.count && !aborted; ++i) {
        entry& a = *first.entries[i];
        // descript.ion is matched case-sensitively and is never compared or tagged in the first
        // panel.
        if (!comparable_file(a) || std::wcscmp(a.name(), L"descript.ion") == 0)
            continue;
        const auto found = partners.find(std::wstring_view(a.name(), a.name_length));
        if (found == partners.end()) {
            // No partner: tagged only as unmatched, and only when the mask takes it.
            a.tagged = criteria.unmatched && masked(a);
            continue;
        }
        entry& b = *second.entries[found->second];
        b.tagged = false;
        Verdict verdict;
        // On abort the loop stops at once, and the tags already set are cleared below so no
        // half-finished comparison is shown.
        if (compare_partners(a, b, criteria, contents, verdict) < 0) {
            aborted = true;
            break;
        }
        // The mask is tested last, so an entry outside it is never tagged even when it differs.
        a.tagged = verdict.first && masked(a);
        b.tagged = verdict.second && masked(b);
    }
    if (aborted) {
        clear_tags(first);
        clear_tags(second);
    }
    // Recounted in every case, also after an abort, so each panel's totals match its tags.
    recount_tags(first);
    recount_tags(second);
    return !aborted;
}

int compareFileContents(const Westring& first, const Westring& second) {
    FileReader a(first);
    if (a.Error())
        return show_file_error(a.Error(), first);
    FileReader b(second);
    if (b.Error())
        return show_file_error(b.Error(), second);
    // The bar follows the bytes read from the first file against that file's size.
    ContentProgress progress(first, file_size(first));
    std::vector<char> block_a(ContentBlock);
    std::vector<char> block_b(ContentBlock);
    std::uint64_t done = 0;
    for (;;) {
        // Read fills the block unless the file ends, so equal files give equal counts every round.
        // Example: two 300 KiB files read as 262144, then 45056, then 0 bytes each. A count
        // mismatch means one file ended first, and memcmp is only reached with na equal to nb.
        const ssize_t na = a.Read(block_a.data(), ContentBlock);
        if (na < 0)
            return show_file_error(a.Error(), first);
        const ssize_t nb = b.Read(block_b.data(), ContentBlock);
        if (nb < 0)
            return show_file_error(b.Error(), second);
        if (na != nb || std::memcmp(block_a.data(), block_b.data(), static_cast<std::size_t>(na)) != 0)
            return 1;
        // Both files ended in the same round with every block equal.
        if (na == 0)
            return 0;
        done += static_cast<std::uint64_t>(na);
        progress.Done(done);
        // Esc is tested after each block and gives -1, which tag_differences answers by clearing
        // all tags.
        if (check_esc())
            return -1;
    }
}

int getOptions() {
    // Contents are offered only when neither panel base is an archive; otherwise the stored
    // setting is forced off so FromConfig cannot pick it up.
    const bool with_contents = !panel_base[0].archive && !panel_base[1].archive;
    if (!with_contents)
        config.CMPContents = false;
    CompareOptionsDialog dialog(with_contents);
    for (;;) {
        const int result = dialog.Process();
        // F1 shows help and then returns to the same dialog.
        if (result == kbF1) {
            help(HelpCommandsMenu);
            continue;
        }
        // Escape or any negative result cancels without storing the check boxes.
        if (result == DialogEscape || result < 0)
            return -1;
        dialog.Store(with_contents);
        return 0;
    }
}

void directory_compare() {
    PANEL& first = current_panel();
    PANEL& second = other_panel();
    // Nothing happens unless both panels are visible file lists and not trees.
    if (!comparable_panel(first) || !comparable_panel(second))
        return;
    if (getOptions() < 0)
        return;
    const bool complete =
        tag_differences(first, second, CompareCriteria::FromConfig(), file_system_contents(first, second));
    repaint_panel(first);
    repaint_panel(second);
    // Only a complete run can report that nothing was tagged; an aborted run has already shown its
    // error or was ended by Esc.
    if (complete && first.tagged_count == 0 && second.tagged_count == 0)
        error(Westring(L"No files meet the specified conditions"), Westring(), MessageInfo);
}
