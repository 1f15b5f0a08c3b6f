// Reads expanded model data (section table, object table, object blocks,
// 4-bit image sections) into a new MODELSET. Messages go through ShowMessage.
#pragma once

#include <cstdint>

#include "model/ModelRecords.h"

class CModelParser {
public:
    CModelParser();
    virtual ~CModelParser();

    // Parses length bytes at data. Returns the new set (after releasing
    // oldSet), oldSet untouched when the header or object table is rejected,
    // or null when the data fails after oldSet was released.
    MODELSET* Parse(const unsigned char* data, unsigned length, MODELSET* oldSet);

    // Releases everything the set points to, not the record itself.
    void FreeModelSet(MODELSET* set);

    static int RoundTextureSize(int n);

private:
    uint32_t ReadDword();
    uint16_t ReadWord();
    void ReadColorPolygons(int corners);
    void ReadImage();
    void InitModelSet(MODELSET* set);
    void InitModelObject(MODELOBJECT* object);

    MODELSET* m_pSet = nullptr;
    MODELOBJECT* m_pObject = nullptr;
    const unsigned char* m_pData = nullptr;
    int32_t m_nPos = 0;
    uint16_t m_wImageWidth = 0;
    uint16_t m_wImageHeight = 0;
};
