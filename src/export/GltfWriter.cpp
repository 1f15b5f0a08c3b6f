/*
 * Builds a glTF 2.0 export in memory, either as JSON with side files or as one binary container.
 * CGltfBuilder::Files turns objects into nodes and meshes, whose vertex and index data pass
 * through AddAccessor and AddView into one shared buffer. Materials come next, because a binary
 * export puts their images into that buffer as well. After that the views and the buffer's length
 * go into the JSON. The caller gets a list of paths and bytes with the main file last.
 */
#include "export/GltfWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "export/LayerImage.h"

namespace {

// glTF takes these numbers over from OpenGL's enumerations: component types, buffer targets,
// filters and the wrap mode.
constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;
constexpr int kNearest = 9728;
constexpr int kLinear = 9729;
constexpr int kRepeat = 10497;

// Written little-endian, so 0x46546C67 becomes the bytes 67 6C 54 46, which read "glTF".
constexpr quint32 kGlbMagic = 0x46546C67;  // "glTF"
constexpr quint32 kGlbVersion = 2;
constexpr quint32 kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr quint32 kBinChunk = 0x004E4942;   // "BIN\0"

const QString kUnlit = QStringLiteral("KHR_materials_unlit");

// COLOR_0 is linear; the view puts the byte on screen as it is, so a glTF
// viewer, which encodes linear colour as sRGB for the screen, shows the byte.
float LinearOf(uint8_t byte) {
    // The sRGB decoding curve: byte 10 is on the straight piece and gives about 0.0030, byte 128
    // is on the power piece and gives about 0.216.
    const double c = byte / 255.0;
    return static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

// glTF buffers and the binary container are little-endian, whatever the byte order of the machine.
void AppendUint32(QByteArray& out, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void AppendUint16(QByteArray& out, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// Goes through the bit pattern so that floats get the same byte order as integers.
void AppendFloat(QByteArray& out, float value) {
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendUint32(out, bits);
}

// A size of 6 gets two fillers; a multiple of 4, including 0, gets none.
void PadTo4(QByteArray& out, char filler) {
    while (out.size() % 4 != 0) out.append(filler);
}

// Triangles of a part: a quad (0, 1, 2, 3) as (0, 1, 3) and (1, 2, 3), as
// the view's GL_QUADS are drawn with the last corner leading both halves.
std::vector<uint32_t> TriangleCorners(const ExportPart& part) {
    std::vector<uint32_t> corners;
    for (const ExportPolygon& p : part.polygons) {
        const uint32_t* c = p.corners;
        if (p.count == 3) {
            corners.insert(corners.end(), {c[0], c[1], c[2]});
        } else {
            // Both halves keep the quad's winding: corners 10, 11, 12, 13 become 10, 11, 13 and
            // 11, 12, 13.
            corners.insert(corners.end(), {c[0], c[1], c[3], c[1], c[2], c[3]});
        }
    }
    return corners;
}

// Widening float to double is exact, so the bounds are not rounded here away from the values in
// the buffer.
QJsonArray ArrayOf(const float* values, int count) {
    QJsonArray array;
    for (int i = 0; i < count; ++i) array.append(static_cast<double>(values[i]));
    return array;
}

// The JSON and the binary buffer being built.
class CGltfBuilder {
public:
    CGltfBuilder(const MODELSET& set, const ExportScene& scene, const ExportSettings& settings,
                 bool binary, const QString& path)
        : m_set(set), m_scene(scene), m_settings(settings), m_binary(binary), m_sideFiles(path) {}

    // Call once per builder: the member arrays and the buffer keep growing, so a second call would
    // add the meshes again.
    std::vector<ExportFile> Files(const QString& path) {
        QJsonObject root;
        root[QStringLiteral("asset")] =
            QJsonObject{{QStringLiteral("version"), "2.0"}, {QStringLiteral("generator"), "KAVO"}};
        QJsonArray nodes, sceneNodes;
        for (const ExportObject& object : m_scene.objects) {
            QJsonObject node{{QStringLiteral("name"), ModelName(object)}};
            // glTF wants at least one primitive in a mesh, so an object that draws nothing becomes
            // a node with a name and no mesh.
            if (!object.parts.empty()) node[QStringLiteral("mesh")] = AddMesh(object);
            // The size before the append is the number the node is about to get.
            sceneNodes.append(nodes.size());
            nodes.append(node);
        }
        QJsonObject scene;
        SetIfAny(scene, QStringLiteral("nodes"), sceneNodes);
        root[QStringLiteral("scene")] = 0;
        root[QStringLiteral("scenes")] = QJsonArray{scene};
        SetIfAny(root, QStringLiteral("nodes"), nodes);
        SetIfAny(root, QStringLiteral("meshes"), m_meshes);

        std::vector<ExportFile> files;
        // Must run before the views and the buffer length are stored below: root keeps copies, and
        // in a binary export this call still adds image views.
        AddMaterials(root, files);
        SetIfAny(root, QStringLiteral("accessors"), m_accessors);
        SetIfAny(root, QStringLiteral("bufferViews"), m_bufferViews);
        if (!m_buffer.isEmpty()) {
            QJsonObject buffer{{QStringLiteral("byteLength"), m_buffer.size()}};
            // In a binary export the buffer has no uri, which in glTF makes it refer to the BIN
            // chunk.
            if (!m_binary) {
                const QString name = m_sideFiles.Name(QStringLiteral(".bin"));
                buffer[QStringLiteral("uri")] = Uri(name);
                // Goes in front of the PNGs that AddMaterials has queued; the main file is
                // appended after them all.
                files.insert(files.begin(), ExportFile{m_sideFiles.Path(name), m_buffer});
            }
            root[QStringLiteral("buffers")] = QJsonArray{buffer};
        }

        const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Compact);
        files.push_back(ExportFile{path, m_binary ? Glb(json) : json});
        return files;
    }

private:
    // glTF does not allow these arrays to be empty, so the key is left out instead.
    static void SetIfAny(QJsonObject& object, const QString& key, const QJsonArray& array) {
        if (!array.isEmpty()) object[key] = array;
    }

    // "my file.bin" becomes "my%20file.bin" in the JSON, while the file itself keeps the plain
    // name. The encoded text is pure ASCII, so reading it as Latin-1 loses nothing.
    static QString Uri(const QString& name) {
        return QString::fromLatin1(QUrl::toPercentEncoding(name));
    }

    // Returns the mesh's number for the node. The object must have parts, which Files checks.
    int AddMesh(const ExportObject& object) {
        QJsonArray primitives;
        for (const ExportPart& part : object.parts) primitives.append(Primitive(part));
        m_meshes.append(QJsonObject{{QStringLiteral("name"), ModelName(object)},
                                    {QStringLiteral("primitives"), primitives}});
        return m_meshes.size() - 1;
    }

    QJsonObject Primitive(const ExportPart& part) {
        const int count = static_cast<int>(part.vertices.size());
        QJsonObject attributes;
        attributes[QStringLiteral("POSITION")] = AddPositions(part);
        QByteArray values;
        for (const ExportVertex& v : part.vertices) {
            // A part carries either colours or texture coordinates, in step with the layer test
            // below that picks the accessor type. Textured vertices are white, so their colour can
            // be dropped.
            if (part.layer == kUntextured) {
                for (uint8_t channel : v.color) AppendFloat(values, LinearOf(channel));
            } else {
                AppendFloat(values, v.texCoord[0]);
                AppendFloat(values, v.texCoord[1]);
            }
        }
        if (part.layer == kUntextured) {
            attributes[QStringLiteral("COLOR_0")] =
                AddAccessor(values, kArrayBuffer, kFloat, count, QStringLiteral("VEC3"));
        } else {
            attributes[QStringLiteral("TEXCOORD_0")] =
                AddAccessor(values, kArrayBuffer, kFloat, count, QStringLiteral("VEC2"));
        }
        // The material number holds because AddMaterials writes one entry per element of
        // scene.materials, in the same order.
        return QJsonObject{{QStringLiteral("attributes"), attributes},
                           {QStringLiteral("indices"), AddIndices(part, count)},
                           {QStringLiteral("material"), MaterialNumber(m_scene, part.layer)}};
    }

    // Positions with the bounds that glTF requires of them.
    int AddPositions(const ExportPart& part) {
        QByteArray bytes;
        float min[3], max[3];
        // Starting from the first vertex needs a part with at least one, which GatherScene ensures
        // by creating parts only when it has a polygon to add.
        for (int k = 0; k < 3; ++k) min[k] = max[k] = part.vertices.front().position[k];
        for (const ExportVertex& v : part.vertices) {
            for (int k = 0; k < 3; ++k) {
                AppendFloat(bytes, v.position[k]);
                min[k] = std::min(min[k], v.position[k]);
                max[k] = std::max(max[k], v.position[k]);
            }
        }
        return AddAccessor(
            bytes, kArrayBuffer, kFloat, static_cast<int>(part.vertices.size()),
            QStringLiteral("VEC3"),
            {{QStringLiteral("min"), ArrayOf(min, 3)}, {QStringLiteral("max"), ArrayOf(max, 3)}});
    }

    // 16-bit indices while every vertex number fits below 65535, the
    // primitive-restart value that glTF forbids.
    int AddIndices(const ExportPart& part, int vertexCount) {
        const std::vector<uint32_t> corners = TriangleCorners(part);
        // With 65535 vertices the highest number is 65534, which still fits; one vertex more would
        // need 65535 and switches to 32 bits.
        const bool narrow = vertexCount <= 65535;
        QByteArray bytes;
        for (uint32_t corner : corners) {
            if (narrow) {
                AppendUint16(bytes, static_cast<quint16>(corner));
            } else {
                AppendUint32(bytes, corner);
            }
        }
        return AddAccessor(bytes, kElementArrayBuffer, narrow ? kUnsignedShort : kUnsignedInt,
                           static_cast<int>(corners.size()), QStringLiteral("SCALAR"));
    }

    // Stores bytes as a view of their own and returns the accessor's number. count is in elements,
    // not floats: four VEC3 positions are 48 bytes with count 4. The accessor argument brings
    // extra keys such as min and max.
    int AddAccessor(const QByteArray& bytes, int target, int componentType, int count,
                    const QString& type, QJsonObject accessor = {}) {
        accessor[QStringLiteral("bufferView")] = AddView(bytes, target);
        accessor[QStringLiteral("componentType")] = componentType;
        accessor[QStringLiteral("count")] = count;
        accessor[QStringLiteral("type")] = type;
        m_accessors.append(accessor);
        return m_accessors.size() - 1;
    }

    // Every view starts on a 4-byte boundary of the buffer.
    int AddView(const QByteArray& bytes, int target) {
        // The offset is read before the append, and the length leaves out the padding: three
        // 16-bit indices give a byteLength of 6, but the buffer grows by 8.
        QJsonObject view{{QStringLiteral("buffer"), 0},
                         {QStringLiteral("byteOffset"), m_buffer.size()},
                         {QStringLiteral("byteLength"), bytes.size()}};
        // 0 means no target, as for images, which are neither vertex nor index data.
        if (target != 0) view[QStringLiteral("target")] = target;
        m_buffer.append(bytes);
        PadTo4(m_buffer, '\0');
        m_bufferViews.append(view);
        return m_bufferViews.size() - 1;
    }

    // Materials, and for each layer drawn its texture and image; the PNGs of
    // a .gltf go to files.
    void AddMaterials(QJsonObject& root, std::vector<ExportFile>& files) {
        QJsonArray materials, textures, images;
        for (int material : m_scene.materials) {
            // The glTF default is 1, fully metallic, which would show in viewers that ignore the
            // unlit extension.
            QJsonObject pbr{{QStringLiteral("metallicFactor"), 0}};
            QJsonObject entry{{QStringLiteral("name"), MaterialName(material)},
                              {QStringLiteral("extensions"), QJsonObject{{kUnlit, QJsonObject{}}}}};
            if (material != kUntextured) {
                pbr[QStringLiteral("baseColorTexture")] =
                    QJsonObject{{QStringLiteral("index"), textures.size()}};
                // Texels are opaque or fully transparent (alpha 255 or 0).
                entry[QStringLiteral("alphaMode")] = QStringLiteral("MASK");
                // Textures and images grow together, one of each per layer, so both numbers are
                // equal. Sampler 0 is the single one added below.
                textures.append(QJsonObject{{QStringLiteral("sampler"), 0},
                                            {QStringLiteral("source"), images.size()}});
                images.append(Image(material, files));
            }
            entry[QStringLiteral("pbrMetallicRoughness")] = pbr;
            materials.append(entry);
        }
        // With no materials the unlit extension is not used, so it must not be listed either.
        if (materials.isEmpty()) return;
        root[QStringLiteral("extensionsUsed")] = QJsonArray{kUnlit};
        root[QStringLiteral("materials")] = materials;
        // Coloured parts alone need no sampler, and the texture arrays would be empty.
        if (textures.isEmpty()) return;
        const int filter = m_settings.linearFilter ? kLinear : kNearest;
        root[QStringLiteral("samplers")] = QJsonArray{QJsonObject{
            {QStringLiteral("magFilter"), filter},
            {QStringLiteral("minFilter"), filter},
            {QStringLiteral("wrapS"), kRepeat},
            {QStringLiteral("wrapT"), kRepeat},
        }};
        root[QStringLiteral("textures")] = textures;
        root[QStringLiteral("images")] = images;
    }

    // Returns the image's JSON entry and stores its PNG: in the shared buffer for a binary export,
    // otherwise as a side file queued ahead of the main file.
    QJsonObject Image(int layer, std::vector<ExportFile>& files) {
        const QByteArray png = LayerPng(m_set, layer);
        if (m_binary) {
            return QJsonObject{{QStringLiteral("bufferView"), AddView(png, 0)},
                               {QStringLiteral("mimeType"), QStringLiteral("image/png")}};
        }
        const QString name = m_sideFiles.LayerImageName(layer);
        files.push_back(ExportFile{m_sideFiles.Path(name), png});
        return QJsonObject{{QStringLiteral("uri"), Uri(name)}};
    }

    // The binary container: header, the JSON chunk padded with spaces, and
    // the BIN chunk when there is a buffer.
    QByteArray Glb(QByteArray json) const {
        // Trailing spaces keep the JSON valid, which zero bytes would not. The chunk length
        // written next counts them.
        PadTo4(json, ' ');
        QByteArray chunks;
        AppendUint32(chunks, static_cast<quint32>(json.size()));
        AppendUint32(chunks, kJsonChunk);
        chunks.append(json);
        if (!m_buffer.isEmpty()) {
            // Already a multiple of 4, since AddView pads after each append, so the chunk needs no
            // padding and matches the buffer's byteLength.
            AppendUint32(chunks, static_cast<quint32>(m_buffer.size()));
            AppendUint32(chunks, kBinChunk);
            chunks.append(m_buffer);
        }
        QByteArray glb;
        AppendUint32(glb, kGlbMagic);
        AppendUint32(glb, kGlbVersion);
        // The total counts the 12-byte header itself: 100 bytes of JSON and no buffer make a chunk
        // of 108 and a file of 120.
        AppendUint32(glb, static_cast<quint32>(12 + chunks.size()));
        return glb + chunks;
    }

    // The set, scene and settings are held by reference and must outlive the builder.
    const MODELSET& m_set;
    const ExportScene& m_scene;
    const ExportSettings& m_settings;
    const bool m_binary;
    const CSideFiles m_sideFiles;
    // Entries refer to one another by position in these arrays, so they may only be appended,
    // never removed or reordered.
    QJsonArray m_meshes, m_accessors, m_bufferViews;
    QByteArray m_buffer;
};

}  // namespace

// The path is used twice: the builder derives the side files' names from it, and Files gives it to
// the main file.
std::vector<ExportFile> GltfFiles(const MODELSET& set, const ExportScene& scene,
                                  const ExportSettings& settings, bool binary,
                                  const QString& path) {
    return CGltfBuilder(set, scene, settings, binary, path).Files(path);
}
