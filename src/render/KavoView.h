// The one view: draws the document's current model with OpenGL and handles
// pointer, timer and view commands. Talks to its window through IViewHost.
#pragma once

#include <cstdint>
#include <vector>

#include "doc/KavoDoc.h"
#include "interaction/Trackball.h"
#include "platform/Host.h"

// Pointer-message state bits.
constexpr unsigned MK_LBUTTON = 0x0001;
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;

constexpr unsigned kInertiaTimerId = 1;
constexpr unsigned kInertiaTimerMs = 16;

// The pixel format the view asks for: a double-buffered RGBA window surface
// for OpenGL with 24 colour bits and a 32-bit depth buffer, nothing else.
inline constexpr PixelFormat kViewPixelFormat = {
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 24, 0, 0, 0, 0, 0, 0, 0, 32, 0};

// What an update handler answers for a menu item or toolbar button.
struct CCmdUI {
    bool enabled = true;
    bool checked = false;
};

class CKavoView {
public:
    CKavoView(CKavoDoc& doc, IViewHost& host);
    virtual ~CKavoView();
    CKavoView(const CKavoView&) = delete;
    CKavoView& operator=(const CKavoView&) = delete;

    // Lifecycle (window events).
    int OnCreate();  // 0
    void OnInitialUpdate();
    void OnSize(int cx, int cy);
    int OnEraseBkgnd();  // non-zero: nothing to erase
    void OnDraw();
    void OnDestroy();

    // OpenGL set-up.
    void SetupOpenGL();
    int SetupPixelFormat();
    void SetupPalette();
    void ReleaseOpenGL();  // context, palette and device context
    static unsigned char PaletteComponent(int index, int bits, int shift);

    // Drawing.
    void DrawFrame();
    void ApplyRenderSettings();
    void DrawModel();
    void BuildDisplayLists(MODELSET* set);
    void DrawPlaceholderCube();

    // Pointer and timer.
    void OnMouseMove(unsigned flags, int x, int y);
    void OnLButtonDown(unsigned flags, int x, int y);
    void OnLButtonUp(unsigned flags, int x, int y);
    void OnRButtonDown(unsigned flags, int x, int y);
    void OnRButtonUp(unsigned flags, int x, int y);
    void OnTimer(unsigned id);

    // Commands routed to the view: false when the view has no handler.
    bool OnCommand(unsigned id);
    bool OnUpdateCommand(unsigned id, CCmdUI& ui);

    CKavoDoc& GetDocument() { return m_doc; }

    std::vector<PaletteEntry> m_palette;  // empty: no palette
    bool m_bOldPalette = false;           // a palette was selected before ours
    HostRect m_rcClient;
    bool m_pDC = false;  // the window's device context is held
    uint32_t m_crBackground = 0;
    CTrackball* m_pTrackball = nullptr;
    float m_fBackRed = 0.0f;
    float m_fBackGreen = 0.0f;
    float m_fBackBlue = 0.0f;
    int m_bDragging = 0;
    int m_nCurrentModel = 0;
    int m_bWireframe = 1;
    int m_bShaded = 0;
    int m_bLinearFilter = 0;
    int m_bInertia = 0;
    int m_bFlatShading = 0;
    int m_bSize320x240 = 0;
    int m_bSize320x320 = 1;
    int m_bSize512x512 = 0;
    int m_bSize640x480 = 0;

    // Texture objects of the current context, one for each layer the lists
    // bind, by layer number (0 for a layer they do not use); none in
    // wireframe. Made when the lists are built, deleted with them.
    std::vector<unsigned int> m_layerTextures;

private:
    // The texture objects of a list build, made before the lists are compiled.
    void CreateLayerTextures(const MODELSET& set);
    void DeleteLayerTextures();

    // Command handlers behind OnCommand.
    void OnModelPrev();
    void OnModelNext();
    void SetRenderMode(bool shaded);
    void OnOptionInertia();
    void SetSizePreset(int& flag, int width, int height);
    void OnOptionSettings();
    void OnOptionDataInfo();

    CKavoDoc& m_doc;
    IViewHost& m_host;
};
