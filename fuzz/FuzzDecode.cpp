// Feeds any bytes to CLzsDecoder::Decode as the stream after the header, with
// the loader's capacity (three times the input) and with a small one that
// makes most inputs take the failure path.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lzs/LzsDecoder.h"

namespace {
constexpr unsigned kSmallCapacity = 16;

unsigned DecodeBytes(const uint8_t* data, size_t size, std::vector<unsigned char>& out) {
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) std::abort();
    const unsigned n = CLzsDecoder().Decode(file, out.data(), static_cast<unsigned>(out.size()));
    if (n != 0 && std::fgetc(file) != EOF)
        std::abort();  // success means the stream was read to its end
    std::fclose(file);
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> large(3 * size);
    std::vector<unsigned char> small(kSmallCapacity);
    const unsigned largeCount = DecodeBytes(data, size, large);
    const unsigned smallCount = DecodeBytes(data, size, small);

    // The output is the same whatever the capacity; a capacity either holds
    // all of it or gives 0.
    const unsigned length = largeCount != 0 ? largeCount : smallCount;
    if (length != 0) {
        if (largeCount != (length <= large.size() ? length : 0)) std::abort();
        if (smallCount != (length <= small.size() ? length : 0)) std::abort();
        if (largeCount != 0 && smallCount != 0 &&
            std::memcmp(large.data(), small.data(), length) != 0) {
            std::abort();
        }
    }
    return 0;
}
