// Model sets for the export tests, made with the project's builders; what the
// view draws of a set, in the form the tests compare; and readers that turn
// an exported glTF or OBJ file back into that form.
#pragma once

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "export/ModelExport.h"
#include "model/ModelRecords.h"
#include "support/ModelDataBuilder.h"
#include "support/SampleModel.h"

namespace exportfx {

// --- Sets

// One coloured triangle and one textured quad on a 64 x 64 image, then an
// empty object: small enough to write out whole.
fixtures::ModelData TinySet();

// Three objects on one 40 x 20 image with three palettes (layers of 64 x 64,
// texture v divided by 192): corner colours, every layer, shared vertices, an
// object with nothing to draw, a corner out of range and a palette without layer.
fixtures::ModelData MixedSet();
// Coloured and textured polygons, no image: the textured ones are white.
fixtures::ModelData NoTextureSet();
// An empty object and one whose every polygon has a corner out of range.
fixtures::ModelData NothingDrawnSet();
// An image with 16 palettes; polygons use the four palette numbers there are.
fixtures::ModelData SixteenPaletteSet();
// 256 objects, each one coloured triangle and one textured quad.
fixtures::ModelData ManyObjectSet();
// One object of 16500 textured quads, 66000 corners that differ in their
// texels: more than 16-bit indices can number.
fixtures::ModelData LargeObjectSet();
// Corners at -1, at nVertices and far beyond, beside polygons that are drawn.
fixtures::ModelData OutOfRangeSet();
// Two layers; polygons with palettes 0 to 3.
fixtures::ModelData MissingLayerSet();

// A set to export, with the view's settings and the object to export.
struct SetCase {
    const char* name;
    fixtures::ModelData (*build)();
    bool flatShading;
    bool linearFilter;
    std::optional<uint32_t> model;
};
void PrintTo(const SetCase& c, std::ostream* out);
// The bundled sample and every set above, with the settings and one-object
// exports; the cases every format's round trip runs.
std::vector<SetCase> RoundTripCases();

// --- What is drawn

struct Corner {
    float position[3];
    int color[3];       // the byte colour on screen; 255 on textured polygons
    float texCoord[2];  // 0 on untextured polygons
};
bool operator==(const Corner& a, const Corner& b);
std::ostream& operator<<(std::ostream& out, const Corner& corner);

using Polygon = std::vector<Corner>;
// The polygons of an object by material: kColours, or a texture layer.
constexpr int kColours = -1;
using Groups = std::map<int, std::vector<Polygon>>;
struct DrawnObject {
    std::string name;
    Groups groups;
};
using Drawing = std::vector<DrawnObject>;

// What the view draws of the set in shaded mode, in drawing order within
// each material, read straight from the set's arrays.
Drawing ExpectedDrawing(const MODELSET& set, bool flatShading,
                        std::optional<uint32_t> model = std::nullopt);
// Quads as the two triangles (0, 1, 3) and (1, 2, 3).
Drawing AsTriangles(const Drawing& drawing);
// Texture v as OBJ writes it: 1 - v.
Drawing WithUpwardV(const Drawing& drawing);

// Equal, or the first difference.
::testing::AssertionResult SameDrawing(const Drawing& actual, const Drawing& expected);

// The names of the materials a drawing uses, in the order the files list
// them: "colour" first, then "palette_P" by layer.
std::vector<std::string> MaterialsOf(const Drawing& drawing);

// "colour" is kColours, "palette_P" layer P; anything else nullopt.
std::optional<int> LayerOfMaterial(const std::string& name);

// --- glTF

tinygltf::Model LoadGltf(const QString& path);
// An accessor's values (floats, or unsigned indices), checked against its
// view and buffer, and how many make one element.
std::vector<double> AccessorValues(const tinygltf::Model& model, int index, int* components);
// Nodes of the default scene in order, each mesh's primitives read back as
// triangles with their linear colours turned into the bytes a screen shows.
Drawing GltfDrawing(const tinygltf::Model& model);

// The byte an sRGB screen shows for a linear colour value.
int ScreenByte(double linear);

// The two chunks of a .glb, or what is wrong with its container.
struct GlbChunks {
    std::string problem;  // empty when the container is sound
    QByteArray json;      // as stored, padding included
    std::optional<QByteArray> bin;
};
GlbChunks ReadGlb(const QByteArray& glb);
// The JSON of a .gltf, or of a .glb's JSON chunk.
QJsonObject GltfJson(const QString& path);
// Where the JSON holds an empty array ("/meshes/0/primitives"), if anywhere.
std::vector<std::string> EmptyArrays(const QJsonValue& value, const std::string& where = "");

// --- OBJ

struct ObjFace {
    std::string object, material;
    std::vector<int> vertices, texCoords;  // 1-based as written; texCoords empty without vt
};
struct ObjFile {
    std::vector<std::string> mtllibs;
    std::vector<std::string> objects;
    std::vector<std::vector<float>> vertices;   // x y z, then r g b when given
    std::vector<std::vector<float>> texCoords;  // u v
    std::vector<ObjFace> faces;
};
ObjFile ReadObj(const QByteArray& text);
// material name -> keyword -> the rest of its line
using MtlFile = std::map<std::string, std::map<std::string, std::string>>;
MtlFile ReadMtl(const QByteArray& text);
Drawing ObjDrawing(const ObjFile& obj);

// --- Files

QByteArray ReadBytes(const QString& path);
// The names in a folder, sorted.
std::vector<std::string> Listing(const QString& folder);
// The RGBA bytes of layer P of the set.
std::vector<unsigned char> LayerBytes(const MODELSET& set, int layer);
// A PNG decoded to RGBA with straight alpha.
std::vector<unsigned char> PngRgba(const QByteArray& png, int* width, int* height);

}  // namespace exportfx

void PrintTo(ExportFormat format, std::ostream* out);
