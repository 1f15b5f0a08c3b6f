/*
 * Guards and writes the tool's output: it refuses an output that is also an input, checks or makes
 * folders, and writes files and images. Failures are reported here through ToolError, so callers
 * need only act on the result. Note that true from the two same-file checks means refusal, while
 * elsewhere it means success.
 */
#include "OutputFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageWriter>
#include <cerrno>
#include <cstdio>

#include "ToolError.h"
#include "export/OutputFile.h"

namespace {

QString QtPath(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace

bool IsOutputTheInput(const std::string& input, const std::string& output) {
    if (!IsSameFile(QtPath(input), QtPath(output))) return false;
    ToolError(output, "is the same file as the input " + input);
    return true;
}

CInputFiles::CInputFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0)
            m_paths.emplace(std::make_pair(status.st_dev, status.st_ino), path);
    }
}

bool CInputFiles::IsAnInput(const std::string& output) const {
    struct stat status {};
    // An output that does not exist yet cannot be one of the inputs.
    if (::stat(output.c_str(), &status) != 0) return false;
    const auto input = m_paths.find(std::make_pair(status.st_dev, status.st_ino));
    if (input == m_paths.end()) return false;
    ToolError(output, "is the same file as the input " + input->second);
    return true;
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + '/' + name;
}

bool CheckOutputFolder(const std::string& folder) {
    struct stat status {};
    int error = 0;
    if (::stat(folder.c_str(), &status) != 0)
        error = errno;
    else if (!S_ISDIR(status.st_mode))
        error = ENOTDIR;
    else if (::access(folder.c_str(), W_OK | X_OK) != 0)
        error = errno;
    if (error == 0) return true;
    ToolError(folder, SystemReason(error));
    return false;
}

bool WriteOutput(const std::string& path, const char* data, size_t size) {
    QString reason;
    if (WriteWholeFile(QtPath(path), data, static_cast<qint64>(size), &reason)) return true;
    ToolError(path, reason.toStdString());
    return false;
}

bool WritePng(const std::string& path, const QImage& image) {
    // The image is encoded in memory first, so an encoding failure never touches the output file.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image)) {
        ToolError(path, writer.errorString().toStdString());
        return false;
    }
    return WriteOutput(path, bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool MakeFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0777) == 0) return true;
    // Saved before stat can overwrite it. A folder that already exists counts as success; another
    // kind of file in its place is reported as not a directory.
    const int error = errno;
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
    ToolError(folder, SystemReason(error == EEXIST ? ENOTDIR : error));
    return false;
}

bool FlushStandardOutput() {
    // Cleared because ferror can report an earlier write's failure while fflush succeeds and
    // leaves errno alone.
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    ToolError("standard output", errno != 0 ? SystemReason(errno) : "write error");
    return false;
}
