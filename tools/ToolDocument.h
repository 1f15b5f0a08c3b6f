// The viewer's document with a headless host, for one load of one file.
#pragma once

#include <cstdint>
#include <string>

#include "HeadlessDocHost.h"
#include "doc/KavoDoc.h"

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

private:
    CHeadlessDocHost m_host;
    CKavoDoc m_doc{m_host};
};

// "1 object", "2 objects".
inline std::string ObjectCount(uint32_t count) {
    return std::to_string(count) + (count == 1 ? " object" : " objects");
}
