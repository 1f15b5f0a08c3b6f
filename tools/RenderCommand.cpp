// render: one frame of a file drawn by the viewer's own view, as PNG;
// thumbnail: a small shaded picture of a file's first model.
#include <QImage>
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
#include "InputFile.h"
#include "OutputFiles.h"
#include "ToolDocument.h"
#include "ToolError.h"
#include "doc/KavoDoc.h"
#include "interaction/SettingsDlg.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"

namespace {

constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;
constexpr int kDefaultThumbnailSide = 256;
// The largest width or height either command accepts; the help texts below state 4096 themselves,
// so a change here must be made there too.
constexpr int kMaxSide = 4096;

// A pointer drag: one press at the first point, one move to the second, one
// release there.
enum class DragKind { Rotate, Pan, Zoom };
// The points are in window pixels, (x0, y0) for the press and (x1, y1) for the release. ParseDrag
// and RunThumbnail fill it by position, so the order of the fields matters.
struct Drag {
    DragKind kind;
    int x0, y0, x1, y1;
};

// What Render draws and where it writes it. RunRender and RunThumbnail each start from these
// defaults and overwrite what their command line gives; an empty out means that no output was
// named.
struct RenderOptions {
    std::string file;
    std::string out;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    int model = 0;
    bool shaded = false;
    // Empty when the option was not given, which differs from a given 000000: only a given colour
    // makes Render go through the Settings dialog.
    std::optional<uint32_t> background;  // 0x00BBGGRR
    bool flat = false;
    bool linear = false;
    std::vector<Drag> drags;
};

// Half the int range, so that the difference of two coordinates still fits an int: from
// -1073741824 to 1073741823 is 2147483647, which is INT_MAX.
constexpr long kMaxDragCoordinate = INT_MAX / 2;

bool ParseSide(const std::string& text, int& side) { return ParseNumber(text, 1, kMaxSide, side); }

// Digits only, so a sign, a space or an empty half of WxH is refused as a wrong form before the
// range is looked at.
bool IsDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "WxH"; the reason when it is not.
std::string ParseSize(const std::string& text, int& width, int& height) {
    // The split is at the first x, so in "640x480x2" the second part is "480x2" and fails the
    // digit test. A capital X is not a separator.
    const size_t x = text.find('x');
    if (x == std::string::npos || !IsDigits(text.substr(0, x)) || !IsDigits(text.substr(x + 1)))
        return "not WxH, as in 640x480";
    // width may already be set when height is refused; that does no harm, as RunRender gives up at
    // the first reason.
    if (!ParseSide(text.substr(0, x), width) || !ParseSide(text.substr(x + 1), height))
        return "width and height must be 1 to " + std::to_string(kMaxSide);
    return "";
}

// "RRGGBB" to the program's 0x00BBGGRR.
bool ParseColor(const std::string& text, uint32_t& color) {
    // strtoul alone would also take a sign, leading spaces, "0x" or a shorter number; after this
    // test the text is six digits and the value at most 0xFFFFFF.
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    // Red and blue change places and green stays: "FF8000" is read as 0xFF8000 and becomes
    // 0x000080FF.
    color = static_cast<uint32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    return true;
}

// "X0,Y0,X1,Y1" in client pixels; a captured pointer may leave the window.
bool ParseDrag(const std::string& text, DragKind kind, Drag& drag) {
    int values[4];
    size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        // The first three numbers end at a comma and the fourth takes all the text that is left,
        // so a fifth number is not dropped silently but handed to ParseNumber as part of the
        // fourth.
        const size_t comma = k < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !ParseNumber(text.substr(start, comma - start), -kMaxDragCoordinate - 1,
                         kMaxDragCoordinate, values[k]))
            return false;
        start = comma + 1;
    }
    // Written only once all four numbers are read, so a refused text leaves drag as it was.
    drag = Drag{kind, values[0], values[1], values[2], values[3]};
    return true;
}

// Takes one option of render into options; the reason when its value is wrong.
std::string ReadOption(const std::string& name, const std::string& value, RenderOptions& options) {
    // A repeated option replaces the earlier value, except for the drags, which add up in the
    // order given. An empty reason means success, so each refusal must return some text.
    if (name == "-o") {
        options.out = value;
    } else if (name == "--model") {
        if (!ParseNumber(value, 0, INT_MAX, options.model))
            return "not a number from 0 to " + std::to_string(INT_MAX);
    } else if (name == "--size") {
        return ParseSize(value, options.width, options.height);
    } else if (name == "--background") {
        uint32_t color = 0;
        if (!ParseColor(value, color)) return "not RRGGBB, six hexadecimal digits";
        options.background = color;
    } else if (name == "--drag" || name == "--pan" || name == "--zoom") {
        const DragKind kind = name == "--drag"  ? DragKind::Rotate
                              : name == "--pan" ? DragKind::Pan
                                                : DragKind::Zoom;
        Drag drag{};
        if (!ParseDrag(value, kind, drag))
            return "not X0,Y0,X1,Y1, four numbers from " + std::to_string(-kMaxDragCoordinate - 1) +
                   " to " + std::to_string(kMaxDragCoordinate);
        options.drags.push_back(drag);
    } else {
        // The options without a value end up here. The |= keeps a switch on once it has been seen,
        // whichever options follow it.
        options.shaded |= name == "--shaded";
        options.flat |= name == "--flat";
        options.linear |= name == "--linear";
    }
    return "";
}

// Calls the view's mouse handlers directly, in the order a real drag would. The flags tell which
// buttons and keys are down at that moment, so the release no longer carries the button, while a
// pan still carries Shift.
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
// update, then the user's commands, settings, model and drags, then one
// frame. A
// file that does not load (or is refused before it is opened) shows the
// colour cube and counts as a failure.
int Render(const RenderOptions& options) {
    if (IsOutputTheInput(options.file, options.out)) return kExitFailed;
    // A refused input does not end the command: the steps below run without opening the document,
    // so that the placeholder is still drawn and written.
    const bool readable = CheckInput(options.file).has_value();

    // The document refers to docHost, and the view to the document and host. Declared in this
    // order, they are destroyed in reverse, and nothing outlives what it refers to.
    CHeadlessDocHost docHost;
    CKavoDoc doc(docHost);
    CEglHost host(options.width, options.height);
    CKavoView view(doc, host);

    view.OnCreate();
    // Tested right after OnCreate, before the size is set or the file is opened, since without a
    // current context no frame can be drawn.
    if (!host.HasCurrentContext()) return ToolError("no OpenGL context for drawing");
    view.OnSize(options.width, options.height);
    if (readable) doc.OnOpenDocument(options.file);
    // The number of models is known only after the load, so ReadOption cannot make this test. With
    // 3 objects, --model 0 to 2 pass and 3 is refused. The cast loses nothing, as the option is
    // never negative. When no model is loaded, the number is ignored.
    if (doc.m_bModelLoaded && static_cast<uint32_t>(options.model) >= doc.m_pModelSet->nObjects) {
        view.OnDestroy();
        return UsageError("--model " + std::to_string(options.model) + ": " + options.file +
                          " has " + ObjectCount(doc.m_pModelSet->nObjects));
    }
    view.OnInitialUpdate();

    if (options.shaded) view.OnCommand(ID_RENDER_SHADING);
    // The dialog answers all its settings at once, so one visit covers the three options. What was
    // not asked for needs a value too: the background and inertia are taken from the view, while
    // linear and flat are set to 0.
    if (options.background || options.flat || options.linear) {
        CSettingsDlg settings;
        settings.m_crBack = options.background.value_or(view.m_crBackground);
        settings.m_bLinear = options.linear ? 1 : 0;
        settings.m_bInertia = view.m_bInertia;
        settings.m_bFlat = options.flat ? 1 : 0;
        // The answer has to be with the host before the command below opens the dialog.
        host.AnswerSettingsDialog(settings);
        view.OnCommand(ID_OPTION_SETTINGS);
    }
    // The model that N presses of Next Model would show, without drawing each
    // model on the way: a large model need not be drawn more than once.
    if (doc.m_bModelLoaded) doc.m_nModelIndex = view.m_nCurrentModel = options.model;
    // After the model is chosen and the settings are made, so that the drags act on the view that
    // is about to be drawn.
    for (const Drag& drag : options.drags) PerformDrag(view, drag);

    view.DrawFrame();
    // The picture is read while the view still exists; after OnDestroy only the image is needed,
    // so the returns below have nothing more to release.
    const QImage image = host.ReadImage();
    view.OnDestroy();

    if (image.isNull()) return ToolError("out of memory");
    if (!WritePng(options.out, image)) return kExitFailed;
    // The placeholder's picture has been written by now, but the status still tells a script that
    // the file did not load.
    return doc.m_bModelLoaded ? kExitOk : kExitFailed;
}

// Options are read one by one and the first bad value ends the command, before the input file is
// touched.
int RunRender(const CCommandLine& line) {
    RenderOptions options;
    options.file = line.Operands()[0];
    for (const auto& [name, value] : line.Options()) {
        const std::string reason = ReadOption(name, value, options);
        if (!reason.empty()) return UsageError(name + " " + value + ": " + reason);
    }
    // Also reached when -o was given with an empty name.
    if (options.out.empty()) return UsageError("missing -o OUT.png");
    return Render(options);
}

// Shaded, square, and turned a little by a fixed drag towards the lower right
// so that the model is not seen straight from the front.
int RunThumbnail(const CCommandLine& line) {
    RenderOptions options;
    options.width = kDefaultThumbnailSide;
    // Without -s, width keeps the default set above.
    if (!ReadNumberOption(line, "-s", 1, kMaxSide, options.width)) return kExitUsage;
    options.file = line.Operands()[0];
    options.out = line.Operands()[1];
    options.height = options.width;
    options.shaded = true;
    const int centre = options.width / 2;
    // The drag grows with the picture: at 256 it runs from (128, 128) to (160, 144), at 512 from
    // (256, 256) to (320, 288). Under 8 pixels both divisions give 0 and the pointer does not
    // move.
    options.drags.push_back(Drag{DragKind::Rotate, centre, centre, centre + options.width / 8,
                                 centre + options.width / 16});
    return Render(options);
}

}  // namespace

// Each option listed here needs its branch in ReadOption, which picks by the same spelling. A
// nullptr in place of the value's name marks a switch that takes none.
const ToolCommand kRenderCommand = {
    "render",
    "FILE -o OUT.png [--model N] [--shaded] [--size WxH] [--background RRGGBB] [--flat] "
    "[--linear] [--drag X0,Y0,X1,Y1]... [--pan X0,Y0,X1,Y1]... [--zoom X0,Y0,X1,Y1]...",
    "one frame of FILE as the viewer draws it, as a PNG file",
    {
        {"-o", "OUT.png", "the PNG file to write (required)"},
        {"--model", "N", "the model to show, from 0 (default 0)"},
        {"--shaded", nullptr, "shaded drawing instead of the wireframe"},
        {"--size", "WxH",
         "the picture's width and height, each 1 to 4096 pixels (default 320x240)"},
        {"--background", "RRGGBB", "the background of shaded drawing (default 000000)"},
        {"--flat", nullptr, "flat shading, as in the Settings dialog"},
        {"--linear", nullptr, "linear texture filtering, as in the Settings dialog"},
        {"--drag", "X0,Y0,X1,Y1", "turn the model: a left-button drag in window pixels"},
        {"--pan", "X0,Y0,X1,Y1", "move the model: the same drag with Shift held"},
        {"--zoom", "X0,Y0,X1,Y1", "bring the model nearer or farther: a right-button drag"},
    },
    {"FILE"},
    "Each --drag, --pan and --zoom is one press, one pointer move and a release, in\n"
    "the order given. A file that does not load is drawn as the viewer's placeholder\n"
    "cube, written to OUT.png all the same, and the exit status is 1.",
    RunRender,
};

// -s is read by RunThumbnail itself, not by ReadOption, so the options of render have no effect on
// this command.
const ToolCommand kThumbnailCommand = {
    "thumbnail",
    "[-s SIZE] FILE OUT.png",
    "a shaded square picture of FILE's first model, turned a little, as a PNG file",
    {{"-s", "SIZE", "the picture's side, 1 to 4096 pixels (default 256)"}},
    {"FILE", "OUT.png"},
    "This is what the installed thumbnailer entry runs for file managers. A file\n"
    "that does not load is drawn as the placeholder cube; the exit status is then 1.",
    RunThumbnail,
};
