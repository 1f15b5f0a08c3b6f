#include "model/ModelParser.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Message.h"
#include "platform/Strings.h"

namespace {

// Releases one C-heap array of a set and clears its pointer.
template <typename T>
void FreeArray(T*& array) {
    std::free(array);
    array = nullptr;
}

// The file's corner k (a, b, c, d) is stored as corner s_aCornerOrder[k].
const int s_aCornerOrder[4] = {1, 0, 2, 3};

constexpr int kMaxSections = 256;
constexpr int kMaxObjects = 256;
constexpr uint32_t kMaxLength = 0x7FFFFFFF;  // read positions are signed 32-bit

// Model units per file unit: the single-precision 0.01, widened.
constexpr double kCoordScale = static_cast<double>(0.01f);
// Colour channel per file byte: the single-precision 1/255.
constexpr float kChannelScale = 1.0f / 255.0f;

template <typename T>
T* AllocArray(uint64_t count) {
    return static_cast<T*>(std::malloc(count * sizeof(T)));
}

}  // namespace

CModelParser::CModelParser() = default;

CModelParser::~CModelParser() = default;

MODELSET* CModelParser::Parse(const unsigned char* data, unsigned length, MODELSET* oldSet) {
    m_pSet = oldSet;
    m_pObject = nullptr;
    m_pData = data;
    m_nPos = 0;
    m_dwLength = std::min(length, kMaxLength);
    m_pszFailure = nullptr;

    // Header: section count, section table; section 0 follows the table.
    const int sectionCount = static_cast<int16_t>(ReadWord());
    Skip(2);
    const bool countValid = sectionCount >= 1 && sectionCount <= kMaxSections;
    uint32_t sectionOffsets[kMaxSections] = {};
    for (int k = 0; countValid && k < sectionCount; ++k) {
        sectionOffsets[k] = ReadDword();
    }
    if (!countValid || sectionOffsets[0] != static_cast<uint32_t>(m_nPos)) {
        Fail(str::kOffsetError);
    }
    if (ReportFailure()) {
        return oldSet;
    }

    // Object table: the non-empty entries, in table order.
    const int entryCount = static_cast<int16_t>(ReadWord());
    Skip(10);
    uint16_t objectOffsets[kMaxObjects];
    int objectCount = 0;
    for (int i = 0; i < entryCount && !m_pszFailure; ++i) {
        Skip(4);
        const uint16_t offset = ReadWord();
        Skip(2);
        if (offset == 0) {
            continue;
        }
        if (objectCount == kMaxObjects) {
            Fail(str::kTooManyObjects);
            break;
        }
        objectOffsets[objectCount++] = offset;
    }
    if (objectCount == 0) {
        Fail(str::kNotObject);
    }
    if (ReportFailure()) {
        return oldSet;
    }

    if (oldSet != nullptr) {
        FreeModelSet(oldSet);
        std::free(oldSet);
    }
    m_pSet = AllocArray<MODELSET>(1);
    m_pSet->pObjects = AllocArray<MODELOBJECT>(objectCount);
    InitModelSet(m_pSet);
    m_pSet->nObjects = objectCount;
    // Every record starts empty, so that a set refused part-way can be released.
    for (int i = 0; i < objectCount; ++i) {
        InitModelObject(&m_pSet->pObjects[i]);
    }

    for (int i = 0; i < objectCount; ++i) {
        if (uint64_t{sectionOffsets[0]} + objectOffsets[i] != static_cast<uint64_t>(m_nPos)) {
            Fail(str::kObjectOffsetError);
        } else {
            m_pObject = &m_pSet->pObjects[i];
            ReadObject();
        }
        if (ReportFailure()) {
            return DropSet();
        }
    }

    // The other sections are examined for an image only; a later image replaces an earlier one.
    for (int k = 1; k < sectionCount; ++k) {
        m_nPos = static_cast<int32_t>(std::min(sectionOffsets[k], m_dwLength));
        if (ReadDword() == 16 && ReadDword() == 8) {
            ReadImage();
        }
        if (ReportFailure()) {
            return DropSet();
        }
    }

    // Without an image the texel positions have nothing to be normalised by; they stay as read.
    if (m_pSet->nTexWidth != 0) {
        NormalizeTexCoords();
    }
    return m_pSet;
}

void CModelParser::FreeModelSet(MODELSET* set) {
    if (set == nullptr) {
        return;
    }
    FreeArray(set->pTexels);
    for (uint32_t i = 0; i < set->nObjects; ++i) {
        MODELOBJECT& object = set->pObjects[i];
        FreeArray(object.pVertices);
        FreeArray(object.pColors);
        FreeArray(object.pTriTexCoords);
        FreeArray(object.pQuadTexCoords);
        FreeArray(object.pColorIndices);
        FreeArray(object.pTriIndices);
        FreeArray(object.pTriPalettes);
        FreeArray(object.pQuadIndices);
        FreeArray(object.pQuadPalettes);
    }
    FreeArray(set->pObjects);
    set->nObjects = 0;
}

// True when the next n bytes lie inside the data. Otherwise the load is refused
// and the rest of the data counts as read, so nothing beyond it is touched.
bool CModelParser::Fits(uint64_t n) {
    if (static_cast<uint64_t>(m_nPos) + n <= m_dwLength) {
        return true;
    }
    m_nPos = static_cast<int32_t>(m_dwLength);
    Fail(str::kDataTruncated);
    return false;
}

uint32_t CModelParser::ReadDword() {
    if (!Fits(4)) {
        return 0;
    }
    const unsigned char* p = m_pData + m_nPos;
    m_nPos += 4;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t CModelParser::ReadWord() {
    if (!Fits(2)) {
        return 0;
    }
    const unsigned char* p = m_pData + m_nPos;
    m_nPos += 2;
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint8_t CModelParser::ReadByte() {
    if (!Fits(1)) {
        return 0;
    }
    return m_pData[m_nPos++];
}

void CModelParser::Skip(uint64_t n) {
    if (Fits(n)) {
        m_nPos += static_cast<int32_t>(n);
    }
}

// Keeps the first reason: later ones follow from it.
void CModelParser::Fail(const char* message) {
    if (m_pszFailure == nullptr) {
        m_pszFailure = message;
    }
}

// Shows why the load is refused, if it is; true then.
bool CModelParser::ReportFailure() {
    if (m_pszFailure == nullptr) {
        return false;
    }
    ShowMessage(m_pszFailure);
    return true;
}

// Releases the set being built; the load ends without a set.
MODELSET* CModelParser::DropSet() {
    FreeModelSet(m_pSet);
    std::free(m_pSet);
    m_pSet = nullptr;
    return nullptr;
}

void CModelParser::ReadObject() {
    MODELOBJECT& object = *m_pObject;
    const uint32_t vertexCount = ReadDword() >> 3;
    if (!Fits(uint64_t{vertexCount} * 8)) {
        return;
    }
    object.nVertices = static_cast<int32_t>(vertexCount);
    object.pVertices = static_cast<VERTEX*>(std::calloc(vertexCount, sizeof(VERTEX)));
    for (uint32_t i = 0; i < vertexCount; ++i) {
        VERTEX& vertex = object.pVertices[i];
        vertex.x = static_cast<int16_t>(ReadWord()) * kCoordScale;
        vertex.y = static_cast<int16_t>(ReadWord()) * kCoordScale;
        vertex.z = static_cast<int16_t>(ReadWord()) * kCoordScale;
        Skip(2);
    }
    ReadTexturedPolygons(3);
    ReadTexturedPolygons(4);
    ReadColorPolygons(3);
    ReadColorPolygons(4);
}

// Reads a polygon count and its padding. A negative count, or records that
// would run past the data, refuse the load and count as 0.
int CModelParser::ReadPolygonCount(int recordSize) {
    const int count = static_cast<int16_t>(ReadWord());
    Skip(2);
    if (count < 0) {
        Fail(str::kPolygonCountError);
        return 0;
    }
    return Fits(uint64_t{static_cast<uint32_t>(count)} * recordSize) ? count : 0;
}

void CModelParser::ReadTexturedPolygons(int corners) {
    MODELOBJECT& object = *m_pObject;
    const bool tris = corners == 3;
    const int count = ReadPolygonCount(tris ? 16 : 20);
    (tris ? object.nTexTris : object.nTexQuads) = count;
    if (count == 0) {
        return;
    }
    int32_t*& indices = tris ? object.pTriIndices : object.pQuadIndices;
    int32_t*& palettes = tris ? object.pTriPalettes : object.pQuadPalettes;
    TEXCOORD*& texCoords = tris ? object.pTriTexCoords : object.pQuadTexCoords;
    indices = AllocArray<int32_t>(uint64_t{static_cast<uint32_t>(count)} * corners);
    palettes = AllocArray<int32_t>(count);
    texCoords = AllocArray<TEXCOORD>(uint64_t{static_cast<uint32_t>(count)} * corners);

    for (int p = 0; p < count; ++p) {
        int32_t* polygonIndices = indices + p * corners;
        TEXCOORD* polygonTexCoords = texCoords + p * corners;
        auto readTexCoord = [&](int k) {
            TEXCOORD& texCoord = polygonTexCoords[s_aCornerOrder[k]];
            texCoord.u = ReadByte();
            texCoord.v = ReadByte();
        };
        for (int k = 0; k < corners; ++k) {
            polygonIndices[s_aCornerOrder[k]] = static_cast<int16_t>(ReadWord()) / 8;
        }
        if (tris) {
            Skip(2);
        }
        readTexCoord(0);
        palettes[p] = ReadByte() >> 6;
        Skip(1);
        for (int k = 1; k < corners; ++k) {
            readTexCoord(k);
        }
        if (!tris) {
            Skip(2);
        }
    }
}

// Triangles (3) fill the coloured arrays from entry 0 and allocate them;
// quadrilaterals (4) follow the triangles' corners.
void CModelParser::ReadColorPolygons(int corners) {
    MODELOBJECT& object = *m_pObject;
    int count = ReadPolygonCount(corners == 3 ? 20 : 24);
    int entry = 0;
    if (corners == 3) {
        object.pColorIndices =
            static_cast<int32_t*>(std::calloc(kMaxColorCorners, sizeof(int32_t)));
        object.pColors = static_cast<COLOR3*>(std::calloc(kMaxColorCorners, sizeof(COLOR3)));
    } else {
        entry = 3 * object.nColorTris;
    }
    if (count > (kMaxColorCorners - entry) / corners) {
        Fail(str::kPolygonCountError);
        count = 0;
    }
    (corners == 3 ? object.nColorTris : object.nColorQuads) = count;

    for (int p = 0; p < count; ++p, entry += corners) {
        for (int k = 0; k < corners; ++k) {
            object.pColorIndices[entry + s_aCornerOrder[k]] = static_cast<int16_t>(ReadWord()) / 8;
        }
        if (corners == 3) {
            Skip(2);
        }
        for (int k = 0; k < corners; ++k) {
            COLOR3& color = object.pColors[entry + s_aCornerOrder[k]];
            color.r = ReadByte() * kChannelScale;
            color.g = ReadByte() * kChannelScale;
            color.b = ReadByte() * kChannelScale;
            Skip(1);
        }
    }
}

void CModelParser::InitModelSet(MODELSET* set) {
    set->pTexels = nullptr;
    set->nTexWidth = 0;
    set->nTexHeight = 0;
    set->nTexLayers = 0;
    set->nLayerTexels = 0;
}

void CModelParser::InitModelObject(MODELOBJECT* object) { *object = MODELOBJECT{}; }
