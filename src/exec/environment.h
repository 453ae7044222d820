// The environment children receive, in three levels: the process's own
// environment, the "[Environment]" lines of the configuration, and the
// variables set with `set` on the command line.  A lookup walks from the
// session level up; nearer levels win.  Names are case-sensitive, as
// everywhere on Unix.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/westring.h"
#include "tui/config.h"

// name=value strings and the null-terminated pointer array execve takes
// (pointing into the strings; moving the block keeps them valid).
struct EnvironmentBlock {
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

class Environment {
public:
    explicit Environment(Environment* parent = nullptr) : parent_(parent) {}
    virtual ~Environment() = default;
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // Sets name to value; a null value removes the name from this level.
    virtual void Set(const char* name, const char* value);
    // The value of name at this level or a parent's; null when unset.
    const char* Get(const char* name) const;
    // Puts every variable of the chain into into: the parents' first, then
    // this level's, so that nearer levels win.
    void Flatten(std::map<std::string, std::string>& into) const;
    // The flattened chain as a block for a child, PATH extended by
    // path_append (a ':' between them unless PATH ends with one).
    EnvironmentBlock Block(const Westring& path_append) const;
    // Drops this level's variables.
    void Clear() { own_.clear(); }

protected:
    virtual const char* GetOwn(const char* name) const;
    virtual void FlattenOwn(std::map<std::string, std::string>& into) const;

private:
    Environment* parent_;
    std::map<std::string, std::string> own_;
};

// The process's own environment, read where it lives (environ), so that it
// is always what the process has.
class ProcessEnvironment : public Environment {
public:
    void Set(const char* name, const char* value) override;

protected:
    const char* GetOwn(const char* name) const override;
    void FlattenOwn(std::map<std::string, std::string>& into) const override;
};

extern ProcessEnvironment Env;  // the process
extern Environment ConfEnv;     // [Environment], child of Env
extern Environment SessionEnv;  // `set name=value`, child of ConfEnv

// Refills ConfEnv from the configuration's lines, in their order; each
// value has its variables and a leading "~/" expanded (SubstEnvVars) over
// the levels above it and the lines before it, so "PATH=$PATH:/opt/x"
// extends the process's PATH.
void load_configured_environment(const std::vector<qv::EnvironmentLine>& lines);

// `PATH` with `PathAppend` added: the value a child and the program search
// see.
std::string extended_path(const char* path, const Westring& path_append);

// Paths from the configuration: a leading "~/" becomes $HOME + "/"; every
// "$" followed by letters, digits and "_" is replaced with the variable's
// value from env (empty when unset); a "$" right after such a name is taken
// along when the value is not empty.
void SubstEnvVars(Westring& text, const Environment& env = SessionEnv);

// The variable pass over text the user typed on a command line: "$" and a
// name (up to a blank, "$", "/" or the end), with a "$" right after it, is
// replaced by the variable's value when env holds it; unset names and a
// "$" escaped with a backslash are left as written.
Westring expand_typed_variables(const Westring& text, const Environment& env = SessionEnv);
