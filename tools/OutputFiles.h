// How every command writes: each file whole or not at all (WriteWholeFile),
// never over one of its inputs, with the path and the system's reason on
// standard error when it fails.
#pragma once

#include <QImage>
#include <string>

// True, after "kavo-tool: OUT: is the same file as the input PATH", when
// output names the file input names. Called before anything is read.
bool IsOutputTheInput(const std::string& input, const std::string& output);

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
