// One display list per object of the model set (object i -> list i + 1),
// and the colour cube drawn while no model set is loaded.
#include <GL/gl.h>

#include <cstddef>
#include <type_traits>
#include <vector>

#include "model/DrawableParts.h"
#include "render/KavoView.h"

static_assert(std::is_same_v<GLuint, unsigned int>, "the view keeps texture names as unsigned int");

namespace {

constexpr int kNoLayer = -1;

// The texture layer bound last within the list being compiled.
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

// A textured polygon is drawn with its layer's texture when its corners are
// in range and the layer exists.
bool DrawnWithTexture(const MODELSET& set, const MODELOBJECT& object, const int32_t* indices,
                      int32_t layer, int corners) {
    return CornersInRange(object, indices, corners) && LayerExists(set, layer);
}

// The layers that the shaded lists of set bind, as flags by layer number.
std::vector<bool> LayersInUse(const MODELSET& set) {
    std::vector<bool> used(set.nTexLayers > 0 ? set.nTexLayers : 0, false);
    for (uint32_t i = 0; i < set.nObjects; ++i) {
        const MODELOBJECT& object = set.pObjects[i];
        for (int t = 0; t < object.nTexTris; ++t) {
            const int32_t layer = object.pTriPalettes[t];
            if (DrawnWithTexture(set, object, object.pTriIndices + 3 * t, layer, 3))
                used[layer] = true;
        }
        for (int q = 0; q < object.nTexQuads; ++q) {
            const int32_t layer = object.pQuadPalettes[q];
            if (DrawnWithTexture(set, object, object.pQuadIndices + 4 * q, layer, 4))
                used[layer] = true;
        }
    }
    return used;
}

// One textured polygon. In shaded mode its layer's texture object is bound
// when the layer differs from the last one bound in this list; a polygon
// whose layer does not exist (no texture image, or a palette number past the
// last layer) is drawn untextured, in the current colour.
void CompileTexturedPolygon(const MODELSET& set, const MODELOBJECT& object, GLenum mode,
                            const int32_t* indices, const TEXCOORD* coords, int32_t layer,
                            int corners, bool wireframe,
                            const std::vector<unsigned int>& textures) {
    if (!CornersInRange(object, indices, corners)) return;
    const bool untextured = !wireframe && !LayerExists(set, layer);
    if (!wireframe && !untextured && layer != s_nTextureLayer) {
        glBindTexture(GL_TEXTURE_2D, textures[layer]);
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

// While no set is shown its texture objects are released: the set was
// replaced or dropped, or is kept unshown, and every way back to showing a
// set builds its lists again.
void CKavoView::DrawModel() {
    if (m_doc.m_bModelLoaded == 1) {
        if (m_doc.m_bListsBuilt == 0) BuildDisplayLists(m_doc.m_pModelSet);
        glCallList(m_nCurrentModel + 1);
    } else {
        DeleteLayerTextures();
        DrawPlaceholderCube();
        m_nCurrentModel = 0;
    }
}

// Each layer is uploaded once, into a texture object of its own with the
// wrap and filters of the current settings; the lists bind the objects.
// Uploads made while a list is compiled would be copied into the list.
void CKavoView::CreateLayerTextures(const MODELSET& set) {
    const std::vector<bool> used = LayersInUse(set);
    m_layerTextures.assign(used.size(), 0);
    const GLint filter = m_bLinearFilter ? GL_LINEAR : GL_NEAREST;
    for (size_t layer = 0; layer < used.size(); ++layer) {
        if (!used[layer]) continue;
        glGenTextures(1, &m_layerTextures[layer]);
        glBindTexture(GL_TEXTURE_2D, m_layerTextures[layer]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        const size_t offset = layer * static_cast<size_t>(set.nLayerTexels) * 4;
        glTexImage2D(GL_TEXTURE_2D, 0, 4, set.nTexWidth, set.nTexHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, set.pTexels + offset);
    }
}

// Names of 0 (never made, or made without a context) are skipped by GL.
void CKavoView::DeleteLayerTextures() {
    if (!m_layerTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(m_layerTextures.size()), m_layerTextures.data());
    m_layerTextures.clear();
}

// Wireframe lists hold only outlines: no colours, no texturing, no binds.
// Lists above the set's count, left from an earlier file, keep binding the
// names of objects deleted since: a bound name that no longer has an object
// gets an empty one, which draws untextured (or a current object that took
// the name). OpenGL holds copies of the texels, never pointers into a set.
void CKavoView::BuildDisplayLists(MODELSET* set) {
    const bool wireframe = m_bWireframe != 0;
    DeleteLayerTextures();
    if (set && !wireframe) CreateLayerTextures(*set);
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
                                   wireframe, m_layerTextures);
        }
        for (int q = 0; q < object.nTexQuads; ++q) {
            CompileTexturedPolygon(*set, object, GL_QUADS, object.pQuadIndices + 4 * q,
                                   object.pQuadTexCoords + 4 * q, object.pQuadPalettes[q], 4,
                                   wireframe, m_layerTextures);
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
