// The view's OpenGL context: pixel format, palette for indexed-colour
// displays, the fixed GL state, and their release.
#include <GL/gl.h>

#include "platform/Message.h"
#include "platform/Strings.h"
#include "render/KavoView.h"

namespace {

// Channel value -> 8-bit intensity, by the channel's bit count.
constexpr unsigned char kRamp1[2] = {0, 255};
constexpr unsigned char kRamp2[4] = {0, 85, 170, 255};
constexpr unsigned char kRamp3[8] = {0, 36, 73, 109, 146, 182, 219, 255};

// The system's static colours, in the 3-3-2 palette.
struct SystemColor {
    int index;
    PaletteEntry entry;
};
constexpr SystemColor kSystemColors[12] = {
    {3, {128, 0, 0, 0}},       {24, {0, 128, 0, 0}},      {27, {128, 128, 0, 0}},
    {64, {0, 0, 128, 0}},      {67, {128, 0, 128, 0}},    {88, {0, 128, 128, 0}},
    {173, {192, 192, 192, 0}}, {181, {192, 220, 192, 0}}, {236, {166, 202, 240, 0}},
    {247, {255, 251, 240, 0}}, {164, {160, 160, 164, 0}}, {91, {128, 128, 128, 0}},
};

bool IsThreeThreeTwo(const PixelFormat& format) {
    return format.colorBits == 8 && format.redBits == 3 && format.redShift == 0 &&
           format.greenBits == 3 && format.greenShift == 3 && format.blueBits == 2 &&
           format.blueShift == 6;
}

}  // namespace

// A new window: texture names held from an earlier context are not this
// context's, and are forgotten, not deleted.
void CKavoView::SetupOpenGL() {
    m_layerTextures.clear();
    m_pDC = true;
    if (!SetupPixelFormat()) return;
    SetupPalette();
    m_host.CreateContext();
    m_rcClient = m_host.GetClientRect();

    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    m_pTrackball->SetProjection(0.005f, 45.0f, 0.005f, 100.0f);
    if (m_rcClient.bottom > 0) m_pTrackball->SetViewport(m_rcClient.right, m_rcClient.bottom);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // Blending stays on: texels of alpha 0 show what lies behind them.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    glCullFace(GL_BACK);
    m_bDragging = 0;
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
}

int CKavoView::SetupPixelFormat() {
    const int format = m_host.ChoosePixelFormat(kViewPixelFormat);
    if (format == 0) {
        ShowMessage(str::kChoosePixelFormatFailed);
        return 0;
    }
    if (!m_host.SetPixelFormat(format, kViewPixelFormat)) {
        ShowMessage(str::kSetPixelFormatFailed);
        return 0;
    }
    return 1;
}

// Indexed-colour formats get a palette of colour ramps; the 3-3-2 layout also
// keeps the system's static colours.
void CKavoView::SetupPalette() {
    const PixelFormat format = m_host.DescribePixelFormat();
    // Palettes exist for indexed formats of up to 8 bits only.
    if (!(format.flags & PFD_NEED_PALETTE) || format.colorBits < 1 || format.colorBits > 8) return;

    const int count = 1 << format.colorBits;
    m_palette.resize(count);
    for (int i = 0; i < count; ++i) {
        m_palette[i].red = PaletteComponent(i, format.redBits, format.redShift);
        m_palette[i].green = PaletteComponent(i, format.greenBits, format.greenShift);
        m_palette[i].blue = PaletteComponent(i, format.blueBits, format.blueShift);
        m_palette[i].flags = 0;
    }
    if (IsThreeThreeTwo(format)) {
        for (const SystemColor& color : kSystemColors) m_palette[color.index] = color.entry;
    }

    m_host.RealizePalette(m_palette.data(), count);
    m_bOldPalette = true;
}

unsigned char CKavoView::PaletteComponent(int index, int bits, int shift) {
    const unsigned value = shift >= 0 && shift < 32 ? static_cast<unsigned>(index) >> shift : 0;
    switch (bits) {
        case 1:
            return kRamp1[value & 1];
        case 2:
            return kRamp2[value & 3];
        case 3:
            return kRamp3[value & 7];
        default:
            return 0;
    }
}

// The view keeps no handle of its context: it deletes whichever is current,
// after the texture objects that live in it.
void CKavoView::ReleaseOpenGL() {
    if (m_host.HasCurrentContext()) {
        DeleteLayerTextures();
        m_host.DeleteCurrentContext();
    }
    m_layerTextures.clear();  // without a current context they go with theirs
    if (m_bOldPalette) {
        m_host.RestorePalette();
        m_bOldPalette = false;
    }
    m_pDC = false;
}
