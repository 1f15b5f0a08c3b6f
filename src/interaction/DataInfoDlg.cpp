#include "interaction/DataInfoDlg.h"

#include <cstdint>

#include "model/ModelRecords.h"
#include "platform/Strings.h"

// Polygon figures count coloured polygons only; textured ones only decide
// the texture entry.
CDataInfoDlg MakeDataInfo(const MODELSET& set, const std::string& fileName, int currentModel) {
    int64_t colored = 0;
    int64_t textured = 0;
    for (uint32_t i = 0; i < set.nObjects; ++i) {
        const MODELOBJECT& object = set.pObjects[i];
        colored += static_cast<int64_t>(object.nColorTris) + object.nColorQuads;
        textured += static_cast<int64_t>(object.nTexTris) + object.nTexQuads;
    }

    // The view's index can name no object of this set (an open that failed
    // after the load kept the old index): such an object has no polygons.
    int64_t current = 0;
    if (currentModel >= 0 && static_cast<uint32_t>(currentModel) < set.nObjects) {
        const MODELOBJECT& object = set.pObjects[currentModel];
        current = static_cast<int64_t>(object.nColorTris) + object.nColorQuads;
    }

    CDataInfoDlg dialog;
    dialog.m_strFile = fileName;
    dialog.m_strObjects = std::to_string(set.nObjects);
    dialog.m_strTotalPolygons = std::to_string(colored);
    dialog.m_strCurrentPolygons = std::to_string(current);
    dialog.m_strTexture = textured != 0 ? str::kTexturePresent : str::kTextureNone;
    return dialog;
}
