#include "app/ViewWidget.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>
#include <QTimerEvent>

#include "app/DataInfoDialog.h"
#include "app/MainFrame.h"
#include "app/SettingsDialog.h"
#include "render/KavoView.h"

namespace {

// The toolkit creates the context itself: it is asked for the view's
// request before the window is shown, and the view takes what it gets.
QSurfaceFormat SurfaceFormatFor(const PixelFormat& request) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);  // display lists, immediate mode
    const int channelBits = request.colorBits / 3;
    format.setRedBufferSize(channelBits);
    format.setGreenBufferSize(channelBits);
    format.setBlueBufferSize(channelBits);
    format.setAlphaBufferSize(request.alphaBits);
    format.setDepthBufferSize(request.depthBits);
    format.setStencilBufferSize(request.stencilBits);
    format.setSwapBehavior((request.flags & PFD_DOUBLEBUFFER) ? QSurfaceFormat::DoubleBuffer
                                                              : QSurfaceFormat::SingleBuffer);
    return format;
}

unsigned ButtonFlags(const QMouseEvent* event) {
    unsigned flags = 0;
    if (event->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (event->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    return flags;
}

HostRect ToHostRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

CViewWidget::CViewWidget(QWidget* parent) : QOpenGLWidget(parent) {
    setFormat(SurfaceFormatFor(kViewPixelFormat));
    // A frame drawn outside paintGL stays in the framebuffer until the next.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // Moves reach the view with no button held, as they do on the window.
    setMouseTracking(true);
}

CViewWidget::~CViewWidget() {
    if (context()) disconnect(context(), nullptr, this, nullptr);
    DestroyWindow();
}

bool CViewWidget::ForwardCommand(unsigned id) {
    MakeCurrentIfCreated();
    return m_pView->OnCommand(id);
}

// Creation: the context exists and is current here. A context the toolkit
// re-creates (re-parenting, another screen) is a new window whose display
// lists do not exist yet.
void CViewWidget::initializeGL() {
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CViewWidget::DestroyWindow,
            Qt::DirectConnection);
    m_pView->GetDocument().m_bListsBuilt = 0;
    m_pView->OnCreate();
    m_bCreated = true;
}

// The destroy handler: timer, context and device context, in the view's order.
void CViewWidget::DestroyWindow() {
    if (!m_bCreated) return;
    makeCurrent();
    m_pView->OnDestroy();
    m_bCreated = false;
}

void CViewWidget::MakeCurrentIfCreated() {
    if (m_bCreated) makeCurrent();
}

void CViewWidget::resizeGL(int width, int height) {
    const qreal ratio = devicePixelRatioF();
    m_pView->OnSize(qRound(width * ratio), qRound(height * ratio));
}

// Nothing is erased before painting: every frame clears the whole window.
void CViewWidget::paintGL() {
    if (m_bPresenting) return;  // the framebuffer already holds the frame
    m_bInPaint = true;
    m_pView->OnDraw();
    m_bInPaint = false;
}

QPoint CViewWidget::DevicePosition(const QMouseEvent* event) const {
    return (event->position() * devicePixelRatioF()).toPoint();
}

void CViewWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint at = DevicePosition(event);
    MakeCurrentIfCreated();
    if (event->button() == Qt::LeftButton)
        m_pView->OnLButtonDown(ButtonFlags(event), at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        m_pView->OnRButtonDown(ButtonFlags(event), at.x(), at.y());
}

void CViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = DevicePosition(event);
    MakeCurrentIfCreated();
    if (event->button() == Qt::LeftButton)
        m_pView->OnLButtonUp(ButtonFlags(event), at.x(), at.y());
    else if (event->button() == Qt::RightButton)
        m_pView->OnRButtonUp(ButtonFlags(event), at.x(), at.y());
}

// The window delivers double clicks and the view handles none: the second
// press of a double click is not a press.
void CViewWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = DevicePosition(event);
    MakeCurrentIfCreated();
    m_pView->OnMouseMove(ButtonFlags(event), at.x(), at.y());
}

void CViewWidget::timerEvent(QTimerEvent* event) {
    for (const auto& [id, qtId] : m_timers) {
        if (qtId == event->timerId()) {
            MakeCurrentIfCreated();
            m_pView->OnTimer(id);
            return;
        }
    }
    QOpenGLWidget::timerEvent(event);
}

int CViewWidget::ChoosePixelFormat(const PixelFormat&) {
    return context() && context()->isValid() ? 1 : 0;
}

bool CViewWidget::SetPixelFormat(int format, const PixelFormat&) { return format == 1; }

// What the view draws into: the widget's framebuffer, bound while the
// context is current.
PixelFormat CViewWidget::DescribePixelFormat() {
    PixelFormat described;
    described.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if (format().swapBehavior() != QSurfaceFormat::SingleBuffer)
        described.flags |= PFD_DOUBLEBUFFER;
    QOpenGLFunctions* gl = context()->functions();
    gl->glGetIntegerv(GL_RED_BITS, &described.redBits);
    gl->glGetIntegerv(GL_GREEN_BITS, &described.greenBits);
    gl->glGetIntegerv(GL_BLUE_BITS, &described.blueBits);
    gl->glGetIntegerv(GL_ALPHA_BITS, &described.alphaBits);
    gl->glGetIntegerv(GL_DEPTH_BITS, &described.depthBits);
    gl->glGetIntegerv(GL_STENCIL_BITS, &described.stencilBits);
    described.colorBits = described.redBits + described.greenBits + described.blueBits;
    return described;
}

// The toolkit offers true-colour surfaces only: no format needs a palette,
// so the view never asks for one.
int CViewWidget::RealizePalette(const PaletteEntry*, int) { return 0; }

void CViewWidget::CreateContext() { makeCurrent(); }

bool CViewWidget::HasCurrentContext() {
    return context() && QOpenGLContext::currentContext() == context();
}

// The toolkit deletes the context itself, right after the destroy handler.
void CViewWidget::DeleteCurrentContext() { doneCurrent(); }

HostRect CViewWidget::GetClientRect() {
    const qreal ratio = devicePixelRatioF();
    return {0, 0, qRound(width() * ratio), qRound(height() * ratio)};
}

// The frame is drawn and shown now, still with the view's previous
// projection (repaint() might wait for the next display frame).
void CViewWidget::RedrawNow() {
    MakeCurrentIfCreated();
    m_pView->OnDraw();
}

// Inside paintGL the toolkit puts the frame on screen when paintGL returns.
// Elsewhere the frame is in the framebuffer already: a repaint that draws
// nothing shows it. repaint() may defer to the next display frame in a
// composed window, so the window's update is sent at once instead.
void CViewWidget::SwapBuffers() {
    if (m_bInPaint) return;
    m_bPresenting = true;
    update();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window(), &request);
    m_bPresenting = false;
    MakeCurrentIfCreated();  // composing the window used another context
}

void CViewWidget::SetTimer(unsigned id, unsigned ms) {
    KillTimer(id);
    const int qtId = startTimer(static_cast<int>(ms));
    if (qtId != 0) m_timers[id] = qtId;
}

void CViewWidget::KillTimer(unsigned id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end()) return;
    killTimer(found->second);
    m_timers.erase(found);
}

void CViewWidget::SetCapture() { grabMouse(); }

void CViewWidget::ReleaseCapture() { releaseMouse(); }

HostRect CViewWidget::GetFrameRect() { return ToHostRect(window()->frameGeometry()); }

// width and height are the frame's outer size, its border included.
void CViewWidget::MoveFrame(int x, int y, int width, int height) {
    window()->move(x, y);
    if (auto* frame = qobject_cast<CMainFrame*>(window())) frame->SetOuterSize(width, height);
}

// The dialogs are owned by the main window.
// Composing the dialog's windows made other contexts current; the settings
// applied after it and the frame drawn then belong to the view's context.
int CViewWidget::RunSettingsDialog(CSettingsDlg& dialog) {
    const int result = ExecSettingsDialog(dialog, window());
    MakeCurrentIfCreated();
    return result;
}

int CViewWidget::RunDataInfoDialog(CDataInfoDlg& dialog) {
    return ExecDataInfoDialog(dialog, window());
}
