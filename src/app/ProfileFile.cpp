/*
 * Parses the file afresh on each call and keeps only its path in between. A write rebuilds the
 * whole file: WriteString edits the list from ReadSection and passes it to WriteSection, which
 * puts the new section among the other lines and hands the text to WriteWholeFile. Lines of other
 * sections pass through as text, while in the written section only the given entries remain.
 */
#include "app/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "export/OutputFile.h"

namespace {

// "[name]" -> name; empty for any other line.
QString SectionName(const QString& line) {
    // "[]" yields an empty name too, so it counts as an ordinary line and ends no section.
    const QString trimmed = line.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(QLatin1Char('[')) &&
        trimmed.endsWith(QLatin1Char(']')))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return QString();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The newline that ends the file makes split return an empty last string; kept, it would add
    // one blank line at every write.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

QList<CProfileFile::Entry> CProfileFile::ReadSection(const QString& section) const {
    QList<Entry> entries;
    bool inSection = false;
    for (const QString& line : ReadLines(m_strPath)) {
        const QString name = SectionName(line);
        if (!name.isEmpty()) {
            inSection = SameName(name, section);
            continue;
        }
        // Only the first equals sign splits: "File1=/a=b" gives the key File1 and the value
        // "/a=b".
        const int equals = line.indexOf(QLatin1Char('='));
        if (inSection && equals >= 0)
            entries.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return entries;
}

QString CProfileFile::ReadString(const QString& section, const QString& key) const {
    QString value;
    for (const Entry& entry : ReadSection(section)) {
        // No break here: a later duplicate must replace an earlier one.
        if (SameName(entry.key, key)) value = entry.value;
    }
    return value;
}

bool CProfileFile::WriteSection(const QString& section, const QList<Entry>& entries) const {
    // The file without the section, and where the section stood.
    QStringList lines;
    int sectionAt = -1;
    bool inSection = false;
    for (const QString& line : ReadLines(m_strPath)) {
        const QString name = SectionName(line);
        if (!name.isEmpty()) {
            inSection = SameName(name, section);
            // An index into the kept lines, not the file's: later lines are appended behind it, so
            // it stays valid. Further places of the section are dropped, which merges them here.
            if (inSection && sectionAt < 0) sectionAt = lines.size();
        }
        if (!inSection) lines.append(line);
    }
    if (entries.isEmpty() && sectionAt < 0) return true;  // nothing to store or remove

    QStringList written;
    if (!entries.isEmpty()) {
        written.append(QLatin1Char('[') + section + QLatin1Char(']'));
        for (const Entry& entry : entries)
            written.append(entry.key + QLatin1Char('=') + entry.value);
    }
    if (sectionAt < 0) sectionAt = lines.size();
    for (int i = 0; i < written.size(); ++i) lines.insert(sectionAt + i, written[i]);

    if (!QDir().mkpath(QFileInfo(m_strPath).absolutePath())) return false;
    QString reason;
    return WriteWholeFile(m_strPath, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                          &reason);
}

bool CProfileFile::WriteString(const QString& section, const QString& key,
                               const QString& value) const {
    QList<Entry> entries;
    bool set = false;
    for (const Entry& entry : ReadSection(section)) {
        // The first match takes the new value in its place and later duplicates go; a leftover one
        // would win in ReadString.
        if (!SameName(entry.key, key))
            entries.append(entry);
        else if (!set)
            entries.append({key, value});
        set = set || SameName(entry.key, key);
    }
    if (!set) entries.append({key, value});
    return WriteSection(section, entries);
}
