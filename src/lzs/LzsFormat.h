// The LZSS stream's fixed parameters, shared by the decoder and the encoder.
#pragma once

namespace lzs {
constexpr unsigned kRingSize = 4096;
constexpr unsigned kRingMask = kRingSize - 1;
constexpr unsigned kFirstWrite = 4078;  // kRingSize - kMaxMatch
constexpr unsigned kMinMatch = 3;
constexpr unsigned kMaxMatch = 18;
}  // namespace lzs
