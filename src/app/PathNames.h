// Full and canonical path names of documents.
#pragma once

#include <QString>

// The absolute, cleaned form of path, as the document's path name is kept.
QString FullPath(const QString& path);

// True when both name the same file: their canonical paths (symbolic links
// resolved) are equal. The comparison is exact, since the file system is
// case-sensitive: two names that differ only in case are two files.
bool IsSamePath(const QString& a, const QString& b);
