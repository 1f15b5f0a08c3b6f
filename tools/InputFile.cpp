/*
 * Decides from a path's file status whether a command may go on to read it, and reports the reason
 * itself when not, so callers need only test the result. The tests run from existence through file
 * type and permission to length, and the first that fails ends the check.
 */
#include "InputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ToolError.h"
#include "platform/Message.h"
#include "platform/Strings.h"

namespace {

void ReportOpenFailure(const std::string& path, const std::string& reason) {
    ShowMessage(str::kDocOpenFailed);
    ToolError(path, reason);
}

}  // namespace

std::optional<uint64_t> CheckInput(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Copied at once, since later calls may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            std::string text = str::kDocFileNotFound;
            text.replace(text.find("%1"), 2, path);
            ShowMessage(text);
        } else {
            ReportOpenFailure(path, SystemReason(error));
        }
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        ReportOpenFailure(path, "not a regular file");
        return std::nullopt;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        ReportOpenFailure(path, SystemReason(errno));
        return std::nullopt;
    }
    if (status.st_size == 0) {
        ToolError(path, "empty file");
        return std::nullopt;
    }
    return static_cast<uint64_t>(status.st_size);
}
