// Start-up: with no argument, with a file, with files that fail, with the
// print switches and the framework's other switches; the message box; the
// viewer started where there is no display.
#include <QFile>
#include <QProcess>
#include <QTest>

#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "doc/KavoDoc.h"
#include "platform/Strings.h"
#include "render/KavoView.h"

using namespace apptest;

// Checks what the program does with its command line, mostly by running it inside the test
// process. Where message boxes matter, the MessageBoxRecorder is created before RunningApp,
// because the boxes appear during start-up. Started() tells the two outcomes apart: true when the
// program goes on with its window, false when it ends, as for a missing file or a print switch.
// The last test runs the viewer as a separate process, since it needs an environment without a
// usable display.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithEmptyDocumentWithoutArguments();
    void startsWithTheFileItNames();
    void startsWithTheBundledSample();
    void notAnLzsFileShowsTheMessageAndThePlaceholder();
    void missingFileEndsTheProgramAfterTheMessage();
    void printSwitchesLoadHiddenAndEnd_data();
    void printSwitchesLoadHiddenAndEnd();
    void otherSwitchesAreIgnored_data();
    void otherSwitchesAreIgnored();
    void mainWindowIs320By320CaptionedKavo();
    void withoutADisplayOneLineSaysWhy_data();
    void withoutADisplayOneLineSaysWhy();
};

void StartupTest::startsWithEmptyDocumentWithoutArguments() {
    Sandbox sandbox;
    MessageBoxRecorder recorder;
    RunningApp run({});
    QVERIFY(run.Started());
    QVERIFY(run.WaitShown());
    // An empty start leaves no model set at all, and it is not reported as an error.
    QCOMPARE(run.Doc().m_pModelSet, nullptr);
    QCOMPARE(run.Doc().m_bModelLoaded, 0);
    QVERIFY(run.App().GetPathName().isEmpty());
    QVERIFY(recorder.boxes.isEmpty());
}

void StartupTest::startsWithTheFileItNames() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("two.LZS"));
    QVERIFY(WriteFile(file, ModelFile(2)));
    MessageBoxRecorder recorder;
    RunningApp run({file});
    QVERIFY(run.Started());
    QVERIFY(run.WaitShown());
    QCOMPARE(run.Doc().m_bModelLoaded, 1);
    QCOMPARE(run.Doc().m_pModelSet->nObjects, 2u);
    QCOMPARE(run.Doc().m_nModelIndex, 0);
    // The document and the view each hold a model index; both must start at the first model.
    QCOMPARE(run.View().m_nCurrentModel, 0);
    QCOMPARE(run.App().GetPathName(), file);
    QCOMPARE(run.Frame().windowTitle(), QStringLiteral("KAVO"));
    QVERIFY(recorder.boxes.isEmpty());
}

void StartupTest::startsWithTheBundledSample() {
    const QString sample = qEnvironmentVariable("KAVO_SAMPLE");
    // An unset variable gives an empty path, which does not exist either, so the test is skipped
    // instead of failing.
    if (!QFile::exists(sample)) QSKIP("the bundled sample has not been made");
    Sandbox sandbox;
    MessageBoxRecorder recorder;
    RunningApp run({sample});
    QVERIFY(run.Started());
    QVERIFY(run.WaitShown());
    QCOMPARE(run.Doc().m_bModelLoaded, 1);
    // The document keeps the bare file name, without the directory.
    QCOMPARE(run.Doc().m_strFileName, std::string("sample.LZS"));
    // Retried because the display lists may be built only after the window has been shown.
    QTRY_COMPARE(run.Doc().m_bListsBuilt, 1);
    QVERIFY(recorder.boxes.isEmpty());
}

// The real box: the application title, the warning icon, one OK button.
void StartupTest::notAnLzsFileShowsTheMessageAndThePlaceholder() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("text.LZS"));
    QVERIFY(WriteFile(file, {'n', 'o', 't', ' ', 'l', 'z', 's'}));
    MessageBoxRecorder recorder;
    RunningApp run({file});
    // Unlike a missing file, a file with the wrong content does not end the program: the window
    // opens with no model loaded.
    QVERIFY(run.Started());
    QVERIFY(run.WaitShown());
    QCOMPARE(recorder.boxes.size(), 1);
    const SeenBox& box = recorder.boxes.first();
    QCOMPARE(box.title, QStringLiteral("ZARVEK 3D model Viewer for Windows95/NT v0.01"));
    QCOMPARE(box.text, QStringLiteral("LZSファイルではありません"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, 1);
    QVERIFY(box.okIsTheButton);
    QCOMPARE(run.Doc().m_bModelLoaded, 0);
    // The name is kept although loading failed.
    QCOMPARE(run.Doc().m_strFileName, std::string("text.LZS"));
}

void StartupTest::missingFileEndsTheProgramAfterTheMessage() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("missing.LZS"));
    MessageBoxRecorder recorder;
    RunningApp run({file});
    QVERIFY(!run.Started());
    QCOMPARE(recorder.boxes.size(), 1);
    // The message names the full path, just as it was given.
    QCOMPARE(recorder.boxes.first().text, QStringLiteral("%1 が見つかりません。").arg(file));
    QCOMPARE(recorder.boxes.first().icon, QMessageBox::Warning);
    // The frame may not exist after a failed start, so the pointer is tested before Frame() is
    // used.
    QVERIFY(!run.App().GetMainFrame() || !run.Frame().isVisible());
}

void StartupTest::printSwitchesLoadHiddenAndEnd_data() {
    QTest::addColumn<QStringList>("switches");
    QTest::newRow("/p") << QStringList{QStringLiteral("/p")};
    QTest::newRow("/pt with printer, driver, port")
        << QStringList{QStringLiteral("/pt"), QStringLiteral("printer"), QStringLiteral("driver"),
                       QStringLiteral("port")};
    QTest::newRow("-p") << QStringList{QStringLiteral("-p")};
}

void StartupTest::printSwitchesLoadHiddenAndEnd() {
    QFETCH(QStringList, switches);
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("one.LZS"));
    QVERIFY(WriteFile(file, ModelFile(1)));
    MessageBoxRecorder recorder;
    QStringList arguments = switches;
    // Puts the file right after the switch: "/pt" becomes "/pt file printer driver port". For a
    // lone "/p" index 1 is the end of the list, which insert() allows.
    arguments.insert(1, file);
    RunningApp run(arguments);
    // The program ends by itself, yet the model was loaded and the window stayed hidden.
    QVERIFY(!run.Started());
    QVERIFY(!run.Frame().isVisible());
    QCOMPARE(run.Doc().m_bModelLoaded, 1);
    QVERIFY(recorder.boxes.isEmpty());
}

void StartupTest::otherSwitchesAreIgnored_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("/dde") << QStringLiteral("/dde");
    QTest::newRow("/Embedding") << QStringLiteral("/Embedding");
    QTest::newRow("-Automation") << QStringLiteral("-Automation");
}

void StartupTest::otherSwitchesAreIgnored() {
    QFETCH(QString, option);
    Sandbox sandbox;
    MessageBoxRecorder recorder;
    RunningApp run({option});
    QVERIFY(run.Started());
    QVERIFY(run.WaitShown());
    // No model set and no box: the switch was not taken for the name of a file, which would have
    // brought up the not-found message.
    QCOMPARE(run.Doc().m_pModelSet, nullptr);
    QVERIFY(recorder.boxes.isEmpty());
}

// Under Xvfb no window manager draws a frame: the window itself is 320 x 320.
void StartupTest::mainWindowIs320By320CaptionedKavo() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("one.LZS"));
    QVERIFY(WriteFile(file, ModelFile(1)));
    RunningApp run({});
    QVERIFY(run.WaitShown());
    // Retried because the window system may settle the size after the window is shown.
    QTRY_COMPARE(run.Frame().frameGeometry().size(), QSize(320, 320));
    QCOMPARE(run.Frame().windowTitle(), QStringLiteral("KAVO"));
    QVERIFY(run.App().OpenDocumentFile(file));
    // Opening a document must not add its name to the caption.
    QCOMPARE(run.Frame().windowTitle(), QStringLiteral("KAVO"));
}

// The viewer itself, as a process: one line on standard error, status 1, no
// abort.
void StartupTest::withoutADisplayOneLineSaysWhy_data() {
    QTest::addColumn<QString>("display");  // empty: unset
    QTest::addColumn<QString>("error");
    QTest::newRow("DISPLAY and WAYLAND_DISPLAY unset")
        << QString()
        << QStringLiteral(
               "kavo: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)\n");
    QTest::newRow("a display nobody serves")
        << QStringLiteral(":4242") << QStringLiteral("kavo: could not connect to display :4242\n");
}

void StartupTest::withoutADisplayOneLineSaysWhy() {
    QFETCH(QString, display);
    QFETCH(QString, error);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, because a platform plugin chosen for the test run could let the
    // viewer start without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (!display.isEmpty()) environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess viewer;
    viewer.setProcessEnvironment(environment);
    viewer.start(qEnvironmentVariable("KAVO_VIEWER"), {});
    // Also false when the process could not be started, so a wrong viewer path fails here.
    QVERIFY(viewer.waitForFinished(10000));
    // Rules out a crash or abort first, as the exit code means something only after a normal exit.
    QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
    QCOMPARE(viewer.exitCode(), 1);
    // Compares the whole output, so any additional line from the toolkit fails the test.
    QCOMPARE(QString::fromLocal8Bit(viewer.readAllStandardError()), error);
    QCOMPARE(viewer.readAllStandardOutput(), QByteArray());
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
