// A cache of demo deployments for test runs. Writing a deployment runs the
// whole disc builder; a copy of one already written costs a small part of
// that. The test runner names a cache folder in KS_DEMO_CACHE for the length
// of one run of a test program (tests/support/fork_runner.cpp); without it
// every deployment is written afresh.
#pragma once

#include <functional>
#include <string>

namespace ksdisc {

// Fills `dir` as `write` would: from the entry `key` of the cache folder
// named by KS_DEMO_CACHE, which `write` fills first when it is not there yet
// (one writer at a time; the key is joined with the identity of this
// program, so a rebuilt program never reads what an older one wrote, unless
// KS_DEMO_CACHE_SHARED=1 says every program using the folder comes from one
// build, as in test.sh's run: then the programs share the entries).
// Without KS_DEMO_CACHE, `write` fills `dir` itself. An entry holds only
// what `write` makes; a player's files that the caller writes into `dir`
// only where none is (the demo's cards) are no part of it.
bool CachedDeploy(const std::string& dir, const std::string& key,
                  const std::function<bool(const std::string& into, std::string* err)>& write, std::string* err);

// Copies the files and folders under `from` into `to` (created when missing;
// files there are replaced), keeping the holes of sparse files. Each file
// goes through the writer (host/platform/output_file.h): whole, never
// through a link at its name, never over a file the process reads, the
// permissions of a file it replaces kept. Hidden names (the entry's mark,
// an ended writer's temporaries) are not copied.
bool CopyTree(const std::string& from, const std::string& to, std::string* err);

}  // namespace ksdisc
