#include "doc/LzsFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/Message.h"
#include "platform/Strings.h"

namespace {

// The buffer is three times the file length; Decode's capacity is unsigned.
constexpr uint64_t kMaxFileLength = UINT_MAX / 3;

}  // namespace

LzsExpansion ExpandLzsFile(const std::string& path, uint64_t fileLength, CLzsDecoder& decoder,
                           IDocHost& host) {
    LzsExpansion result;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ShowMessage(str::kFileOpenError);
        return result;
    }

    unsigned char header[4];
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(header, 1, 4, file) != 4 ||
        !IsLzsContainer(static_cast<uint32_t>(fileLength), header)) {
        ShowMessage(str::kNotLzsFile);
        std::fclose(file);
        return result;
    }

    // 3 x the length overflows 32 bits from 1.4 GB on: refuse such files, and
    // a buffer that cannot be had, before decoding anything.
    unsigned char* buffer = nullptr;
    if (fileLength <= kMaxFileLength) {
        buffer = static_cast<unsigned char*>(std::malloc(3 * fileLength));
    }
    if (!buffer) {
        ShowMessage(str::kNoMemoryToExpand);
        std::fclose(file);
        return result;
    }
    const unsigned capacity = static_cast<unsigned>(3 * fileLength);

    host.BeginWaitCursor();
    result.decoded = true;
    result.size = decoder.Decode(file, buffer, capacity);
    if (result.size == 0) {
        host.EndWaitCursor();
        ShowMessage(str::kLzsException);
        std::free(buffer);
        buffer = nullptr;
    }
    std::fclose(file);
    result.data = buffer;
    return result;
}
