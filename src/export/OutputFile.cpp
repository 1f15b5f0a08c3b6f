#include "export/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

// Writes everything to fd, retrying short writes; the error number, or 0.
int WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= written;
    }
    return 0;
}

// Written directly. The open does not wait for a reader of a pipe; the
// writes do, as a shell's redirection would.
bool WriteDevice(const QString& path, const char* data, qint64 size, QString* reason) {
    const int fd = ::open(NativePath(path).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *reason = SystemReason(errno);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int error = WriteAll(fd, data, size);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) *reason = SystemReason(error);
    return error == 0;
}

}  // namespace

bool WriteWholeFile(const QString& path, const char* data, qint64 size, QString* reason) {
    struct stat status {};
    if (::stat(NativePath(path).constData(), &status) == 0) {
        // A character device, a pipe or a socket: no temporary file can stand in for it.
        if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
            return WriteDevice(path, data, size, reason);
        // QSaveFile refuses these two in words of its own: the system's reason instead.
        int error = S_ISDIR(status.st_mode) ? EISDIR : 0;
        if (error == 0 && ::access(NativePath(path).constData(), W_OK) != 0) error = errno;
        if (error != 0) {
            *reason = SystemReason(error);
            return false;
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = file.errorString();
        return false;
    }
    // Written straight to the temporary file, so that a failure keeps the
    // system's reason; on disk before the rename makes it the file.
    int error = WriteAll(file.handle(), data, size);
    if (error == 0 && ::fsync(file.handle()) != 0) error = errno;
    if (error != 0) {
        *reason = SystemReason(error);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *reason = file.errorString();
        return false;
    }
    return true;
}

bool IsSameFile(const QString& input, const QString& output) {
    struct stat in {
    }, out{};
    if (::stat(NativePath(input).constData(), &in) == 0 &&
        ::stat(NativePath(output).constData(), &out) == 0) {
        return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
    }
    const auto canonical = [](const QString& path) {
        const QFileInfo info(path);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return folder.isEmpty() ? info.absoluteFilePath()
                                : folder + QLatin1Char('/') + info.fileName();
    };
    return canonical(input) == canonical(output);
}
