/*
 * Keeps the list in memory between ReadList, which replaces it, and WriteList, which stores it;
 * Add alone changes no file.
 */
#include "app/RecentFileList.h"

#include "app/PathNames.h"
#include "app/ProfileFile.h"

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

void CRecentFileList::Add(const QString& path) {
    for (int i = 0; i < m_arrNames.size(); ++i) {
        if (IsSamePath(m_arrNames[i], path)) {
            // Add keeps names unique, so one removal is enough before the new spelling goes first.
            m_arrNames.removeAt(i);
            break;
        }
    }
    m_arrNames.prepend(path);
    while (m_arrNames.size() > kSize) m_arrNames.removeLast();
}

void CRecentFileList::ReadList(const CProfileFile& profile) {
    m_arrNames.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString name = profile.ReadString(kSection, EntryKey(i));
        // Gaps close up: File1 and File3 alone give two names, which WriteList stores as File1 and
        // File2.
        if (!name.isEmpty()) m_arrNames.append(name);
    }
}

bool CRecentFileList::WriteList(const CProfileFile& profile) const {
    QList<CProfileFile::Entry> entries;
    for (int i = 0; i < m_arrNames.size(); ++i) entries.append({EntryKey(i), m_arrNames[i]});
    return profile.WriteSection(kSection, entries);
}
