// The view's window: a QOpenGLWidget that owns nothing but the window. It
// forwards creation, size, paint, pointer and timer events to CKavoView with
// its context current, and gives the view the window services of IViewHost.
#pragma once

#include <QOpenGLWidget>
#include <map>

#include "platform/Host.h"

class CKavoView;
struct CCmdUI;

class CViewWidget : public QOpenGLWidget, public IViewHost {
    Q_OBJECT
public:
    explicit CViewWidget(QWidget* parent = nullptr);
    // Runs the view's destroy handler while the context still exists.
    ~CViewWidget() override;

    // The view this window belongs to; set once, before the window is shown.
    void Attach(CKavoView* view) { m_pView = view; }

    // A command for the view, with the context current; false when the view
    // has no handler for it.
    bool ForwardCommand(unsigned id);

    // IViewHost.
    int ChoosePixelFormat(const PixelFormat& request) override;
    bool SetPixelFormat(int format, const PixelFormat& request) override;
    PixelFormat DescribePixelFormat() override;
    int RealizePalette(const PaletteEntry* entries, int count) override;
    void CreateContext() override;
    bool HasCurrentContext() override;
    void DeleteCurrentContext() override;
    HostRect GetClientRect() override;
    void RedrawNow() override;
    void SwapBuffers() override;
    void SetTimer(unsigned id, unsigned ms) override;
    void KillTimer(unsigned id) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    HostRect GetFrameRect() override;
    void MoveFrame(int x, int y, int width, int height) override;
    int RunSettingsDialog(CSettingsDlg& dialog) override;
    int RunDataInfoDialog(CDataInfoDlg& dialog) override;

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void DestroyWindow();
    void MakeCurrentIfCreated();
    QPoint DevicePosition(const QMouseEvent* event) const;

    CKavoView* m_pView = nullptr;
    bool m_bCreated = false;           // the view's create handler ran for this context
    bool m_bInPaint = false;           // inside paintGL: the toolkit presents the frame
    bool m_bPresenting = false;        // a repaint that only puts the last frame on screen
    std::map<unsigned, int> m_timers;  // the view's timer id -> the toolkit's
};
