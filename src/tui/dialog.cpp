/*
 * Builds modal dialogs and runs them: each Add call appends an element, files it into a focus
 * group and draws it, and Process loops, settling the focus and routing each event to the focused
 * element, the navigation keys, hot values and accelerators, or the mouse, until result_ is
 * non-zero. A group's state lives on its leader, whose group_current_ marks where the focus
 * re-enters. Process, AddElement, Draw, SendMessage and SetSeekValue take the dialog's lock
 * through DialogLock, which records it in a thread-local list that WithoutDialogLocks uses to drop
 * and retake all of the thread's locks.
 */
#include "tui/dialog.h"

#include <algorithm>
#include <cwctype>

#include "console/console.h"
#include "console/events.h"
#include "console/keys.h"
#include "tui/button.h"
#include "tui/checkbox.h"
#include "tui/colourselector.h"
#include "tui/config.h"
#include "tui/exitkey.h"
#include "tui/integerfield.h"
#include "tui/listbox.h"
#include "tui/progressindicator.h"
#include "tui/radio.h"
#include "tui/statictext.h"
#include "tui/stringfield.h"

using namespace qv;

namespace {

// The dialogs whose lock this thread holds, one entry per DialogLock, in
// the order they were taken.
thread_local std::vector<Dialog*> held_dialogs;

// Cells a label takes on screen: the underscore marking the hot letter is not drawn, so "_OK"
// counts 2.
int HotLetterLength(const Westring& label) {
    return label.chr(L'_') >= 0 ? label.strlen() - 1 : label.strlen();
}

}  // namespace

// ---- Locking.

namespace qv {

DialogLock::DialogLock(Dialog& dialog) : dialog_(dialog) {
    dialog_.LockSem().Request(WaitForever);
    held_dialogs.push_back(&dialog_);
}

DialogLock::~DialogLock() {
    // Removes the latest entry for this dialog, so nested locks unwind innermost first;
    // std::next(it).base() gives the forward iterator to that same entry.
    auto it = std::find(held_dialogs.rbegin(), held_dialogs.rend(), &dialog_);
    if (it != held_dialogs.rend())
        held_dialogs.erase(std::next(it).base());
    dialog_.LockSem().Release();
}

bool HoldsDialogLocks() { return !held_dialogs.empty(); }

void WithoutDialogLocks(const std::function<void()>& fn) {
    struct Held {
        Dialog* dialog;
        int count;
    };
    std::vector<Held> held;
    // Each dialog is listed once, in the order of its first lock, with the semaphore's full lock
    // count, so nested locks are all dropped.
    for (Dialog* d : held_dialogs) {
        if (std::none_of(held.begin(), held.end(), [d](const Held& h) { return h.dialog == d; }))
            held.push_back({d, d->LockSem().LockCount()});
    }
    // Released in reverse order and retaken below in forward order; held_dialogs is left as it is,
    // so the DialogLock destructors still find their entries.
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        for (int i = 0; i < it->count; ++i)
            it->dialog->LockSem().Release();
    }
    fn();
    for (const Held& h : held) {
        for (int i = 0; i < h.count; ++i)
            h.dialog->LockSem().Request(WaitForever);
    }
}

}  // namespace qv

// ---- Construction.

FieldHistories& Dialog::FieldHistory = field_histories();

Dialog::Dialog(int x, int y, int width_or_x2, int height_or_y2, int colour)
    : Win(x, y, width_or_x2, height_or_y2, colour, colour, 0) {
    colours_[NormalColour] = static_cast<unsigned char>(colour);
    colours_[FieldColour] = config.Colours[InputFieldsColour];
    colours_[FocusedButtonColour] = config.Colours[InputFieldsColour];
}

Dialog::~Dialog() {
    // result_ is 0 when Process never ran or ended by timeout, and Esc cancels, so histories are
    // saved only for other endings.
    if (result_ != 0 && result_ != DialogEscape)
        SaveToHistory();
    // Last created first: an element's own windows lie over earlier ones.
    while (!elements_.empty())
        elements_.pop_back();
    console->SetCursorType(0);
}

bool Dialog::OnFocusChange(int, int&) { return true; }

int Dialog::AddElement(std::unique_ptr<DialogElement> element, int group) {
    DialogLock lock(*this);
    int index = Count();
    element->index_ = index;
    // The first element always leads a group. A non-zero group starts a new one led by this
    // element; its low bit picks the entry point, so 1 enters at the leader and 2 at the element
    // last focused.
    if (group != 0 || index == 0) {
        element->group_leader_ = index;
        element->group_current_ = index;
        element->enter_at_first_ = (group & 1) != 0;
    } else {
        element->group_leader_ = elements_.back()->group_leader_;
    }
    elements_.push_back(std::move(element));
    DialogElement* added = elements_.back().get();
    // A selected radio button becomes its group's current element, so the focus enters the group
    // on it.
    if (added->GetElementType() == RadioButtonElement && static_cast<RadioButton*>(added)->Selected())
        elements_[added->group_leader_]->group_current_ = index;
    added->Draw();
    return index;
}

int Dialog::AddStaticText(int x, int y, const Westring& text, int colour) {
    return AddElement(std::make_unique<StaticText>(*this, x, y, text, colour), 0);
}

int Dialog::AddPushButton(int x, int y, int group, int value, const Westring& label) {
    // The first push button with a non-zero value sets the Enter result; later buttons change it
    // only through SetDefault.
    if (default_value_ == 0)
        default_value_ = value;
    return AddElement(std::make_unique<PushButton>(*this, x, y, value, label), group);
}

int Dialog::AddPushButtonGroup(int x, int y, int group, std::initializer_list<ButtonSpec> buttons) {
    return AddPushButtonGroup(x, y, group, std::vector<ButtonSpec>(buttons));
}

int Dialog::AddPushButtonGroup(int x, int y, int group, const std::vector<ButtonSpec>& buttons) {
    int frame = Framed() ? 1 : 0;
    if (x < 0) {
        int total = 0;
        for (const ButtonSpec& b : buttons)
            total += HotLetterLength(Westring(b.label)) + 4;
        if (!buttons.empty())
            total += 2 * (static_cast<int>(buttons.size()) - 1);
        // Centred in the inner width; with X2 − X1 at 43 and a frame, (43 − 2 − 18 + 1) / 2 = 12.
        x = ((X2() - X1()) - 2 * frame - total + 1) / 2;
    }
    if (y < 0)
        y = (Y2() - Y1()) - 2 * frame + y + 1;
    int first = -1;
    for (const ButtonSpec& b : buttons) {
        Westring label(b.label);
        int index = AddPushButton(x, y, first < 0 ? group : 0, b.value, label);
        if (first < 0)
            first = index;
        x += HotLetterLength(label) + 4 + 2;
    }
    return first;
}

int Dialog::AddOkCancel(int x, int y, int group) {
    return AddPushButtonGroup(x, y, group, {{DialogEnter, "_OK"}, {DialogEscape, "Cancel"}});
}

int Dialog::AddStringField(int x, int y, int group, Westring& value, int width, int max_length, int history) {
    return AddElement(std::make_unique<StringField>(*this, x, y, value, width, max_length, history), group);
}

int Dialog::AddIntField(int x, int y, int group, int& value, int width, bool keep_text, int history) {
    return AddElement(std::make_unique<IntegerField>(*this, x, y, value, width, keep_text, history), group);
}

int Dialog::AddCheckBox(int x, int y, int group, char& value, const Westring& label, bool label_after) {
    return AddElement(std::make_unique<CheckBox>(*this, x, y, value, label, label_after), group);
}

int Dialog::AddCheckBox3S(int x, int y, int group, char& value, const Westring& label, bool label_after) {
    return AddElement(std::make_unique<CheckBox3S>(*this, x, y, value, label, label_after), group);
}

int Dialog::AddRadioButton(int x, int y, int group, int& variable, int value, const Westring& label) {
    return AddElement(std::make_unique<RadioButton>(*this, x, y, variable, value, label), group);
}

int Dialog::AddListBox(int x, int y, int group, int width, int height, const char* const* items, int count,
                       int& current, int exit_value) {
    return AddElement(
        std::make_unique<ListBoxString>(*this, x, y, width, height, items, count, current, exit_value),
        group);
}

int Dialog::AddListBox(int x, int y, int group, int width, int height, EstringStore& items, int& current,
                       int exit_value) {
    return AddElement(
        std::make_unique<ListBoxEstring>(*this, x, y, width, height, items, current, exit_value), group);
}

int Dialog::AddListBox(int x, int y, int group, int width, int height, WestringStore& items, int& current,
                       int exit_value) {
    return AddElement(
        std::make_unique<ListBoxWestring>(*this, x, y, width, height, items, current, exit_value), group);
}

int Dialog::AddColourSelector(int x, int y, int group, int width, int height, const char* const* names,
                              unsigned char* colours, int count, int& current, int exit_value) {
    return AddElement(std::make_unique<ColourSelector>(*this, x, y, width, height, names, colours, count,
                                                       current, exit_value),
                      group);
}

int Dialog::AddExitKey(int key) { return AddElement(std::make_unique<ExitKey>(*this, key), 0); }

int Dialog::AddProgressIndicator(int x, int y, int width, float& fraction) {
    return AddElement(std::make_unique<ProgressIndicator>(*this, x, y, width, fraction), 0);
}

// ---- Settings.

void Dialog::SetAccelerators(const char* chars, int n) {
    // The table only grows; accelerator_count_ limits which entries count, so letters past n from
    // a longer earlier table are ignored.
    if (static_cast<int>(accelerators_.size()) < n)
        accelerators_.resize(n, 0);
    for (int i = 0; i < n; ++i)
        accelerators_[i] = static_cast<wchar_t>(std::towlower(static_cast<unsigned char>(chars[i])));
    accelerator_count_ = n;
    Draw(-1);
}

void Dialog::SetDefault(int index) {
    DialogElement* element = Element(index);
    if (element && element->GetElementType() == PushButtonElement)
        default_value_ = static_cast<PushButton*>(element)->Value();
    Draw(-1);
}

void Dialog::SetColour(int which, int attr) {
    if (which < 0 || which > 2)
        return;
    colours_[which] = static_cast<unsigned char>(attr);
    if (which == NormalColour)
        Win::SetColour(attr);
}

DialogElement* Dialog::Element(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return elements_[index].get();
}

wchar_t Dialog::Accelerator(int index) const {
    if (index < 0 || index >= accelerator_count_ || index >= static_cast<int>(accelerators_.size()))
        return 0;
    return accelerators_[index];
}

Westring Dialog::TakeHotLetter(int index, const Westring& label) {
    // Only the first underscore is taken out: "_Hidden" shows as "Hidden" and gives element index
    // the accelerator 'h'. A 0 after the underscore sets no accelerator.
    int at = label.chr(L'_');
    if (at < 0)
        return label;
    Westring shown = label.left(at) + label.mid(at + 1);
    wchar_t letter = shown[at];
    if (letter != 0) {
        if (static_cast<int>(accelerators_.size()) <= index)
            accelerators_.resize(index + 1, 0);
        accelerators_[index] = static_cast<wchar_t>(std::towlower(letter));
        accelerator_count_ = std::max(accelerator_count_, index + 1);
    }
    return shown;
}

// ---- Drawing and messages.

void Dialog::Draw(int index) {
    DialogLock lock(*this);
    // Any negative index redraws every element between BeginPaint and EndPaint; an index with no
    // element draws nothing.
    if (index >= 0) {
        if (DialogElement* element = Element(index))
            element->Draw();
        return;
    }
    console->BeginPaint();
    for (auto& element : elements_)
        element->Draw();
    console->EndPaint();
}

int Dialog::SendMessage(int index, Event& event) {
    DialogLock lock(*this);
    DialogElement* element = Element(index);
    return element ? element->ProcessEvent(event) : 0;
}

void Dialog::SetSeekValue(int index, const Westring& text) {
    DialogLock lock(*this);
    DialogElement* element = Element(index);
    // The list box and the colour selector types share ListBoxBase's seek; other element types
    // ignore the call.
    if (element && element->GetElementType() >= ListBoxElement &&
        element->GetElementType() <= ColourSelectorElement)
        static_cast<ListBoxBase*>(element)->SetSeekValue(text);
}

void Dialog::SaveToHistory() {
    for (auto& element : elements_)
        element->SaveToHistory();
}

// ---- Focus.

void Dialog::ChangeFocus(int index) {
    // Out-of-range targets and the already focused element are ignored before the hook is asked;
    // after it, index is checked again because the hook may redirect it.
    if (index < 0 || index >= Count() || index == focused_)
        return;
    int old = focused_;
    if (!OnFocusChange(old, index))
        return;
    if (index < 0 || index >= Count() || index == old)
        return;
    focused_ = index;
    DialogElement* leader = elements_[elements_[index]->group_leader_].get();
    int previous_current = leader->group_current_;
    // The target becomes its group's current element, so the group is re-entered there later.
    leader->group_current_ = index;
    // The new element is told first, then the old one, then the group's former current element if
    // it was neither.
    elements_[index]->FocusChange(1);
    if (old >= 0 && old < Count())
        elements_[old]->FocusChange(0);
    if (previous_current != index && previous_current != old && previous_current < Count())
        elements_[previous_current]->FocusChange(0);
    PostFocusChange();
}

void Dialog::MoveInterGroup(int direction) {
    int n = Count();
    if (n == 0)
        return;
    int start = focused_;
    int group = elements_[start]->group_leader_;
    int i = start;
    do {
        // Steps cyclically; the double modulo keeps negative directions in range: i = 0, direction
        // −1, n = 5 gives 4.
        i = ((i + direction) % n + n) % n;
    } while (i != start && (elements_[i]->group_leader_ == group || !elements_[i]->focusable_));
    DialogElement* leader = elements_[elements_[i]->group_leader_].get();
    // The group is entered at its leader when enter_at_first_ is set, otherwise at the element
    // that last had the focus; an unfocusable entry point then passes the focus along the group.
    ChangeFocus(leader->enter_at_first_ ? leader->index_ : leader->group_current_);
    if (!elements_[focused_]->focusable_)
        MoveIntraGroup(direction);
}

void Dialog::MoveIntraGroup(int direction) {
    int n = Count();
    if (n == 0)
        return;
    int group = elements_[focused_]->group_leader_;
    int i = focused_;
    do {
        i = ((i + direction) % n + n) % n;
    } while (i != focused_ && (elements_[i]->group_leader_ != group || !elements_[i]->focusable_));
    if (i != focused_)
        ChangeFocus(i);
}

void Dialog::SettleFocus() {
    if (Count() == 0)
        return;
    focused_ = std::clamp(focused_, 0, Count() - 1);
    // Follows the group's current element, which a selected radio button may have set in
    // AddElement.
    int current = elements_[elements_[focused_]->group_leader_]->group_current_;
    if (current != focused_)
        ChangeFocus(current);
    // An unfocusable element, such as a first element that cannot take the focus, passes the focus
    // on within its group, then to the next group.
    if (!elements_[focused_]->focusable_) {
        MoveIntraGroup(1);
        if (!elements_[focused_]->focusable_)
            MoveInterGroup(1);
    }
}

// ---- The modal loop.

int Dialog::Process(int timeout) {
    result_ = 0;
    pressed_outside_ = false;
    console->SetCursorType(0);
    // An empty dialog gets an Esc exit key so elements_[focused_] below has an element.
    if (Count() == 0)
        AddExitKey(DialogEscape);
    while (result_ == 0) {
        {
            DialogLock lock(*this);
            SettleFocus();
            DialogElement* focused = elements_[focused_].get();
            if (!focused->ShowsCursor())
                console->SetCursorType(0);
            focused->Draw();
        }
        Event event;
        if (timeout < 0)
            event.GetEvent();
        else
            event.GetEvent(timeout);
        // A timeout returns 0 without setting result_, so the destructor saves no histories.
        if (event.type == Event::Timeout)
            return 0;
        DialogLock lock(*this);
        HandleEvent(event);
    }
    return result_;
}

void Dialog::HandleEvent(Event& event) {
    if (event.type == Event::KeyPress) {
        HandleKey(event);
        return;
    }
    if (!IsMouseEvent(event))
        return;
    // The inside test uses screen coordinates; elements then get coordinates relative to the
    // dialog's origin.
    bool inside = X1() <= event.x && event.x <= X2() && Y1() <= event.y && event.y <= Y2();
    event.x -= OriginX();
    event.y -= OriginY();
    HandleMouse(event, inside);
}

void Dialog::HandleKey(Event& event) {
    // The focused element gets each key first; only keys it leaves unused reach navigation, hot
    // keys and OnOtherKey.
    if (elements_[focused_]->ProcessEvent(event))
        return;
    int key = event.key;
    switch (key) {
    case kbTab:
        MoveInterGroup(1);
        return;
    case kbShiftTab:
        MoveInterGroup(-1);
        return;
    case kbEnter:
        result_ = EnterResult();
        return;
    case kbEsc:
        result_ = DialogEscape;
        return;
    case kbUp:
    case kbLeft:
        MoveIntraGroup(-1);
        return;
    case kbRight:
    case kbDown:
        MoveIntraGroup(1);
        return;
    default:
        break;
    }
    if (DispatchHotKey(key))
        return;
    int other = OnOtherKey(key);
    if (other != 0)
        result_ = other;
}

bool Dialog::DispatchHotKey(int key) {
    for (auto& element : elements_) {
        if (element->hot_value_ != 0 && element->hot_value_ == key) {
            element->ProcessHotKey();
            return true;
        }
    }
    // Second pass: keys below 256 lower-cased, so 'H' reaches an element whose hot value is 'h'.
    if (key < 256) {
        int lower = static_cast<int>(std::towlower(static_cast<wint_t>(key)));
        for (auto& element : elements_) {
            if (element->hot_value_ != 0 && element->hot_value_ == lower) {
                element->ProcessHotKey();
                return true;
            }
        }
    }
    // Third pass: an extended key that un_alt maps to another positive value is matched,
    // lower-cased, against the accelerator letters; the first matching element wins.
    if (key & kbExtended) {
        int letter = un_alt(key);
        if (letter == key || letter <= 0)
            return false;
        wchar_t wanted = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(letter)));
        int limit = std::min(accelerator_count_, Count());
        for (int i = 0; i < limit; ++i) {
            if (Accelerator(i) == wanted) {
                elements_[i]->ProcessHotKey();
                return true;
            }
        }
    }
    return false;
}

void Dialog::HandleMouse(Event& event, bool inside) {
    switch (event.type) {
    case Event::LeftPress:
    case Event::LeftDoubleClick:
    case Event::LeftRelease:
    case Event::LeftDrag:
    case Event::Wheel:
        // Mouse buttons and the wheel go to each element in order until one uses the event.
        for (auto& element : elements_) {
            if (element->ProcessEvent(event)) {
                pressed_outside_ = false;
                return;
            }
        }
        if (event.type == Event::Wheel)
            return;
        // Closing by mouse needs a press and then a release outside the window that no element
        // used; any such event inside cancels it.
        if (inside) {
            pressed_outside_ = false;
        } else if (event.type == Event::LeftRelease) {
            if (pressed_outside_)
                result_ = DialogEscape;
            pressed_outside_ = false;
        } else if (event.type == Event::LeftPress) {
            pressed_outside_ = true;
        }
        return;
    case Event::RightRelease:
        result_ = EnterResult();
        return;
    default:
        return;
    }
}
