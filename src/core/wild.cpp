#include "core/wild.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

#include "core/casefold.h"
#include "core/nls.h"

namespace {

// Character codes: bytes as their unsigned value, wide characters as they
// are.
int code(char c) { return static_cast<unsigned char>(c); }
int code(wchar_t c) { return c; }

int fold(char, int c) { return upcase[c & 0xFF]; }
int fold(wchar_t, int c) { return CUnicodeCaseFold::Get().toupper(static_cast<wchar_t>(c)); }

// The characters that fold to something other than themselves, ordered by
// what they fold to, so that "does any character of lo..hi fold to T" needs
// no table of the whole code space.
class FoldPreimages {
public:
    static const FoldPreimages& Get() {
        static const FoldPreimages instance;
        return instance;
    }
    bool any_in_range(int folded, int lo, int hi) const {
        auto range = std::equal_range(pairs_.begin(), pairs_.end(), std::make_pair(folded, 0),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto it = range.first; it != range.second; ++it)
            if (it->second >= lo && it->second <= hi)
                return true;
        return false;
    }

private:
    FoldPreimages() {
        const CUnicodeCaseFold& table = CUnicodeCaseFold::Get();
        for (const qv::UnicodeCasePair* p = UnicodeUpcaseList; p->upper || p->lower; ++p) {
            wchar_t folded = table.toupper(p->lower);
            if (folded != p->lower)
                pairs_.emplace_back(folded, p->lower);
        }
        std::sort(pairs_.begin(), pairs_.end());
    }
    std::vector<std::pair<int, int>> pairs_;  // (folded, original)
};

// Whether some character of lo..hi folds to the already folded t.
bool range_covers(char, int lo, int hi, int t) {
    for (int c = lo; c <= hi && c < 256; ++c)
        if (fold(char(), c) == t)
            return true;
    return false;
}

bool range_covers(wchar_t, int lo, int hi, int t) {
    if (t >= lo && t <= hi && fold(wchar_t(), t) == t)
        return true;
    return FoldPreimages::Get().any_in_range(t, lo, hi);
}

// The members of a class are read in order; each one that covers the tested
// character decides its membership, until a later one decides again.  That
// is a table of the whole code space filled member by member, evaluated
// for the one character asked about.
template <typename C>
bool class_contains(const C* first, const C* close, int ch) {
    const C unit{};
    int t = fold(unit, ch);
    bool negated = first < close && *first == C('^');
    if (negated)
        ++first;
    bool result = negated;
    bool write = !negated;
    int previous = 0;
    for (const C* p = first; p < close; ++p) {
        if (*p == C('^')) {
            write = !write;
            continue;
        }
        if (*p == C('-')) {
            int lo = previous;
            int hi = p + 1 == close ? 255 : code(*++p);
            if (lo <= hi && range_covers(unit, lo, hi, t))
                result = write;
            previous = hi + 1;
            continue;
        }
        previous = code(*p);
        if (fold(unit, previous) == t)
            result = write;
    }
    return result;
}

template <typename C>
int length_of(const C* s) {
    int n = 0;
    while (s[n])
        ++n;
    return n;
}

// Where the constructs that a pattern position may start end, found once
// per pattern so that matching never scans the pattern again.
struct PositionInfo {
    int close_brace;    // the first "}" at or after the position; the pattern length if none
    int delimiter;      // the first "," or "}" at or after it
    int close_bracket;  // the first "]" at or after it; the pattern length if none
    int after_stars;    // the first position at or after it that is not a "*"
    int groups_open;    // how many "{...}" and "[...]" it lies inside
    int folded;         // the character there, case folded
};

// Fills info for pattern; true when the pattern has a "{...}" group of
// alternatives.
template <typename C>
bool describe(const C* pattern, int length, std::vector<PositionInfo>& info) {
    info.assign(length + 1, {length, length, length, length, 0, 0});
    for (int p = length - 1; p >= 0; --p) {
        const C c = pattern[p];
        const PositionInfo& next = info[p + 1];
        info[p].folded = fold(C(), code(c));
        info[p].close_brace = c == C('}') ? p : next.close_brace;
        info[p].delimiter = c == C('}') || c == C(',') ? p : next.delimiter;
        info[p].close_bracket = c == C(']') ? p : next.close_bracket;
        info[p].after_stars = c == C('*') ? next.after_stars : p;
    }
    // Each group adds one from its first inner position and takes it away
    // at its closing character; the running sum is the count.
    bool alternatives = false;
    for (int p = 0; p < length; ++p) {
        const bool brace = pattern[p] == C('{');
        const int close = brace                  ? info[p + 1].close_brace
                          : pattern[p] == C('[') ? info[p + 1].close_bracket
                                                 : length;
        if (close < length) {
            alternatives = alternatives || brace;
            ++info[p + 1].groups_open;
            --info[close].groups_open;
        }
    }
    for (int p = 1; p <= length; ++p)
        info[p].groups_open += info[p - 1].groups_open;
    return alternatives;
}

// The working memory of a match, kept from one match to the next by each
// thread so that matching a name allocates nothing.
struct MatchScratch {
    std::vector<PositionInfo> info;
    std::vector<std::uint64_t> marks;  // two stamps per state (see Matcher)
    std::vector<int> lists;            // room for five lists of every state
    std::uint64_t stamp = 0;           // grows for ever, so old marks never look new

    static MatchScratch& ForThisThread() {
        thread_local MatchScratch scratch;
        return scratch;
    }

    void make_room(std::size_t states) {
        if (marks.size() < 2 * states)
            marks.resize(2 * states, 0);
        if (lists.size() < 5 * states)
            lists.resize(5 * states);
    }

    std::uint64_t new_stamp() { return ++stamp; }

    // A hostile pattern's memory is not kept for the thread's lifetime.
    void release_if_large() {
        constexpr std::size_t Keep = 4096;
        if (info.capacity() > Keep) {
            info = {};
            marks = {};
            lists = {};
        }
    }
};

template <typename C>
class Matcher {
public:
    Matcher(const C* pattern, const C* name, MatchScratch& scratch)
        : pattern_(pattern), name_(name), length_(length_of(pattern)), s_(scratch) {
        alternatives_ = describe(pattern, length_, s_.info);
    }

    bool run() { return alternatives_ ? run_automaton() : run_glob(); }

private:
    // Without alternatives every unit matches exactly one character, so the
    // classic greedy match holds: on a mismatch the last "*" takes one
    // more character, and no earlier "*" needs to be tried again.  Each
    // retry starts one name character later, so the time is the name's
    // length times the pattern's at most.
    bool run_glob() const {
        int p = 0;
        const C* n = name_;
        int resume = -1;  // the pattern after the last "*"
        const C* resume_name = nullptr;
        while (*n) {
            if (p < length_ && pattern_[p] == C('*')) {
                p = s_.info[p].after_stars;
                if (p == length_)
                    return true;
                resume = p;
                resume_name = n;
                continue;
            }
            const int after = p < length_ ? unit(p, length_, *n) : -1;
            if (after >= 0) {
                p = after;
                ++n;
            } else if (resume >= 0) {
                p = resume;
                n = ++resume_name;
            } else {
                return false;
            }
        }
        return s_.info[p].after_stars == length_;
    }

    // With alternatives of different lengths the greedy match is wrong, so
    // the pattern runs as a nondeterministic automaton over the name, one
    // name character at a time, with the set of pattern positions the
    // match may be at.  A position is in one of three modes:
    //   Main         the pattern proper, where "*" and "{" have their
    //                meaning;
    //   Alternative  inside one alternative of a "{...}", where only "?"
    //                and classes do, up to the next "," or "}";
    //   Branches     the start of an alternative: it and the alternatives
    //                after the next ",".
    // The set never holds more states than the pattern has positions, so
    // the time is the name's length times the pattern's at most.
    //
    // Two things keep the set small and cheap.  A "*" stays in the set
    // once reached, with all it leads to without reading, so that part of
    // the set is held for the rest of the match instead of being built
    // again for every character.  And a "*" outside any group dominates
    // every position before it (whatever they could still match, the "*"
    // can too), so those are dropped: "*{a,b}*{c,d}*..." stays at a few
    // states.
    bool run_automaton() {
        const std::size_t states = static_cast<std::size_t>(length_ + 1) << ModeBits;
        s_.make_room(states);
        seen_ = s_.marks.data();
        held_mark_ = seen_ + states;
        int* room = s_.lists.data();
        held_ = {room, 0};
        current_ = {room + states, 0};
        next_ = {room + 2 * states, 0};
        pending_ = {room + 3 * states, 0};  // twice the room: a state may wait once for each set

        match_stamp_ = step_stamp_ = s_.new_stamp();
        add(state(0, Main), current_);
        for (const C* n = name_; *n; ++n) {
            if (rest_matches_)
                return true;
            if (held_.size == 0 && current_.size == 0)
                return false;
            step(*n);
        }
        const int end = state(length_, Main);
        return rest_matches_ || is_held(end) || seen_[end] == step_stamp_;
    }

    void step(C ch) {
        next_.size = 0;
        step_stamp_ = s_.new_stamp();
        const int dominant_before = dominant_;
        // States held from now on join only the next set.
        const int held_before = held_.size;
        for (int i = 0; i < held_before; ++i)
            advance(held_.items[i], ch);
        for (int i = 0; i < current_.size; ++i)
            advance(current_.items[i], ch);
        if (dominant_ > dominant_before) {
            held_.keep_from(dominant_);
            next_.keep_from(dominant_);
        }
        std::swap(current_, next_);
    }

    // A list of states in storage with room for every state of the
    // pattern.
    struct StateList {
        int* items;
        int size;
        void push(int st) { items[size++] = st; }
        int pop() { return items[--size]; }
        // Drops the states of positions before position.
        void keep_from(int position) {
            size =
                static_cast<int>(std::remove_if(items, items + size,
                                                [position](int st) { return position_of(st) < position; }) -
                                 items);
        }
    };

    enum Mode { Main, Alternative, Branches };
    static constexpr int ModeBits = 2;

    static int state(int position, Mode mode) { return position << ModeBits | mode; }
    static int position_of(int st) { return st >> ModeBits; }
    static Mode mode_of(int st) { return static_cast<Mode>(st & ((1 << ModeBits) - 1)); }

    bool is_held(int st) const { return held_mark_[st] == match_stamp_; }
    bool is_star(int st) const { return mode_of(st) == Main && pattern_[position_of(st)] == C('*'); }

    // Adds st and every state reachable from it without reading a
    // character to set, or to the held states from a "*" on.
    void add(int st, StateList& set) {
        close_over(st, [&](int t) {
            if (is_held(t) || seen_[t] == step_stamp_)
                return false;
            if (is_star(t)) {
                hold(t);
                return false;
            }
            seen_[t] = step_stamp_;
            set.push(t);
            return true;
        });
    }

    void hold(int star) {
        close_over(star, [&](int t) {
            if (is_held(t))
                return false;
            held_mark_[t] = match_stamp_;
            held_.push(t);
            return true;
        });
    }

    // Visits st and the states reachable from it without reading a
    // character, as far as join accepts them.
    template <typename Join>
    void close_over(int st, Join join) {
        const int base = pending_.size;
        for (;;) {
            if (st >= 0 && join(st))
                st = follow_empty(position_of(st), mode_of(st));
            else if (pending_.size > base)
                st = pending_.pop();
            else
                return;
        }
    }

    // The state reached from position p in mode without reading a
    // character, or -1; a second such state goes on the pending list.
    int follow_empty(int p, Mode mode) {
        const PositionInfo& at = s_.info[p];
        if (mode == Branches) {
            if (pattern_[at.delimiter] == C(','))
                pending_.push(state(at.delimiter + 1, Branches));
            return state(p, Alternative);
        }
        if (mode == Alternative)
            return p == at.delimiter ? state(at.close_brace + 1, Main) : -1;
        if (p == length_)
            return -1;
        if (pattern_[p] == C('*')) {
            rest_matches_ = rest_matches_ || at.after_stars == length_;
            if (at.groups_open == 0)
                dominant_ = std::max(dominant_, p);
            return state(at.after_stars, Main);
        }
        if (pattern_[p] == C('{') && s_.info[p + 1].close_brace < length_)
            return state(p + 1, Branches);
        return -1;
    }

    // Adds the states st leads to on reading ch to the next set.
    void advance(int st, C ch) {
        const int p = position_of(st);
        const Mode mode = mode_of(st);
        if (mode == Branches || is_star(st))
            return;
        const int limit = mode == Main ? length_ : s_.info[p].delimiter;
        if (p == limit)
            return;
        const int after = unit(p, limit, ch);
        if (after >= 0)
            add(state(after, mode), next_);
    }

    // Matches the one pattern unit at p ("?", a class, or a character)
    // against ch: the position after it, or -1.  A class must close before
    // limit.
    int unit(int p, int limit, C ch) const {
        const C pc = pattern_[p];
        if (pc == C('[')) {
            const int close = s_.info[p + 1].close_bracket;
            if (close < limit)
                return class_contains(pattern_ + p + 1, pattern_ + close, code(ch)) ? close + 1 : -1;
        }
        if (pc == C('?') || s_.info[p].folded == fold(C(), code(ch)))
            return p + 1;
        return -1;
    }

    const C* pattern_;
    const C* name_;
    int length_;
    MatchScratch& s_;
    bool alternatives_ = false;
    // The automaton's state.  A state is in the set being built when its
    // seen_ mark is step_stamp_, held when its held_mark_ is match_stamp_.
    std::uint64_t* seen_ = nullptr;
    std::uint64_t* held_mark_ = nullptr;
    std::uint64_t step_stamp_ = 0;
    std::uint64_t match_stamp_ = 0;
    StateList held_{};
    StateList current_{};
    StateList next_{};
    StateList pending_{};        // states reached but not yet followed
    bool rest_matches_ = false;  // a "*" that ends the pattern was reached
    int dominant_ = 0;           // the last "*" outside groups reached
};

template <typename C>
bool match(const C* pattern, const C* name) {
    MatchScratch& scratch = MatchScratch::ForThisThread();
    const bool matches = Matcher<C>(pattern, name, scratch).run();
    scratch.release_if_large();
    return matches;
}

template <typename C>
bool sqr_bracket_impl(const C*& pattern, C ch) {
    const C* close = pattern + 1;
    while (*close && *close != C(']'))
        ++close;
    bool in = *close && class_contains(pattern + 1, close, code(ch));
    pattern = close;
    return in;
}

}  // namespace

bool wild(const wchar_t* pattern, const wchar_t* name) { return match(pattern, name); }

bool wild(const char* pattern, const char* name) { return match(pattern, name); }

bool sqr_bracket(const wchar_t*& pattern, wchar_t ch) { return sqr_bracket_impl(pattern, ch); }

bool sqr_bracket(const char*& pattern, char ch) { return sqr_bracket_impl(pattern, ch); }
