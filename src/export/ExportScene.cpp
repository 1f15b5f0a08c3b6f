/*
 * Turns the index, colour and palette arrays of a model set into lists of distinct vertices and
 * polygons that refer to them by number. GatherScene runs one CObjectGatherer per object, which
 * hands each polygon with valid corners to the CPartBuilder of its layer. The layers met on the
 * way are collected, sorted, into the scene's material list, and MaterialNumber turns a layer into
 * its position there.
 */
#include "export/ExportScene.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "model/DrawableParts.h"

namespace {

// The byte a colour channel was made from: the parser stores byte times the
// float nearest 1/255, which rounds back to the byte.
uint8_t ChannelByte(float channel) {
    const float scaled = channel * 255.0f;
    // The negated comparison also sends NaN to 0.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    // Adding 0.5 before the cast rounds to nearest, so a product of 199.99998 comes back as 200,
    // not 199.
    return static_cast<uint8_t>(scaled + 0.5f);
}

// Bit patterns give the map a strict order even for NaN, which float comparison does not; 0.0 and
// -0.0 count as different.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Corners equal in every bit are one vertex.
using VertexKey = std::array<uint32_t, 6>;

VertexKey KeyOf(const ExportVertex& v) {
    // Packed as 0xRRGGBB: 255, 128, 0 gives 0xFF8000.
    const uint32_t color = uint32_t{v.color[0]} << 16 | uint32_t{v.color[1]} << 8 | v.color[2];
    return {Bits(v.position[0]), Bits(v.position[1]), Bits(v.position[2]), color,
            Bits(v.texCoord[0]), Bits(v.texCoord[1])};
}

// Collects the polygons of one layer. The number stored in m_numbers for a vertex is its position
// in m_part.vertices, so the two must grow together.
class CPartBuilder {
public:
    explicit CPartBuilder(int layer) { m_part.layer = layer; }

    void AddPolygon(const ExportVertex* corners, int count) {
        // A triangle leaves the fourth corner at 0; readers must go by count.
        ExportPolygon polygon{{0, 0, 0, 0}, count};
        for (int k = 0; k < count; ++k) polygon.corners[k] = VertexNumber(corners[k]);
        m_part.polygons.push_back(polygon);
    }

    // Ends the builder's use: the part is moved out while m_numbers still holds the old numbers.
    ExportPart Take() { return std::move(m_part); }

private:
    uint32_t VertexNumber(const ExportVertex& vertex) {
        // The current vertex count is offered as the number and taken only when the key is new:
        // the third distinct corner gets 2, and meeting it again returns 2 without another
        // push_back.
        const auto found =
            m_numbers.try_emplace(KeyOf(vertex), static_cast<uint32_t>(m_part.vertices.size()));
        if (found.second) m_part.vertices.push_back(vertex);
        return found.first->second;
    }

    ExportPart m_part;
    std::map<VertexKey, uint32_t> m_numbers;
};

// Does not check index, so callers run CornersInRange first. White and zero coordinates are
// defaults that the callers overwrite where needed.
ExportVertex CornerAt(const MODELOBJECT& object, int32_t index) {
    const VERTEX& v = object.pVertices[index];
    return ExportVertex{{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)},
                        {255, 255, 255},
                        {0.0f, 0.0f}};
}

// One object's polygons as the display list draws them: coloured triangles,
// coloured quads, textured triangles, textured quads; those with a corner out
// of range left out.
class CObjectGatherer {
public:
    CObjectGatherer(const MODELSET& set, const MODELOBJECT& object, bool flatShading)
        : m_set(set), m_object(object), m_flatShading(flatShading) {}

    std::vector<ExportPart> Gather() {
        AddColored(0, m_object.nColorTris, 3);
        // The quads' entries follow those of the triangles: after 2 triangles the first quad
        // starts at entry 6.
        AddColored(3 * m_object.nColorTris, m_object.nColorQuads, 4);
        for (int t = 0; t < m_object.nTexTris; ++t) {
            AddTextured(m_object.pTriIndices + 3 * t, m_object.pTriTexCoords + 3 * t,
                        m_object.pTriPalettes[t], 3);
        }
        for (int q = 0; q < m_object.nTexQuads; ++q) {
            AddTextured(m_object.pQuadIndices + 4 * q, m_object.pQuadTexCoords + 4 * q,
                        m_object.pQuadPalettes[q], 4);
        }
        std::vector<ExportPart> parts;
        for (auto& part : m_parts) parts.push_back(part.second.Take());
        return parts;
    }

private:
    // count polygons of `corners` corners, from entry firstCorner of the colour arrays.
    void AddColored(int firstCorner, int count, int corners) {
        for (int n = 0; n < count; ++n) {
            const int first = firstCorner + n * corners;
            // A skipped polygon does not shift the later ones, as first is computed from n.
            if (!CornersInRange(m_object, m_object.pColorIndices + first, corners)) continue;
            ExportVertex vertices[4];
            for (int k = 0; k < corners; ++k) {
                vertices[k] = CornerAt(m_object, m_object.pColorIndices[first + k]);
                // glShadeModel(GL_FLAT) fills a triangle or quad with its last corner's colour.
                const COLOR3& c = m_object.pColors[m_flatShading ? first + corners - 1 : first + k];
                vertices[k].color[0] = ChannelByte(c.r);
                vertices[k].color[1] = ChannelByte(c.g);
                vertices[k].color[2] = ChannelByte(c.b);
            }
            Part(kUntextured).AddPolygon(vertices, corners);
        }
    }

    void AddTextured(const int32_t* indices, const TEXCOORD* coords, int32_t palette, int corners) {
        if (!CornersInRange(m_object, indices, corners)) return;
        // A polygon whose layer does not exist joins the coloured ones, keeping CornerAt's white
        // and zero coordinates.
        const int layer = LayerExists(m_set, palette) ? palette : kUntextured;
        ExportVertex vertices[4];
        for (int k = 0; k < corners; ++k) {
            vertices[k] = CornerAt(m_object, indices[k]);
            if (layer != kUntextured) {
                vertices[k].texCoord[0] = coords[k].u;
                vertices[k].texCoord[1] = coords[k].v;
            }
        }
        Part(layer).AddPolygon(vertices, corners);
    }

    // Creates the builder on first use; the second argument goes to its constructor. Callers add a
    // polygon at once, so a part is never empty.
    CPartBuilder& Part(int layer) { return m_parts.try_emplace(layer, layer).first->second; }

    const MODELSET& m_set;
    const MODELOBJECT& m_object;
    const bool m_flatShading;
    std::map<int, CPartBuilder> m_parts;  // ordered by layer, kUntextured first
};

}  // namespace

ExportScene GatherScene(const MODELSET& set, bool flatShading, std::optional<uint32_t> model) {
    ExportScene scene;
    std::set<int> materials;
    for (uint32_t i = 0; i < set.nObjects; ++i) {
        if (model && *model != i) continue;
        // Keeps the index in the set, so exporting model 7 alone still names it "model 7". An
        // object that draws nothing is kept with no parts.
        ExportObject object{i, CObjectGatherer(set, set.pObjects[i], flatShading).Gather()};
        for (const ExportPart& part : object.parts) materials.insert(part.layer);
        scene.objects.push_back(std::move(object));
    }
    scene.materials.assign(materials.begin(), materials.end());
    return scene;
}

QString ModelName(const ExportObject& object) {
    return QStringLiteral("model ") + QString::number(object.index);
}

QString MaterialName(int material) {
    return material == kUntextured ? QStringLiteral("colour")
                                   : QStringLiteral("palette_") + QString::number(material);
}

// With materials -1, 2 and 5, layer 5 gives 2. A material not in the list would give the list's
// size, which is no valid position.
int MaterialNumber(const ExportScene& scene, int material) {
    const auto found = std::find(scene.materials.begin(), scene.materials.end(), material);
    return static_cast<int>(found - scene.materials.begin());
}
