// What of a model set can be drawn. The set holds vertex indices and palette
// numbers as the file gives them; every consumer that draws or exports a set
// applies the same two rules, so that they all show the same polygons.
#pragma once

#include <cstdint>

#include "model/ModelRecords.h"

// True when every one of the polygon's corners names a vertex of the object.
// A polygon with a corner outside pVertices is left out.
inline bool CornersInRange(const MODELOBJECT& object, const int32_t* indices, int corners) {
    for (int k = 0; k < corners; ++k) {
        if (indices[k] < 0 || indices[k] >= object.nVertices) return false;
    }
    return true;
}

// True when the set has a texture layer numbered layer. A textured polygon
// whose layer does not exist (no image, or a palette number past the last
// layer) is drawn untextured.
inline bool LayerExists(const MODELSET& set, int32_t layer) {
    return set.pTexels && set.nTexWidth > 0 && set.nTexHeight > 0 &&
           set.nLayerTexels == set.nTexWidth * set.nTexHeight && layer >= 0 &&
           layer < set.nTexLayers;
}
