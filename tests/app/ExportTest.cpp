// File > Export: the item follows the loaded set, the save dialog proposes
// the file's stem in its folder, the model on screen is written with the
// view's settings in the format of the name or the filter, and a write that
// fails, or would replace the open file, says why in the user's language.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <memory>

#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "doc/KavoDoc.h"
#include "export/ModelExport.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

using namespace apptest;

namespace {

const QString kExportItem = QStringLiteral("ｴｸｽﾎﾟｰﾄ(&E)...\tCtrl+E");

bool ExportItemEnabled(CMainFrame& frame) {
    frame.UpdateCommandUI();
    for (QAction* action : frame.menuBar()->actions().first()->menu()->actions()) {
        if (action->text() == kExportItem) return action->isEnabled();
    }
    qFatal("no Export item in the File menu");
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two objects. The second, which the test puts on screen, has a triangle
// whose corners differ in colour (flat shading changes them) and a quad
// textured with layer 0 (linear filtering changes its sampler).
std::vector<unsigned char> TwoModelsFile() {
    fixtures::ModelData model;
    fixtures::ObjectData plain;
    plain.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    fixtures::ColoredTriangle red;
    for (int corner = 0; corner < 3; ++corner) red.corners[corner] = {corner, 255, 0, 0};
    plain.coloredTriangles = {red};
    fixtures::ObjectData mixed;
    mixed.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    fixtures::ColoredTriangle shaded;
    shaded.corners = {{{0, 255, 0, 0}, {1, 0, 255, 0}, {2, 0, 0, 255}}};
    mixed.coloredTriangles = {shaded};
    fixtures::TexturedQuad textured;
    textured.corners = {{{0, 0, 0}, {1, 31, 0}, {3, 31, 31}, {2, 0, 31}}};
    mixed.texturedQuads = {textured};
    model.objects = {plain, mixed};
    return LzsFileWithTexture(model);
}

// Types name into the open save dialog, picks filter and accepts; a question
// whether to replace an existing file is answered yes.
void AnswerSaveDialog(QFileDialog* dialog, const QString& name, const QString& filter) {
    if (!filter.isEmpty()) {
        dialog->selectNameFilter(filter);
        emit dialog->filterSelected(filter);
    }
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    edit->clear();
    QTest::keyClicks(edit, name);
    if (QFile::exists(dialog->directory().filePath(name)))
        WhenModalOpens<QMessageBox>(
            [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void itemNeedsASetOnScreen();
    void writesTheModelOnScreenWithTheViewsSettings_data();
    void writesTheModelOnScreenWithTheViewsSettings();
    void aFailedWriteSaysWhy_data();
    void aFailedWriteSaysWhy();
};

// Disabled with nothing loaded and while a set is held but not shown, when
// Ctrl+E does nothing; Ctrl+E opens the dialog while a set is on screen.
void ExportTest::itemNeedsASetOnScreen() {
    Sandbox sandbox;
    const QString model = sandbox.Path(QStringLiteral("model.LZS"));
    const QString broken = sandbox.Path(QStringLiteral("broken.LZS"));
    QVERIFY(WriteFile(model, ModelFile(1)));
    QVERIFY(WriteFile(broken, {0, 0, 0, 0}));  // an empty stream: the decode fails
    RunningApp run({});
    QVERIFY(run.WaitShown());
    QVERIFY(!ExportItemEnabled(run.Frame()));
    bool opened = false;
    WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        opened = true;
        dialog->reject();
    });
    QTest::keySequence(&run.Frame(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QTest::qWait(100);
    QVERIFY(!opened);

    QVERIFY(run.App().OpenDocumentFile(model));
    QVERIFY(ExportItemEnabled(run.Frame()));
    QTest::keySequence(&run.Frame(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QVERIFY(opened);
    {
        MessageBoxRecorder recorder;
        QVERIFY(run.App().OpenDocumentFile(broken));
    }
    QVERIFY(!ExportItemEnabled(run.Frame()));
}

// The second model is on screen, shown flat and filtered linearly: the file
// and its side files hold what the library writes of that model with those
// settings, in the format the name or else the filter gives.
void ExportTest::writesTheModelOnScreenWithTheViewsSettings_data() {
    QTest::addColumn<QString>("typed");   // empty: the proposed name as it is
    QTest::addColumn<QString>("filter");  // empty: the first, proposed one
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("format");
    QTest::newRow("proposed") << QString() << QString() << QStringLiteral("models.glb")
                              << int(ExportFormat::Glb);
    QTest::newRow("named .obj") << QStringLiteral("out.obj") << QString()
                                << QStringLiteral("out.obj") << int(ExportFormat::Obj);
    QTest::newRow("bare name, glTF filter")
        << QStringLiteral("out") << QStringLiteral("glTF (*.gltf)") << QStringLiteral("out.gltf")
        << int(ExportFormat::Gltf);
    QTest::newRow("other extension, OBJ filter")
        << QStringLiteral("out.txt") << QStringLiteral("Wavefront OBJ (*.obj)")
        << QStringLiteral("out.txt.obj") << int(ExportFormat::Obj);
    QTest::newRow("extension in capitals") << QStringLiteral("OUT.GLTF") << QString()
                                           << QStringLiteral("OUT.GLTF") << int(ExportFormat::Gltf);
}

void ExportTest::writesTheModelOnScreenWithTheViewsSettings() {
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(int, format);
    Sandbox sandbox;
    const QString folder = sandbox.Path(QStringLiteral("models"));
    const QString reference = sandbox.Path(QStringLiteral("reference"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(reference));
    const QString file = folder + QStringLiteral("/models.LZS");
    QVERIFY(WriteFile(file, TwoModelsFile()));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    run.Frame().OnCommand(ID_MODEL_NEXT);
    run.View().m_bFlatShading = 1;
    run.View().m_bLinearFilter = 1;

    QStringList seen;
    WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        seen << dialog->windowTitle() << dialog->nameFilters() << dialog->selectedNameFilter()
             << dialog->directory().absolutePath() << dialog->selectedFiles();
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        if (typed.isEmpty()) {
            QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                            Qt::Key_Return);
        } else {
            AnswerSaveDialog(dialog, typed, filter);
        }
    });
    MessageBoxRecorder recorder;
    run.Frame().OnCommand(ID_FILE_EXPORT);
    QCOMPARE(seen,
             (QStringList{QStringLiteral("ｴｸｽﾎﾟｰﾄ"), QStringLiteral("glTF Binary (*.glb)"),
                          QStringLiteral("glTF (*.gltf)"), QStringLiteral("Wavefront OBJ (*.obj)"),
                          QStringLiteral("glTF Binary (*.glb)"), folder,
                          folder + QStringLiteral("/models.glb")}));
    QCOMPARE(recorder.boxes.size(), 0);

    QString error;
    QVERIFY(ExportModelSet(*run.Doc().m_pModelSet, ExportSettings{true, true}, ExportFormat(format),
                           reference + QLatin1Char('/') + written, 1u, &error));
    // The file and its side files, byte for byte.
    const QStringList names = QDir(reference).entryList(QDir::Files);
    QVERIFY(names.contains(written));
    QStringList besideTheModel = names + QStringList{QStringLiteral("models.LZS")};
    besideTheModel.sort(Qt::CaseInsensitive);
    QCOMPARE(QDir(folder).entryList(QDir::Files), besideTheModel);
    for (const QString& name : names) {
        QCOMPARE(ReadBytes(folder + QLatin1Char('/') + name),
                 ReadBytes(reference + QLatin1Char('/') + name));
    }
    // Nothing on screen changed.
    QCOMPARE(run.View().m_nCurrentModel, 1);
    QCOMPARE(run.App().GetPathName(), file);
}

// A side file that cannot be written (a folder stands where out.bin would
// go) leaves no main file; the open file itself is never replaced. The
// message is in the interface's language, with the path and the reason.
void ExportTest::aFailedWriteSaysWhy_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("overTheModel");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");  // %1: the path
    QTest::newRow("side file, Japanese")
        << QStringList{} << false << QStringLiteral("ｴｸｽﾎﾟｰﾄ")
        << QStringLiteral("ｴｸｽﾎﾟｰﾄに失敗しました。\n%1: Is a directory");
    QTest::newRow("side file, English")
        << QStringList{"/lang:en"} << false << QStringLiteral("Export")
        << QStringLiteral("Failed to export the model.\n%1: Is a directory");
    QTest::newRow("the open file, Japanese")
        << QStringList{} << true << QStringLiteral("ｴｸｽﾎﾟｰﾄ")
        << QStringLiteral("ｴｸｽﾎﾟｰﾄに失敗しました。\n%1: 開いているﾌｧｲﾙと同じです");
    QTest::newRow("the open file, English")
        << QStringList{"/lang:en"} << true << QStringLiteral("Export")
        << QStringLiteral("Failed to export the model.\n%1: it is the file that is open");
}

void ExportTest::aFailedWriteSaysWhy() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, overTheModel);
    QFETCH(QString, title);
    QFETCH(QString, message);
    Sandbox sandbox;
    // A model file may carry any name, even that of an export.
    const QString model =
        sandbox.Path(overTheModel ? QStringLiteral("model.gltf") : QStringLiteral("model.LZS"));
    QVERIFY(WriteFile(model, ModelFile(1)));
    const QByteArray modelBytes = ReadBytes(model);
    const QString blocked = sandbox.Path(QStringLiteral("out.bin"));
    QVERIFY(QDir().mkpath(blocked));
    RunningApp run(arguments << model);
    QVERIFY(run.WaitShown());

    // The recorder starts once the question whether to replace is answered.
    QString seenTitle;
    std::unique_ptr<MessageBoxRecorder> recorder;
    WhenModalOpens<QFileDialog>([&](QFileDialog* dialog) {
        seenTitle = dialog->windowTitle();
        AnswerSaveDialog(dialog,
                         overTheModel ? QStringLiteral("model.gltf") : QStringLiteral("out.gltf"),
                         QString());
        recorder = std::make_unique<MessageBoxRecorder>();
    });
    run.Frame().OnCommand(ID_FILE_EXPORT);
    QCOMPARE(seenTitle, title);
    QVERIFY(recorder);
    QCOMPARE(recorder->boxes.size(), 1);
    QCOMPARE(recorder->boxes.first().title,
             QStringLiteral("ZARVEK 3D model Viewer for Windows95/NT v0.01"));
    QCOMPARE(recorder->boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(recorder->boxes.first().text, message.arg(overTheModel ? model : blocked));
    QVERIFY(!QFile::exists(sandbox.Path(QStringLiteral("out.gltf"))));
    QCOMPARE(ReadBytes(model), modelBytes);
}

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
