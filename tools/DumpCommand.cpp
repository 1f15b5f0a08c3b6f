// dump: the loaded model set as JSON, corners in stored (drawing) order.
#include <cstdio>
#include <optional>
#include <vector>

#include "Commands.h"
#include "ExpandedFile.h"
#include "InputFile.h"
#include "JsonWriter.h"
#include "ToolDocument.h"
#include "ToolError.h"

namespace {

// Writes a key with its array, so the caller must have an object open; WriteColors and
// WriteTexCoords need the same.
void WriteIndices(CJsonWriter& json, const int32_t* indices, int count) {
    json.Key("v");
    json.BeginArray();
    for (int k = 0; k < count; ++k) json.Integer(indices[k]);
    json.EndArray();
}

void WriteColors(CJsonWriter& json, const COLOR3* colors, int count) {
    json.Key("rgb");
    json.BeginArray();
    for (int k = 0; k < count; ++k) {
        json.BeginArray();
        json.Float(colors[k].r);
        json.Float(colors[k].g);
        json.Float(colors[k].b);
        json.EndArray();
    }
    json.EndArray();
}

void WriteTexCoords(CJsonWriter& json, const TEXCOORD* coords, int count) {
    json.Key("uv");
    json.BeginArray();
    for (int k = 0; k < count; ++k) {
        json.BeginArray();
        json.Float(coords[k].u);
        json.Float(coords[k].v);
        json.EndArray();
    }
    json.EndArray();
}

// Coloured polygons of `corners` corners, the first at entry `first`.
void WriteColorPolygons(CJsonWriter& json, const MODELOBJECT& object, int first, int count,
                        int corners) {
    json.BeginArray();
    for (int i = 0; i < count; ++i) {
        // Entries are counted in corners, not polygons: for quads with first at 15, polygon 2
        // starts at entry 15 + 4 * 2 = 23. The same entry serves indices and colours.
        const int e = first + corners * i;
        json.BeginObject();
        WriteIndices(json, object.pColorIndices + e, corners);
        WriteColors(json, object.pColors + e, corners);
        json.EndObject();
    }
    json.EndArray();
}

// The indices and coordinates have one entry per corner, the palettes one per polygon: quad 2 uses
// corner entries 8 to 11 and palettes[2]. The caller passes the arrays of one polygon kind, so no
// starting entry is needed.
void WriteTexturedPolygons(CJsonWriter& json, const int32_t* indices, const TEXCOORD* coords,
                           const int32_t* palettes, int count, int corners) {
    json.BeginArray();
    for (int i = 0; i < count; ++i) {
        json.BeginObject();
        WriteIndices(json, indices + corners * i, corners);
        WriteTexCoords(json, coords + corners * i, corners);
        json.Key("palette");
        json.Integer(palettes[i]);
        json.EndObject();
    }
    json.EndArray();
}

void WriteObject(CJsonWriter& json, const MODELOBJECT& object) {
    json.BeginObject();
    json.Key("vertices");
    json.BeginArray();
    for (int i = 0; i < object.nVertices; ++i) {
        json.BeginArray();
        json.Double(object.pVertices[i].x);
        json.Double(object.pVertices[i].y);
        json.Double(object.pVertices[i].z);
        json.EndArray();
    }
    json.EndArray();
    json.Key("color_triangles");
    WriteColorPolygons(json, object, 0, object.nColorTris, 3);
    json.Key("color_quads");
    // Coloured quads share their arrays with the triangles and follow them: after 5 triangles the
    // first quad is at entry 15. The textured kinds below have arrays of their own.
    WriteColorPolygons(json, object, 3 * object.nColorTris, object.nColorQuads, 4);
    json.Key("textured_triangles");
    WriteTexturedPolygons(json, object.pTriIndices, object.pTriTexCoords, object.pTriPalettes,
                          object.nTexTris, 3);
    json.Key("textured_quads");
    WriteTexturedPolygons(json, object.pQuadIndices, object.pQuadTexCoords, object.pQuadPalettes,
                          object.nTexQuads, 4);
    json.EndObject();
}

int RunDump(const CCommandLine& line) {
    // The command's table requires one FILE, so once Read has succeeded this operand exists.
    const std::string& path = line.Operands()[0];
    if (!CheckInput(path)) return kExitFailed;
    CToolDocument document;
    if (!document.Load(path)) return kExitFailed;
    // The file is expanded a second time only to learn the expanded size. Load has already shown
    // any messages, hence quiet; and as Load succeeded, a failure here is reported as a change to
    // the file in between.
    const std::optional<ExpandedData> data = ExpandFile(path, true);
    if (!data) return ToolError(path, "changed while it was read");

    const MODELSET& set = document.Set();
    CJsonWriter json;
    json.BeginObject();
    json.Key("file");
    json.String(document.Doc().m_strFileName);
    json.Key("expanded_size");
    json.Integer(static_cast<long long>(data->size));
    json.Key("objects");
    json.BeginArray();
    for (uint32_t i = 0; i < set.nObjects; ++i) WriteObject(json, set.pObjects[i]);
    json.EndArray();
    json.Key("texture");
    // The "texture" key is written either way, with null for a set without texels, so a reader
    // finds the same keys in every dump. The parser is used only in this branch, for the image's
    // size, which is reported apart from the texture's own.
    if (set.pTexels) {
        const CModelParser& parser = *document.Doc().m_pParser;
        json.BeginObject();
        json.Key("width");
        json.Integer(set.nTexWidth);
        json.Key("height");
        json.Integer(set.nTexHeight);
        json.Key("layers");
        json.Integer(set.nTexLayers);
        json.Key("image_width");
        json.Integer(parser.ImageWidth());
        json.Key("image_height");
        json.Integer(parser.ImageHeight());
        json.EndObject();
    } else {
        json.Null();
    }
    json.EndObject();

    // The text is complete before any of it is written, so the failures above leave standard
    // output empty.
    const std::string text = json.Text() + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);  // main checks standard output
    return kExitOk;
}

}  // namespace

// No options and a single plain operand: Read refuses a second FILE as an extra argument.
const ToolCommand kDumpCommand = {
    "dump", "FILE", "the model set as JSON on standard output", {}, {"FILE"}, "", RunDump,
};
