/*
 * Gives the view an OpenGL context without a window and reads the drawn pixels back as a QImage.
 * The calls build on each other: ChoosePixelFormat finds the display and config, SetPixelFormat
 * makes the surface from them, CreateContext makes a context current on that surface, and
 * ReadImage reads from whatever is current. The display is shared by the process, while surface
 * and context belong to one host. The Settings dialog is answered from stored values.
 */
#include "EglHost.h"

#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstring>
#include <vector>

namespace {

// A failed query leaves value untouched, so it reads as 0.
EGLint ConfigValue(EGLDisplay display, EGLConfig config, EGLint attribute) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

// The surfaceless display, initialised once and shared by every host of the
// process (terminating it would pull it from under the others).
EGLDisplay SurfacelessDisplay() {
    // A failure is kept as well: later hosts get EGL_NO_DISPLAY without another try.
    static const EGLDisplay display = [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return EGL_NO_DISPLAY;
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

}  // namespace

CEglHost::CEglHost(int width, int height) : m_nWidth(width), m_nHeight(height) {}

CEglHost::~CEglHost() {
    if (m_context != EGL_NO_CONTEXT) {
        // EGL puts off destroying a context while it is current, so it is released first. The test
        // keeps another host's current context in place.
        if (eglGetCurrentContext() == m_context)
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_display, m_context);
    }
    if (m_surface != EGL_NO_SURFACE) eglDestroySurface(m_display, m_surface);
}

// The closest pbuffer format: 8 bits per colour channel when the request has
// 24, no alpha if possible, and the requested depth or else the deepest.
int CEglHost::ChoosePixelFormat(const PixelFormat& request) {
    m_display = SurfacelessDisplay();
    if (m_display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) return 0;

    // A request for 24 bits asks for 8 per channel, one for 16 asks for 5.
    const EGLint channelBits = request.colorBits / 3;
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,   EGL_RED_SIZE,    channelBits,
                                 EGL_GREEN_SIZE,   channelBits,     EGL_BLUE_SIZE,
                                 channelBits,      EGL_NONE};
    EGLint count = 0;
    // With no array given, this call only counts the matches, which sizes the vector for the
    // second call.
    if (!eglChooseConfig(m_display, attributes, nullptr, 0, &count) || count == 0) return 0;
    std::vector<EGLConfig> configs(count);
    eglChooseConfig(m_display, attributes, configs.data(), count, &count);

    int bestScore = -1;
    for (EGLConfig config : configs) {
        // eglChooseConfig treats the sizes as minimums and may return deeper channels, so exact
        // sizes are checked here.
        if (ConfigValue(m_display, config, EGL_RED_SIZE) != channelBits ||
            ConfigValue(m_display, config, EGL_GREEN_SIZE) != channelBits ||
            ConfigValue(m_display, config, EGL_BLUE_SIZE) != channelBits)
            continue;
        const EGLint depth = ConfigValue(m_display, config, EGL_DEPTH_SIZE);
        const EGLint alpha = ConfigValue(m_display, config, EGL_ALPHA_SIZE);
        // The requested depth beats any other; then deeper beats shallower.
        const int score =
            (depth == request.depthBits ? 1000 : depth) * 2 + (alpha == request.alphaBits);
        if (score > bestScore) {
            bestScore = score;
            m_config = config;
        }
    }
    // The choice itself is kept in m_config; 1 is the only format number handed out, and 0 means
    // none.
    return bestScore < 0 ? 0 : 1;
}

bool CEglHost::SetPixelFormat(int format, const PixelFormat& /*request*/) {
    // A second call is refused once a surface exists, so the first one is never overwritten and
    // lost to the destructor.
    if (format != 1 || m_config == nullptr || m_surface != EGL_NO_SURFACE) return false;
    const EGLint attributes[] = {EGL_WIDTH, m_nWidth, EGL_HEIGHT, m_nHeight, EGL_NONE};
    m_surface = eglCreatePbufferSurface(m_display, m_config, attributes);
    return m_surface != EGL_NO_SURFACE;
}

PixelFormat CEglHost::DescribePixelFormat() {
    PixelFormat format;
    if (m_config == nullptr) return format;
    format.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    format.redBits = ConfigValue(m_display, m_config, EGL_RED_SIZE);
    format.greenBits = ConfigValue(m_display, m_config, EGL_GREEN_SIZE);
    format.blueBits = ConfigValue(m_display, m_config, EGL_BLUE_SIZE);
    // Alpha is left out of the sum: 8 + 8 + 8 gives 24 even when the config has alpha bits.
    format.colorBits = format.redBits + format.greenBits + format.blueBits;
    format.alphaBits = ConfigValue(m_display, m_config, EGL_ALPHA_SIZE);
    format.depthBits = ConfigValue(m_display, m_config, EGL_DEPTH_SIZE);
    format.stencilBits = ConfigValue(m_display, m_config, EGL_STENCIL_SIZE);
    return format;
}

int CEglHost::RealizePalette(const PaletteEntry* /*entries*/, int /*count*/) { return 0; }

// A compatibility profile: the view draws with display lists and immediate mode.
void CEglHost::CreateContext() {
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    m_context = eglCreateContext(m_display, m_config, EGL_NO_CONTEXT, attributes);
    eglMakeCurrent(m_display, m_surface, m_surface, m_context);
}

bool CEglHost::HasCurrentContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

void CEglHost::DeleteCurrentContext() {
    // The handle is fetched before the release, after which EGL would report no current context.
    // Clearing m_context below keeps the destructor from destroying the same context again.
    const EGLContext current = eglGetCurrentContext();
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, current);
    if (current == m_context) m_context = EGL_NO_CONTEXT;
}

HostRect CEglHost::GetClientRect() { return HostRect{0, 0, m_nWidth, m_nHeight}; }

HostRect CEglHost::GetFrameRect() { return HostRect{0, 0, m_nWidth, m_nHeight}; }

int CEglHost::RunSettingsDialog(CSettingsDlg& dialog) {
    if (!m_bAnswerSettings) return IDCANCEL;
    // The whole dialog object is replaced, so its earlier values are lost. The answer stays stored
    // and serves later calls too.
    dialog = m_settingsAnswer;
    return IDOK;
}

int CEglHost::RunDataInfoDialog(CDataInfoDlg& /*dialog*/) { return IDOK; }

void CEglHost::AnswerSettingsDialog(const CSettingsDlg& values) {
    m_settingsAnswer = values;
    m_bAnswerSettings = true;
}

// GL's rows start at the bottom.
QImage CEglHost::ReadImage() const {
    // Four bytes per pixel in the order GL_RGBA delivers them, so whole rows can be copied.
    QImage image(m_nWidth, m_nHeight, QImage::Format_RGBX8888);
    if (image.isNull()) return image;  // no memory for it
    std::vector<unsigned char> pixels(static_cast<size_t>(m_nWidth) * m_nHeight * 4);
    // A row of 4-byte pixels is already a multiple of 4, so GL adds no padding and the buffer's
    // size is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_nWidth, m_nHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t rowBytes = static_cast<size_t>(m_nWidth) * 4;
    // The rows are turned over: at height 480, image row 0 comes from GL row 479.
    for (int y = 0; y < m_nHeight; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + (m_nHeight - 1 - y) * rowBytes, rowBytes);
    return image.convertToFormat(QImage::Format_RGB888);
}
