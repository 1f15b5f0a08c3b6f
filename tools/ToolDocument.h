// The viewer's document with a headless host, for one load of one file.
#pragma once

#include <cstdint>
#include <string>

#include "HeadlessDocHost.h"
#include "ToolError.h"
#include "doc/KavoDoc.h"

// "1 object", "2 objects".
inline std::string ObjectCount(uint32_t count) {
    return std::to_string(count) + (count == 1 ? " object" : " objects");
}

class CToolDocument {
public:
    // Runs the load pipeline on path with no previous set. True when a model
    // set with objects results.
    bool Load(const std::string& path) {
        m_doc.OnOpenDocument(path);
        return m_doc.m_bModelLoaded != 0;
    }

    const CKavoDoc& Doc() const { return m_doc; }
    const MODELSET& Set() const { return *m_doc.m_pModelSet; }  // after a Load that returned true

    // After a Load that returned true: true when the set has object `model`, else false after
    // "kavo-tool: PATH: no model N (the file has K objects)".
    bool HasModel(const std::string& path, uint32_t model) const {
        if (model < Set().nObjects) return true;
        ToolError(path, "no model " + std::to_string(model) + " (the file has " +
                            ObjectCount(Set().nObjects) + ")");
        return false;
    }

private:
    CHeadlessDocHost m_host;
    CKavoDoc m_doc{m_host};
};
