// The window-system services the program's classes use, implemented by the
// Qt application, by kavo-tool's headless EGL host and by test recorders.
#pragma once

#include <string>

// Services of the document's load step.
class IDocHost {
public:
    virtual ~IDocHost() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The system's temporary folder; false when there is none.
    virtual bool GetTempPath(std::string& path) = 0;
};

class CSettingsDlg;
class CDataInfoDlg;

// The few values of a pixel format the view asks for and reads back.
struct PixelFormat {
    unsigned flags = 0;  // PFD_* bits below
    int colorBits = 0;
    int redBits = 0, redShift = 0;
    int greenBits = 0, greenShift = 0;
    int blueBits = 0, blueShift = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
};
constexpr unsigned PFD_DOUBLEBUFFER = 0x01;
constexpr unsigned PFD_DRAW_TO_WINDOW = 0x04;
constexpr unsigned PFD_SUPPORT_OPENGL = 0x20;
constexpr unsigned PFD_NEED_PALETTE = 0x80;

struct HostRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One logical-palette entry.
struct PaletteEntry {
    unsigned char red, green, blue, flags;
};

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Services of the view's window.
class IViewHost {
public:
    virtual ~IViewHost() = default;

    // Pixel format and rendering context of the view's window.
    // ChoosePixelFormat returns 0 when no format close to the request exists,
    // else a number for SetPixelFormat. A host whose toolkit creates the
    // context itself (QOpenGLWidget) asks the toolkit for the request before
    // the window is shown, answers ChoosePixelFormat with 0 only when that
    // context is not valid, describes the format it got, makes that context
    // current in CreateContext and only releases it in DeleteCurrentContext.
    virtual int ChoosePixelFormat(const PixelFormat& request) = 0;
    virtual bool SetPixelFormat(int format, const PixelFormat& request) = 0;
    virtual PixelFormat DescribePixelFormat() = 0;  // the format now set
    // Selects a logical palette into the window's device context as the
    // foreground palette and realises it; returns the entries changed.
    virtual int RealizePalette(const PaletteEntry* entries, int count) = 0;
    // Selects back the palette that was selected before RealizePalette. Both
    // are called only for formats with PFD_NEED_PALETTE.
    virtual void RestorePalette() {}
    virtual void CreateContext() = 0;  // create and make current
    virtual bool HasCurrentContext() = 0;
    virtual void DeleteCurrentContext() = 0;  // make none current, delete it

    virtual HostRect GetClientRect() = 0;
    virtual void RedrawNow() = 0;  // invalidate, erase and repaint at once
    virtual void SwapBuffers() = 0;

    virtual void SetTimer(unsigned id, unsigned ms) = 0;
    virtual void KillTimer(unsigned id) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;

    // The frame window's outer rectangle in screen coordinates, and its move.
    virtual HostRect GetFrameRect() = 0;
    virtual void MoveFrame(int x, int y, int width, int height) = 0;

    // Modal dialogs; each returns IDOK or IDCANCEL.
    virtual int RunSettingsDialog(CSettingsDlg& dialog) = 0;
    virtual int RunDataInfoDialog(CDataInfoDlg& dialog) = 0;
};
