// unpack: an LZS file's expanded data; pack: an LZS file the viewer loads
// back to the given data.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <vector>

#include "Commands.h"
#include "ExpandedFile.h"
#include "lzs/LzsEncoder.h"

namespace {

// The viewer expands into 3 x the file length, an unsigned 32-bit count.
bool ViewerCanLoad(size_t dataSize, size_t fileSize) {
    return dataSize != 0 && fileSize <= UINT32_MAX / 3 && dataSize <= 3 * fileSize;
}

// An LZS file of literals only (flag bytes 0xFF): 9 bytes for every 8, so it
// stays loadable when the compressed file would be under a third of the data.
std::vector<unsigned char> MakeLiteralLzsFile(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> file(4);
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 8 == 0) file.push_back(0xFF);
        file.push_back(data[i]);
    }
    const size_t payload = file.size() - 4;
    for (int k = 0; k < 4; ++k) file[k] = static_cast<unsigned char>(payload >> (8 * k));
    return file;
}

std::optional<std::vector<unsigned char>> ReadBytes(const std::string& path) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned char block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in)) != 0)
        bytes.insert(bytes.end(), block, block + got);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return std::nullopt;
    return bytes;
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

int RunUnpack(const Arguments& args) {
    if (args.size() != 2) return kExitUsage;
    const std::optional<std::vector<unsigned char>> data = ExpandFile(args[0], false);
    if (!data) return kExitFailed;
    if (!WriteBytes(args[1], *data)) return ToolError("cannot write " + args[1]);
    return kExitOk;
}

int RunPack(const Arguments& args) {
    if (args.size() != 2) return kExitUsage;
    const std::optional<std::vector<unsigned char>> raw = ReadBytes(args[0]);
    if (!raw) return ToolError("cannot read " + args[0]);
    if (raw->empty()) return ToolError(args[0] + " is empty: an LZS file holds at least one byte");

    std::vector<unsigned char> file = MakeLzsFile(raw->data(), raw->size());
    if (!ViewerCanLoad(raw->size(), file.size())) file = MakeLiteralLzsFile(*raw);
    if (!ViewerCanLoad(raw->size(), file.size())) return ToolError(args[0] + " is too large");
    if (!WriteBytes(args[1], file)) return ToolError("cannot write " + args[1]);
    return kExitOk;
}
