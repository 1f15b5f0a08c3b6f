// Frames per second while the bundled sample spins by inertia in the real
// main window, its view 640 x 480, in wireframe and in shaded mode. The
// inertia timer asks for one frame every 16 ms: 62.5 frames per second.
// Needs an X display: xvfb-run -a -s "-screen 0 1280x1024x24" kavo_bench_spin
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>

#include "app/KavoApp.h"
#include "app/MainFrame.h"
#include "app/ViewWidget.h"
#include "platform/CommandIds.h"

namespace {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr int kMeasureMs = 1000;  // wall time of the event loop per iteration
constexpr double kTimerFps = 1000.0 / 16.0;

QApplication& Application() {
    static int argc = 1;
    static char name[] = "kavo_bench_spin";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

// Runs the event loop until done() holds or timeoutMs pass.
template <typename Done>
bool RunUntil(Done done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Delivers the inertia timer's ticks to the view itself, counting the ticks
// and the frames the view presents while handling them: a frame asks the
// window to update at once.
class TickCounter : public QObject {
public:
    explicit TickCounter(CViewWidget& view) : m_view(view) {
        view.installEventFilter(this);
        view.window()->installEventFilter(this);
    }
    ~TickCounter() override {
        m_view.removeEventFilter(this);
        m_view.window()->removeEventFilter(this);
    }

    int ticks = 0;
    int frames = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_view && event->type() == QEvent::Timer) {
            ++ticks;
            m_bInTick = true;
            static_cast<QObject&>(m_view).event(event);
            m_bInTick = false;
            return true;
        }
        if (m_bInTick && event->type() == QEvent::UpdateRequest) ++frames;
        return false;
    }

private:
    CViewWidget& m_view;
    bool m_bInTick = false;
};

void SendMouse(CViewWidget& view, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void InertiaSpin(benchmark::State& state, bool shaded) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display: run under xvfb-run -a -s \"-screen 0 1280x1024x24\"");
        return;
    }
    if (!QFile::exists(QStringLiteral(KAVO_SAMPLE))) {
        state.SkipWithError("the bundled sample " KAVO_SAMPLE " has not been made");
        return;
    }
    Application();
    CKavoApp app;
    if (!app.InitInstance({QStringLiteral(KAVO_SAMPLE)})) {
        state.SkipWithError("the viewer did not start");
        return;
    }
    CMainFrame& frame = *app.GetMainFrame();
    CViewWidget& view = *frame.GetViewWidget();
    if (!RunUntil([&] { return frame.isVisible() && view.isValid(); })) {
        state.SkipWithError("the main window did not come up");
        app.ExitInstance();
        return;
    }
    const QSize around = frame.size() - view.size();
    frame.resize(kViewWidth + around.width(), kViewHeight + around.height());
    if (!RunUntil([&] { return view.size() == QSize(kViewWidth, kViewHeight); })) {
        state.SkipWithError("the view did not take its size");
        app.ExitInstance();
        return;
    }
    if (shaded) frame.OnCommand(ID_RENDER_SHADING);

    // Inertia on, then a drag of 20 pixels to the right, released.
    frame.OnCommand(ID_OPTION_INERTIA);
    const QPoint centre(kViewWidth / 2, kViewHeight / 2);
    SendMouse(view, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, centre + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, centre + QPoint(20, 0), Qt::LeftButton,
              Qt::NoButton);

    int ticks = 0;
    int frames = 0;
    double seconds = 0;
    {
        TickCounter counter(view);
        for (auto _ : state) {
            QEventLoop loop;
            QTimer::singleShot(kMeasureMs, &loop, &QEventLoop::quit);
            counter.ticks = 0;
            counter.frames = 0;
            QElapsedTimer clock;
            clock.start();
            loop.exec();
            seconds += clock.nsecsElapsed() / 1e9;
            ticks += counter.ticks;
            frames += counter.frames;
        }
    }
    const double fps = seconds > 0 ? frames / seconds : 0;
    state.counters["frames_per_s"] = fps;
    state.counters["ticks_per_s"] = seconds > 0 ? ticks / seconds : 0;
    state.counters["of_timer_rate"] = fps / kTimerFps;
    app.ExitInstance();
}

void BM_InertiaSpinWireframe(benchmark::State& state) { InertiaSpin(state, false); }

void BM_InertiaSpinShaded(benchmark::State& state) { InertiaSpin(state, true); }

}  // namespace

BENCHMARK(BM_InertiaSpinWireframe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InertiaSpinShaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
