// The one document: owns the loaded model set, the decoder and the parser,
// and runs the load pipeline with its messages.
#pragma once

#include <cstdint>
#include <string>

#include "lzs/LzsDecoder.h"
#include "model/ModelParser.h"
#include "model/ModelRecords.h"
#include "platform/Host.h"

// What the framework's open step hands the load step.
struct DocumentFile {
    std::string path;     // full path
    std::string name;     // last component, with its extension
    uint64_t length = 0;  // bytes, as the file system reports it
};

class CKavoDoc {
public:
    explicit CKavoDoc(IDocHost& host);
    virtual ~CKavoDoc();
    CKavoDoc(const CKavoDoc&) = delete;
    CKavoDoc& operator=(const CKavoDoc&) = delete;

    // The load step. With storing set the document writes nothing.
    void Serialize(const DocumentFile& file, bool storing);

    // The framework's open step (file opened for reading first, standard
    // message when it cannot, no load step for a 0-byte file), then the
    // temporary name. FALSE when the open counts as failed.
    int OnOpenDocument(const std::string& path);

    // A new document keeps the loaded set, the flags and the file name.
    int OnNewDocument();

    MODELSET* m_pModelSet = nullptr;
    CLzsDecoder* m_pDecoder = nullptr;
    CModelParser* m_pParser = nullptr;
    unsigned char* m_pBuffer = nullptr;
    uint32_t m_dwFileLength = 0;
    int32_t m_nModelIndex = 0;
    std::string m_strFileName;
    int m_bModelLoaded = 0;
    int m_bListsBuilt = 0;
    char m_szTempName[256] = {};

private:
    IDocHost& m_host;
};
