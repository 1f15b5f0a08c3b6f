// Opening a document: the framework's open step, then the temporary name.
#include <cstdio>
#include <filesystem>

#include "doc/KavoDoc.h"
#include "doc/TempFileName.h"
#include "platform/Message.h"
#include "platform/Strings.h"

namespace {

// The system hands GetTempPath a 128-character area.
constexpr size_t kTempPathArea = 128;

}  // namespace

int CKavoDoc::OnOpenDocument(const std::string& path) {
    // The framework opens the file for reading itself, and keeps it open
    // while the load step runs.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        ShowMessage(str::kDocFileNotFound, path);
        return 0;
    }
    // Only regular files: a directory or a pipe is no document.
    FILE* held =
        std::filesystem::is_regular_file(status) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!held) {
        ShowMessage(str::kDocOpenFailed);
        return 0;
    }
    const uint64_t length = std::filesystem::file_size(path, error);
    if (error) {
        std::fclose(held);
        ShowMessage(str::kDocOpenFailed);
        return 0;
    }
    if (length != 0) {
        Serialize({path, std::filesystem::path(path).filename().string(), length}, false);
    }
    std::fclose(held);

    std::string folder;
    if (!m_host.GetTempPath(folder) || folder.size() >= kTempPathArea) {
        ShowMessage(str::kTempPathTooDeep);
        return 0;
    }
    if (!FormTempFileName(folder, "S2B", 1, m_szTempName)) {
        ShowMessage(str::kTempNameFailed);
        return 0;
    }
    return 1;
}
