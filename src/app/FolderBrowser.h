// Browsing a folder's model files with Page Down and Page Up: the files whose
// names end in ".lzs" in any case, in the file manager's natural order
// (numbers in names compared as numbers), and the file after or before the
// one on screen among them, wrapping at the ends.
#pragma once

#include <QFileSystemWatcher>
#include <QString>
#include <QStringList>

// The model files of folder as full paths, in natural name order.
QStringList ModelFilesIn(const QString& folder);

// The file after (step 1) or before (step -1) file among files, which are
// in natural order, wrapping at the ends. file need not be one of them (it
// may have been removed): its place in the order counts. Empty when files
// hold no file but file.
QString NeighbourFile(const QStringList& files, const QString& file, int step);

class CFolderBrowser {
public:
    CFolderBrowser();

    // The file browsing goes on from: the document's, or the last one tried.
    // Empty for none.
    void SetPosition(const QString& path) { m_strPosition = path; }

    // The neighbour of the position in its folder as the folder is now.
    QString Neighbour(int step) const;
    // Whether the position's folder holds another model file. Asked whenever
    // the program goes idle, so it answers from a listing kept until the
    // folder changes.
    bool HasNeighbour();

private:
    QString m_strPosition;
    QString m_strListedFolder;
    QStringList m_listedNames;  // the model files' names, in no order
    bool m_bListingStale = true;
    QString m_strAnsweredPosition;
    bool m_bHasNeighbour = false;
    QFileSystemWatcher m_watcher;
};
