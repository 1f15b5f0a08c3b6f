#include "doc/KavoDoc.h"

#include <cstdlib>

#include "doc/LzsFile.h"

CKavoDoc::CKavoDoc(IDocHost& host)
    : m_pDecoder(new CLzsDecoder), m_pParser(new CModelParser), m_host(host) {}

CKavoDoc::~CKavoDoc() {
    m_bModelLoaded = 0;
    if (m_pModelSet) {
        m_pParser->FreeModelSet(m_pModelSet);
        std::free(m_pModelSet);
    }
    delete m_pParser;
    delete m_pDecoder;
}

void CKavoDoc::Serialize(const DocumentFile& file, bool storing) {
    // The name changes even when the load then fails.
    m_strFileName = file.name;
    if (storing) {
        return;
    }
    m_dwFileLength = static_cast<uint32_t>(file.length);

    const LzsExpansion expanded = ExpandLzsFile(file.path, file.length, *m_pDecoder, m_host);
    if (!expanded.decoded) {
        return;
    }
    m_pBuffer = expanded.data;

    // A repaint from a message box of the parser must not draw the set being replaced.
    m_bModelLoaded = 0;
    if (m_pBuffer) {
        m_pModelSet = m_pParser->Parse(m_pBuffer, expanded.size, m_pModelSet);
        std::free(m_pBuffer);
        m_pBuffer = nullptr;
        m_host.EndWaitCursor();
        // After a failed decode the previous set stays, but is not shown.
        if (m_pModelSet) {
            if (m_pModelSet->nObjects != 0) {
                m_bModelLoaded = 1;
                m_bListsBuilt = 0;
            } else {
                m_bModelLoaded = 0;
            }
        }
    }
    m_nModelIndex = 0;
}

int CKavoDoc::OnNewDocument() {
    // No contents to clear: the set, the flags and the name stay.
    return 1;
}
