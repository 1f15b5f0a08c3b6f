#include "app/RecentFileList.h"

#include <QFile>
#include <QSaveFile>

#include "app/PathNames.h"

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }

// "[name]" -> name; empty for any other line.
QString SectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('[')) &&
        trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return QString();
}

bool IsOurSection(const QString& line) {
    return SectionName(line).compare(kSection, Qt::CaseInsensitive) == 0;
}

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

void CRecentFileList::Add(const QString& path) {
    for (int i = 0; i < m_arrNames.size(); ++i) {
        if (IsSamePath(m_arrNames[i], path)) {
            m_arrNames.removeAt(i);
            break;
        }
    }
    m_arrNames.prepend(path);
    while (m_arrNames.size() > kSize) m_arrNames.removeLast();
}

void CRecentFileList::ReadList(const QString& profilePath) {
    QString values[kSize];
    bool inSection = false;
    for (const QString& line : ReadLines(profilePath)) {
        if (!SectionName(line).isEmpty()) {
            inSection = IsOurSection(line);
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        for (int i = 0; i < kSize; ++i) {
            if (key.compare(EntryKey(i), Qt::CaseInsensitive) == 0)
                values[i] = line.mid(equals + 1).trimmed();
        }
    }
    m_arrNames.clear();
    for (const QString& value : values) {
        if (!value.isEmpty()) m_arrNames.append(value);
    }
}

bool CRecentFileList::WriteList(const QString& profilePath) const {
    // The file without our section, and where the section stood.
    QStringList lines;
    int sectionAt = -1;
    bool inSection = false;
    for (const QString& line : ReadLines(profilePath)) {
        if (!SectionName(line).isEmpty()) {
            inSection = IsOurSection(line);
            if (inSection && sectionAt < 0) sectionAt = lines.size();
        }
        if (!inSection) lines.append(line);
    }
    if (m_arrNames.isEmpty() && sectionAt < 0)
        return true;  // nothing to store and nothing to remove

    QStringList section;
    if (!m_arrNames.isEmpty()) {
        section.append(QLatin1Char('[') + kSection + QLatin1Char(']'));
        for (int i = 0; i < m_arrNames.size(); ++i)
            section.append(EntryKey(i) + QLatin1Char('=') + m_arrNames[i]);
    }
    if (sectionAt < 0) sectionAt = lines.size();
    for (int i = 0; i < section.size(); ++i) lines.insert(sectionAt + i, section[i]);

    QSaveFile file(profilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit();
}
