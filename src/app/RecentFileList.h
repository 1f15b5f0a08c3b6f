// The recent-file list: 4 paths, most recent first, kept in the profile file
// under the section "[Recent File List]" with the keys File1 to File4.
#pragma once

#include <QString>
#include <QStringList>

class CProfileFile;

class CRecentFileList {
public:
    static constexpr int kSize = 4;

    // Puts path first; an entry for the same file moves up instead of repeating.
    void Add(const QString& path);
    const QStringList& Entries() const { return m_arrNames; }

    // Reads the entries from the profile file; a missing file gives none.
    void ReadList(const CProfileFile& profile);
    // Writes the section back, keeping the rest of the file as it is.
    bool WriteList(const CProfileFile& profile) const;

private:
    QStringList m_arrNames;
};
