// The document's host without a window system: no busy cursor, and the
// temporary folder from $TMPDIR, else /tmp.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/Host.h"

class CHeadlessDocHost : public IDocHost {
public:
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool GetTempPath(std::string& path) override {
        const char* tmpdir = std::getenv("TMPDIR");
        path = tmpdir && *tmpdir ? tmpdir : "/tmp";
        return true;
    }
};
