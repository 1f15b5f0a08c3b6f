// What a reverse-engineer wants to know of expanded model data: the section
// table, the images, the object table and the object blocks, read straight
// from the bytes (every read bounded by their number), with the layout
// faults the parser would meet.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LayoutSummary {
    std::vector<std::string> lines;
    std::vector<std::string> warnings;
};

// The size bytes at data.
LayoutSummary SummariseLayout(const unsigned char* data, size_t size);
