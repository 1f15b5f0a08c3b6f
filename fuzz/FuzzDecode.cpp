// Feeds any bytes to CLzsDecoder as the stream after the header: the first
// two bytes (little-endian) are a capacity, the rest is the stream. Both ways
// in, from memory and from a FILE*, must give what the plain reference
// decoder gives, with that capacity and with the loader's (three times the
// stream): the same result, the same bytes on success and nothing written
// after them, the FILE* left where the reference stopped reading. The
// output buffers have exactly capacity bytes, so the sanitizer sees any
// write at or past it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "lzs/LzsDecoder.h"
#include "support/ReferenceDecoder.h"

namespace {
using Bytes = std::vector<unsigned char>;
constexpr unsigned char kGuard = 0xA5;

void Check(unsigned returned, const Bytes& out, const fixtures::ReferenceDecode& expected) {
    if (returned != expected.result) std::abort();
    if (returned == 0) return;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != (i < returned ? expected.out[i] : kGuard)) std::abort();
    }
}

void CheckCapacity(const Bytes& stream, unsigned capacity) {
    const fixtures::ReferenceDecode expected = fixtures::ReferenceLzsDecode(stream, capacity);
    CLzsDecoder decoder;

    Bytes out(capacity, kGuard);
    Check(decoder.Decode(stream.data(), stream.size(), out.data(), capacity), out, expected);

    FILE* file = fmemopen(const_cast<unsigned char*>(stream.data()), stream.size(), "rb");
    if (file == nullptr) std::abort();
    out.assign(capacity, kGuard);
    Check(decoder.Decode(file, out.data(), capacity), out, expected);
    if (std::ftell(file) != static_cast<long>(expected.consumed)) std::abort();
    std::fclose(file);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned capacity = data[0] | data[1] << 8;
    const Bytes stream(data + 2, data + size);  // exactly the stream's size
    CheckCapacity(stream, capacity);
    CheckCapacity(stream, static_cast<unsigned>(3 * stream.size()));
    return 0;
}
