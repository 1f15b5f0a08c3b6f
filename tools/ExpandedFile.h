// The expanded data of an LZS file, read by the load step's own first half
// (the container rule and the 3 x length decode, no parser).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

// The file's length in bytes; 0 when it cannot be learnt.
uint64_t FileLength(const std::string& path);

// The expanded bytes in the load step's own buffer, freed with the object.
struct ExpandedData {
    std::unique_ptr<unsigned char, decltype(&std::free)> bytes{nullptr, &std::free};
    size_t size = 0;
};

// The expanded bytes, or nothing after the load step's message. With quiet
// set the messages are dropped: for a file the document has just loaded.
std::optional<ExpandedData> ExpandFile(const std::string& path, bool quiet);
