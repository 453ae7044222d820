// TerminalParser: splits the byte stream of a child program into text and
// the control functions of the ANSI / VT100 family, for the terminal
// emulator.  Text comes out decoded from UTF-8 in runs (undecodable bytes
// as U+FFFD); escape and CSI sequences are recognised by their byte ranges
// (parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, final bytes
// 0x40-0x7E), so a sequence nobody knows is consumed whole rather than
// shown; OSC, DCS, SOS, PM and APC strings are skipped up to BEL, ESC \ or
// a lone 0x9C.  The state survives from one Feed to the next, so a chunk
// may end anywhere: inside a sequence, a string or a UTF-8 character.
// A sequence longer than MaxSequenceBytes is dropped and what follows is
// text again, so a stray introducer cannot swallow the output for ever.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CsiSequence {
    static constexpr int MaxParams = 16;
    static constexpr int MaxParamValue = 65535;

    char prefix = 0;  // '?', '>', '<', '=' or 0
    int count = 0;    // parameters given (a lone final byte: 0)
    int params[MaxParams] = {};
    char intermediate = 0;  // the last intermediate byte, or 0
    char final = 0;

    // Parameter i, 0 when missing.
    int Param(int i) const { return i < count ? params[i] : 0; }
    // Parameter i where a missing or 0 value means 1.
    int ParamOr1(int i) const { return Param(i) > 0 ? Param(i) : 1; }
};

class TerminalActions {
public:
    virtual ~TerminalActions() = default;
    // Decoded text without control characters.
    virtual void Print(const wchar_t* text, int n) = 0;
    // A C0 control byte other than ESC (also inside sequences, where a
    // terminal executes it at once).
    virtual void Control(unsigned char c) = 0;
    // ESC [intermediate] final, for finals 0x30-0x7E other than the
    // introducers of CSI and strings.
    virtual void Escape(char intermediate, char final) = 0;
    virtual void Csi(const CsiSequence& seq) = 0;
};

class TerminalParser {
public:
    static constexpr int MaxSequenceBytes = 4096;

    explicit TerminalParser(TerminalActions& actions) : actions_(actions) {}

    void Feed(const char* data, std::size_t n);
    // True while a sequence, string or UTF-8 character waits for more bytes.
    bool Pending() const { return state_ != State::Ground || !utf8_pending_.empty(); }

private:
    enum class State {
        Ground,
        Escape,
        EscapeIntermediate,
        CsiEntry,
        CsiParam,
        CsiIntermediate,
        CsiIgnore,
        String,
        StringEscape
    };

    // Returns the index after the text run (and the control byte ending
    // it) that starts at i.
    std::size_t Ground(const unsigned char* s, std::size_t i, std::size_t n);
    // Completes a UTF-8 character cut off by the previous chunk; returns
    // the bytes of s it used.
    std::size_t CompletePending(const unsigned char* s, std::size_t n);
    void PrintUtf8(const unsigned char* s, std::size_t n);
    // One byte of a sequence; false when the byte ended the sequence
    // without belonging to it and must be read again as text.
    bool Step(unsigned char b);
    bool StepString(unsigned char b);
    void StartSequence(State state);
    void StartCsi();
    void CsiByte(unsigned char b);
    void DispatchCsi(unsigned char final);

    TerminalActions& actions_;
    State state_ = State::Ground;
    int sequence_bytes_ = 0;
    CsiSequence csi_;
    bool csi_has_param_ = false;
    char esc_intermediate_ = 0;
    int string_utf8_left_ = 0;  // continuation bytes a string's character still needs
    std::string utf8_pending_;
    std::vector<wchar_t> text_;
};
