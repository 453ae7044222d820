/*
 * Builds the three-level variable chain (process, configuration, session) and the passes that
 * expand variables over it. Each Environment keeps its own map and a parent pointer: Get walks the
 * chain nearest-first, while Flatten fills one map from the root down so that nearer levels
 * overwrite. ProcessEnvironment swaps the own map for the live process environment through setenv,
 * getenv and environ. Block turns the flattened chain into execve's strings and pointer array, and
 * load_configured_environment refills the configuration level line by line.
 */
#include "exec/environment.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

// ConfEnv's parent is Env and SessionEnv's is ConfEnv, so a session lookup falls through to the
// configuration and then to the process.
ProcessEnvironment Env;
Environment ConfEnv(&Env);
Environment SessionEnv(&ConfEnv);

void Environment::Set(const char* name, const char* value) {
    // Only a null value erases; an empty string is stored as a set but empty variable.
    if (value)
        own_[name] = value;
    else
        own_.erase(name);
}

const char* Environment::GetOwn(const char* name) const {
    const auto found = own_.find(name);
    return found == own_.end() ? nullptr : found->second.c_str();
}

const char* Environment::Get(const char* name) const {
    // The loop climbs parent_ until it is null, and the first level holding the name wins, so a
    // SessionEnv value hides the ConfEnv and Env values.
    for (const Environment* level = this; level; level = level->parent_)
        if (const char* value = level->GetOwn(name))
            return value;
    return nullptr;
}

void Environment::FlattenOwn(std::map<std::string, std::string>& into) const {
    for (const auto& [name, value] : own_)
        into[name] = value;
}

void Environment::Flatten(std::map<std::string, std::string>& into) const {
    // The parent is filled first so this level's assignments overwrite it: with Env PATH=/bin and
    // ConfEnv PATH=/bin:/opt, the map ends with /bin:/opt.
    if (parent_)
        parent_->Flatten(into);
    FlattenOwn(into);
}

EnvironmentBlock Environment::Block(const Westring& path_append) const {
    std::map<std::string, std::string> all;
    Flatten(all);
    // When PATH is absent, extended_path gets "" and PATH becomes path_append alone.
    if (!path_append.empty()) {
        const auto path = all.find("PATH");
        all["PATH"] = extended_path(path == all.end() ? "" : path->second.c_str(), path_append);
    }
    EnvironmentBlock block;
    // Reserving room keeps push_back from reallocating while the strings are added.
    block.strings.reserve(all.size());
    for (const auto& [name, value] : all)
        block.strings.push_back(name + "=" + value);
    // Pointers are taken in a second pass, once no string is added any more, so no reallocation
    // can move a string that is already pointed to.
    for (std::string& s : block.strings)
        block.pointers.push_back(s.data());
    // The trailing null ends the array, as execve requires.
    block.pointers.push_back(nullptr);
    return block;
}

void ProcessEnvironment::Set(const char* name, const char* value) {
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

// getenv reads the live environment, so a value set through Set is seen at once.
const char* ProcessEnvironment::GetOwn(const char* name) const { return std::getenv(name); }

void ProcessEnvironment::FlattenOwn(std::map<std::string, std::string>& into) const {
    // The name is the bytes before the first '=' and the value is everything after it, so "A=b=c"
    // gives A = "b=c"; entries with no '=' or an empty name are skipped.
    for (char** e = environ; e && *e; ++e) {
        const char* equals = std::strchr(*e, '=');
        if (equals && equals != *e)
            into[std::string(*e, static_cast<std::size_t>(equals - *e))] = equals + 1;
    }
}

std::string extended_path(const char* path, const Westring& path_append) {
    std::string result = path ? path : "";
    if (path_append.empty())
        return result;
    // "/bin" plus "/opt" gives "/bin:/opt", "/bin:" plus "/opt" gives "/bin:/opt", and "" plus
    // "/opt" gives "/opt".
    if (!result.empty() && result.back() != ':')
        result += ':';
    return result + path_append.ToUTF8().c_str();
}

void load_configured_environment(const std::vector<qv::EnvironmentLine>& lines) {
    // Clearing first drops lines that were removed from the configuration. Each value is expanded
    // against ConfEnv itself, so it sees the lines before it and, through the parent, the process
    // environment.
    ConfEnv.Clear();
    for (const qv::EnvironmentLine& line : lines) {
        Westring value;
        value.FromUTF8(line.value.c_str());
        SubstEnvVars(value, ConfEnv);
        ConfEnv.Set(line.name.c_str(), value.ToUTF8().c_str());
    }
}

namespace {

bool is_name_char(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

bool ends_typed_name(wchar_t c) { return c == 0 || c == L' ' || c == L'$' || c == L'/'; }

// set tells an unset variable from one set to an empty value, which the returned text alone cannot
// do.
Westring value_of(const Environment& env, const Westring& name, bool& set) {
    const char* value = env.Get(name.ToUTF8().c_str());
    set = value != nullptr;
    Westring text;
    if (value)
        text.FromUTF8(value);
    return text;
}

}  // namespace

void SubstEnvVars(Westring& text, const Environment& env) {
    Westring result;
    const wchar_t* p = text.c_str();
    // Only a "~/" at the very start is replaced; a "~" anywhere else is copied as it stands.
    if (p[0] == L'~' && p[1] == L'/') {
        bool set = false;
        result = value_of(env, Westring(L"HOME"), set).AppendBackslash();
        p += 2;
    }
    while (*p) {
        // A '$' not followed by a name character, as in "$$" or a trailing "$", is copied
        // literally.
        if (*p != L'$' || !is_name_char(p[1])) {
            result += *p++;
            continue;
        }
        const wchar_t* start = ++p;
        while (is_name_char(*p))
            ++p;
        bool set = false;
        const Westring value = value_of(env, Westring::FromChars(start, static_cast<int>(p - start)), set);
        result += value;
        // With HOME=/h, "$HOME$/x" becomes "/h/x"; with HOME empty or unset the second '$' stays,
        // and the next round copies it, giving "$/x".
        if (!value.empty() && *p == L'$')
            ++p;
    }
    text = result;
}

Westring expand_typed_variables(const Westring& text, const Environment& env) {
    Westring result;
    bool escaped = false;
    for (const wchar_t* p = text.c_str(); *p;) {
        const wchar_t c = *p;
        // escaped is true only right after an unescaped backslash: "\$A" keeps "$A" literal (the
        // backslash stays), while in "\\$A" the second backslash clears the flag and $A expands.
        if (c != L'$' || escaped) {
            escaped = !escaped && c == L'\\';
            result += c;
            ++p;
            continue;
        }
        const wchar_t* start = p + 1;
        const wchar_t* end = start;
        while (!ends_typed_name(*end))
            ++end;
        bool set = false;
        // A lone '$' before a blank, '$', '/' or the end has an empty name and is treated as
        // unset.
        const Westring value =
            end == start ? Westring()
                         : value_of(env, Westring::FromChars(start, static_cast<int>(end - start)), set);
        // When the name is unset, only the '$' is copied and scanning resumes after it, so
        // "$NOPE/x" stays "$NOPE/x".
        if (!set) {
            result += c;
            ++p;
            continue;
        }
        result += value;
        // A '$' closing the name is consumed: with A=1, "$A$B" becomes "1B".
        p = *end == L'$' ? end + 1 : end;
    }
    return result;
}
