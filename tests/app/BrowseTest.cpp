// Page Down and Page Up through the model files of a folder: natural order,
// wrapping, a file that fails on the way, files added and removed while
// browsing, the menu items' state, and the same-path rule.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>

#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "doc/KavoDoc.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

using namespace apptest;

namespace {

const QString kNextItem = QStringLiteral("次のﾌｧｲﾙ(&N)\tPage Down");
const QString kPrevItem = QStringLiteral("前のﾌｧｲﾙ(&P)\tPage Up");

QAction* FileMenuItem(CMainFrame& frame, const QString& text) {
    for (QAction* action : frame.menuBar()->actions().first()->menu()->actions()) {
        if (action->text() == text) return action;
    }
    qFatal("no File menu item %s", qPrintable(text));
}

// Both items' state after the update handlers have run.
QList<bool> BrowseItemsEnabled(CMainFrame& frame) {
    frame.UpdateCommandUI();
    return {FileMenuItem(frame, kNextItem)->isEnabled(),
            FileMenuItem(frame, kPrevItem)->isEnabled()};
}

void Press(CMainFrame& frame, Qt::Key key) { QTest::keyClick(&frame, key); }

// Keys reach the window's accelerators only while it is active. With no
// window manager under Xvfb nothing gives the main window the keyboard back
// when its message box closes, as a window manager does: the test does.
bool ActivateAfterTheBox(CMainFrame& frame) {
    frame.activateWindow();
    return QTest::qWaitForWindowActive(&frame);
}

}  // namespace

class BrowseTest : public QObject {
    Q_OBJECT
private slots:
    void pageDownAndUpGoThroughTheFolder();
    void aFileThatFailsToOpenIsPassedByTheNextPress();
    void itemsAreDisabledWithoutAnotherModelFile();
    void theFileOnScreenIsNotLoadedAgain();
};

// m1, m2 (no LZS file), m10 in natural order; the text file and the folder
// named like a model file are passed over.
void BrowseTest::pageDownAndUpGoThroughTheFolder() {
    Sandbox sandbox;
    const QString folder = sandbox.Path(QStringLiteral("models"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub.lzs")));
    const QString m1 = folder + QStringLiteral("/m1.LZS");
    const QString m2 = folder + QStringLiteral("/m2.lzs");
    const QString m5 = folder + QStringLiteral("/m5.lzs");
    const QString m10 = folder + QStringLiteral("/m10.Lzs");
    QVERIFY(WriteFile(m1, ModelFile(1)));
    QVERIFY(WriteFile(m2, {'n', 'o', 't', ' ', 'l', 'z', 's'}));
    QVERIFY(WriteFile(m10, ModelFile(2)));
    QVERIFY(WriteFile(folder + QStringLiteral("/notes.txt"), ModelFile(1)));
    RunningApp run({m1});
    QVERIFY(run.WaitShown());
    QCOMPARE(BrowseItemsEnabled(run.Frame()), (QList<bool>{true, true}));

    MessageBoxRecorder recorder;
    Press(run.Frame(), Qt::Key_PageDown);
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().text, QStringLiteral("LZSファイルではありません"));
    QCOMPARE(run.App().GetPathName(), m2);
    QCOMPARE(run.Doc().m_strFileName, std::string("m2.lzs"));
    QVERIFY(ActivateAfterTheBox(run.Frame()));

    // On past the failing file, then round the end, and back.
    const struct {
        Qt::Key key;
        QString path;
        uint32_t objects;
    } steps[] = {{Qt::Key_PageDown, m10, 2}, {Qt::Key_PageDown, m1, 1}, {Qt::Key_PageUp, m10, 2}};
    for (const auto& step : steps) {
        Press(run.Frame(), step.key);
        QCOMPARE(run.App().GetPathName(), step.path);
        QCOMPARE(run.Doc().m_bModelLoaded, 1);
        QCOMPARE(run.Doc().m_pModelSet->nObjects, step.objects);
    }
    QCOMPARE(recorder.boxes.size(), 1);

    // A file added while browsing is in the order at the next press; the
    // place of a file removed while on screen still counts.
    QVERIFY(WriteFile(m5, ModelFile(3)));
    Press(run.Frame(), Qt::Key_PageUp);
    QCOMPARE(run.App().GetPathName(), m5);
    QCOMPARE(run.Doc().m_pModelSet->nObjects, 3u);
    QVERIFY(QFile::remove(m5));
    Press(run.Frame(), Qt::Key_PageDown);
    QCOMPARE(run.App().GetPathName(), m10);
    QCOMPARE(recorder.boxes.size(), 1);

    QCOMPARE(run.App().GetRecentFiles().Entries(), (QStringList{m10, m5, m1, m2}));
}

// The temporary name cannot be made: the open fails and the file on screen
// stays, but the next press goes on from the file that failed.
void BrowseTest::aFileThatFailsToOpenIsPassedByTheNextPress() {
    Sandbox sandbox;
    QStringList files;
    for (const char* name : {"a.lzs", "b.lzs", "c.lzs"}) {
        files << sandbox.Path(QLatin1String(name));
        QVERIFY(WriteFile(files.last(), ModelFile(1)));
    }
    RunningApp run({files[0]});
    QVERIFY(run.WaitShown());

    MessageBoxRecorder recorder;
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(sandbox.Path(QStringLiteral("no such folder"))));
    Press(run.Frame(), Qt::Key_PageDown);
    if (hadTmpdir)
        qputenv("TMPDIR", tmpdir);
    else
        qunsetenv("TMPDIR");
    QVERIFY(ActivateAfterTheBox(run.Frame()));
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().text,
             QStringLiteral("ファイルのパスが深すぎるため、テンポラリを作成できません。"));
    QCOMPARE(run.App().GetPathName(), files[0]);
    QCOMPARE(run.App().GetRecentFiles().Entries(), QStringList{files[0]});

    Press(run.Frame(), Qt::Key_PageDown);
    QCOMPARE(run.App().GetPathName(), files[2]);
    Press(run.Frame(), Qt::Key_PageUp);
    QCOMPARE(run.App().GetPathName(), files[1]);
    QCOMPARE(recorder.boxes.size(), 1);
}

// No file open, or none other in the folder: both items greyed and both keys
// do nothing. A file added to the folder enables them.
void BrowseTest::itemsAreDisabledWithoutAnotherModelFile() {
    Sandbox sandbox;
    const QString solo = sandbox.Path(QStringLiteral("solo.LZS"));
    QVERIFY(WriteFile(solo, ModelFile(2)));
    QVERIFY(WriteFile(sandbox.Path(QStringLiteral("other.txt")), ModelFile(1)));
    RunningApp run({});
    QVERIFY(run.WaitShown());
    QCOMPARE(BrowseItemsEnabled(run.Frame()), (QList<bool>{false, false}));

    MessageBoxRecorder recorder;
    QVERIFY(run.App().OpenDocumentFile(solo));
    QCOMPARE(BrowseItemsEnabled(run.Frame()), (QList<bool>{false, false}));
    run.Frame().OnCommand(ID_MODEL_NEXT);
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        Press(run.Frame(), key);
        QCOMPARE(run.Doc().m_nModelIndex, 1);  // not loaded again
    }

    QVERIFY(WriteFile(sandbox.Path(QStringLiteral("other.lzs")), ModelFile(1)));
    QTRY_COMPARE(BrowseItemsEnabled(run.Frame()), (QList<bool>{true, true}));

    // A new document has no file.
    QTest::keySequence(&run.Frame(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(BrowseItemsEnabled(run.Frame()), (QList<bool>{false, false}));
    Press(run.Frame(), Qt::Key_PageDown);
    QVERIFY(run.App().GetPathName().isEmpty());
    QVERIFY(recorder.boxes.isEmpty());
}

// A link to the file on screen is the same file: it only brings the window
// forward, and the next press goes on from the link.
void BrowseTest::theFileOnScreenIsNotLoadedAgain() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("a.lzs"));
    const QString link = sandbox.Path(QStringLiteral("b.lzs"));
    const QString other = sandbox.Path(QStringLiteral("c.lzs"));
    QVERIFY(WriteFile(file, ModelFile(2)));
    QVERIFY(QFile::link(file, link));
    QVERIFY(WriteFile(other, ModelFile(1)));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    run.Frame().OnCommand(ID_MODEL_NEXT);

    Press(run.Frame(), Qt::Key_PageDown);
    QCOMPARE(run.App().GetPathName(), file);
    QCOMPARE(run.Doc().m_nModelIndex, 1);
    Press(run.Frame(), Qt::Key_PageDown);
    QCOMPARE(run.App().GetPathName(), other);
    QCOMPARE(run.Doc().m_nModelIndex, 0);
}

QTEST_MAIN(BrowseTest)
#include "BrowseTest.moc"
