// The view's window: frames on screen as soon as a handler returns, pointer
// buttons and capture, double clicks, the inertia timer, and a context the
// toolkit re-creates.
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QTest>

#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/ViewWidget.h"
#include "doc/KavoDoc.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

using namespace apptest;

namespace {

// What the X server shows at a point of the view's window right now.
QRgb ScreenPixel(CViewWidget& view, QPoint at) {
    const QPoint global = view.mapToGlobal(at);
    const QImage image = view.screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return image.pixel(0, 0);
}

bool IsGrey(QRgb pixel) {
    return qAbs(qRed(pixel) - 128) <= 1 && qRed(pixel) == qGreen(pixel) &&
           qGreen(pixel) == qBlue(pixel);
}

// Pixels of the view's framebuffer that are not the wireframe background.
int DrawnPixels(CViewWidget& view) {
    const QImage image = view.grabFramebuffer();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) drawn += IsGrey(image.pixel(x, y)) ? 0 : 1;
    }
    return drawn;
}

void SendMouse(CViewWidget& view, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(&view, &event);
}

// The shaded layer squares of LayerSquaresFile in a frame the view draws
// now, in its current context (the screen may still show an earlier one).
bool ShowsTheLayers(CViewWidget& view) {
    const QRgb colours[3] = {qRgb(255, 7, 7), qRgb(7, 255, 7), qRgb(7, 7, 255)};
    const QImage image = view.grabFramebuffer();
    for (int layer = 0; layer < 3; ++layer) {
        if (image.pixel(ViewPixel(view, layer - 1.0, 0.0, 5.0)) != colours[layer]) return false;
    }
    return true;
}

// The view's texture objects that are textures of the view's own context.
int TexturesInTheViewsContext(CViewWidget& view, CKavoView& kavoView) {
    view.makeCurrent();
    int count = 0;
    for (unsigned int name : kavoView.m_layerTextures)
        count += name != 0 && view.context()->functions()->glIsTexture(name);
    return count;
}

std::vector<float> Rotation(CKavoView& view) {
    return {view.m_pTrackball->m_qRotation, view.m_pTrackball->m_qRotation + 4};
}

}  // namespace

class ViewHostTest : public QObject {
    Q_OBJECT
private slots:
    void contextHasTheRequestedProperties();
    void frameIsOnScreenWhenTheCommandReturns();
    void buttonsAndShiftReachTheView();
    void aDragHoldsTheCapture();
    void doubleClickIsNoPress();
    void inertiaTimerKeepsTurningUntilSwitchedOff();
    void sizeChangesReachTheView();
    void sizePresetsSetTheFramesOuterSize();
    void recreatedContextBuildsItsDisplayListsAgain();
    void recreatedContextMakesItsOwnLayerTextures();
};

// Compatibility profile, 24 colour bits, a depth buffer, double buffered; a
// true-colour format, so the view builds no palette.
void ViewHostTest::contextHasTheRequestedProperties() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    QCOMPARE(view.context()->format().profile(), QSurfaceFormat::CompatibilityProfile);
    view.makeCurrent();
    const PixelFormat format = view.DescribePixelFormat();
    QCOMPARE(format.colorBits, 24);
    QVERIFY(format.depthBits >= 24);
    QCOMPARE(format.flags, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
    QVERIFY(run.View().m_palette.empty());
    QVERIFY(!run.View().m_bOldPalette);
}

// No event is processed between the command and the look at the screen.
void ViewHostTest::frameIsOnScreenWhenTheCommandReturns() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    const QPoint corner(3, 3);
    QTRY_VERIFY(IsGrey(ScreenPixel(run.ViewWidget(), corner)));  // wireframe: grey background

    run.Frame().OnCommand(ID_RENDER_TOGGLE);  // shaded: the black background setting
    QCOMPARE(ScreenPixel(run.ViewWidget(), corner), qRgb(0, 0, 0));
    run.Frame().OnCommand(ID_RENDER_TOGGLE);
    QVERIFY(IsGrey(ScreenPixel(run.ViewWidget(), corner)));
}

void ViewHostTest::buttonsAndShiftReachTheView() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    CTrackball& trackball = *run.View().m_pTrackball;

    SendMouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(trackball.m_nLastX, 100);
    QCOMPARE(trackball.m_nLastY, 100);
    const float transX = trackball.m_fTransX;
    SendMouse(view, QEvent::MouseMove, {120, 100}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QVERIFY(trackball.m_fTransX != transX);  // Shift with left drag pans
    const std::vector<float> rotation = Rotation(run.View());
    SendMouse(view, QEvent::MouseMove, {120, 130}, Qt::NoButton, Qt::LeftButton);
    QVERIFY(Rotation(run.View()) != rotation);  // left drag rotates
    SendMouse(view, QEvent::MouseButtonRelease, {120, 130}, Qt::LeftButton, Qt::NoButton);

    SendMouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    const float transZ = trackball.m_fTransZ;
    SendMouse(view, QEvent::MouseMove, {100, 140}, Qt::NoButton, Qt::RightButton);
    QVERIFY(trackball.m_fTransZ != transZ);  // right drag zooms
    SendMouse(view, QEvent::MouseButtonRelease, {100, 140}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(run.View().m_bDragging, 0);
}

void ViewHostTest::aDragHoldsTheCapture() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    SendMouse(view, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(run.View().m_bDragging, 1);
    QCOMPARE(QWidget::mouseGrabber(), &view);
    // The second button keeps the capture until both are up.
    SendMouse(view, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton,
              Qt::LeftButton | Qt::RightButton);
    SendMouse(view, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::RightButton);
    QCOMPARE(QWidget::mouseGrabber(), &view);
    SendMouse(view, QEvent::MouseButtonRelease, {50, 50}, Qt::RightButton, Qt::NoButton);
    QCOMPARE(run.View().m_bDragging, 0);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void ViewHostTest::doubleClickIsNoPress() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    SendMouse(view, QEvent::MouseButtonDblClick, {60, 70}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(run.View().m_bDragging, 0);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QVERIFY(run.View().m_pTrackball->m_nLastX != 60);
}

void ViewHostTest::inertiaTimerKeepsTurningUntilSwitchedOff() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    run.Frame().OnCommand(ID_OPTION_INERTIA);
    QCOMPARE(run.View().m_bInertia, 1);

    SendMouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, {110, 104}, Qt::NoButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, {120, 108}, Qt::NoButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, {120, 108}, Qt::LeftButton, Qt::NoButton);
    const std::vector<float> released = Rotation(run.View());
    QTRY_VERIFY(Rotation(run.View()) != released);  // the timer turns the model on

    run.Frame().OnCommand(ID_OPTION_INERTIA);
    QCOMPARE(run.View().m_bInertia, 0);
    const std::vector<float> stopped = Rotation(run.View());
    QTest::qWait(100);
    QCOMPARE(Rotation(run.View()), stopped);
}

// Shrinking repaints at once, growing does not; a 0-height view keeps its size.
void ViewHostTest::sizeChangesReachTheView() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    const QSize start = view.size();
    QCOMPARE(run.View().m_rcClient.right, start.width());
    QCOMPARE(run.View().m_rcClient.bottom, start.height());

    run.Frame().resize(run.Frame().width() - 40, run.Frame().height() + 30);
    QTRY_COMPARE(run.View().m_rcClient.right, start.width() - 40);
    QCOMPARE(run.View().m_rcClient.bottom, start.height() + 30);
    QCOMPARE(run.View().m_pTrackball->m_nWidth, start.width() - 40);
    QTRY_VERIFY(IsGrey(ScreenPixel(view, {3, 3})));

    view.resize(view.width(), 0);
    QCOMPARE(run.View().m_rcClient.bottom, start.height() + 30);
}

// The presets give the outer size of the frame (the height plus 48), whose
// top-left corner stays.
void ViewHostTest::sizePresetsSetTheFramesOuterSize() {
    Sandbox sandbox;
    RunningApp run({});
    QVERIFY(run.WaitShown());
    run.Frame().move(30, 40);
    QTRY_COMPARE(run.Frame().frameGeometry().topLeft(), QPoint(30, 40));
    run.Frame().OnCommand(ID_SIZE_640X480);
    QTRY_COMPARE(run.Frame().frameGeometry(), QRect(30, 40, 640, 528));
    QTRY_COMPARE(run.View().m_rcClient.right, 640);
    run.Frame().OnCommand(ID_SIZE_320X320);
    QTRY_COMPARE(run.Frame().frameGeometry(), QRect(30, 40, 320, 368));
}

// A new top-level window gives the view a new context: the model must be
// drawn from display lists built in that context.
void ViewHostTest::recreatedContextBuildsItsDisplayListsAgain() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("one.LZS"));
    QVERIFY(WriteFile(file, ModelFile(1)));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    CViewWidget& view = run.ViewWidget();
    QTRY_COMPARE(run.Doc().m_bListsBuilt, 1);
    QVERIFY(DrawnPixels(view) > 0);

    QWidget other;
    other.resize(300, 300);
    view.setParent(&other);
    view.setGeometry(0, 0, 300, 300);
    view.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTRY_VERIFY(DrawnPixels(view) > 0);
    QCOMPARE(run.Doc().m_bListsBuilt, 1);

    view.setParent(&run.Frame());
    run.Frame().setCentralWidget(&view);
    QTRY_VERIFY(DrawnPixels(view) > 0);
}

// The shaded layers show in a new context from texture objects made in it,
// one for each of the three layers, and again back in the main window.
void ViewHostTest::recreatedContextMakesItsOwnLayerTextures() {
    Sandbox sandbox;
    const QString file = sandbox.Path(QStringLiteral("layers.LZS"));
    QVERIFY(WriteFile(file, LayerSquaresFile()));
    RunningApp run({file});
    QVERIFY(run.WaitShown());
    ClickToolbarButton(run.Frame(), ID_RENDER_TOGGLE);
    CViewWidget& view = run.ViewWidget();
    QTRY_VERIFY(ShowsTheLayers(view));
    QCOMPARE(TexturesInTheViewsContext(view, run.View()), 3);

    QWidget other;
    other.resize(300, 300);
    view.setParent(&other);
    view.setGeometry(0, 0, 300, 300);
    view.show();
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTRY_VERIFY(ShowsTheLayers(view));
    QCOMPARE(TexturesInTheViewsContext(view, run.View()), 3);

    view.setParent(&run.Frame());
    run.Frame().setCentralWidget(&view);
    QTRY_VERIFY(ShowsTheLayers(view));
    QCOMPARE(TexturesInTheViewsContext(view, run.View()), 3);
}

QTEST_MAIN(ViewHostTest)
#include "ViewHostTest.moc"
