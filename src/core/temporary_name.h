// Fresh names for files that are written in full before they take the
// place of another name: the new file is created exclusively beside it and
// renamed over it at the end, so the old name keeps its old contents until
// then.
#pragma once

#include <functional>
#include <string>

// "<name>.<six random letters or digits>", name cut so that the result
// still fits in one directory entry.  A directory part of name stays.
std::string TemporaryNameFor(const std::string& name);

// Calls create with fresh temporary names for name until it answers
// something other than EEXIST (0 for success, else an errno value), and
// returns that answer; the name that worked is put in temporary.  Gives up
// with EEXIST after many names were taken by others.
int CreateUnderTemporaryName(const std::string& name, const std::function<int(const std::string&)>& create,
                             std::string& temporary);
