/*
 * Resolves paths through the file system to compare them.
 */
#include "app/PathNames.h"

#include <QFileInfo>

namespace {

QString CanonicalOrFull(const QString& path) {
    // Empty when the file does not exist, so the absolute path stands in.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? FullPath(path) : canonical;
}

}  // namespace

QString FullPath(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

bool IsSamePath(const QString& a, const QString& b) {
    return CanonicalOrFull(a) == CanonicalOrFull(b);
}
