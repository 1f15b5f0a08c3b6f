// unpack: an LZS file's expanded data; pack: an LZS file the viewer loads
// back to the given data.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExpandedFile.h"
#include "InputFile.h"
#include "OutputFiles.h"
#include "ToolError.h"
#include "lzs/LzsEncoder.h"

namespace {

// The longest file the viewer loads: it expands into 3 x the file length,
// an unsigned 32-bit count.
constexpr uint64_t kMaxLzsFileLength = UINT32_MAX / 3;

// The data an LZS file of literals only holds: after the 4-byte header, a
// flag byte before every 8 bytes of data.
constexpr uint64_t LiteralCapacity(uint64_t fileLength) {
    const uint64_t stream = fileLength - 4;
    return stream / 9 * 8 + (stream % 9 == 0 ? 0 : stream % 9 - 1);
}

// The most pack takes: whatever the bytes, they fit in a file the viewer loads.
constexpr uint64_t kMaxPackInput = LiteralCapacity(kMaxLzsFileLength);
static_assert(4 + kMaxPackInput + (kMaxPackInput + 7) / 8 <= kMaxLzsFileLength &&
                  4 + (kMaxPackInput + 1) + (kMaxPackInput + 8) / 8 > kMaxLzsFileLength,
              "the literal file of the most data is the longest the viewer loads");

bool ViewerCanLoad(size_t dataSize, size_t fileSize) {
    return dataSize != 0 && fileSize <= kMaxLzsFileLength && dataSize <= 3 * fileSize;
}

// An LZS file of literals only (flag bytes 0xFF): 9 bytes for every 8, so it
// stays loadable when the compressed file would be under a third of the data.
std::vector<unsigned char> MakeLiteralLzsFile(const std::vector<unsigned char>& data) {
    std::vector<unsigned char> file(4);
    file.reserve(4 + data.size() + data.size() / 8 + 1);
    for (size_t i = 0; i < data.size(); ++i) {
        if (i % 8 == 0) file.push_back(0xFF);
        file.push_back(data[i]);
    }
    const size_t payload = file.size() - 4;
    for (int k = 0; k < 4; ++k) file[k] = static_cast<unsigned char>(payload >> (8 * k));
    return file;
}

int TooLarge(const std::string& path) {
    return ToolError(path, "too large: an LZS file the viewer loads holds at most " +
                               std::to_string(kMaxPackInput) + " bytes");
}

// The bytes of the regular file path, of length bytes when it was checked.
// The open does not wait (a file replaced by a pipe since is refused), and
// the file may not grow past the limit while it is read.
std::optional<std::vector<unsigned char>> ReadRaw(const std::string& path, uint64_t length) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ToolError(path, SystemReason(errno));
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        ToolError(path, "not a regular file");
        return std::nullopt;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(length);
    unsigned char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || bytes.size() + static_cast<size_t>(got) > kMaxPackInput) {
            const int error = errno;
            ::close(fd);
            if (got < 0)
                ToolError(path, SystemReason(error));
            else
                TooLarge(path);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), block, block + got);
    }
    ::close(fd);
    return bytes;
}

int RunUnpack(const CCommandLine& line) {
    const std::string& file = line.Operands()[0];
    const std::string& out = line.Operands()[1];
    if (IsOutputTheInput(file, out) || !CheckInput(file)) return kExitFailed;
    const std::optional<ExpandedData> data = ExpandFile(file, false);
    if (!data) return kExitFailed;
    const char* bytes = reinterpret_cast<const char*>(data->bytes.get());
    return WriteOutput(out, bytes, data->size) ? kExitOk : kExitFailed;
}

int RunPack(const CCommandLine& line) {
    const std::string& raw = line.Operands()[0];
    const std::string& out = line.Operands()[1];
    if (IsOutputTheInput(raw, out)) return kExitFailed;
    const std::optional<uint64_t> length = CheckInput(raw);
    if (!length) return kExitFailed;
    if (*length > kMaxPackInput) return TooLarge(raw);
    const std::optional<std::vector<unsigned char>> data = ReadRaw(raw, *length);
    if (!data) return kExitFailed;
    if (data->empty()) return ToolError(raw, "empty file");

    std::vector<unsigned char> file = MakeLzsFile(data->data(), data->size());
    if (!ViewerCanLoad(data->size(), file.size())) file = MakeLiteralLzsFile(*data);
    const char* bytes = reinterpret_cast<const char*>(file.data());
    return WriteOutput(out, bytes, file.size()) ? kExitOk : kExitFailed;
}

}  // namespace

const ToolCommand kUnpackCommand = {
    "unpack",  "FILE OUT",      "the expanded model data of the LZS file FILE, as the file OUT",
    {},        {"FILE", "OUT"}, "",
    RunUnpack,
};

const ToolCommand kPackCommand = {
    "pack",
    "RAW OUT",
    "an LZS file OUT holding the data of the file RAW, which the viewer loads",
    {},
    {"RAW", "OUT"},
    "RAW holds 1 to " + std::to_string(kMaxPackInput) +
        " bytes: the most that an LZS file of the greatest length the\nviewer loads (" +
        std::to_string(kMaxLzsFileLength) + " bytes) holds, whatever the data.",
    RunPack,
};
