// The view's host without a window system: an OpenGL compatibility context
// from EGL's surfaceless platform drawing into an off-screen pbuffer of a
// fixed size, so that CKavoView draws with exactly the viewer's code.
#pragma once

#include <EGL/egl.h>

#include <QImage>

#include "interaction/SettingsDlg.h"
#include "platform/Host.h"

class CEglHost : public IViewHost {
public:
    CEglHost(int width, int height);
    ~CEglHost() override;
    CEglHost(const CEglHost&) = delete;
    CEglHost& operator=(const CEglHost&) = delete;

    int ChoosePixelFormat(const PixelFormat& request) override;
    bool SetPixelFormat(int format, const PixelFormat& request) override;
    PixelFormat DescribePixelFormat() override;
    int RealizePalette(const PaletteEntry* entries, int count) override;
    void CreateContext() override;
    bool HasCurrentContext() override;
    void DeleteCurrentContext() override;

    HostRect GetClientRect() override;
    void RedrawNow() override {}    // nothing is shown: frames are only read back
    void SwapBuffers() override {}  // a pbuffer has one buffer; DrawFrame has finished it

    void SetTimer(unsigned, unsigned) override {}
    void KillTimer(unsigned) override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    HostRect GetFrameRect() override;
    void MoveFrame(int, int, int, int) override {}

    // The Settings dialog answers OK with the values given to
    // AnswerSettingsDialog, or Cancel when none were given.
    int RunSettingsDialog(CSettingsDlg& dialog) override;
    int RunDataInfoDialog(CDataInfoDlg& dialog) override;
    void AnswerSettingsDialog(const CSettingsDlg& values);

    // The picture drawn so far, top row first, as 24-bit RGB; a null image
    // when there is no memory for it.
    QImage ReadImage() const;

private:
    int m_nWidth;
    int m_nHeight;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLConfig m_config = nullptr;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
    bool m_bAnswerSettings = false;
    CSettingsDlg m_settingsAnswer;
};
