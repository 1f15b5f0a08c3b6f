#include "app/FolderBrowser.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QString FileName(const QString& path) { return QFileInfo(path).fileName(); }

// The collation of the interface's locale. The C locale's compares code
// points and knows no numbers: English, its language, stands in for it.
QLocale CollationLocale() {
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English) : locale;
}

// The natural order of names, without regard to case; names it cannot tell
// apart keep a fixed order.
class NaturalOrder {
public:
    NaturalOrder() : m_collator(CollationLocale()) {
        m_collator.setNumericMode(true);
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    bool operator()(const QString& a, const QString& b) const {
        const int order = m_collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    }

private:
    QCollator m_collator;
};

QDir ModelFolder(const QString& folder) {
    return QDir(folder, QStringLiteral("*.lzs"), QDir::Unsorted, QDir::Files);
}

}  // namespace

QStringList ModelFilesIn(const QString& folder) {
    const QDir dir = ModelFolder(folder);
    QStringList names = dir.entryList();
    std::sort(names.begin(), names.end(), NaturalOrder());
    QStringList files;
    for (const QString& name : names) files.append(dir.filePath(name));
    return files;
}

QString NeighbourFile(const QStringList& files, const QString& file, int step) {
    const QString name = FileName(file);
    QStringList others;
    for (const QString& other : files) {
        if (FileName(other) != name) others.append(other);
    }
    if (others.isEmpty()) return QString();
    const NaturalOrder before;
    if (step > 0) {
        for (const QString& other : others) {
            if (before(name, FileName(other))) return other;
        }
        return others.first();
    }
    for (auto other = others.crbegin(); other != others.crend(); ++other) {
        if (before(FileName(*other), name)) return *other;
    }
    return others.last();
}

CFolderBrowser::CFolderBrowser() {
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_watcher,
                     [this] { m_bListingStale = true; });
}

QString CFolderBrowser::Neighbour(int step) const {
    if (m_strPosition.isEmpty()) return QString();
    return NeighbourFile(ModelFilesIn(QFileInfo(m_strPosition).absolutePath()), m_strPosition,
                         step);
}

// The answer is kept until the position moves or the folder changes.
bool CFolderBrowser::HasNeighbour() {
    if (m_strPosition.isEmpty()) return false;
    const QString folder = QFileInfo(m_strPosition).absolutePath();
    if (folder != m_strListedFolder) {
        if (!m_watcher.directories().isEmpty()) m_watcher.removePaths(m_watcher.directories());
        m_strListedFolder = folder;
        m_bListingStale = true;
    }
    if (m_bListingStale) {
        // A folder that cannot be watched is listed again at every question.
        m_bListingStale = !m_watcher.directories().contains(folder) && !m_watcher.addPath(folder);
        m_listedNames = ModelFolder(folder).entryList();
        m_strAnsweredPosition.clear();
    }
    if (m_strAnsweredPosition != m_strPosition) {
        m_strAnsweredPosition = m_strPosition;
        const QString name = FileName(m_strPosition);
        m_bHasNeighbour = std::any_of(m_listedNames.cbegin(), m_listedNames.cend(),
                                      [&name](const QString& other) { return other != name; });
    }
    return m_bHasNeighbour;
}
