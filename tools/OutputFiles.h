// How every command writes: each file whole or not at all (WriteWholeFile),
// never over one of its inputs, with the path and the system's reason on
// standard error when it fails.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <map>
#include <string>
#include <utility>
#include <vector>

// True, after "kavo-tool: OUT: is the same file as the input PATH", when
// output names the file input names. Called before anything is read.
bool IsOutputTheInput(const std::string& input, const std::string& output);

// The files a command reads, so that an output that is any of them is
// refused: the same file, also through a link.
class CInputFiles {
public:
    // Takes note of each path that names a file now.
    explicit CInputFiles(const std::vector<std::string>& paths);

    // True, after "kavo-tool: OUT: is the same file as the input PATH", when
    // output names one of the inputs.
    bool IsAnInput(const std::string& output) const;

private:
    std::map<std::pair<dev_t, ino_t>, std::string> m_paths;  // each file by the first path to it
};

// FOLDER/NAME; NAME alone for an empty folder.
std::string PathInFolder(const std::string& folder, const std::string& name);

// True when folder is a folder the user may make files in; otherwise false
// after "kavo-tool: FOLDER: REASON" with the system's reason.
bool CheckOutputFolder(const std::string& folder);

// Writes size bytes at data to path; false after "kavo-tool: PATH: REASON".
bool WriteOutput(const std::string& path, const char* data, size_t size);
// The image as PNG, written as WriteOutput writes.
bool WritePng(const std::string& path, const QImage& image);

// Makes the folder itself, as mkdir does, unless it is there already; a
// missing parent is not made. False after the report.
bool MakeFolder(const std::string& folder);

// Flushes standard output; false after "kavo-tool: standard output: REASON"
// when anything written to it was lost.
bool FlushStandardOutput();
