// A view over a document, both on recording hosts, with the trackball set up
// as the view's GL set-up leaves it (projection and a 200 x 200 viewport),
// and model sets with given polygon counts for the document.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RecordingViewHost.h"
#include "doc/KavoDoc.h"
#include "render/KavoView.h"

class NullDocHost : public IDocHost {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool GetTempPath(std::string& path) override {
        path = "/tmp/";
        return true;
    }
};

struct PolygonCounts {
    int colorTris;
    int colorQuads;
    int texTris;
    int texQuads;
};

// A set as the parser leaves it, without an image: every corner on the one
// vertex at the origin, palette 0 everywhere. The document releases it.
inline MODELSET* MakeModelSet(const std::vector<PolygonCounts>& objects) {
    auto* set = static_cast<MODELSET*>(calloc(1, sizeof(MODELSET)));
    set->nObjects = static_cast<uint32_t>(objects.size());
    set->pObjects = static_cast<MODELOBJECT*>(calloc(objects.size(), sizeof(MODELOBJECT)));
    for (size_t i = 0; i < objects.size(); ++i) {
        const PolygonCounts& c = objects[i];
        MODELOBJECT& o = set->pObjects[i];
        o.nVertices = 1;
        o.pVertices = static_cast<VERTEX*>(calloc(1, sizeof(VERTEX)));
        o.pColors = static_cast<COLOR3*>(calloc(kMaxColorCorners, sizeof(COLOR3)));
        o.pColorIndices = static_cast<int32_t*>(calloc(kMaxColorCorners, sizeof(int32_t)));
        o.nColorTris = c.colorTris;
        o.nColorQuads = c.colorQuads;
        o.nTexTris = c.texTris;
        o.nTexQuads = c.texQuads;
        if (c.texTris > 0) {
            o.pTriIndices = static_cast<int32_t*>(calloc(3 * c.texTris, sizeof(int32_t)));
            o.pTriTexCoords = static_cast<TEXCOORD*>(calloc(3 * c.texTris, sizeof(TEXCOORD)));
            o.pTriPalettes = static_cast<int32_t*>(calloc(c.texTris, sizeof(int32_t)));
        }
        if (c.texQuads > 0) {
            o.pQuadIndices = static_cast<int32_t*>(calloc(4 * c.texQuads, sizeof(int32_t)));
            o.pQuadTexCoords = static_cast<TEXCOORD*>(calloc(4 * c.texQuads, sizeof(TEXCOORD)));
            o.pQuadPalettes = static_cast<int32_t*>(calloc(c.texQuads, sizeof(int32_t)));
        }
    }
    return set;
}

class ViewTest : public ::testing::Test {
protected:
    ViewTest() {
        ball().SetProjection(0.005f, 45.0f, 0.005f, 100.0f);
        ball().SetViewport(200, 200);
    }

    // The document as a successful load leaves it.
    void Load(const std::vector<PolygonCounts>& objects, const std::string& name = "MODEL.LZS") {
        doc.m_pModelSet = MakeModelSet(objects);
        doc.m_strFileName = name;
        doc.m_bModelLoaded = 1;
        doc.m_bListsBuilt = 0;
        doc.m_nModelIndex = 0;
        view.OnInitialUpdate();
    }

    CTrackball& ball() { return *view.m_pTrackball; }

    NullDocHost docHost;
    RecordingViewHost host;
    CKavoDoc doc{docHost};
    CKavoView view{doc, host};
};
