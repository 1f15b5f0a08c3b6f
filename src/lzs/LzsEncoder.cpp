#include "lzs/LzsEncoder.h"

#include <algorithm>
#include <cstdint>

#include "lzs/LzsFormat.h"

namespace {
using namespace lzs;
// Nodes visited per position; bounds the time on degenerate input.
constexpr unsigned kMaxDepth = 128;
constexpr int32_t kNone = -1;

// Longest-match search over the last 4096 bytes. Positions index text: the
// input behind 4096 zero bytes, which stand for the ring's initial content and
// so serve as dictionary too, and followed by kMaxMatch padding bytes, so that
// every position has a full key. Each pair of leading bytes has a binary
// search tree of the positions starting with it, ordered by their first
// kMaxMatch bytes; every search also inserts its position as the new root.
class CMatchFinder {
public:
    // text holds end bytes and the padding.
    CMatchFinder(const std::vector<unsigned char>& text, size_t end)
        : m_text(text),
          m_end(end),
          m_root(size_t(1) << 16, kNone),
          m_children(2 * kNodeSlots, kNone) {}

    // Returns the length (0 when below kMinMatch) and the text position of the
    // longest match for the bytes at pos, and inserts pos.
    size_t FindAndInsert(size_t pos, size_t* matchPos) {
        const unsigned char* here = m_text.data() + pos;
        int32_t& root = m_root[size_t(here[0]) | size_t(here[1]) << 8];
        int32_t candidate = root;
        root = static_cast<int32_t>(pos);

        // The new node takes over the candidates: the smaller ones go to its
        // left, the larger ones to its right. lengthLeft and lengthRight are
        // prefixes known to be shared with every node still below.
        int32_t* left = &m_children[2 * (pos & kNodeMask)];
        int32_t* right = left + 1;
        size_t lengthLeft = 0;
        size_t lengthRight = 0;
        size_t best = 0;
        for (unsigned depth = 0;; ++depth) {
            if (candidate == kNone || pos - size_t(candidate) > kRingSize || depth == kMaxDepth) {
                *left = *right = kNone;
                break;
            }
            const unsigned char* there = m_text.data() + candidate;
            int32_t* children = &m_children[2 * (size_t(candidate) & kNodeMask)];
            size_t length = std::min(lengthLeft, lengthRight);
            while (length < kMaxMatch && there[length] == here[length]) ++length;
            if (length > best) {
                best = length;
                *matchPos = size_t(candidate);
            }
            if (length == kMaxMatch) {
                // Same key: the new node replaces the candidate.
                *left = children[0];
                *right = children[1];
                break;
            }
            if (there[length] < here[length]) {
                *left = candidate;
                left = &children[1];
                candidate = *left;
                lengthLeft = length;
            } else {
                *right = candidate;
                right = &children[0];
                candidate = *right;
                lengthRight = length;
            }
        }
        // Below m_end both sides of the match are input bytes.
        best = std::min(best, m_end - pos);
        return best >= kMinMatch ? best : 0;
    }

private:
    // More slots than the window, so the node 4096 back is not the new one's.
    static constexpr size_t kNodeSlots = 2 * kRingSize;
    static constexpr size_t kNodeMask = kNodeSlots - 1;

    const std::vector<unsigned char>& m_text;
    const size_t m_end;
    std::vector<int32_t> m_root;      // latest position for each pair of leading bytes
    std::vector<int32_t> m_children;  // left and right child of each position, by pos % kNodeSlots
};

// Appends items to a stream, one flag bit per item, up to eight per flag byte.
class CStreamWriter {
public:
    explicit CStreamWriter(std::vector<unsigned char>& out) : m_out(out) {}

    void Literal(unsigned char c) {
        BeginItem(true);
        m_out.push_back(c);
    }

    void Match(size_t ringPosition, size_t length) {
        BeginItem(false);
        m_out.push_back(static_cast<unsigned char>(ringPosition & 0xFF));
        m_out.push_back(
            static_cast<unsigned char>(((ringPosition >> 4) & 0xF0) | (length - kMinMatch)));
    }

private:
    void BeginItem(bool literal) {
        if (m_bit == 8) {
            m_flagIndex = m_out.size();
            m_out.push_back(0);
            m_bit = 0;
        }
        if (literal) m_out[m_flagIndex] |= static_cast<unsigned char>(1u << m_bit);
        ++m_bit;
    }

    std::vector<unsigned char>& m_out;
    size_t m_flagIndex = 0;
    unsigned m_bit = 8;
};
}  // namespace

std::vector<unsigned char> CLzsEncoder::Encode(const unsigned char* data, size_t size) const {
    std::vector<unsigned char> text(kRingSize, 0);
    text.reserve(kRingSize + size + kMaxMatch);
    text.insert(text.end(), data, data + size);
    const size_t end = text.size();
    text.resize(end + kMaxMatch, 0);

    std::vector<unsigned char> stream;
    stream.reserve(size + size / 8 + 2);
    CStreamWriter writer(stream);
    CMatchFinder finder(text, end);
    size_t matchPos = 0;
    for (size_t pos = 0; pos < kRingSize; ++pos) finder.FindAndInsert(pos, &matchPos);

    size_t pos = kRingSize;
    while (pos < end) {
        const size_t length = finder.FindAndInsert(pos, &matchPos);
        if (length == 0) {
            writer.Literal(text[pos++]);
            continue;
        }
        // Text position p lands at ring position (4078 + p - 4096) % 4096.
        writer.Match((kFirstWrite + matchPos) & kRingMask, length);
        for (const size_t matchEnd = pos + length; ++pos < matchEnd;)
            finder.FindAndInsert(pos, &matchPos);
    }
    return stream;
}

std::vector<unsigned char> MakeLzsFile(const unsigned char* data, size_t size) {
    const std::vector<unsigned char> stream = CLzsEncoder().Encode(data, size);
    const uint32_t length = static_cast<uint32_t>(stream.size());
    std::vector<unsigned char> file(4 + stream.size());
    for (size_t i = 0; i < 4; ++i) file[i] = static_cast<unsigned char>(length >> (8 * i));
    std::copy(stream.begin(), stream.end(), file.begin() + 4);
    return file;
}
