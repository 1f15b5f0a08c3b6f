/*
 * Builds the text of an OBJ file and its material library in memory, with one PNG per texture
 * layer drawn. The materials come first, so that the .obj can name the .mtl and the side files
 * precede it in the result. The objects are then appended part by part, while two running counters
 * turn each part's own corner numbers into the file-wide indices OBJ needs.
 */
#include "export/ObjWriter.h"

#include <charconv>

#include "export/LayerImage.h"

namespace {

// The shortest text that reads back as the same float.
void AppendNumber(QByteArray& out, float value) {
    // The shortest form of a float fits well within 32 characters. to_chars ignores the locale, so
    // the decimal sign is always a point; 0.1f gives "0.1".
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    out.append(' ');
    out.append(text, static_cast<int>(result.ptr - text));
}

void AppendLine(QByteArray& out, const QString& keyword, const QString& rest) {
    out.append(keyword.toUtf8());
    out.append(' ');
    out.append(rest.toUtf8());
    out.append('\n');
}

// Good for one Files call: the counters start at zero and are not reset. It keeps references, so
// the set and the scene must outlive it.
class CObjBuilder {
public:
    CObjBuilder(const MODELSET& set, const ExportScene& scene, const QString& path)
        : m_set(set), m_scene(scene), m_sideFiles(path) {}

    std::vector<ExportFile> Files(const QString& path) {
        std::vector<ExportFile> files;
        QByteArray obj("# KAVO\n");
        // A scene without materials gets neither an .mtl nor a mtllib line.
        if (!m_scene.materials.empty()) {
            const QString mtlName = m_sideFiles.Name(QStringLiteral(".mtl"));
            files = MaterialFiles(m_sideFiles.Path(mtlName));
            AppendLine(obj, QStringLiteral("mtllib"), mtlName);
        }
        for (const ExportObject& object : m_scene.objects) AddObject(obj, object);
        files.push_back(ExportFile{path, obj});
        return files;
    }

private:
    void AddObject(QByteArray& obj, const ExportObject& object) {
        AppendLine(obj, QStringLiteral("o"), ModelName(object));
        for (const ExportPart& part : object.parts) {
            const bool textured = part.layer != kUntextured;
            // Every vertex carries a colour, white where textured: importers
            // keep vertex colours only when all vertices of a mesh have one.
            for (const ExportVertex& v : part.vertices) {
                obj.append('v');
                for (float coordinate : v.position) AppendNumber(obj, coordinate);
                // Bytes become 0 to 1: 255 gives 1, 51 gives 0.2.
                for (uint8_t channel : v.color) AppendNumber(obj, channel / 255.0f);
                obj.append('\n');
            }
            // OBJ's v axis points up, the layer's first row is v = 0.
            if (textured) {
                for (const ExportVertex& v : part.vertices) {
                    obj.append("vt");
                    AppendNumber(obj, v.texCoord[0]);
                    AppendNumber(obj, 1.0f - v.texCoord[1]);
                    obj.append('\n');
                }
            }
            AppendLine(obj, QStringLiteral("usemtl"), MaterialName(part.layer));
            for (const ExportPolygon& polygon : part.polygons) {
                obj.append('f');
                for (int k = 0; k < polygon.count; ++k) {
                    obj.append(' ');
                    // Corners count from 0 within the part, OBJ indices from 1 through the whole
                    // file. If an untextured part of 4 vertices came first, corner 0 of a textured
                    // part is written as 5/1.
                    obj.append(QByteArray::number(m_vertices + polygon.corners[k] + 1));
                    if (textured) {
                        obj.append('/');
                        obj.append(QByteArray::number(m_texCoords + polygon.corners[k] + 1));
                    }
                }
                obj.append('\n');
            }
            // Advanced only after the part's faces, which need the counts from before it. The two
            // counters drift apart because untextured parts write no vt lines.
            m_vertices += part.vertices.size();
            if (textured) m_texCoords += part.vertices.size();
        }
    }

    // The PNGs of the layers drawn, then the .mtl that names them.
    std::vector<ExportFile> MaterialFiles(const QString& mtlPath) const {
        std::vector<ExportFile> files;
        QByteArray mtl("# KAVO\n");
        for (int material : m_scene.materials) {
            mtl.append('\n');
            AppendLine(mtl, QStringLiteral("newmtl"), MaterialName(material));
            // Unlit white: the corner colours or the texels show as they are.
            mtl.append("Kd 1 1 1\nKs 0 0 0\nd 1\nillum 1\n");
            // The corner colours need no image, so this material ends with its constants.
            if (material == kUntextured) continue;
            const QString image = m_sideFiles.LayerImageName(material);
            AppendLine(mtl, QStringLiteral("map_Kd"), image);
            // The same PNG is named again as the opacity map, for the texels with alpha 0.
            AppendLine(mtl, QStringLiteral("map_d"), image);
            files.push_back(ExportFile{m_sideFiles.Path(image), LayerPng(m_set, material)});
        }
        files.push_back(ExportFile{mtlPath, mtl});
        return files;
    }

    const MODELSET& m_set;
    const ExportScene& m_scene;
    const CSideFiles m_sideFiles;
    unsigned long long m_vertices = 0;   // v lines written so far
    unsigned long long m_texCoords = 0;  // vt lines written so far
};

}  // namespace

std::vector<ExportFile> ObjFiles(const MODELSET& set, const ExportScene& scene,
                                 const QString& path) {
    return CObjBuilder(set, scene, path).Files(path);
}
