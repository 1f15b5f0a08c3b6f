// Files written whole or not at all. A regular file (or a path that does not
// exist yet) is written to a temporary file in its folder, flushed, synced to
// disk and renamed into place only when complete: on any failure the old
// file stays as it was and no temporary file is left. A device such as
// /dev/null is written directly. Every failure comes back as the system's
// reason ("No space left on device").
#pragma once

#include <QByteArray>
#include <QString>

// Writes size bytes at data to path. False, with *reason set, on failure.
bool WriteWholeFile(const QString& path, const char* data, qint64 size, QString* reason);
inline bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* reason) {
    return WriteWholeFile(path, bytes.constData(), bytes.size(), reason);
}

// True when output names the same file as input: the same device and inode
// when both exist, else the same canonical path (for an output that does not
// exist yet, its folder's canonical path and its name).
bool IsSameFile(const QString& input, const QString& output);
