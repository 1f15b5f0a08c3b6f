// The profile file: the program's private INI file of "[section]" headers
// and "key=value" lines, read and written one section at a time so that the
// rest of the file stays as it is. Section and key names compare without
// regard to case. Qt's own INI format is not used: it would escape the
// spaces of "[Recent File List]".
#pragma once

#include <QList>
#include <QString>

class CProfileFile {
public:
    struct Entry {
        QString key;
        QString value;
    };

    explicit CProfileFile(QString path) : m_strPath(std::move(path)) {}

    // The section's entries in file order, from every place the section
    // appears; none when the file or the section is missing.
    QList<Entry> ReadSection(const QString& section) const;
    // The last value of key in section; empty when it has none.
    QString ReadString(const QString& section, const QString& key) const;

    // Replaces the section with entries where it first appeared (at the
    // end if it is new), or removes it when entries is empty; the folder is
    // made if need be. False when the file cannot be written.
    bool WriteSection(const QString& section, const QList<Entry>& entries) const;
    // Sets key in section, keeping the section's other keys.
    bool WriteString(const QString& section, const QString& key, const QString& value) const;

private:
    QString m_strPath;
};
