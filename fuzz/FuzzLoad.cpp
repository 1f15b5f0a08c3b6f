// The whole load step through the document: the fuzzer's bytes are the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "doc/KavoDoc.h"
#include "platform/Message.h"

namespace {

class QuietHost : public IDocHost {
public:
    void BeginWaitCursor() override { ++waitCursor; }
    void EndWaitCursor() override { --waitCursor; }
    bool GetTempPath(std::string& path) override {
        path = "/tmp";
        return true;
    }
    int waitCursor = 0;
};

// One file per fuzzing process, removed at exit.
class CaseFile {
public:
    CaseFile() {
        char pattern[] = "/tmp/kavo-fuzz-load-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        close(fd);
        path = pattern;
    }
    ~CaseFile() { std::remove(path.c_str()); }
    std::string path;
};

// What the view and the dialogs rely on after every load.
void CheckDocument(const CKavoDoc& doc, const QuietHost& host) {
    if (host.waitCursor != 0 || doc.m_pBuffer != nullptr) std::abort();
    if (doc.m_bModelLoaded && (!doc.m_pModelSet || doc.m_pModelSet->nObjects < 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CaseFile file;
    static const bool quiet = (SetMessageSink([](const std::string&) {}), true);
    (void)quiet;

    FILE* out = std::fopen(file.path.c_str(), "wb");
    if (!out) std::abort();
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    // Twice into one document: the second load meets the first one's set.
    QuietHost host;
    CKavoDoc doc(host);
    for (int i = 0; i < 2; ++i) {
        doc.OnOpenDocument(file.path);
        CheckDocument(doc, host);
    }
    return 0;
}
