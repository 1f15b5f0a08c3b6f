// A full disk for tests: runs a piece of a test in a child process that has
// its own user and mount namespaces with a tiny tmpfs mounted on a folder, so
// that writes there fail with "No space left on device". Works as root and as
// an ordinary user; needs no privilege outside the child.
#pragma once

#include <functional>
#include <string>

namespace fixtures {

// Runs body(folder) in the child with a tmpfs of `bytes` bytes on folder
// (which must exist). Returns body's result, or -1 when the namespace or the
// mount could not be had.
int RunOnSmallDisk(const std::string& folder, long bytes,
                   const std::function<int(const std::string& folder)>& body);

}  // namespace fixtures
