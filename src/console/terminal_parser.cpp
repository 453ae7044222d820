/*
 * Turns a byte stream fed in chunks into Print, Control, Escape and Csi calls on actions_. Feed
 * first completes a UTF-8 character left over from the last chunk, then lets Ground print text
 * runs while Step drives the sequence state machine byte by byte. CsiByte collects csi_ for
 * DispatchCsi, and StepString skips string contents.
 */
#include "console/terminal_parser.h"

#include <algorithm>

#include "core/utf8.h"

namespace {

constexpr unsigned char Esc = 0x1B;
constexpr unsigned char Del = 0x7F;
constexpr unsigned char Bel = 0x07;
constexpr unsigned char Can = 0x18;
constexpr unsigned char Sub = 0x1A;
constexpr unsigned char StringTerminator = 0x9C;

// Bytes a UTF-8 character starting with b announces (1 for anything that
// is no lead byte).
int Utf8Length(unsigned char b) {
    if (b >= 0xF0)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC0)
        return 2;
    return 1;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Bytes at the end of s[0..n) that begin a UTF-8 character still missing
// continuation bytes (0 when the text ends on a whole character).
std::size_t IncompleteTail(const unsigned char* s, std::size_t n) {
    for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
        unsigned char b = s[n - k];
        if (IsContinuation(b))
            continue;
        // The first non-continuation byte from the end decides: text ending E2 82 finds E2 at k =
        // 2 announcing 3 bytes, so 2 bytes are held back; three trailing continuations count as
        // complete.
        return static_cast<std::size_t>(Utf8Length(b)) > k ? k : 0;
    }
    return 0;
}

// Bytes 0x80 and up count as text so UTF-8 runs stay whole; only C0 controls and DEL end a run.
bool IsText(unsigned char b) { return b >= 0x20 && b != Del; }

}  // namespace

void TerminalParser::Feed(const char* data, std::size_t n) {
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    if (!utf8_pending_.empty())
        i = CompletePending(s, n);
    while (i < n) {
        if (state_ == State::Ground) {
            i = Ground(s, i, n);
            continue;
        }
        // A false Step leaves i in place, so the byte is read again under the new state.
        if (Step(s[i]))
            ++i;
    }
}

void TerminalParser::PrintUtf8(const unsigned char* s, std::size_t n) {
    text_.clear();
    for (std::size_t i = 0; i < n;) {
        // ASCII is copied directly; anything else goes through Utf8DecodeOne, whose return value
        // is the bytes it used, and undecodable input becomes U+FFFD.
        if (s[i] < 0x80) {
            text_.push_back(s[i++]);
            continue;
        }
        wchar_t c;
        bool valid;
        i += qv::Utf8DecodeOne(s + i, n - i, &c, &valid);
        text_.push_back(valid ? c : L'\uFFFD');
    }
    if (!text_.empty())
        actions_.Print(text_.data(), static_cast<int>(text_.size()));
}

std::size_t TerminalParser::CompletePending(const unsigned char* s, std::size_t n) {
    const std::size_t need = Utf8Length(static_cast<unsigned char>(utf8_pending_[0]));
    std::size_t i = 0;
    // Only continuation bytes are taken; a byte of another kind ends the character short and stays
    // in s for Feed.
    while (utf8_pending_.size() < need && i < n && IsContinuation(s[i]))
        utf8_pending_ += static_cast<char>(s[i++]);
    if (utf8_pending_.size() < need && i == n)
        return n;  // still cut off: wait for the next chunk
    // Swapping empties utf8_pending_ before printing, so Pending() turns false; a short character
    // is printed as far as it got.
    std::string bytes;
    bytes.swap(utf8_pending_);
    PrintUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return i;
}

std::size_t TerminalParser::Ground(const unsigned char* s, std::size_t i, std::size_t n) {
    std::size_t end = i;
    while (end < n && IsText(s[end]))
        ++end;
    std::size_t text_end = end;
    if (end == n) {
        std::size_t tail = IncompleteTail(s + i, end - i);
        text_end -= tail;
        utf8_pending_.assign(reinterpret_cast<const char*>(s + text_end), tail);
    }
    if (text_end > i)
        PrintUtf8(s + i, text_end - i);
    if (end == n)
        return n;
    unsigned char b = s[end];
    // DEL is dropped here; every other C0 control goes to Control.
    if (b == Esc)
        StartSequence(State::Escape);
    else if (b != Del)
        actions_.Control(b);
    return end + 1;
}

void TerminalParser::StartSequence(State state) {
    state_ = state;
    sequence_bytes_ = 0;
    esc_intermediate_ = 0;
}

void TerminalParser::StartCsi() {
    StartSequence(State::CsiEntry);
    csi_ = CsiSequence{};
    csi_has_param_ = false;
}

bool TerminalParser::Step(unsigned char b) {
    // Every byte of a sequence or string counts; past the limit the parser gives up and the byte
    // is read again as text.
    if (++sequence_bytes_ > MaxSequenceBytes) {
        state_ = State::Ground;
        return false;
    }
    // Strings are checked before the 0x80 test, so high bytes inside them are consumed rather than
    // ending the string.
    if (state_ == State::String || state_ == State::StringEscape)
        return StepString(b);
    if (b >= 0x80) {
        state_ = State::Ground;  // no sequence has such bytes: it was text
        return false;
    }
    // C0 controls act inside a sequence without ending it: ESC restarts, CAN and SUB abort, the
    // rest go to Control.
    if (b < 0x20) {
        if (b == Esc)
            StartSequence(State::Escape);
        else if (b == Can || b == Sub)
            state_ = State::Ground;
        else
            actions_.Control(b);
        return true;
    }
    if (b == Del)
        return true;

    switch (state_) {
    case State::Escape:
        if (b == '[')
            StartCsi();
        else if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') {
            StartSequence(State::String);
            string_utf8_left_ = 0;
        } else if (b < 0x30) {
            esc_intermediate_ = static_cast<char>(b);
            state_ = State::EscapeIntermediate;
        } else {
            state_ = State::Ground;
            actions_.Escape(0, static_cast<char>(b));
        }
        return true;
    case State::EscapeIntermediate:
        if (b < 0x30) {
            esc_intermediate_ = static_cast<char>(b);
        } else {
            state_ = State::Ground;
            actions_.Escape(esc_intermediate_, static_cast<char>(b));
        }
        return true;
    default:
        CsiByte(b);
        return true;
    }
}

void TerminalParser::CsiByte(unsigned char b) {
    // 0x40-0x7E is a final byte; it ends the sequence even in CsiIgnore, where it is dropped
    // without dispatch.
    if (b >= 0x40) {
        if (state_ != State::CsiIgnore)
            DispatchCsi(b);
        state_ = State::Ground;
        return;
    }
    if (state_ == State::CsiIgnore)
        return;
    if (b < 0x30) {
        csi_.intermediate = static_cast<char>(b);
        state_ = State::CsiIntermediate;
        return;
    }
    if (state_ == State::CsiIntermediate) {
        state_ = State::CsiIgnore;  // parameters after intermediates: malformed
        return;
    }
    if (b >= '0' && b <= '9') {
        if (csi_.count == 0)
            csi_.count = 1;
        int& p = csi_.params[csi_.count - 1];
        // Digits build params[count - 1]; p is at most 65535 before multiplying, so p * 10 cannot
        // overflow, and the value clamps at 65535.
        p = std::min(p * 10 + (b - '0'), CsiSequence::MaxParamValue);
        csi_has_param_ = true;
        state_ = State::CsiParam;
    } else if (b == ';' || b == ':') {
        // A colon separates sub-parameters (38:5:n); they are read as
        // parameters of their own.
        if (csi_.count == 0)
            csi_.count = 1;
        // Each separator opens a new parameter at 0: ESC [ ; 5 H gives count 2 with params 0 and
        // 5, so ParamOr1(0) is 1. A 17th parameter makes the sequence ignored.
        if (csi_.count < CsiSequence::MaxParams)
            csi_.params[csi_.count++] = 0;
        else
            state_ = State::CsiIgnore;
        csi_has_param_ = true;
    } else if (state_ == State::CsiEntry && !csi_has_param_) {
        csi_.prefix = static_cast<char>(b);  // < = > ?
        state_ = State::CsiParam;
    } else {
        state_ = State::CsiIgnore;
    }
}

void TerminalParser::DispatchCsi(unsigned char final) {
    csi_.final = static_cast<char>(final);
    actions_.Csi(csi_);
}

bool TerminalParser::StepString(unsigned char b) {
    if (state_ == State::StringEscape) {
        if (b == '\\') {
            state_ = State::Ground;
            return true;
        }
        // Any other ESC ends the string and starts a sequence of its own.
        StartSequence(State::Escape);
        // Returning false makes Step read this byte again as the one following ESC.
        return false;
    }
    // While a UTF-8 character is open its continuation bytes are passed over, so a 0x9C
    // continuation byte does not end the string.
    if (string_utf8_left_ > 0 && IsContinuation(b)) {
        --string_utf8_left_;
        return true;
    }
    // Lead bytes 0xC2-0xF4 open a character of Utf8Length bytes; any other byte closes it.
    string_utf8_left_ = b >= 0xC2 && b <= 0xF4 ? Utf8Length(b) - 1 : 0;
    if (b == Bel || b == Can || b == Sub || b == StringTerminator)
        state_ = State::Ground;
    else if (b == Esc)
        state_ = State::StringEscape;
    return true;
}
