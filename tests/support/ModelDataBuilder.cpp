/*
 * Serialises model structs into little-endian bytes: a header of section offsets, section 0 with
 * the object table and the objects, then the other sections exactly as given. Offsets are worked
 * out from sizes before the data they point to is written, so the size functions and the writing
 * functions must agree byte for byte. Count, length and offset overrides change only the field
 * written, while the computed sizes follow the real vectors. Image sections are built separately
 * and go into a model as finished bytes.
 */
#include "support/ModelDataBuilder.h"

namespace fixtures {

namespace {

// Appends to a vector it holds by reference, so that vector must outlive the writer.
class Writer {
public:
    Writer(std::vector<unsigned char>& out, uint8_t filler) : m_out(out), m_filler(filler) {}

    void Byte(unsigned value) { m_out.push_back(static_cast<unsigned char>(value)); }
    void Word(unsigned value) {
        Byte(value & 0xFF);
        Byte(value >> 8 & 0xFF);
    }
    void Dword(uint32_t value) {
        Word(value & 0xFFFF);
        Word(value >> 16);
    }
    void Fill(std::size_t n) { m_out.insert(m_out.end(), n, m_filler); }
    // Vertex records are 8 bytes long, so a reference is also a byte offset into the vertex
    // records. Index 8191 gives 65528, the last that fits; 8192 would wrap to 0.
    void Reference(int vertex) { Word(static_cast<uint16_t>(vertex * 8)); }

private:
    std::vector<unsigned char>& m_out;
    uint8_t m_filler;
};

std::size_t SectionsWritten(const ModelData& model) { return 1 + model.sections.size(); }

// A 4-byte count field, then one 4-byte offset per section including section 0: two further
// sections give 4 + 4 * 3 = 16.
std::size_t HeaderSize(const ModelData& model) { return 4 + 4 * SectionsWritten(model); }

std::size_t EntriesWritten(const ModelData& model) {
    return model.table ? model.table->size() : model.objects.size();
}

// Must match what WriteObject emits. The fixed 20 bytes are the vertex block length and four
// polygon count fields, each 4 bytes with padding.
std::size_t ObjectSize(const ObjectData& object) {
    return 20 + 8 * object.vertices.size() + 16 * object.texturedTriangles.size() +
           20 * object.texturedQuads.size() + 20 * object.coloredTriangles.size() +
           24 * object.coloredQuads.size();
}

template <std::size_t Corners>
void WriteTextured(Writer& w, const std::vector<TexturedPolygon<Corners>>& polygons,
                   std::optional<int16_t> count) {
    w.Word(static_cast<uint16_t>(count.value_or(static_cast<int16_t>(polygons.size()))));
    w.Fill(2);
    for (const TexturedPolygon<Corners>& polygon : polygons) {
        for (const TexturedCorner& corner : polygon.corners) {
            w.Reference(corner.vertex);
        }
        // Three references take 6 bytes, so padding brings them to 8. Quads fill 8 bytes here and
        // are padded at the end of the record instead.
        if (Corners == 3) {
            w.Fill(2);
        }
        w.Byte(polygon.corners[0].u);
        w.Byte(polygon.corners[0].v);
        // Palette 3 becomes 0xC0. Byte keeps only the low 8 bits, so palette 4 would be written as
        // 0.
        w.Byte(polygon.palette << 6);
        w.Fill(1);
        for (std::size_t k = 1; k < Corners; ++k) {
            w.Byte(polygon.corners[k].u);
            w.Byte(polygon.corners[k].v);
        }
        if (Corners == 4) {
            w.Fill(2);
        }
    }
}

template <std::size_t Corners>
void WriteColored(Writer& w, const std::vector<ColoredPolygon<Corners>>& polygons,
                  std::optional<int16_t> count) {
    w.Word(static_cast<uint16_t>(count.value_or(static_cast<int16_t>(polygons.size()))));
    w.Fill(2);
    for (const ColoredPolygon<Corners>& polygon : polygons) {
        for (const ColoredCorner& corner : polygon.corners) {
            w.Reference(corner.vertex);
        }
        if (Corners == 3) {
            w.Fill(2);
        }
        for (const ColoredCorner& corner : polygon.corners) {
            w.Byte(corner.r);
            w.Byte(corner.g);
            w.Byte(corner.b);
            w.Fill(1);
        }
    }
}

void WriteObject(Writer& w, const ObjectData& object) {
    w.Dword(object.vertexBlockLength.value_or(static_cast<uint32_t>(8 * object.vertices.size())));
    for (const Vertex& vertex : object.vertices) {
        w.Word(static_cast<uint16_t>(vertex.x));
        w.Word(static_cast<uint16_t>(vertex.y));
        w.Word(static_cast<uint16_t>(vertex.z));
        w.Fill(2);
    }
    WriteTextured(w, object.texturedTriangles, object.texturedTriangleCount);
    WriteTextured(w, object.texturedQuads, object.texturedQuadCount);
    WriteColored(w, object.coloredTriangles, object.coloredTriangleCount);
    WriteColored(w, object.coloredQuads, object.coloredQuadCount);
}

}  // namespace

// Adds up the header, the 12 bytes that open section 0, 8 bytes per table entry and the objects
// before i. With one object, a default table and no further sections, object 0 starts at 8 + 12 +
// 8 = 28. Passing the number of objects as i gives the end of section 0.
std::size_t ObjectStart(const ModelData& model, std::size_t i) {
    std::size_t offset = HeaderSize(model) + 12 + 8 * EntriesWritten(model);
    for (std::size_t k = 0; k < i; ++k) {
        offset += ObjectSize(model.objects[k]);
    }
    return offset;
}

std::size_t SectionZeroEnd(const ModelData& model) {
    return ObjectStart(model, model.objects.size());
}

std::vector<unsigned char> BuildModelData(const ModelData& model) {
    std::vector<unsigned char> out;
    Writer w(out, model.filler);

    const std::size_t sections = SectionsWritten(model);
    w.Word(static_cast<uint16_t>(model.sectionCount.value_or(static_cast<int16_t>(sections))));
    w.Fill(2);
    w.Dword(model.firstSectionOffset.value_or(static_cast<uint32_t>(HeaderSize(model))));
    // The offsets assume the sections follow section 0 without gaps and in this order, which the
    // last loop of this function keeps to.
    std::size_t sectionOffset = SectionZeroEnd(model);
    for (const std::vector<unsigned char>& section : model.sections) {
        w.Dword(static_cast<uint32_t>(sectionOffset));
        sectionOffset += section.size();
    }

    std::vector<TableEntry> table;
    if (model.table) {
        table = *model.table;
    } else {
        for (std::size_t i = 0; i < model.objects.size(); ++i) {
            table.push_back({static_cast<int>(i), 0});
        }
    }
    w.Word(static_cast<uint16_t>(model.entryCount.value_or(static_cast<int16_t>(table.size()))));
    w.Fill(10);
    for (const TableEntry& entry : table) {
        w.Fill(4);
        // Table offsets count from the start of section 0, so the header is taken off: the object
        // at 28 behind an 8-byte header is entered as 20. Only 16 bits are stored, so an object
        // must start below 65536 to be reachable.
        const std::size_t offset =
            entry.object < 0 ? 0 : ObjectStart(model, entry.object) - HeaderSize(model);
        w.Word(static_cast<uint16_t>(entry.object < 0 ? 0 : offset + entry.delta));
        w.Fill(2);
    }
    for (const ObjectData& object : model.objects) {
        WriteObject(w, object);
    }
    for (const std::vector<unsigned char>& section : model.sections) {
        out.insert(out.end(), section.begin(), section.end());
    }
    return out;
}

std::vector<unsigned char> BuildImageSection(const ImageData& image, uint8_t filler) {
    std::vector<unsigned char> out;
    Writer w(out, filler);
    w.Dword(image.identifier);
    w.Dword(image.flags);
    w.Fill(8);  // palette block length and position
    w.Word(16);
    w.Word(image.paletteCount.value_or(static_cast<uint16_t>(image.palettes.size())));
    for (const std::array<uint16_t, 16>& palette : image.palettes) {
        for (uint16_t entry : palette) {
            w.Word(entry);
        }
    }
    w.Fill(8);  // image block length and position
    w.Word(image.widthField);
    w.Word(image.height);
    out.insert(out.end(), image.indexBytes.begin(), image.indexBytes.end());
    return out;
}

std::vector<unsigned char> BuildSolidLayersImage(const std::vector<uint16_t>& entries) {
    ImageData image;
    for (uint16_t entry : entries) {
        std::array<uint16_t, 16> palette;
        palette.fill(entry);
        // Entry 0 differs from the layer's colour, which is why the indices below must avoid 0.
        palette[0] = 0;
        image.palettes.push_back(palette);
    }
    image.widthField = 16;
    image.height = 64;
    uint32_t seed = 2024;
    // Each row takes 2 * 16 = 32 bytes, so 64 rows make 2048 bytes, or 4096 texels at two per
    // byte. The fixed seed gives the same bytes on every run.
    for (int i = 0; i < 2 * image.widthField * image.height; ++i) {
        seed = seed * 1103515245u + 12345u;
        // The remainder is 0 to 14, so adding 1 keeps both indices within 1 to 15.
        const unsigned low = 1 + (seed >> 16) % 15, high = 1 + (seed >> 24) % 15;
        image.indexBytes.push_back(static_cast<uint8_t>(low | high << 4));
    }
    return BuildImageSection(image);
}

std::vector<uint8_t> PackIndices(const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> bytes;
    // Indices 3 and 10 pack into 0xA3. The bound is written as i + 1 so that empty input gives no
    // bytes and an odd last index is dropped rather than read past.
    for (std::size_t i = 0; i + 1 < indices.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>((indices[i] & 0x0F) | (indices[i + 1] & 0x0F) << 4));
    }
    return bytes;
}

}  // namespace fixtures
