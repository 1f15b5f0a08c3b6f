// The view's commands from the real menus and toolbar: the render modes and
// their check marks, stepping through the models with the buttons greyed at
// the ends, and the window-size presets' frame sizes.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/ViewWidget.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

using namespace apptest;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);

const QString kRenderMenu = QStringLiteral("ﾚﾝﾀﾞﾘﾝｸﾞ(&R)");
const QString kWireframe = QStringLiteral("ﾜｲﾔｰﾌｰﾚﾑ");
const QString kShading = QStringLiteral("ｼｪｰﾃﾞｨﾝｸﾞ");
const QString kOptionMenu = QStringLiteral("ｵﾌﾟｼｮﾝ(&O)");
const QString kWindowSize = QStringLiteral("ｳｨﾝﾄﾞｳｻｲｽﾞ");
const QString kDataInfo = QStringLiteral("ﾃﾞｰﾀ情報(&D)");
const QStringList kSizes = {QStringLiteral("320x240"), QStringLiteral("320x320"),
                            QStringLiteral("512x512"), QStringLiteral("640x480")};

// The items of the menu at path that carry a check mark while it is open.
QStringList CheckedItems(CMainFrame& frame, const QStringList& path) {
    QStringList checked;
    if (QMenu* menu = OpenMenu(frame, path)) {
        for (QAction* action : menu->actions()) {
            if (action->isCheckable() && action->isChecked()) checked << action->text();
        }
    }
    CloseMenus();
    return checked;
}

bool ItemEnabled(CMainFrame& frame, const QStringList& path, const QString& item) {
    QMenu* menu = OpenMenu(frame, path);
    const bool enabled = menu && MenuItem(menu, item) && MenuItem(menu, item)->isEnabled();
    CloseMenus();
    return enabled;
}

// The previous and next buttons as the idle update leaves them.
bool StepButtonsAre(CMainFrame& frame, bool previous, bool next) {
    RunUntilIdle();
    return ToolbarButton(frame, ID_MODEL_PREV)->isEnabled() == previous &&
           ToolbarButton(frame, ID_MODEL_NEXT)->isEnabled() == next;
}

}  // namespace

class ViewCommandsGuiTest : public QObject {
    Q_OBJECT
private slots:
    void renderModesFromTheMenuAndTheToolbar();
    void steppingWithTheToolbarStopsAtBothEnds();
    void nothingToStepThrough_data();
    void nothingToStepThrough();
    void sizePresetsFromTheMenu_data();
    void sizePresetsFromTheMenu();
    void presetReturnsAHandResizedFrameToItsSize();
};

// Wireframe outlines the square on grey; shaded fills it on the black
// background. The menu's check follows every switch, the toolbar's included.
void ViewCommandsGuiTest::renderModesFromTheMenuAndTheToolbar() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("square.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed})));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    CMainFrame& frame = run.Frame();
    CViewWidget& view = run.ViewWidget();
    QTRY_VERIFY(IsWireframeGrey(ScreenPixel(view, ViewCentre(view))));
    QCOMPARE(CheckedItems(frame, {kRenderMenu}), QStringList{kWireframe});

    QVERIFY(ChooseMenuItem(frame, {kRenderMenu, kShading}));
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kRed);
    QCOMPARE(ScreenPixel(view, QPoint(2, 2)), kBlack);
    QCOMPARE(CheckedItems(frame, {kRenderMenu}), QStringList{kShading});

    ClickToolbarButton(frame, ID_RENDER_TOGGLE);
    QVERIFY(IsWireframeGrey(ScreenPixel(view, ViewCentre(view))));
    QVERIFY(IsWireframeGrey(ScreenPixel(view, QPoint(2, 2))));
    QCOMPARE(CheckedItems(frame, {kRenderMenu}), QStringList{kWireframe});

    ClickToolbarButton(frame, ID_RENDER_TOGGLE);
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kRed);
    QVERIFY(!ToolbarButton(frame, ID_RENDER_TOGGLE)->isChecked());
    // Idle updates keep the menu's actions in step without opening it.
    QMenu* render = OpenMenu(frame, {kRenderMenu});
    QVERIFY(render);
    QAction* wireframe = MenuItem(render, kWireframe);
    QAction* shading = MenuItem(render, kShading);
    CloseMenus();
    ClickToolbarButton(frame, ID_RENDER_TOGGLE);
    QVERIFY(!wireframe->isChecked() && shading->isChecked());
    RunUntilIdle();
    QVERIFY(wireframe->isChecked() && !shading->isChecked());

    QVERIFY(ChooseMenuItem(frame, {kRenderMenu, kWireframe}));
    QVERIFY(IsWireframeGrey(ScreenPixel(view, ViewCentre(view))));
    QCOMPARE(CheckedItems(frame, {kRenderMenu}), QStringList{kWireframe});
}

// Three squares, red, green and blue: each step shows the next colour at
// once and keeps the square's orientation; the buttons grey at the ends.
void ViewCommandsGuiTest::steppingWithTheToolbarStopsAtBothEnds() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("three.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed, kGreen, kBlue})));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    CMainFrame& frame = run.Frame();
    CViewWidget& view = run.ViewWidget();
    ClickToolbarButton(frame, ID_RENDER_TOGGLE);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, ViewCentre(view));
    QTest::mouseMove(&view, ViewCentre(view) + QPoint(15, 10));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, ViewCentre(view) + QPoint(15, 10));
    const std::vector<float> orientation = Orientation(run.View());
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kRed);
    QVERIFY(StepButtonsAre(frame, false, true));

    ClickToolbarButton(frame, ID_MODEL_NEXT);
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kGreen);
    QCOMPARE(run.Doc().m_nModelIndex, 1);
    QCOMPARE(run.View().m_nCurrentModel, 1);
    QVERIFY(StepButtonsAre(frame, true, true));

    ClickToolbarButton(frame, ID_MODEL_NEXT);
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kBlue);
    QVERIFY(StepButtonsAre(frame, true, false));
    ClickToolbarButton(frame, ID_MODEL_NEXT);  // a greyed button does nothing
    frame.OnCommand(ID_MODEL_NEXT);            // nor does the command sent anyway
    QCOMPARE(run.Doc().m_nModelIndex, 2);
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kBlue);

    ClickToolbarButton(frame, ID_MODEL_PREV);
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kGreen);
    ClickToolbarButton(frame, ID_MODEL_PREV);
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kRed);
    QVERIFY(StepButtonsAre(frame, false, true));
    frame.OnCommand(ID_MODEL_PREV);
    QCOMPARE(run.Doc().m_nModelIndex, 0);
    QCOMPARE(run.View().m_nCurrentModel, 0);
    QCOMPARE(Orientation(run.View()), orientation);
}

// No set: both step buttons and Data information are greyed. One object:
// both step buttons are greyed; Data information is available.
void ViewCommandsGuiTest::nothingToStepThrough_data() {
    QTest::addColumn<bool>("withFile");
    QTest::newRow("no file") << false;
    QTest::newRow("one object") << true;
}

void ViewCommandsGuiTest::nothingToStepThrough() {
    QFETCH(bool, withFile);
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("one.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed})));
    RunningApp run(withFile ? QStringList{file} : QStringList{});
    QVERIFY(run.WaitShown());
    CMainFrame& frame = run.Frame();
    QVERIFY(StepButtonsAre(frame, false, false));
    QCOMPARE(ItemEnabled(frame, {kOptionMenu}, kDataInfo), withFile);
    frame.OnCommand(ID_MODEL_NEXT);
    frame.OnCommand(ID_MODEL_PREV);
    QCOMPARE(run.Doc().m_nModelIndex, 0);
    QCOMPARE(run.View().m_nCurrentModel, 0);
}

// Each preset gives the frame its outer size (the height plus 48) at the same
// top-left corner, and the view draws at once with the new projection.
void ViewCommandsGuiTest::sizePresetsFromTheMenu_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QSize>("outer");
    QTest::newRow("320x240") << kSizes[0] << QSize(320, 288);
    QTest::newRow("320x320") << kSizes[1] << QSize(320, 368);
    QTest::newRow("512x512") << kSizes[2] << QSize(512, 560);
    QTest::newRow("640x480") << kSizes[3] << QSize(640, 528);
}

void ViewCommandsGuiTest::sizePresetsFromTheMenu() {
    QFETCH(QString, preset);
    QFETCH(QSize, outer);
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("square.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed})));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    CMainFrame& frame = run.Frame();
    CViewWidget& view = run.ViewWidget();
    ClickToolbarButton(frame, ID_RENDER_TOGGLE);
    QCOMPARE(CheckedItems(frame, {kOptionMenu, kWindowSize}), QStringList{kSizes[1]});
    frame.move(30, 40);
    QTRY_COMPARE(frame.frameGeometry().topLeft(), QPoint(30, 40));

    QVERIFY(ChooseMenuItem(frame, {kOptionMenu, kWindowSize, preset}));
    QTRY_COMPARE(frame.frameGeometry(), QRect(QPoint(30, 40), outer));
    QTRY_COMPARE(run.View().m_rcClient.right, view.width());
    QCOMPARE(run.View().m_rcClient.bottom, view.height());
    QCOMPARE(run.View().m_pTrackball->m_nHeight, view.height());
    QTRY_COMPARE(ScreenPixel(view, ViewPixel(view, 0.9, 0.9, 5)), kRed);
    QCOMPARE(ScreenPixel(view, ViewPixel(view, 1.1, 0, 5)), kBlack);
    QCOMPARE(ScreenPixel(view, ViewPixel(view, 0, -1.1, 5)), kBlack);
    QCOMPARE(CheckedItems(frame, {kOptionMenu, kWindowSize}), QStringList{preset});
}

// The preset already checked still resizes: 320x320 gives 320 x 368, also
// after the frame was resized by hand.
void ViewCommandsGuiTest::presetReturnsAHandResizedFrameToItsSize() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    CMainFrame& frame = run.Frame();
    QTRY_COMPARE(frame.frameGeometry().size(), QSize(320, 320));
    QVERIFY(ChooseMenuItem(frame, {kOptionMenu, kWindowSize, kSizes[1]}));
    QTRY_COMPARE(frame.frameGeometry().size(), QSize(320, 368));
    frame.resize(450, 300);
    QTRY_COMPARE(frame.frameGeometry().size(), QSize(450, 300));
    QVERIFY(ChooseMenuItem(frame, {kOptionMenu, kWindowSize, kSizes[1]}));
    QTRY_COMPARE(frame.frameGeometry().size(), QSize(320, 368));
    QCOMPARE(CheckedItems(frame, {kOptionMenu, kWindowSize}), QStringList{kSizes[1]});
}

QTEST_MAIN(ViewCommandsGuiTest)
#include "ViewCommandsGuiTest.moc"
