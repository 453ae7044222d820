/*
 * Turns command-character sequences into text for a command line. pling_subst works on a copy of
 * the command, appending " !" in SubstFile mode when no command character was typed, and hands it
 * to a Substitution. Substitution walks the pieces in order: final pieces pass through unchanged,
 * typed characters are copied, and each sequence either adds final words directly (lists) or adds
 * text to pending_, which Flush quotes as one word before the next typed character. Tagged entries
 * a list takes are only recorded while scanning and are untagged after every piece succeeded, so
 * an abandoned command leaves every tag in place.
 */
#include "exec/pling_subst.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "console/console.h"
#include "core/oserror.h"
#include "core/strutil.h"
#include "exec/tmp_files.h"
#include "panels/paint.h"
#include "panels/panel.h"
#include "panels/selection.h"
#include "tui/config.h"
#include "tui/dialog.h"
#include "tui/msgbox.h"

namespace {

constexpr int PromptMinWidth = 20;
constexpr int PromptMaxLength = 512;

// dot > 0 leaves a name that only starts with a dot whole, so ".profile" stays ".profile", while
// "a.tar.gz" gives "a.tar".
Westring without_extension(const Westring& name) {
    const int dot = name.rchr(L'.');
    return dot > 0 ? name.left(dot) : name;
}

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Asks for the text of an "!i": false on Esc.
bool ask(const Westring& prompt, Westring& answer) {
    // The cursor position is saved here and put back after the dialog. The field is at least
    // PromptMinWidth columns wide, or as wide as the prompt, and takes up to PromptMaxLength
    // characters.
    int x = 0, y = 0;
    console->GetCursorPos(x, y);
    const int width = std::max(PromptMinWidth, prompt.strlen());
    bool ok = false;
    {
        // The inner block ends the dialog's lifetime before the cursor is put back below.
        Dialog dialog(-1, -3, width + 4, 5, config.Colours[qv::MessagesColour]);
        dialog.AddStaticText(-1, 0, prompt);
        dialog.AddStringField(1, 1, 1, answer, width, PromptMaxLength, qv::NoFieldHistory);
        ok = dialog.Process() != qv::DialogEscape;
    }
    console->SetCursorPos(x, y);
    return ok;
}

class Substitution {
public:
    // In SubstFile mode a given target is F; otherwise F is the current entry's name, and it stays
    // empty when the panel has no current entry. With no target, target_ falls back to F.
    Substitution(int panel, const wchar_t* target, int mode)
        : panel_(panel_base[panel]), other_(panel_base[1 - panel]), mode_(mode), cmd_(config.CmdChar) {
        if (mode == SubstFile && target)
            file_ = target;
        else if (const entry* e = panel_.current())
            file_ = e->name();
        target_ = target ? Westring(target) : file_;
    }

    // Only the typed pieces are scanned for sequences. Unpended text is flushed before each final
    // piece and once more at the end, so a sequence that ends a piece still gets quoted.
    int Run(const CommandText& in, CommandText& out) {
        for (const CommandText::Piece& piece : in.Pieces()) {
            if (piece.final) {
                Flush();
                out_.AddFinal(piece.text);
                continue;
            }
            if (!Scan(piece.text))
                return SubstAbandoned;
        }
        Flush();
        for (const Untag& u : untags_)
            u.e->was_tagged = true;
        for (const Untag& u : untags_)
            UntagEntry(u);
        out = out_;
        return per_target_ ? SubstPerTarget : SubstDone;
    }

private:
    struct Untag {
        PANEL* panel;
        entry* e;
    };

    // Each typed character flushes pending text first, so produced text and the typed text around
    // it never merge into one quoted word.
    bool Scan(const Westring& text) {
        const wchar_t* s = text.c_str();
        for (int i = 0; s[i];) {
            if (s[i] != cmd_) {
                Flush();
                out_.AddTyped(s[i++]);
                continue;
            }
            // rest_ is the typed text left in this piece, counted from the sequence. For "cp !l
            // dest" with "!" at 3 it is 10 - 3 = 7. List reserves this room for what still
            // follows.
            rest_ = text.strlen() - i;
            const int used = Sequence(s + i);
            if (used < 0)
                return false;
            i += used;
        }
        return true;
    }

    // One sequence at s (s[0] is the command character): the characters it
    // used, or -1 when the command is abandoned.
    int Sequence(const wchar_t* s) {
        const wchar_t c = s[1];
        // In SubstPrompts mode every sequence but "!i" is copied back as typed text, unresolved.
        // It takes 1 character for a lone command character at the end, 3 for "!lf" and "!tx",
        // else 2. A "!t" still marks the command as per-target.
        if (mode_ == SubstPrompts && c != L'i') {
            per_target_ = per_target_ || c == L't';
            const int used = c == 0 ? 1 : (c == L'l' && s[2] == L'f') || (c == L't' && s[2] == L'x') ? 3 : 2;
            Flush();
            out_.AddTyped(Westring::FromChars(s, used));
            return used;
        }
        switch (c) {
        case L'f':
            // With F empty, FullPath produces nothing and still succeeds.
            return FullPath(panel_, file_) ? 2 : -1;
        case L'F': {
            const entry* e = other_.current();
            return FullPath(other_, e ? Westring(e->name()) : Westring()) ? 2 : -1;
        }
        case L'x':
            return Name(without_extension(file_)) ? 2 : -1;
        case L'l':
            if (s[2] == L'f')
                return List(panel_, true, true) ? 3 : -1;
            return List(panel_, false, true) ? 2 : -1;
        case L'L':
            return List(other_, true, false) ? 2 : -1;
        case L'p':
        case L's':
            Produce(c == L's' ? panel_.path.AppendBackslash() : panel_.path);
            return 2;
        case L'P':
        case L'S':
            Produce(c == L'S' ? other_.path.AppendBackslash() : other_.path);
            return 2;
        case L't':
            per_target_ = true;
            if (s[2] == L'x')
                return Name(without_extension(target_), false) ? 3 : -1;
            return Name(target_, false) ? 2 : -1;
        case L'n':
            return 2;
        case L'i':
            return Prompt(s);
        case L'@':
            return ListFile() ? 2 : -1;
        default:
            // A doubled command character gives one command character as final text, so it is
            // neither substituted again nor quoted.
            if (c == cmd_) {
                Flush();
                out_.AddFinal(Westring::FromChars(s, 1));
                return 2;
            }
            // A command character followed by anything else, or by the end of the piece, stands
            // for F. It consumes only itself, so in "!." the "." is scanned as typed text
            // afterwards.
            return Name(file_) ? 1 : -1;
        }
    }

    void Produce(const Westring& text) { pending_ += text; }

    // Produced text is quoted as one piece before the next typed character.
    void Flush() {
        if (pending_.empty())
            return;
        // Adjacent productions form one quoted word. For example, "!s!x" puts the directory with
        // "/" and the name without extension together under a single QuoteName.
        out_.AddFinal(QuoteName(pending_));
        pending_ = Westring();
    }

    // A production starts a word only when nothing is pending and the output so far ends in a
    // blank or its last character is 0.
    bool AtWordStart() const { return pending_.empty() && (out_.Last() == 0 || is_blank(out_.Last())); }

    // A relative name as a word of its own: never an option.
    Westring Relative(const Westring& name, bool word_start) const {
        // For example "-rf" at a word's start becomes "./-rf". In the middle of a word it is left
        // as it is.
        return word_start && name[0] == L'-' ? Westring(L"./") + name : name;
    }

    // True reports an error naming the archive path, and the caller abandons the command.
    // SubstFile mode never checks.
    bool InArchive(const PANEL& p) const {
        if (!p.archive || mode_ == SubstFile)
            return false;
        error(L"Files inside archives cannot be used in commands yet", p.path);
        return true;
    }

    // "!t" passes check_archive false, so the target is used as given even in an archive panel.
    bool Name(const Westring& name, bool check_archive = true) {
        if (check_archive && !name.empty() && InArchive(panel_))
            return false;
        Produce(Relative(name, AtWordStart()));
        return true;
    }

    bool FullPath(const PANEL& p, const Westring& name) {
        if (name.empty())
            return true;
        if (InArchive(p))
            return false;
        // An absolute name is kept. Any other name is joined to the panel's directory by
        // full_path.
        Produce(name[0] == L'/' ? name : p.full_path(name.c_str()));
        return true;
    }

    // In SubstFile mode no entry counts as tagged, so lists fall back to F.
    std::vector<entry*> Tagged(const PANEL& p) const {
        std::vector<entry*> tagged;
        if (mode_ == SubstFile)
            return tagged;
        for (int i = 0; i < p.count; ++i)
            if (p.entries[i]->tagged)
                tagged.push_back(p.entries[i]);
        return tagged;
    }

    // The tagged entries as words, each followed by a blank; without any,
    // F from the active panel (falls_back_to_file) or nothing.
    bool List(PANEL& p, bool full, bool falls_back_to_file) {
        // Each tagged name is quoted as its own word plus a blank and appended as final text. A
        // word that would push the output, this word and rest_ past MaxListCommand is skipped and
        // stays tagged. For example, at length 990 an 8-character word with rest_ 5 gives 1003 and
        // is skipped.
        const std::vector<entry*> tagged = Tagged(p);
        if (tagged.empty()) {
            if (!falls_back_to_file)
                return true;
            return full ? FullPath(panel_, file_) : Name(file_);
        }
        if (InArchive(p))
            return false;
        Flush();
        bool any = false;
        for (entry* e : tagged) {
            const Westring name(e->name());
            const Westring word = QuoteName(full ? p.full_path(name.c_str()) : Relative(name, true)) + L" ";
            if (out_.Length() + word.strlen() + rest_ > MaxListCommand)
                continue;
            out_.AddFinal(word);
            untags_.push_back({&p, e});
            any = true;
        }
        if (!any)
            error(L"The command would be too long for any of the tagged files");
        return any;
    }

    // "!@": the names one a line (LF, UTF-8, unquoted) in a new temporary
    // file whose name is substituted.
    bool ListFile() {
        // With nothing tagged the file holds F alone. Tagged names containing a line break are
        // skipped and stay tagged. The command is abandoned only when every tagged name was
        // refused. A write shorter than the text counts as a failure, and the file path is
        // produced as pending text.
        std::vector<entry*> tagged = Tagged(panel_);
        std::string lines;
        if (tagged.empty()) {
            if (!file_.empty() && InArchive(panel_))
                return false;
            lines = Relative(file_, true).ToUTF8().c_str() + std::string("\n");
        } else if (InArchive(panel_)) {
            return false;
        }
        bool refused = false;
        for (entry* e : tagged) {
            const Westring name(e->name());
            if (name.chr(L'\n') >= 0) {
                error(L"A name with a line break cannot go into a list file; it stays tagged", name);
                refused = true;
                continue;
            }
            lines += Relative(name, true).ToUTF8().c_str();
            lines += '\n';
            untags_.push_back({&panel_, e});
        }
        if (refused && lines.empty())
            return false;
        Westring path;
        const int fd = CreateTmpFile(path);
        if (fd < 0 || write(fd, lines.data(), lines.size()) != static_cast<ssize_t>(lines.size())) {
            error(GetOSErrorMessage(errno), path);
            if (fd >= 0)
                close(fd);
            return false;
        }
        close(fd);
        Produce(path);
        return true;
    }

    // "!i" or "!i"text"": the characters used, -1 on Esc.
    int Prompt(const wchar_t* s) {
        // With no quoted text the prompt is "?". For "!i\"Name\"" the closing quote is at index 7,
        // so used = 8. An unclosed quote consumes the rest of the piece. The prompt text is cut to
        // 8 columns less than the console width.
        int used = 2;
        Westring prompt(L"?");
        if (s[2] == L'"') {
            const wchar_t* end = s + 3;
            while (*end && *end != L'"')
                ++end;
            prompt = Westring::FromChars(s + 3, static_cast<int>(end - (s + 3))).left(console->Cols() - 8);
            used = static_cast<int>(end - s) + (*end ? 1 : 0);
        }
        Westring answer;
        if (!ask(prompt, answer))
            return -1;
        Produce(answer);
        return used;
    }

    // tag() works by index, so the entry is looked up by pointer in the panel's current entries.
    // An entry no longer there is left alone.
    void UntagEntry(const Untag& u) {
        for (int i = 0; i < u.panel->count; ++i)
            if (u.panel->entries[i] == u.e) {
                tag(u.panel, i, qv::TagOff);
                return;
            }
    }

    PANEL& panel_;
    PANEL& other_;
    int mode_;
    wchar_t cmd_;
    Westring file_;
    Westring target_;
    Westring pending_;
    CommandText out_;
    int rest_ = 0;  // typed characters from the sequence being substituted on
    // Set by any "!t", including in SubstPrompts mode. Run then reports SubstPerTarget.
    bool per_target_ = false;
    // Entries taken by "!l", "!lf", "!L" or "!@", untagged only once the whole command succeeded.
    std::vector<Untag> untags_;
};

}  // namespace

int pling_subst(CommandText& command, const wchar_t* target, int panel, int mode) {
    CommandText in = command;
    // auto_file is a blank followed by the command character, so a bare "vim" becomes "vim !" and
    // F is appended.
    if (mode == SubstFile && !in.TypedContains(config.CmdChar)) {
        const wchar_t auto_file[] = {L' ', config.CmdChar, 0};
        in.AddTyped(Westring(auto_file));
    }
    CommandText out;
    const int result = Substitution(panel, target, mode).Run(in, out);
    if (result == SubstAbandoned)
        return result;
    // The variable pass runs only outside SubstPrompts mode, because in that mode the sequences
    // left as typed text would otherwise be expanded too early.
    command = mode == SubstPrompts ? out : out.WithTypedVariablesExpanded();
    return result;
}

int pling_subst(Westring& command, const wchar_t* target, int panel, int mode) {
    CommandText text(command);
    const int result = pling_subst(text, target, panel, mode);
    // The command string is left untouched when the substitution is abandoned.
    if (result != SubstAbandoned)
        command = text.Joined();
    return result;
}
