// render: one frame of a file drawn by the viewer's own view, as PNG;
// thumbnail: a small shaded picture of a file's first model.
#include <QImage>
#include <QString>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "EglHost.h"
#include "HeadlessDocHost.h"
#include "doc/KavoDoc.h"
#include "interaction/SettingsDlg.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
constexpr int kDefaultThumbnailSide = 256;
constexpr int kMaxSide = 4096;

// A pointer drag: one press at the first point, one move to the second, one
// release there.
enum class DragKind { Rotate, Pan, Zoom };
struct Drag {
    DragKind kind;
    int x0, y0, x1, y1;
};

struct RenderOptions {
    std::string file;
    std::string out;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    int model = 0;
    bool shaded = false;
    std::optional<uint32_t> background;  // 0x00BBGGRR
    bool flat = false;
    bool linear = false;
    std::vector<Drag> drags;
};

bool ParseInt(const std::string& text, long low, long high, int& value) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseSide(const std::string& text, int& side) { return ParseInt(text, 1, kMaxSide, side); }

// "WxH".
bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseSide(text.substr(0, x), width) &&
           ParseSide(text.substr(x + 1), height);
}

// "RRGGBB" to the program's 0x00BBGGRR.
bool ParseColor(const std::string& text, uint32_t& color) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    color = static_cast<uint32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    return true;
}

// "X0,Y0,X1,Y1" in client pixels; a captured pointer may leave the window.
bool ParseDrag(const std::string& text, DragKind kind, Drag& drag) {
    int values[4];
    size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        const size_t comma = k < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !ParseInt(text.substr(start, comma - start), INT_MIN / 2, INT_MAX / 2, values[k]))
            return false;
        start = comma + 1;
    }
    drag = Drag{kind, values[0], values[1], values[2], values[3]};
    return true;
}

void PerformDrag(CKavoView& view, const Drag& drag) {
    switch (drag.kind) {
        case DragKind::Rotate:
            view.OnLButtonDown(MK_LBUTTON, drag.x0, drag.y0);
            view.OnMouseMove(MK_LBUTTON, drag.x1, drag.y1);
            view.OnLButtonUp(0, drag.x1, drag.y1);
            break;
        case DragKind::Pan:
            view.OnLButtonDown(MK_LBUTTON | MK_SHIFT, drag.x0, drag.y0);
            view.OnMouseMove(MK_LBUTTON | MK_SHIFT, drag.x1, drag.y1);
            view.OnLButtonUp(MK_SHIFT, drag.x1, drag.y1);
            break;
        case DragKind::Zoom:
            view.OnRButtonDown(MK_RBUTTON, drag.x0, drag.y0);
            view.OnMouseMove(MK_RBUTTON, drag.x1, drag.y1);
            view.OnRButtonUp(0, drag.x1, drag.y1);
            break;
    }
}

// The viewer's sequence: window created and sized, document opened, first
// update, then the user's commands, settings and drags, then one frame. A
// file that does not load shows the colour cube and counts as a failure.
int Render(const RenderOptions& options) {
    CHeadlessDocHost docHost;
    CKavoDoc doc(docHost);
    CEglHost host(options.width, options.height);
    CKavoView view(doc, host);

    view.OnCreate();
    if (!host.HasCurrentContext()) return ToolError("no OpenGL context for drawing");
    view.OnSize(options.width, options.height);
    doc.OnOpenDocument(options.file);
    if (doc.m_bModelLoaded && static_cast<uint32_t>(options.model) >= doc.m_pModelSet->nObjects) {
        std::fprintf(stderr, "kavo-tool: no model %d: %s has %u objects\n", options.model,
                     doc.m_strFileName.c_str(), doc.m_pModelSet->nObjects);
        view.OnDestroy();
        return kExitUsage;
    }
    view.OnInitialUpdate();

    if (options.shaded) view.OnCommand(ID_RENDER_SHADING);
    if (options.background || options.flat || options.linear) {
        CSettingsDlg settings;
        settings.m_crBack = options.background.value_or(view.m_crBackground);
        settings.m_bLinear = options.linear ? 1 : 0;
        settings.m_bInertia = view.m_bInertia;
        settings.m_bFlat = options.flat ? 1 : 0;
        host.AnswerSettingsDialog(settings);
        view.OnCommand(ID_OPTION_SETTINGS);
    }
    for (int i = 0; i < options.model; ++i) view.OnCommand(ID_MODEL_NEXT);
    for (const Drag& drag : options.drags) PerformDrag(view, drag);

    view.DrawFrame();
    const QImage image = host.ReadImage();
    view.OnDestroy();

    if (!image.save(QString::fromStdString(options.out), "PNG"))
        return ToolError("cannot write " + options.out);
    return doc.m_bModelLoaded ? kExitOk : kExitFailed;
}

}  // namespace

int RunRender(const Arguments& args) {
    RenderOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == "--shaded") {
            options.shaded = true;
        } else if (arg == "--flat") {
            options.flat = true;
        } else if (arg == "--linear") {
            options.linear = true;
        } else if (!hasValue && (arg == "-o" || arg.rfind("--", 0) == 0)) {
            ok = false;
        } else if (arg == "-o") {
            options.out = args[++i];
        } else if (arg == "--model") {
            ok = ParseInt(args[++i], 0, INT_MAX, options.model);
        } else if (arg == "--size") {
            ok = ParseSize(args[++i], options.width, options.height);
        } else if (arg == "--background") {
            uint32_t color = 0;
            ok = ParseColor(args[++i], color);
            options.background = color;
        } else if (arg == "--drag" || arg == "--pan" || arg == "--zoom") {
            const DragKind kind = arg == "--drag"  ? DragKind::Rotate
                                  : arg == "--pan" ? DragKind::Pan
                                                   : DragKind::Zoom;
            Drag drag{};
            ok = ParseDrag(args[++i], kind, drag);
            options.drags.push_back(drag);
        } else if (arg.rfind("-", 0) == 0 || !options.file.empty()) {
            ok = false;
        } else {
            options.file = arg;
        }
        if (!ok) return kExitUsage;
    }
    if (options.file.empty() || options.out.empty()) return kExitUsage;
    return Render(options);
}

// Shaded, square, and turned a little by a fixed drag towards the lower right
// so that the model is not seen straight from the front.
int RunThumbnail(const Arguments& args) {
    RenderOptions options;
    options.width = kDefaultThumbnailSide;
    size_t i = 0;
    if (args.size() >= 2 && args[0] == "-s") {
        if (!ParseSide(args[1], options.width)) return kExitUsage;
        i = 2;
    }
    if (args.size() != i + 2) return kExitUsage;
    options.file = args[i];
    options.out = args[i + 1];
    options.height = options.width;
    options.shaded = true;
    const int centre = options.width / 2;
    options.drags.push_back(Drag{DragKind::Rotate, centre, centre, centre + options.width / 8,
                                 centre + options.width / 16});
    return Render(options);
}
