// Opening documents: File Open and its dialog, File New, dropped files, the
// same-path rule, and the recent-file list in the profile file.
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/ViewWidget.h"
#include "doc/KavoDoc.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

using namespace apptest;

namespace {

// Drives the real application window through its ways of opening a file and checks which file,
// model and recent-file entries result. Each test creates a Sandbox, writes its files there, and
// then starts a RunningApp on them, so the application is destroyed before the folder it works in.
// Actions arrive as key sequences, commands, synthetic drag events or direct OpenDocumentFile
// calls. Results are read back from the path name, the document and the profile file. The model
// index doubles as a marker: tests step it to 1, and a fresh load is recognised by its return to
// 0.
QStringList ListedNames(QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

}  // namespace

// Qt Test runs the private slots in declaration order. The slot ending in _data is no test itself:
// it supplies the rows for the slot of the same name.
class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void openDialogOffersLzsFilesInEitherCaseAndAllFiles();
    void fileNewKeepsTheSetAndReturnsToTheFirstModel();
    void droppedFilesOpenInTurnAndTheLastStays();
    void droppedFilesAreTakenAsACopy_data();
    void droppedFilesAreTakenAsACopy();
    void theFileAlreadyLoadedIsNotLoadedAgain();
    void namesThatDifferInCaseAreTwoFiles();
    void recentFilesAreWrittenAtExit();
    void recentFilesKeepFourAndTheRestOfTheProfile();
};

void DocumentTest::openDialogOffersLzsFilesInEitherCaseAndAllFiles() {
    Sandbox sandbox;
    const QString folder = sandbox.Path(QStringLiteral("models"));
    QVERIFY(QDir().mkpath(folder));
    // All five files hold the same valid model, so only the name decides what a filter lists:
    // three spellings of the extension match the first filter, and the other two names appear only
    // under the second.
    for (const char* name : {"upper.LZS", "lower.lzs", "mixed.Lzs", "note.txt", "noext"})
        QVERIFY(WriteFile(folder + QLatin1Char('/') + QLatin1String(name), ModelFile(1)));
    RunningApp run({});
    QVERIFY(run.WaitShown());

    // A failed check inside the lambda returns from the lambda alone, and if no dialog opens none
    // of them runs. This flag turns a dialog that never appeared into a failure.
    bool seen = false;
    WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        seen = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("開く"));
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters(), (QStringList{QStringLiteral("lzs Files (*.lzs)"),
                                                     QStringLiteral("すべてのﾌｧｲﾙ (*.*)")}));
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("lzs Files (*.lzs)"));
        dialog->setDirectory(folder);
        // The dialog reads a folder in the background, so the list is polled until it settles.
        QTRY_COMPARE(ListedNames(dialog),
                     (QStringList{QStringLiteral("lower.lzs"), QStringLiteral("mixed.Lzs"),
                                  QStringLiteral("upper.LZS")}));
        dialog->selectNameFilter(QStringLiteral("すべてのﾌｧｲﾙ (*.*)"));
        // Selecting a filter from code does not emit the signal that a user's choice does, so it
        // is emitted by hand for whatever listens to it.
        emit dialog->filterSelected(dialog->selectedNameFilter());
        // Five includes noext, which must be listed although the filter is written *.* and the
        // name has no dot.
        QTRY_COMPARE(ListedNames(dialog).size(), 5);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral("upper.LZS"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keySequence(&run.Frame(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QVERIFY(seen);
    QCOMPARE(run.App().GetPathName(), folder + QStringLiteral("/upper.LZS"));
    QCOMPARE(run.Doc().m_bModelLoaded, 1);
}

void DocumentTest::fileNewKeepsTheSetAndReturnsToTheFirstModel() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("two.LZS"));
    QVERIFY(WriteFile(file, ModelFile(2)));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    run.Frame().OnCommand(ID_MODEL_NEXT);
    QCOMPARE(run.Doc().m_nModelIndex, 1);
    // The pointer is kept to show that File New leaves the very same set in place, not an equal
    // one loaded again.
    const MODELSET* set = run.Doc().m_pModelSet;

    QTest::keySequence(&run.Frame(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(run.Doc().m_pModelSet, set);
    QCOMPARE(run.Doc().m_bModelLoaded, 1);
    QCOMPARE(run.Doc().m_strFileName, std::string("two.LZS"));
    QCOMPARE(run.Doc().m_nModelIndex, 0);
    QCOMPARE(run.View().m_nCurrentModel, 0);
    // A new document has no path: the same file opens again.
    QVERIFY(run.App().GetPathName().isEmpty());
    // Moves off the first model again, so that index 0 after the next open can only come from a
    // real load.
    run.Frame().OnCommand(ID_MODEL_NEXT);
    QVERIFY(run.App().OpenDocumentFile(file));
    QCOMPARE(run.Doc().m_nModelIndex, 0);
}

void DocumentTest::droppedFilesOpenInTurnAndTheLastStays() {
    Sandbox sandbox;
    const QString first = sandbox.Path(QStringLiteral("first.LZS"));
    const QString second = sandbox.Path(QStringLiteral("second.LZS"));
    QVERIFY(WriteFile(first, ModelFile(1)));
    QVERIFY(WriteFile(second, ModelFile(2)));
    RunningApp run({});
    QVERIFY(run.WaitShown());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    const QPoint at = run.ViewWidget().geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&run.Frame(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&run.Frame(), &drop);
    QVERIFY(drop.isAccepted());

    // Polls because the files may be opened after the drop event has returned. The two objects
    // checked next identify the second file, and the recent list, newest first, proves that the
    // first was opened on the way.
    QTRY_COMPARE(run.App().GetPathName(), second);
    QCOMPARE(run.Doc().m_pModelSet->nObjects, 2u);
    QCOMPARE(run.App().GetRecentFiles().Entries(), (QStringList{second, first}));
}

// What the drag-enter, drag-move and drop events report back to the source:
// a copy, whatever it proposes, so that it never deletes the user's file; a
// source that offers no copy is refused and nothing opens.
void DocumentTest::droppedFilesAreTakenAsACopy_data() {
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("accepted");
    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    // Qt derives the proposed action from the modifiers: Shift proposes a move and Control a copy,
    // as long as the source offers it.
    QTest::newRow("copy or move, move proposed") << copyOrMove << int(Qt::ShiftModifier) << true;
    QTest::newRow("copy or move, copy proposed") << copyOrMove << int(Qt::ControlModifier) << true;
    QTest::newRow("copy, move or link")
        << int(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) << int(Qt::NoModifier) << true;
    QTest::newRow("copy only") << int(Qt::CopyAction) << int(Qt::NoModifier) << true;
    QTest::newRow("move only") << int(Qt::MoveAction) << int(Qt::NoModifier) << false;
}

void DocumentTest::droppedFilesAreTakenAsACopy() {
    QFETCH(int, offered);
    QFETCH(int, modifiers);
    QFETCH(bool, accepted);
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("dropped.LZS"));
    QVERIFY(WriteFile(file, ModelFile(1)));
    RunningApp run({});
    QVERIFY(run.WaitShown());

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = run.ViewWidget().geometry().center();
    const auto actions = Qt::DropActions(offered);
    const auto keys = Qt::KeyboardModifiers(modifiers);
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&run.Frame(), &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&run.Frame(), &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, keys);
    // Makes sure the Shift row really proposes a move. Otherwise the later check for CopyAction
    // would pass without the window having chosen anything.
    if (modifiers == Qt::ShiftModifier) QCOMPARE(drop.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(&run.Frame(), &drop);

    // The enter and move events derive from QDropEvent. The casts give the list a single element
    // type, so one loop can check all three.
    for (QDropEvent* event :
         {static_cast<QDropEvent*>(&enter), static_cast<QDropEvent*>(&move), &drop}) {
        QCOMPARE(event->isAccepted(), accepted);
        if (accepted) QCOMPARE(event->dropAction(), Qt::CopyAction);
    }
    if (accepted) {
        QTRY_COMPARE(run.App().GetPathName(), file);
    } else {
        // That nothing opens cannot be polled for, so a fixed wait gives a deferred open time to
        // show itself.
        QTest::qWait(50);
        QVERIFY(run.App().GetPathName().isEmpty());
    }
    QVERIFY(QFile::exists(file));
}

void DocumentTest::theFileAlreadyLoadedIsNotLoadedAgain() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("two.LZS"));
    const QString link = sandbox.Path(QStringLiteral("link.LZS"));
    QVERIFY(WriteFile(file, ModelFile(2)));
    QVERIFY(QFile::link(file, link));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    run.Frame().OnCommand(ID_MODEL_NEXT);

    // The same file by its own path, through a symbolic link and with a ./ step in the path. A
    // reload would put the index back to 0, and the path must stay the one first opened, even
    // after the link.
    for (const QString& again : {file, link, sandbox.Path(QStringLiteral("./two.LZS"))}) {
        QVERIFY(run.App().OpenDocumentFile(again));
        QCOMPARE(run.Doc().m_nModelIndex, 1);  // not loaded again
        QCOMPARE(run.App().GetPathName(), file);
    }
}

void DocumentTest::namesThatDifferInCaseAreTwoFiles() {
    Sandbox sandbox;
    const QString upper = sandbox.Path(QStringLiteral("MODEL.LZS"));
    const QString lower = sandbox.Path(QStringLiteral("model.lzs"));
    // Needs a file system that tells case apart; elsewhere the second write would replace the
    // first. The differing object counts, 2 and 1, show which file is loaded.
    QVERIFY(WriteFile(upper, ModelFile(2)));
    QVERIFY(WriteFile(lower, ModelFile(1)));
    RunningApp run({upper});
    QVERIFY(run.WaitShown());
    run.Frame().OnCommand(ID_MODEL_NEXT);
    QCOMPARE(run.Doc().m_nModelIndex, 1);

    QVERIFY(run.App().OpenDocumentFile(lower));
    QCOMPARE(run.App().GetPathName(), lower);
    QCOMPARE(run.Doc().m_nModelIndex, 0);
    QCOMPARE(run.Doc().m_pModelSet->nObjects, 1u);
}

// Only opens the framework counts as successful enter the list: a file that
// is no LZS file does, a missing one does not.
void DocumentTest::recentFilesAreWrittenAtExit() {
    Sandbox sandbox;
    const QString a = sandbox.Path(QStringLiteral("a b.LZS"));
    const QString b = sandbox.Path(QStringLiteral("b.LZS"));
    const QString text = sandbox.Path(QStringLiteral("text.LZS"));
    QVERIFY(WriteFile(a, ModelFile(1)));
    QVERIFY(WriteFile(b, ModelFile(1)));
    QVERIFY(WriteFile(text, {'t', 'e', 'x', 't'}));
    {
        MessageBoxRecorder recorder;
        RunningApp run({a});
        QVERIFY(run.WaitShown());
        QVERIFY(run.App().OpenDocumentFile(text));
        QVERIFY(run.App().OpenDocumentFile(b));
        QVERIFY(!run.App().OpenDocumentFile(sandbox.Path(QStringLiteral("missing.LZS"))));
        // Opening a again moves its entry to the top instead of adding a second one. The list
        // grows from a to text, a and then b, text, a; the missing file changes nothing, and this
        // open leaves a, b, text.
        QVERIFY(run.App().OpenDocumentFile(a));
        QCOMPARE(recorder.boxes.size(), 2);
        // Opening files changes only the list in memory; the profile does not exist until the
        // application exits.
        QVERIFY(!QFile::exists(sandbox.ProfilePath()));
        run.App().ExitInstance();
    }
    QVERIFY(sandbox.ProfilePath().endsWith(QStringLiteral("/kavo_app_DocumentTest.INI")));
    QCOMPARE(ReadText(sandbox.ProfilePath()),
             QStringLiteral("[Recent File List]\nFile1=%1\nFile2=%2\nFile3=%3\n").arg(a, b, text));

    // Another INI reader finds the same entries.
    QSettings settings(sandbox.ProfilePath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Recent File List"));
    QCOMPARE(settings.value(QStringLiteral("File1")).toString(), a);
    QCOMPARE(settings.value(QStringLiteral("File3")).toString(), text);
}

void DocumentTest::recentFilesKeepFourAndTheRestOfTheProfile() {
    Sandbox sandbox;
    QStringList files;
    for (int i = 1; i <= 5; ++i) {
        files << sandbox.Path(QStringLiteral("m%1.LZS").arg(i));
        QVERIFY(WriteFile(files.last(), ModelFile(1)));
    }
    // The profile's folder may not exist yet, and opening a file for writing does not create it.
    QVERIFY(QDir().mkpath(QFileInfo(sandbox.ProfilePath()).absolutePath()));
    QFile profile(sandbox.ProfilePath());
    QVERIFY(profile.open(QIODevice::WriteOnly));
    // The section and the first key are in lower case and the second entry has spaces around its
    // equals sign. Both entries must still be read, and the sections on either side must survive
    // the rewrite.
    profile.write(QStringLiteral(
                      "[Other]\nKey=Value\n[recent file list]\nfile1=%1\nFile2 = %2\n[Last]\nA=1\n")
                      .arg(files[0], files[1])
                      .toUtf8());
    profile.close();
    {
        RunningApp run({});
        QCOMPARE(run.App().GetRecentFiles().Entries(), (QStringList{files[0], files[1]}));
        // Opens m3, m4 and m5 on top of m1, m2. After m4 the list is full with m4, m3, m1, m2; m5
        // then pushes out m2, the oldest.
        for (int i = 2; i < 5; ++i) QVERIFY(run.App().OpenDocumentFile(files[i]));
    }
    // Read after the application's scope has ended, which is when the profile is written here,
    // without an explicit ExitInstance. The section keeps its place between the others, but its
    // heading and keys take the standard spelling.
    QCOMPARE(ReadText(sandbox.ProfilePath()),
             QStringLiteral("[Other]\nKey=Value\n[Recent File List]\nFile1=%1\nFile2=%2\nFile3=%3\n"
                            "File4=%4\n[Last]\nA=1\n")
                 .arg(files[4], files[3], files[2], files[0]));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(DocumentTest)
#include "DocumentTest.moc"
