/*
 * Runs the load step's LZS expansion on its own, without a document, and hands the result to the
 * caller.
 */
#include "ExpandedFile.h"

#include <filesystem>

#include "HeadlessDocHost.h"
#include "doc/LzsFile.h"
#include "lzs/LzsDecoder.h"
#include "platform/Message.h"

uint64_t FileLength(const std::string& path) {
    std::error_code error;
    const uintmax_t length = std::filesystem::file_size(path, error);
    return error ? 0 : length;
}

std::optional<ExpandedData> ExpandFile(const std::string& path, bool quiet) {
    MessageSink shown;
    if (quiet) shown = SetMessageSink([](const std::string&) {});
    CHeadlessDocHost host;
    CLzsDecoder decoder;
    const LzsExpansion expansion = ExpandLzsFile(path, FileLength(path), decoder, host);
    // The former sink is put back before the result is tested, so that the early return cannot
    // leave messages dropped.
    if (quiet) SetMessageSink(std::move(shown));
    if (!expansion.data) return std::nullopt;

    ExpandedData data;
    // From here the buffer is released with data.
    data.bytes.reset(expansion.data);
    data.size = expansion.size;
    host.EndWaitCursor();
    return data;
}
