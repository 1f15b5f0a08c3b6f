#include "OutputFiles.h"

#include <sys/stat.h>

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

bool WriteOutput(const std::string& path, const char* data, size_t size) {
    QString reason;
    if (WriteWholeFile(QtPath(path), data, static_cast<qint64>(size), &reason)) return true;
    ToolError(path, reason.toStdString());
    return false;
}

bool WritePng(const std::string& path, const QImage& image) {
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
    const int error = errno;
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
    ToolError(folder, SystemReason(error == EEXIST ? ENOTDIR : error));
    return false;
}

bool FlushStandardOutput() {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    ToolError("standard output", errno != 0 ? SystemReason(errno) : "write error");
    return false;
}
