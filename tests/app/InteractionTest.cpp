// The mouse on the view, as the user drives it: left drag rotates, Shift with
// left drag pans, right drag zooms, the pointer stays captured past the
// window's edges, and with inertia on the model keeps turning after a drag.
// Pictures are read from the X screen: a red square, 2 x 2 units, 5 units in
// front of the viewer, shaded on black.
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <memory>
#include <vector>

#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/ViewWidget.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

using namespace apptest;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// A move with the left button and Shift held; the test library's moves
// carry no modifiers.
void ShiftMove(CViewWidget& view, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(&view, &event);
}

// Delivers the inertia timer's ticks to the view itself, counting them with
// the orientation each one found and the frames the view presented while
// handling them: a frame asks the window to update at once.
class TickCounter : public QObject {
public:
    explicit TickCounter(RunningApp& run) : m_run(run) {
        run.ViewWidget().installEventFilter(this);
        run.Frame().installEventFilter(this);
    }

    int ticks = 0;
    std::vector<std::vector<float>> rotations;  // before each tick
    std::vector<int> frames;                    // presented during each tick

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_run.ViewWidget() && event->type() == QEvent::Timer) {
            ++ticks;
            rotations.push_back(Orientation(m_run.View()));
            frames.push_back(0);
            m_bInTick = true;
            static_cast<QObject&>(m_run.ViewWidget()).event(event);
            m_bInTick = false;
            return true;
        }
        if (m_bInTick && event->type() == QEvent::UpdateRequest) ++frames.back();
        return false;
    }

private:
    RunningApp& m_run;
    bool m_bInTick = false;
};

bool WaitTicks(const TickCounter& counter, int ticks) {
    const int until = counter.ticks + ticks;
    return QTest::qWaitFor([&counter, until] { return counter.ticks >= until; });
}

}  // namespace

class InteractionTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void leftDragRotates();
    void shiftLeftDragPans();
    void rightDragZooms();
    void capturedDragGoesOnPastTheEdgeAndEndsOutside();
    void inertiaKeepsTurningEveryTickUntilAPress();
    void secondButtonReleasedDuringADragStartsTheSpin();
    void inertiaTurnedOnAfterAReleaseSpinsThatDrag();

private:
    void StartShaded();

    std::unique_ptr<Sandbox> m_sandbox;
    std::unique_ptr<RunningApp> m_run;
};

void InteractionTest::init() { m_sandbox = std::make_unique<Sandbox>(); }

void InteractionTest::cleanup() {
    m_run.reset();
    m_sandbox.reset();
}

// The square, shaded, fills the middle of the view and nothing else.
void InteractionTest::StartShaded() {
    const QString file = m_sandbox->Path(QStringLiteral("square.LZS"));
    QVERIFY(WriteFile(file, SquaresFile({kRed})));
    m_run = std::make_unique<RunningApp>(QStringList{file});
    QVERIFY(m_run->WaitShown());
    ClickToolbarButton(m_run->Frame(), ID_RENDER_TOGGLE);
    CViewWidget& view = m_run->ViewWidget();
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kRed);
    QCOMPARE(ScreenPixel(view, ViewPixel(view, 0.9, 0.9, 5)), kRed);
    QCOMPARE(ScreenPixel(view, ViewPixel(view, 1.1, 0, 5)), kBlack);
    QCOMPARE(ScreenPixel(view, ViewPixel(view, 0, -1.1, 5)), kBlack);
}

// From the left edge to the right edge in one step turns the square half
// round: its back faces the viewer and is culled. Another such drag turns it
// to the front again.
void InteractionTest::leftDragRotates() {
    StartShaded();
    if (QTest::currentTestFailed()) return;
    CViewWidget& view = m_run->ViewWidget();
    const int y = view.height() / 2;
    for (QRgb expected : {kBlack, kRed}) {
        QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, QPoint(0, y));
        QTest::mouseMove(&view, QPoint(view.width(), y));
        QCOMPARE(ScreenPixel(view, ViewCentre(view)), expected);
        QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, QPoint(view.width(), y));
        QCOMPARE(ScreenPixel(view, ViewCentre(view)), expected);
    }
}

// 280 pixels to the right move the square 1.4 units before any zoom.
void InteractionTest::shiftLeftDragPans() {
    StartShaded();
    if (QTest::currentTestFailed()) return;
    CViewWidget& view = m_run->ViewWidget();
    const int y = view.height() / 2;
    const QPoint right = ViewPixel(view, 1.6, 0, 5);
    QTest::mousePress(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, y));
    ShiftMove(view, QPoint(160, y));
    ShiftMove(view, QPoint(300, y));
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kBlack);
    QCOMPARE(ScreenPixel(view, right), kRed);
    QCOMPARE(ScreenPixel(view, ViewPixel(view, 0.3, 0, 5)), kBlack);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(300, y));
    QCOMPARE(ScreenPixel(view, right), kRed);
    QCOMPARE(m_run->View().m_pTrackball->m_fTransZ, -5.0f);
}

// Up 200 pixels brings the square from 5 to 4 units; then each pixel down
// sends it 0.02 units away: 400 pixels put it at 12 units.
void InteractionTest::rightDragZooms() {
    StartShaded();
    if (QTest::currentTestFailed()) return;
    CViewWidget& view = m_run->ViewWidget();
    const QPoint start = ViewCentre(view);
    const QPoint beyondTheEdge = ViewPixel(view, 1.15, 0, 5);
    const QPoint insideTheEdge = ViewPixel(view, 0.6, 0, 5);
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, start);
    QTest::mouseMove(&view, start - QPoint(0, 200));
    QCOMPARE(ScreenPixel(view, beyondTheEdge), kRed);
    QTest::mouseMove(&view, start + QPoint(0, 200));
    QCOMPARE(ScreenPixel(view, insideTheEdge), kBlack);
    QCOMPARE(ScreenPixel(view, ViewCentre(view)), kRed);
    QCOMPARE(ScreenPixel(view, ViewPixel(view, 0.35, 0, 5)), kRed);
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, start + QPoint(0, 200));
    QCOMPARE(m_run->View().m_pTrackball->m_fTransZ, -12.0f);
}

// Through the window, as the pointer goes: a drag that leaves the view over
// the toolbar still turns the model, and its release there ends it.
void InteractionTest::capturedDragGoesOnPastTheEdgeAndEndsOutside() {
    StartShaded();
    if (QTest::currentTestFailed()) return;
    CViewWidget& view = m_run->ViewWidget();
    QWindow* window = m_run->Frame().windowHandle();
    const auto inWindow = [&view](QPoint at) { return view.mapTo(view.window(), at); };
    const QPoint press(view.width() / 2, 10);
    const QPoint overToolbar(view.width() / 2, -20);
    QVERIFY(m_run->Frame().GetToolBar()->geometry().contains(inWindow(overToolbar)));

    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inWindow(press));
    QCOMPARE(QWidget::mouseGrabber(), &view);
    const std::vector<float> before = Orientation(m_run->View());
    QTest::mouseMove(window, inWindow(overToolbar));
    QCOMPARE(m_run->View().m_pTrackball->m_nLastY, -20);
    QVERIFY(Orientation(m_run->View()) != before);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inWindow(overToolbar));
    QCOMPARE(m_run->View().m_bDragging, 0);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);

    // The pointer is free again: a move with no button turns nothing.
    const std::vector<float> released = Orientation(m_run->View());
    QTest::mouseMove(window, inWindow(press));
    QCOMPARE(Orientation(m_run->View()), released);
}

// Each tick turns the model by the drag's last step and presents a frame;
// the square shows its back and then its front again. A press stops it; a
// click without a move leaves a spin that turns nothing but still draws.
void InteractionTest::inertiaKeepsTurningEveryTickUntilAPress() {
    StartShaded();
    if (QTest::currentTestFailed()) return;
    CViewWidget& view = m_run->ViewWidget();
    ClickToolbarButton(m_run->Frame(), ID_OPTION_INERTIA);
    QCOMPARE(m_run->View().m_bInertia, 1);
    TickCounter counter(*m_run);

    const QPoint centre = ViewCentre(view);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(&view, centre + QPoint(20, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 0));
    QTRY_COMPARE(ScreenPixel(view, centre), kBlack);
    QTRY_COMPARE(ScreenPixel(view, centre), kRed);

    const int firstTick = counter.ticks;
    QVERIFY(WaitTicks(counter, 20));
    for (int tick = firstTick + 1; tick < counter.ticks; ++tick) {
        QVERIFY2(counter.rotations[tick] != counter.rotations[tick - 1],
                 qPrintable(QString::number(tick)));
        QCOMPARE(counter.frames[tick], 1);
    }

    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centre);
    const std::vector<float> pressed = Orientation(m_run->View());
    const QImage picture = ScreenImage(view);
    QVERIFY(WaitTicks(counter, 5));
    QCOMPARE(Orientation(m_run->View()), pressed);
    QCOMPARE(ScreenImage(view), picture);
    for (int tick = counter.ticks - 5; tick < counter.ticks; ++tick)
        QCOMPARE(counter.frames[tick], 0);

    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centre);
    const int released = counter.ticks;
    QVERIFY(WaitTicks(counter, 5));
    for (int tick = released; tick < counter.ticks; ++tick) QCOMPARE(counter.frames[tick], 1);
    QCOMPARE(ScreenImage(view), picture);
}

// The right button's release during a left drag arms the spin by the last
// rotate step while the left button still holds the capture.
void InteractionTest::secondButtonReleasedDuringADragStartsTheSpin() {
    StartShaded();
    if (QTest::currentTestFailed()) return;
    CViewWidget& view = m_run->ViewWidget();
    ClickToolbarButton(m_run->Frame(), ID_OPTION_INERTIA);
    const QPoint centre = ViewCentre(view);
    const QPoint moved = centre + QPoint(20, 0);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(&view, moved);
    QTest::mousePress(&view, Qt::RightButton, Qt::NoModifier, moved);
    QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, moved);
    QCOMPARE(QWidget::mouseGrabber(), &view);
    QCOMPARE(m_run->View().m_bDragging, 1);
    QTRY_COMPARE(ScreenPixel(view, centre), kBlack);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, moved);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

// With inertia off a release arms the trackball and nothing turns; the
// inertia button then sets that drag's last step spinning at once, and
// stops it when pressed again.
void InteractionTest::inertiaTurnedOnAfterAReleaseSpinsThatDrag() {
    StartShaded();
    if (QTest::currentTestFailed()) return;
    CViewWidget& view = m_run->ViewWidget();
    const QPoint centre = ViewCentre(view);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(&view, centre + QPoint(20, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 0));
    const std::vector<float> released = Orientation(m_run->View());
    QTest::qWait(100);
    QCOMPARE(Orientation(m_run->View()), released);
    QCOMPARE(ScreenPixel(view, centre), kRed);

    ClickToolbarButton(m_run->Frame(), ID_OPTION_INERTIA);
    QTRY_COMPARE(ScreenPixel(view, centre), kBlack);

    ClickToolbarButton(m_run->Frame(), ID_OPTION_INERTIA);
    QCOMPARE(m_run->View().m_bInertia, 0);
    const std::vector<float> stopped = Orientation(m_run->View());
    const QImage picture = ScreenImage(view);
    QTest::qWait(100);
    QCOMPARE(Orientation(m_run->View()), stopped);
    QCOMPARE(ScreenImage(view), picture);
}

QTEST_MAIN(InteractionTest)
#include "InteractionTest.moc"
