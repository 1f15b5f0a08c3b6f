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

    // Size in texels of the last image section read (kavo-tool reports it).
    uint16_t ImageWidth() const { return m_wImageWidth; }
    uint16_t ImageHeight() const { return m_wImageHeight; }

private:
    uint32_t ReadDword();
    uint16_t ReadWord();
    uint8_t ReadByte();
    void Skip(uint64_t n);
    bool Fits(uint64_t n);
    void Fail(const char* message);
    bool ReportFailure();
    MODELSET* DropSet();
    void ReadObject();
    int ReadPolygonCount(int recordSize);
    void ReadTexturedPolygons(int corners);
    void ReadColorPolygons(int corners);
    void ReadImage();
    void NormalizeTexCoords();
    void InitModelSet(MODELSET* set);
    void InitModelObject(MODELOBJECT* object);

    MODELSET* m_pSet = nullptr;
    MODELOBJECT* m_pObject = nullptr;
    const unsigned char* m_pData = nullptr;
    int32_t m_nPos = 0;
    uint16_t m_wImageWidth = 0;
    uint16_t m_wImageHeight = 0;
    uint32_t m_dwLength = 0;             // bytes of m_pData that may be read
    const char* m_pszFailure = nullptr;  // why this load is refused, once it is
};
