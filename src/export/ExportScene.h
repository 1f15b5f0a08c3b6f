// The polygons the view draws of a model set in shaded mode, gathered once
// and shared by the glTF and OBJ writers: object by object, grouped by what
// they are drawn with (corner colours, or one texture layer).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/ModelRecords.h"

// The material of the coloured polygons, and of textured polygons whose layer
// does not exist (drawn white): corner colours, no texture.
constexpr int kUntextured = -1;

struct ExportVertex {
    float position[3];  // exactly what the view passes to glVertex3f
    uint8_t color[3];   // the file's byte colour; white on textured polygons
    float texCoord[2];  // as drawn; 0 where nothing is textured
};

struct ExportPolygon {
    uint32_t corners[4];  // vertex numbers in the part, in drawing order
    int count;            // 3 or 4
};

// The polygons of one object drawn with one material, in drawing order.
struct ExportPart {
    int layer;                           // texture layer, or kUntextured
    std::vector<ExportVertex> vertices;  // each distinct corner once
    std::vector<ExportPolygon> polygons;
};

struct ExportObject {
    uint32_t index;                 // in the set: the object is named "model N"
    std::vector<ExportPart> parts;  // kUntextured first, then by layer; empty: nothing drawn
};

struct ExportScene {
    std::vector<ExportObject> objects;
    // Every material drawn by some part, ascending: kUntextured first, then layers.
    std::vector<int> materials;
};

// Every object of the set, or object `model` only (which must be below nObjects).
// Flat shading gives each corner of a coloured polygon its last corner's colour.
ExportScene GatherScene(const MODELSET& set, bool flatShading, std::optional<uint32_t> model);

// The object's name in the files: "model N", N its index in the set.
QString ModelName(const ExportObject& object);

// The material's name in the files: "colour", or "palette_P" for layer P.
QString MaterialName(int material);

// The material's position in scene.materials.
int MaterialNumber(const ExportScene& scene, int material);
