// Many files exported on a fixed pool of threads. Each file's messages come
// as one block on standard error when the file is done, never mixed with
// another's; on a terminal a progress line there counts the files done and
// failed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Runs exportFile(i) for every file i on `jobs` threads (fewer when there are
// fewer files, or the system gives no more), each taking the next file not
// yet taken. exportFile returns whether the file was written; it may run on
// any of the threads, with that file's messages kept (CFileMessages).
// Returns the number of files that failed.
size_t ExportInParallel(const std::vector<std::string>& files, int jobs,
                        const std::function<bool(size_t file)>& exportFile);
