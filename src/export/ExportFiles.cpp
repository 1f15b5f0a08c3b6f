/*
 * Splits the main file's path into folder and stem to name side files, and writes a list of files.
 */
#include "export/ExportFiles.h"

#include <QFileInfo>

#include "export/OutputFile.h"

// "a/b.c.gltf" gives folder "a/" and stem "b.c".
CSideFiles::CSideFiles(const QString& mainPath)
    : m_folder(mainPath.left(mainPath.lastIndexOf(QLatin1Char('/')) + 1)),
      m_stem(QFileInfo(mainPath).completeBaseName()) {}

QString CSideFiles::LayerImageName(int layer) const {
    return Name(QLatin1Char('_') + QString::number(layer) + QStringLiteral(".png"));
}

bool WriteExportFiles(const std::vector<ExportFile>& files, QString* error) {
    for (const ExportFile& file : files) {
        QString reason;
        if (!WriteWholeFile(file.path, file.bytes, &reason)) {
            *error = file.path + QStringLiteral(": ") + reason;
            // Files written before the failure stay on disk.
            return false;
        }
    }
    return true;
}
