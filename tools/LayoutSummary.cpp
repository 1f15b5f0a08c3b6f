/*
 * Walks expanded model data from its section table through the images to the object table and the
 * object blocks, writing a line for what it finds and a warning for what breaks a limit or an
 * expected position. The stages pass positions on through the reader's members: the section
 * offsets, the start of the object table, then the objects' offsets, so they must run in that
 * order. Where the next position can no longer be told, that part of the walk stops, and what was
 * gathered so far is still returned.
 */
#include "LayoutSummary.h"

#include <cstdint>
#include <sstream>
#include <utility>

namespace {

// Going past one of these limits gives a warning; only too many sections also keeps the object
// table from being read.
constexpr int kMaxSections = 256;
constexpr size_t kMaxObjects = 256;
constexpr int kMaxPalettes = 16;
constexpr int kMaxLayerSize = 256;
constexpr int64_t kMaxColorCorners = 6000;
constexpr uint32_t kImageId = 0x10;
constexpr uint32_t kImageFlags = 8;

// Little-endian reads that only take bytes inside the data.
class CDataReader {
public:
    CDataReader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    // Subtracts instead of adding offset and size, so a huge value cannot wrap round. With 10
    // bytes, offset 8 leaves room for 2, and offset 10 for a size of 0 only.
    bool Has(uint64_t offset, uint64_t size) const {
        return offset <= m_size && size <= m_size - offset;
    }
    // Callers check Has(offset, 2) or Has(offset, 4) first.
    uint16_t U16(uint64_t offset) const {
        return static_cast<uint16_t>(m_data[offset] | m_data[offset + 1] << 8);
    }
    // Counts are read as signed: the bytes FF FF give -1, which the callers then report.
    int16_t I16(uint64_t offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(uint64_t offset) const {
        return U16(offset) | static_cast<uint32_t>(U16(offset + 2)) << 16;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
};

class CLayoutReader {
public:
    CLayoutReader(const unsigned char* data, size_t size) : m_data(data, size) {}

    LayoutSummary Read() {
        // The sections are described even when the header is refused, as far as their offsets were
        // read. The loop starts at 1 because section 0 is the object table.
        const bool headerValid = ReadSectionTable();
        for (size_t k = 1; k < m_sections.size(); ++k) DescribeSection(k);
        if (headerValid && ReadObjectTable()) ReadObjects();
        return std::move(m_summary);
    }

private:
    // All lines share this one stream, so a line must be finished with EndLine before Line is
    // called again, or its text is lost.
    std::ostringstream& Line() {
        m_line.str("");
        return m_line;
    }
    void EndLine() { m_summary.lines.push_back(m_line.str()); }
    void Warn(const std::string& text) { m_summary.warnings.push_back(text); }

    // The header check: false when the object table cannot be located.
    bool ReadSectionTable() {
        if (!m_data.Has(0, 4)) {
            Warn("the data is shorter than its 4-byte header (Offset error!)");
            return false;
        }
        const int count = m_data.I16(0);
        Line() << "Sections: " << count;
        EndLine();
        if (count < 1) {
            Warn("section count " + std::to_string(count) + " is below 1 (Offset error!)");
            return false;
        }
        // No return here: the sections can still be listed, and the last line of this method then
        // gives false to hold back the object table.
        if (count > kMaxSections) {
            Warn("section count " + std::to_string(count) + " is above 256 (Offset error!)");
        }
        for (int k = 0; k < count; ++k) {
            const uint64_t entry = 4 + 4 * static_cast<uint64_t>(k);
            if (!m_data.Has(entry, 4)) {
                Warn("the section table runs past the end of the data");
                break;
            }
            m_sections.push_back(m_data.U32(entry));
        }
        // The object table has to follow the section table directly: with 3 sections it is
        // expected at 4 + 4 * 3 = 16.
        m_firstSection = 4 + 4 * static_cast<uint64_t>(count);
        if (m_sections.empty()) return false;
        Line() << "  section 0 at " << m_sections[0] << ": object table";
        EndLine();
        if (m_sections[0] != m_firstSection) {
            Warn("section 0 at " + std::to_string(m_sections[0]) + ", expected at " +
                 std::to_string(m_firstSection) + " (Offset error!)");
            return false;
        }
        return count <= kMaxSections;
    }

    void DescribeSection(size_t k) {
        const uint64_t at = m_sections[k];
        std::ostringstream& line = Line();
        line << "  section " << k << " at " << at << ": ";
        if (!m_data.Has(at, 8)) {
            line << "outside the data";
        } else if (m_data.U32(at) != kImageId || m_data.U32(at + 4) != kImageFlags) {
            line << "not an image";
        } else {
            line << "image";
            DescribeImage(k, at, line);
        }
        EndLine();
    }

    void DescribeImage(size_t k, uint64_t at, std::ostringstream& line) {
        const std::string name = "image of section " + std::to_string(k);
        if (!m_data.Has(at + 18, 2)) {
            Warn(name + " runs past the end of the data");
            return;
        }
        const int palettes = m_data.U16(at + 18);
        line << ", " << palettes << (palettes == 1 ? " palette" : " palettes");
        if (palettes > kMaxPalettes)
            Warn(name + " has " + std::to_string(palettes) + " palettes, above 16");
        if (palettes == 0) Warn(name + " has no palette");
        // The size fields come after the palettes of 32 bytes each: 60 bytes into the image with
        // one palette, 92 with two.
        const uint64_t size = at + 28 + 32 * static_cast<uint64_t>(palettes);
        if (!m_data.Has(size, 4)) {
            Warn(name + " runs past the end of the data");
            return;
        }
        // The stored width counts groups of four texels, so 16 means 64 texels.
        const int width = 4 * m_data.U16(size);
        const int height = m_data.U16(size + 2);
        line << ", " << width << " x " << height << " texels";
        if (width == 0 || height == 0 || width > kMaxLayerSize || height > kMaxLayerSize) {
            Warn(name + " of " + std::to_string(width) + " x " + std::to_string(height) +
                 " texels does not fit a layer of 64 to 256 texels");
        }
        // Two texels share a byte: 64 x 64 texels take 32 * 64 = 2048 bytes. The product is taken
        // in 64 bits because the largest stored sizes would overflow an int.
        if (!m_data.Has(size + 4, static_cast<uint64_t>(width / 2) * height)) {
            Warn(name + ": its texels run past the end of the data");
        }
    }

    // The object table; false when it holds no object.
    bool ReadObjectTable() {
        if (!m_data.Has(m_firstSection, 2)) {
            Warn("the object table lies outside the data");
            return false;
        }
        m_entries = m_data.I16(m_firstSection);
        int empty = 0;
        for (int i = 0; i < m_entries; ++i) {
            // Entries of 8 bytes follow a 12-byte head, so in a table at 16 the first entry is at
            // 28. A negative count skips the loop and ends below with no objects.
            const uint64_t entry = m_firstSection + 12 + 8 * static_cast<uint64_t>(i);
            if (!m_data.Has(entry, 8)) {
                Warn("the object table runs past the end of the data");
                break;
            }
            const uint16_t offset = m_data.U16(entry + 4);
            if (offset == 0) {
                ++empty;
            } else {
                // The entry number is kept because objects are numbered without the empty entries:
                // with offsets 0, 40, 0, 90, object 1 is entry 3.
                m_objects.push_back({i, offset});
            }
        }
        Line() << "Object table at " << m_firstSection << ": " << m_entries << " entries, "
               << m_objects.size() << " objects, " << empty << " empty";
        EndLine();
        if (m_entries < 0)
            Warn("object table entry count " + std::to_string(m_entries) + " is negative");
        if (m_objects.empty()) {
            Warn("no object table entry has an offset (Not object!)");
            return false;
        }
        if (m_objects.size() > kMaxObjects) Warn("more than 256 objects");
        return true;
    }

    void ReadObjects() {
        // Blocks must lie end to end, the first right after the table. For a table at 16 with 3
        // entries that is 16 + 12 + 24 = 52, so its offset, counted from the table, must be 36.
        uint64_t expected = m_firstSection + 12 + 8 * static_cast<uint64_t>(m_entries);
        for (size_t j = 0; j < m_objects.size(); ++j) {
            const std::string name = "object " + std::to_string(j);
            const uint64_t at = m_firstSection + m_objects[j].offset;
            std::ostringstream& line = Line();
            line << "  " << name << " (entry " << m_objects[j].entry << ", offset "
                 << m_objects[j].offset << ") at " << at;
            if (at != expected) {
                line << ", expected at " << expected;
                EndLine();
                Warn(name + " at " + std::to_string(at) + ", expected at " +
                     std::to_string(expected) + " (Object Offset error!)");
                return;
            }
            // On success this moves expected to the end of the block, where the next one must
            // start; without that end the following objects cannot be checked.
            const bool complete = ReadObjectBlock(name, at, expected, line);
            EndLine();
            if (!complete) return;
        }
    }

    // Reads the counts of the block at `at` into line; end becomes its end.
    // False when the block cannot be followed to its end.
    bool ReadObjectBlock(const std::string& name, uint64_t at, uint64_t& end,
                         std::ostringstream& line) {
        if (!m_data.Has(at, 4)) {
            Warn(name + " runs past the end of the data");
            return false;
        }
        // The block opens with the byte length of its vertices, 8 bytes each: 64 means 8 vertices,
        // and the first polygon count then lies at 4 + 64 = 68 from the block's start.
        const uint64_t vertices = m_data.U32(at) / 8;
        line << ": " << vertices << " vertices";
        uint64_t pos = at + 4 + 8 * vertices;
        static const struct {
            const char* what;
            uint64_t recordSize;
            int colorCorners;  // coloured corners per polygon
        } kPolygons[] = {{"textured triangles", 16, 0},
                         {"textured quads", 20, 0},
                         {"coloured triangles", 20, 3},
                         {"coloured quads", 24, 4}};
        int64_t colorCorners = 0;
        // The order of the four kinds is their order in the data, since each one's position
        // follows from the counts before it.
        for (const auto& polygons : kPolygons) {
            if (!m_data.Has(pos, 4)) {
                Warn(name + " runs past the end of the data");
                return false;
            }
            const int count = m_data.I16(pos);
            line << ", " << count << ' ' << polygons.what;
            if (count < 0) {
                Warn(name + " has a negative count of " + polygons.what);
                return false;
            }
            colorCorners += static_cast<int64_t>(polygons.colorCorners) * count;
            // Only the low two bytes of the 4-byte count field are read, but all four are passed
            // over: 2 textured triangles advance by 4 + 16 * 2 = 36.
            pos += 4 + polygons.recordSize * count;
        }
        line << "; " << pos - at << " bytes";
        // The loop only made sure that the count fields lie inside the data; this also covers the
        // records of the last kind.
        if (!m_data.Has(at, pos - at)) {
            Warn(name + " runs past the end of the data");
            return false;
        }
        // 1000 coloured triangles and 750 coloured quads give exactly 6000 corners and pass. Going
        // above warns without ending the walk, as the block's end is still known.
        if (colorCorners > kMaxColorCorners) {
            Warn(name + " has " + std::to_string(colorCorners) + " coloured corners, above 6000");
        }
        end = pos;
        return true;
    }

    struct ObjectEntry {
        int entry;
        uint16_t offset;
    };

    CDataReader m_data;
    LayoutSummary m_summary;
    std::ostringstream m_line;
    std::vector<uint32_t> m_sections;
    uint64_t m_firstSection = 0;
    int m_entries = 0;
    std::vector<ObjectEntry> m_objects;
};

}  // namespace

LayoutSummary SummariseLayout(const unsigned char* data, size_t size) {
    return CLayoutReader(data, size).Read();
}
