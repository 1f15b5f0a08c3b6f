// The files of one export: the side files named after the main file's stem,
// beside it, and the writing of them all, side files first, so that the main
// file never names a file that is not there.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct ExportFile {
    QString path;
    QByteArray bytes;
};

// Names of the files that go beside the main file path.
class CSideFiles {
public:
    explicit CSideFiles(const QString& mainPath);

    // STEM + suffix: the name a side file has beside the main file ("STEM.bin").
    QString Name(const QString& suffix) const { return m_stem + suffix; }
    // The path of a side file called name.
    QString Path(const QString& name) const { return m_folder + name; }
    // STEM_P.png, the image of texture layer P.
    QString LayerImageName(int layer) const;

private:
    QString m_folder;  // as given, up to and including the last '/'; empty for none
    QString m_stem;
};

// Writes each file whole, in order, and stops at the first that fails, with
// *error = "PATH: reason".
bool WriteExportFiles(const std::vector<ExportFile>& files, QString* error);
