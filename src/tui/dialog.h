// Dialog: a framed window holding controls (DialogElement) and running the
// modal loop that reads events, moves the focus between controls and focus
// groups, and ends with one integer result.
//
//     Westring name = L"old";
//     char hidden = 0;
//     Dialog dlg(-1, -3, 40, 8, config.Colours[MessagesColour]);
//     dlg.AddStaticText(1, 0, "Name:");
//     dlg.AddStringField(1, 1, 1, name, 36, 255, NoFieldHistory);
//     dlg.AddCheckBox(1, 3, 1, hidden, "_Hidden", true);
//     dlg.AddOkCancel(-1, -1, 1);
//     if (dlg.Process() == 13) use(name, hidden);
//
// Locking: Process holds the dialog's lock while it draws and handles one
// event (never while it waits for input); SendMessage and Draw take it too,
// so worker threads may update a list through SendMessage.  A thread that
// holds a dialog's lock must not join a worker that may be waiting for it:
// join through WithoutDialogLocks.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/mutexsem.h"
#include "core/stringcollections.h"
#include "core/westring.h"
#include "tui/element.h"
#include "tui/fieldhistory.h"
#include "tui/win.h"

namespace qv {
// Event types SendMessage passes to a list box: a new item count (in the
// key field), or a forced repaint.
enum DialogMessage { MsgSetCount = 10, MsgRedraw = 11 };

// Dialog colours: [0] the window, [1] input fields, [2] the focused button.
enum DialogColour { NormalColour = 0, FieldColour = 1, FocusedButtonColour = 2 };

// Results that Process returns for Enter without a default and for Esc.
constexpr int DialogEnter = 13;
constexpr int DialogEscape = 27;

// One button of AddPushButtonGroup; an underscore in the label marks its
// hot letter.
struct ButtonSpec {
    int value;
    const char* label;  // UTF-8
};
}  // namespace qv

class Dialog : public Win {
public:
    // A framed window in colour (frame too) with a shadow; negative x and y
    // place it as Win does.
    Dialog(int x, int y, int width_or_x2, int height_or_y2, int colour);
    // Saves the string fields' texts to their histories unless the dialog
    // ended with Esc, hides the cursor and restores the screen.
    ~Dialog() override;

    // Asked before every focus change: false vetoes it; new_index may be
    // changed to redirect it.
    virtual bool OnFocusChange(int old_index, int& new_index);
    virtual void PostFocusChange() {}
    // A key that neither the focused element nor the dialog's keys, hot
    // values and accelerators used: the result it ends the dialog with, or
    // 0 to ignore it.
    virtual int OnOtherKey(int key) { return 0; }

    // ---- Building.  x and y are relative to the inside of the frame.
    // `group` non-zero starts a new focus group led by the new element (odd:
    // the focus enters the group at its leader, even: at the element that
    // had it last); 0 joins the previous element's group.  Each returns the
    // new element's index.
    // x < 0 centres the text; y = -1 puts it on the top frame line.
    int AddStaticText(int x, int y, const Westring& text, int colour = 0);
    // "[ label ]"; the first push button of a dialog sets the default value.
    int AddPushButton(int x, int y, int group, int value, const Westring& label);
    // The buttons on one row, two blanks apart, as one group; x < 0 centres
    // the row, y < 0 counts rows from the bottom (-1 is the last inner row).
    // Returns the first button's index.
    int AddPushButtonGroup(int x, int y, int group, std::initializer_list<qv::ButtonSpec> buttons);
    int AddPushButtonGroup(int x, int y, int group, const std::vector<qv::ButtonSpec>& buttons);
    // "_OK" = 13 and "Cancel" = 27.
    int AddOkCancel(int x, int y, int group);
    // max_length < 0: 32767.  history_index: an index of Dialog::FieldHistory, or
    // NoFieldHistory.
    int AddStringField(int x, int y, int group, Westring& value, int width, int max_length = -1,
                       int history_index = qv::NoFieldHistory);
    // keep_text: leading zeros and an empty field survive editing.
    int AddIntField(int x, int y, int group, int& value, int width, bool keep_text = false,
                    int history_index = qv::NoFieldHistory);
    int AddCheckBox(int x, int y, int group, char& value, const Westring& label, bool label_after = false);
    // Three states 0, 1, 2.
    int AddCheckBox3S(int x, int y, int group, char& value, const Westring& label, bool label_after = false);
    int AddRadioButton(int x, int y, int group, int& variable, int value, const Westring& label);
    // exit_value > 0: Enter ends the dialog with it; -1: every key the list
    // does not use ends the dialog with that key.  items are UTF-8.
    int AddListBox(int x, int y, int group, int width, int height, const char* const* items, int count,
                   int& current, int exit_value = 0);
    int AddListBox(int x, int y, int group, int width, int height, EstringStore& items, int& current,
                   int exit_value = 0);
    int AddListBox(int x, int y, int group, int width, int height, WestringStore& items, int& current,
                   int exit_value = 0);
    // names are UTF-8; colours (one per name) are edited in place.
    int AddColourSelector(int x, int y, int group, int width, int height, const char* const* names,
                          unsigned char* colours, int count, int& current, int exit_value = 0);
    int AddExitKey(int key);
    int AddProgressIndicator(int x, int y, int width, float& fraction);
    // Elements of other layers (their own list boxes).
    int AddElement(std::unique_ptr<DialogElement> element, int group);

    // ---- Settings.
    // n accelerator letters for elements 0 .. n-1 (0: none).
    void SetAccelerators(const char* chars, int n);
    // When index is a push button, its value becomes the Enter result.
    void SetDefault(int index);
    void SetColour(int which, int attr);
    int GetColour(int which) const { return colours_[which]; }

    // ---- Running.
    // Runs the modal loop until a result is set; a timeout (ms) with no
    // event returns 0.
    int Process(int timeout = -1);
    // Draws one element, or all with -1.
    void Draw(int index = -1);
    // Passes an event to one element under the dialog's lock (any thread).
    int SendMessage(int index, Event& event);
    // A list box seeks text as if it had been typed.
    void SetSeekValue(int index, const Westring& text);
    void SaveToHistory();
    void ChangeFocus(int index);
    void MoveInterGroup(int direction);
    void MoveIntraGroup(int direction);

    // ---- For elements.
    int Count() const { return static_cast<int>(elements_.size()); }
    DialogElement* Element(int index) const;
    int Focused() const { return focused_; }
    int Result() const { return result_; }
    void SetResult(int result) { result_ = result; }
    int DefaultValue() const { return default_value_; }
    // The accelerator letter of an element (lower case), or 0.
    wchar_t Accelerator(int index) const;
    // The label without its underscore; the letter after it becomes the
    // accelerator of element index.
    Westring TakeHotLetter(int index, const Westring& label);
    // The value of Enter: the default value, or 13 without one.
    int EnterResult() const { return default_value_ ? default_value_ : qv::DialogEnter; }
    MutexSem& LockSem() { return lock_; }

    // The field histories shared by all dialogs.
    static qv::FieldHistories& FieldHistory;

private:
    void SettleFocus();
    void HandleEvent(Event& event);
    void HandleKey(Event& event);
    void HandleMouse(Event& event, bool inside);
    bool DispatchHotKey(int key);

    int default_value_ = 0;
    int result_ = 0;
    std::vector<std::unique_ptr<DialogElement>> elements_;
    int focused_ = 0;
    unsigned char colours_[3];
    std::vector<wchar_t> accelerators_;
    int accelerator_count_ = 0;
    MutexSem lock_;
    // A left press outside the window that no element took: a release
    // outside after it closes the dialog.
    bool pressed_outside_ = false;
};

namespace qv {
// Holds a dialog's lock and remembers that this thread holds it.
class DialogLock {
public:
    explicit DialogLock(Dialog& dialog);
    ~DialogLock();
    DialogLock(const DialogLock&) = delete;
    DialogLock& operator=(const DialogLock&) = delete;

private:
    Dialog& dialog_;
};

// True when the calling thread holds some dialog's lock.
bool HoldsDialogLocks();
// Runs fn with every dialog lock of the calling thread released, taking
// them back in their order afterwards.  Joining a worker thread that may be
// waiting in SendMessage is only safe this way.
void WithoutDialogLocks(const std::function<void()>& fn);
}  // namespace qv
