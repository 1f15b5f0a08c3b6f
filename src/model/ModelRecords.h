// The in-memory model set of one loaded file. Plain records built only by
// CModelParser; every array is one block from the C heap, released with free().
#pragma once

#include <cstdint>

struct VERTEX {
    double x;
    double y;
    double z;
};

struct COLOR3 {
    float r;
    float g;
    float b;
};

struct TEXCOORD {
    float u;
    float v;
};

// Room for coloured corners (3 per triangle, 4 per quad) in every object.
constexpr int kMaxColorCorners = 6000;

struct MODELOBJECT {
    VERTEX* pVertices;
    COLOR3* pColors;           // kMaxColorCorners entries
    TEXCOORD* pTriTexCoords;   // 3 per textured triangle
    TEXCOORD* pQuadTexCoords;  // 4 per textured quad
    int32_t nVertices;
    int32_t* pColorIndices;  // kMaxColorCorners entries
    int32_t* pTriIndices;
    int32_t* pTriPalettes;
    int32_t* pQuadIndices;
    int32_t* pQuadPalettes;
    int32_t nColorTris;
    int32_t nColorQuads;
    int32_t nTexTris;
    int32_t nTexQuads;
};

struct MODELSET {
    MODELOBJECT* pObjects;
    unsigned char* pTexels;  // nTexLayers layers of nLayerTexels RGBA texels
    uint32_t nObjects;
    int32_t nTexWidth;
    int32_t nTexHeight;
    int32_t nTexLayers;
    int32_t nLayerTexels;
};
