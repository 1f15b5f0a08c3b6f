// One display list per object of the model set (object i -> list i + 1),
// and the colour cube drawn while no model set is loaded.
#include <GL/gl.h>

#include <cstddef>

#include "model/DrawableParts.h"
#include "render/KavoView.h"

namespace {

constexpr int kNoLayer = -1;

// The texture layer uploaded last within the list being compiled.
int s_nTextureLayer = kNoLayer;

void SendVertex(const MODELOBJECT& object, int32_t index) {
    const VERTEX& v = object.pVertices[index];
    glVertex3f(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

// Coloured polygons of one kind: count polygons of the given corner count,
// their corners from firstCorner on in pColorIndices and pColors.
void CompileColorPolygons(const MODELOBJECT& object, GLenum mode, int firstCorner, int count,
                          int corners, bool withColors) {
    for (int n = 0; n < count; ++n) {
        const int first = firstCorner + n * corners;
        if (!CornersInRange(object, object.pColorIndices + first, corners)) continue;
        glBegin(mode);
        for (int c = first; c < first + corners; ++c) {
            if (withColors) {
                const COLOR3& color = object.pColors[c];
                glColor3f(color.r, color.g, color.b);
            }
            SendVertex(object, object.pColorIndices[c]);
        }
        glEnd();
    }
}

// One textured polygon. In shaded mode its layer is uploaded when it differs
// from the last one uploaded in this list; a polygon whose layer does not
// exist (no texture image, or a palette number past the last layer) is drawn
// untextured, in the current colour.
void CompileTexturedPolygon(const MODELSET& set, const MODELOBJECT& object, GLenum mode,
                            const int32_t* indices, const TEXCOORD* coords, int32_t layer,
                            int corners, bool wireframe) {
    if (!CornersInRange(object, indices, corners)) return;
    const bool untextured = !wireframe && !LayerExists(set, layer);
    if (!wireframe && !untextured && layer != s_nTextureLayer) {
        const size_t offset =
            static_cast<size_t>(layer) * static_cast<size_t>(set.nLayerTexels) * 4;
        glTexImage2D(GL_TEXTURE_2D, 0, 4, set.nTexWidth, set.nTexHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, set.pTexels + offset);
        s_nTextureLayer = layer;
    }
    if (untextured) glDisable(GL_TEXTURE_2D);
    glBegin(mode);
    for (int k = 0; k < corners; ++k) {
        glTexCoord2f(coords[k].u, coords[k].v);
        SendVertex(object, indices[k]);
    }
    glEnd();
    if (untextured) glEnable(GL_TEXTURE_2D);
}

// A corner of the unit cube centred on the origin, in its colour
// (red = z + 0.5, green = x + 0.5, blue = y + 0.5).
void CubeCorner(float x, float y, float z) {
    glColor3f(z + 0.5f, x + 0.5f, y + 0.5f);
    glVertex3f(x, y, z);
}

}  // namespace

void CKavoView::DrawModel() {
    if (m_doc.m_bModelLoaded == 1) {
        if (m_doc.m_bListsBuilt == 0) BuildDisplayLists(m_doc.m_pModelSet);
        glCallList(m_nCurrentModel + 1);
    } else {
        DrawPlaceholderCube();
        m_nCurrentModel = 0;
    }
}

// Wireframe lists hold only outlines: no colours, no texturing, no uploads.
void CKavoView::BuildDisplayLists(MODELSET* set) {
    const bool wireframe = m_bWireframe != 0;
    for (uint32_t i = 0; set && i < set->nObjects; ++i) {
        const MODELOBJECT& object = set->pObjects[i];
        glNewList(i + 1, GL_COMPILE);
        s_nTextureLayer = kNoLayer;
        glDisable(GL_TEXTURE_2D);

        CompileColorPolygons(object, GL_TRIANGLES, 0, object.nColorTris, 3, !wireframe);
        CompileColorPolygons(object, GL_QUADS, 3 * object.nColorTris, object.nColorQuads, 4,
                             !wireframe);

        if (!wireframe) {
            glEnable(GL_TEXTURE_2D);
            glColor3f(1.0f, 1.0f, 1.0f);
        }
        for (int t = 0; t < object.nTexTris; ++t) {
            CompileTexturedPolygon(*set, object, GL_TRIANGLES, object.pTriIndices + 3 * t,
                                   object.pTriTexCoords + 3 * t, object.pTriPalettes[t], 3,
                                   wireframe);
        }
        for (int q = 0; q < object.nTexQuads; ++q) {
            CompileTexturedPolygon(*set, object, GL_QUADS, object.pQuadIndices + 4 * q,
                                   object.pQuadTexCoords + 4 * q, object.pQuadPalettes[q], 4,
                                   wireframe);
        }
        glEndList();
    }
    m_doc.m_bListsBuilt = 1;
}

void CKavoView::DrawPlaceholderCube() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);

    // The four sides.
    glBegin(GL_QUAD_STRIP);
    CubeCorner(-0.5f, 0.5f, 0.5f);
    CubeCorner(-0.5f, -0.5f, 0.5f);
    CubeCorner(0.5f, 0.5f, 0.5f);
    CubeCorner(0.5f, -0.5f, 0.5f);
    CubeCorner(0.5f, 0.5f, -0.5f);
    CubeCorner(0.5f, -0.5f, -0.5f);
    CubeCorner(-0.5f, 0.5f, -0.5f);
    CubeCorner(-0.5f, -0.5f, -0.5f);
    CubeCorner(-0.5f, 0.5f, 0.5f);
    CubeCorner(-0.5f, -0.5f, 0.5f);
    glEnd();

    // Top.
    glBegin(GL_QUADS);
    CubeCorner(-0.5f, 0.5f, 0.5f);
    CubeCorner(0.5f, 0.5f, 0.5f);
    CubeCorner(0.5f, 0.5f, -0.5f);
    CubeCorner(-0.5f, 0.5f, -0.5f);
    glEnd();

    // Bottom.
    glBegin(GL_QUADS);
    CubeCorner(-0.5f, -0.5f, 0.5f);
    CubeCorner(0.5f, -0.5f, 0.5f);
    CubeCorner(0.5f, -0.5f, -0.5f);
    CubeCorner(-0.5f, -0.5f, -0.5f);
    glEnd();
}
