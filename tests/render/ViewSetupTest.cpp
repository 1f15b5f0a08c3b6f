// The view's construction, pixel format, palette, window lifecycle and the
// fixed OpenGL state of its context.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "RecordingViewHost.h"
#include "RenderFixture.h"
#include "platform/Strings.h"
#include "support/ParsedModel.h"

namespace {

// 8-bit indexed display formats.
PixelFormat IndexedFormat(int redBits, int redShift, int greenBits, int greenShift, int blueBits,
                          int blueShift) {
    // The shifts say where each channel sits in a palette index. With 3 bits at 0, 3 at 3 and 2 at
    // 6, an index is red + 8 * green + 64 * blue.
    PixelFormat format;
    format.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_NEED_PALETTE;
    format.colorBits = 8;
    format.redBits = redBits;
    format.redShift = redShift;
    format.greenBits = greenBits;
    format.greenShift = greenShift;
    format.blueBits = blueBits;
    format.blueShift = blueShift;
    return format;
}

// Lacks PFD_NEED_PALETTE, so tests using this format expect no palette calls in the host's log.
PixelFormat TrueColorFormat() {
    PixelFormat format;
    format.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.colorBits = 24;
    format.redBits = format.greenBits = format.blueBits = 8;
    format.redShift = 16;
    format.greenShift = 8;
    format.depthBits = 32;
    return format;
}

// Unlike RenderTest, this fixture does not call OnCreate; a test prepares the host's answers first
// and then creates the view itself. The host logs calls as text, which lets a test compare both
// their order and their arguments. The document and host are declared before the view because the
// view is constructed from them.
class ViewSetupTest : public ::testing::Test {
protected:
    CHeadlessDocHost docHost;
    CKavoDoc doc{docHost};
    RecordingViewHost host;
    CKavoView view{doc, host};
    fixtures::MessageRecorder messages;
};

}  // namespace

TEST_F(ViewSetupTest, NewViewHasTheFixedDefaults) {
    EXPECT_TRUE(view.m_palette.empty());
    EXPECT_FALSE(view.m_bOldPalette);
    EXPECT_FALSE(view.m_pDC);
    EXPECT_EQ(view.m_rcClient.right, 0);
    EXPECT_EQ(view.m_rcClient.bottom, 0);
    EXPECT_EQ(view.m_crBackground, 0u);
    EXPECT_EQ(view.m_fBackRed, 0.0f);
    EXPECT_EQ(view.m_fBackGreen, 0.0f);
    EXPECT_EQ(view.m_fBackBlue, 0.0f);
    EXPECT_EQ(view.m_bDragging, 0);
    EXPECT_EQ(view.m_nCurrentModel, 0);
    EXPECT_EQ(view.m_bWireframe, 1);
    EXPECT_EQ(view.m_bShaded, 0);
    EXPECT_EQ(view.m_bLinearFilter, 0);
    EXPECT_EQ(view.m_bInertia, 0);
    EXPECT_EQ(view.m_bFlatShading, 0);
    EXPECT_EQ(view.m_bSize320x240, 0);
    // Exactly one of the four size flags starts set.
    EXPECT_EQ(view.m_bSize320x320, 1);
    EXPECT_EQ(view.m_bSize512x512, 0);
    EXPECT_EQ(view.m_bSize640x480, 0);
    ASSERT_NE(view.m_pTrackball, nullptr);
    // The distance of 5 units that ScreenX and ScreenY in the render fixture reckon with.
    EXPECT_EQ(view.m_pTrackball->m_fTransZ, -5.0f);
    // Constructing the view must not touch the host; that begins with OnCreate.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ViewSetupTest, CreationAsksForTheViewsPixelFormat) {
    host.describedFormat = TrueColorFormat();
    host.clientRect = {0, 0, 300, 200};
    // Set beforehand so that the check for 0 below proves OnCreate resets it.
    view.m_bDragging = 1;
    EXPECT_EQ(view.OnCreate(), 0);

    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"ChoosePixelFormat", "SetPixelFormat 1", "CreateContext"}));
    // PFD_DOUBLEBUFFER (1), PFD_DRAW_TO_WINDOW (4) and PFD_SUPPORT_OPENGL (0x20) together.
    EXPECT_EQ(host.requestedFormat.flags, 0x25u);
    EXPECT_EQ(host.requestedFormat.colorBits, 24);
    EXPECT_EQ(host.requestedFormat.depthBits, 32);
    EXPECT_EQ(host.requestedFormat.alphaBits, 0);
    EXPECT_EQ(host.requestedFormat.stencilBits, 0);
    EXPECT_EQ(host.requestedFormat.redBits + host.requestedFormat.greenBits +
                  host.requestedFormat.blueBits,
              0);
    EXPECT_TRUE(view.m_pDC);
    EXPECT_EQ(view.m_rcClient.right, 300);
    EXPECT_EQ(view.m_rcClient.bottom, 200);
    EXPECT_EQ(view.m_pTrackball->m_nWidth, 300);
    EXPECT_EQ(view.m_pTrackball->m_nHeight, 200);
    EXPECT_EQ(view.m_pTrackball->m_fFovY, 45.0f);
    EXPECT_EQ(view.m_bDragging, 0);
    EXPECT_TRUE(view.m_palette.empty());
    EXPECT_TRUE(messages.messages.empty());

    // Emptied so that the next comparison sees the calls of the teardown alone. KillTimer is
    // expected even though creation logged no timer call.
    host.calls.clear();
    view.OnDestroy();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"KillTimer 1", "DeleteCurrentContext"}));
    EXPECT_FALSE(view.m_pDC);
}

// An empty client area at creation leaves the viewport for the first size change.
TEST_F(ViewSetupTest, EmptyClientAreaSetsNoViewport) {
    host.describedFormat = TrueColorFormat();
    view.OnCreate();
    // With a height of 0 there is no aspect ratio to compute, so the size stays unset, while the
    // far plane already has its value.
    EXPECT_EQ(view.m_pTrackball->m_nHeight, 0);
    EXPECT_EQ(view.m_pTrackball->m_fFar, 100.0f);
    view.OnSize(320, 240);
    EXPECT_EQ(view.m_pTrackball->m_nWidth, 320);
    EXPECT_EQ(view.m_pTrackball->m_nHeight, 240);
}

// What the host answers to the two pixel format calls, and the log and message expected in return.
// A chosenFormat of 0 is the failure value of ChoosePixelFormat, in which case setSucceeds plays
// no part.
struct FormatFailure {
    int chosenFormat;
    bool setSucceeds;
    std::vector<std::string> calls;
    std::string message;
};

class PixelFormatFailureTest : public ViewSetupTest,
                               public ::testing::WithParamInterface<FormatFailure> {};

// The view stays up without a context; destroying it deletes none.
TEST_P(PixelFormatFailureTest, ShowsTheMessageAndCreatesNoContext) {
    host.chosenFormat = GetParam().chosenFormat;
    host.setFormatSucceeds = GetParam().setSucceeds;
    // A format that needs a palette and a client area that isn't empty: had OnCreate gone on after
    // the failure, m_palette and m_rcClient would show it.
    host.describedFormat = IndexedFormat(3, 0, 3, 3, 2, 6);
    host.clientRect = {0, 0, 300, 200};
    // Still 0, because a creation handler that returns -1 makes Windows destroy the window.
    EXPECT_EQ(view.OnCreate(), 0);
    EXPECT_EQ(host.calls, GetParam().calls);
    EXPECT_EQ(messages.messages, std::vector<std::string>{GetParam().message});
    EXPECT_TRUE(view.m_pDC);
    EXPECT_TRUE(view.m_palette.empty());
    EXPECT_EQ(view.m_rcClient.right, 0);

    host.calls.clear();
    view.OnDestroy();
    // Neither DeleteCurrentContext nor RestorePalette may appear, since creation got as far as
    // neither a context nor a palette.
    EXPECT_EQ(host.calls, std::vector<std::string>{"KillTimer 1"});
    EXPECT_FALSE(view.m_pDC);
}

// The second case uses 7 to show that the number chosen is the one handed to SetPixelFormat.
INSTANTIATE_TEST_SUITE_P(
    Failures, PixelFormatFailureTest,
    ::testing::Values(FormatFailure{0, true, {"ChoosePixelFormat"}, "ChoosePixelFormat failed"},
                      FormatFailure{7,
                                    false,
                                    {"ChoosePixelFormat", "SetPixelFormat 7"},
                                    "SetPixelFormat failed"}));

TEST(StringTable, PixelFormatMessages) {
    EXPECT_STREQ(str::kChoosePixelFormatFailed, "ChoosePixelFormat failed");
    EXPECT_STREQ(str::kSetPixelFormatFailed, "SetPixelFormat failed");
}

struct PaletteCase {
    int index;
    PaletteEntry entry;
};

class ThreeThreeTwoPaletteTest : public ViewSetupTest,
                                 public ::testing::WithParamInterface<PaletteCase> {};

// Ramps in the 3-3-2 layout, with the system's colours in their places.
TEST_P(ThreeThreeTwoPaletteTest, Entry) {
    host.describedFormat = IndexedFormat(3, 0, 3, 3, 2, 6);
    view.OnCreate();
    // Has to stop the test on a mismatch, because the next line indexes the palette.
    ASSERT_EQ(host.realizedPalette.size(), 256u);
    const PaletteEntry& actual = host.realizedPalette[GetParam().index];
    const PaletteEntry& expected = GetParam().entry;
    EXPECT_EQ(actual.red, expected.red);
    EXPECT_EQ(actual.green, expected.green);
    EXPECT_EQ(actual.blue, expected.blue);
    EXPECT_EQ(actual.flags, 0);
}

// Three-bit channels step through 0, 36, 73, 109, 146, 182, 219, 255 and two-bit ones through 0,
// 85, 170, 255. Index 146 is binary 10 010 010, blue 2, green 2, red 2, and keeps its ramp colour
// 73, 73, 170. Index 91 is 01 011 011 and would be 109, 109, 85 by the ramps, but a system grey of
// 128 takes its place. Indices 0, 7, 56, 192 and 255 come out the same either way.
INSTANTIATE_TEST_SUITE_P(
    Entries, ThreeThreeTwoPaletteTest,
    ::testing::Values(PaletteCase{0, {0, 0, 0, 0}}, PaletteCase{255, {255, 255, 255, 0}},
                      PaletteCase{7, {255, 0, 0, 0}}, PaletteCase{3, {128, 0, 0, 0}},
                      PaletteCase{91, {128, 128, 128, 0}}, PaletteCase{24, {0, 128, 0, 0}},
                      PaletteCase{27, {128, 128, 0, 0}}, PaletteCase{64, {0, 0, 128, 0}},
                      PaletteCase{67, {128, 0, 128, 0}}, PaletteCase{88, {0, 128, 128, 0}},
                      PaletteCase{173, {192, 192, 192, 0}}, PaletteCase{181, {192, 220, 192, 0}},
                      PaletteCase{236, {166, 202, 240, 0}}, PaletteCase{247, {255, 251, 240, 0}},
                      PaletteCase{164, {160, 160, 164, 0}}, PaletteCase{56, {0, 255, 0, 0}},
                      PaletteCase{192, {0, 0, 255, 0}}, PaletteCase{146, {73, 73, 170, 0}}));

// Another 8-bit layout keeps the pure ramps, without system colours.
TEST_F(ViewSetupTest, OtherEightBitLayoutKeepsPureRamps) {
    // Here red has the top three bits and blue the lowest two.
    host.describedFormat = IndexedFormat(3, 5, 3, 2, 2, 0);
    view.OnCreate();
    ASSERT_EQ(host.realizedPalette.size(), 256u);
    const auto rgb = [&](int i) {
        const PaletteEntry& e = host.realizedPalette[i];
        return Rgb{e.red, e.green, e.blue};
    };
    // 3, 91 and 173 are indices that hold system colours in the other layout. Here 91 is binary
    // 010 110 11, red 2, green 6, blue 3, which gives 73, 219, 255.
    EXPECT_EQ(rgb(3), (Rgb{0, 0, 255}));
    EXPECT_EQ(rgb(91), (Rgb{73, 219, 255}));
    EXPECT_EQ(rgb(173), (Rgb{182, 109, 85}));
    EXPECT_EQ(rgb(255), (Rgb{255, 255, 255}));
}

// The palette is realised before the context is created, and selected out
// again after the context is gone.
TEST_F(ViewSetupTest, PaletteLifecycle) {
    host.describedFormat = IndexedFormat(3, 0, 3, 3, 2, 6);
    view.OnCreate();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ChoosePixelFormat", "SetPixelFormat 1",
                                                    "RealizePalette 256", "CreateContext"}));
    // Records that a palette was selected, which is why the teardown below includes
    // RestorePalette.
    EXPECT_TRUE(view.m_bOldPalette);
    EXPECT_EQ(view.m_palette.size(), 256u);

    host.calls.clear();
    view.OnDestroy();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"KillTimer 1", "DeleteCurrentContext", "RestorePalette"}));
    EXPECT_EQ(view.m_palette.size(), 256u);  // kept until the view goes
}

TEST_F(ViewSetupTest, FourBitFormatHasSixteenEntries) {
    host.describedFormat = IndexedFormat(1, 0, 2, 1, 1, 3);
    // The helper sets 8 bits. The table's length follows colorBits, so 4 bits give 2 to the 4th,
    // 16 entries.
    host.describedFormat.colorBits = 4;
    view.OnCreate();
    ASSERT_EQ(host.realizedPalette.size(), 16u);
    const PaletteEntry& e = host.realizedPalette[13];  // 1101: red 1, green 2, blue 1
    EXPECT_EQ(e.red, 255);
    EXPECT_EQ(e.green, 170);
    EXPECT_EQ(e.blue, 255);
}

// One channel of one palette index: the index is shifted right by shift, its lowest bits are kept,
// and the result is scaled to 0..255.
struct ComponentCase {
    int index, bits, shift;
    unsigned char value;
};

class PaletteComponentTest : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(PaletteComponentTest, Value) {
    EXPECT_EQ(CKavoView::PaletteComponent(GetParam().index, GetParam().bits, GetParam().shift),
              GetParam().value);
}

// 0x20 shifted by 3 is 4, and 4 of 7 steps is 145.7, expected as 146, so the ramp rounds to
// nearest. The last three cases fix the result for widths outside 1 to 3 bits: 0, whatever the
// index.
INSTANTIATE_TEST_SUITE_P(
    Ramps, PaletteComponentTest,
    ::testing::Values(ComponentCase{5, 1, 0, 255}, ComponentCase{5, 1, 1, 0},
                      ComponentCase{6, 2, 1, 255}, ComponentCase{2, 2, 0, 170},
                      ComponentCase{1, 2, 0, 85}, ComponentCase{0x38, 3, 3, 255},
                      ComponentCase{0x20, 3, 3, 146}, ComponentCase{0xFF, 3, 5, 255},
                      ComponentCase{3, 3, 0, 109}, ComponentCase{0xFF, 0, 0, 0},
                      ComponentCase{0xFF, 4, 0, 0}, ComponentCase{0xFF, 8, 0, 0}));

TEST_F(ViewSetupTest, SizeChangesSetTheClientAreaUnlessMinimised) {
    host.describedFormat = TrueColorFormat();
    view.OnCreate();
    view.OnSize(320, 240);
    EXPECT_EQ(view.m_rcClient.right, 320);
    EXPECT_EQ(view.m_rcClient.bottom, 240);
    host.calls.clear();
    // A minimised window reports a size of 0 by 0. Zero or negative sizes must leave both the
    // client area and the trackball at the last usable size, and cause no host call.
    view.OnSize(0, 0);
    view.OnSize(100, -4);
    EXPECT_EQ(view.m_rcClient.right, 320);
    EXPECT_EQ(view.m_rcClient.bottom, 240);
    EXPECT_EQ(view.m_pTrackball->m_nWidth, 320);
    EXPECT_TRUE(host.calls.empty());
    // Growing in one direction is enough to ask for a redraw, even though the width shrinks from
    // 320 to 300.
    view.OnSize(300, 400);  // narrower but taller
    EXPECT_EQ(host.calls, std::vector<std::string>{"RedrawNow"});
}

TEST_F(ViewSetupTest, FirstUpdateStartsAtTheFirstModel) {
    // Different non-zero values in the document and the view, so that each reset is seen on its
    // own.
    doc.m_nModelIndex = 3;
    view.m_nCurrentModel = 2;
    view.OnInitialUpdate();
    EXPECT_EQ(doc.m_nModelIndex, 0);
    EXPECT_EQ(view.m_nCurrentModel, 0);
}

TEST_F(ViewSetupTest, PaintDrawsOneFrameAndNothingIsErased) {
    // A non-zero result tells Windows the background is dealt with, so it isn't painted before the
    // frame covers it.
    EXPECT_NE(view.OnEraseBkgnd(), 0);
    EXPECT_TRUE(host.calls.empty());
    view.OnDraw();
    EXPECT_EQ(host.calls, std::vector<std::string>{"SwapBuffers"});
}

// The state every frame relies on, as the context's set-up leaves it.
TEST_F(RenderTest, ContextStartsWithTheFixedState) {
    const auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    // Reads the parameters of whichever texture is bound to GL_TEXTURE_2D at the time.
    const auto texture = [](GLenum name) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    };
    GLfloat depth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 1.0f);
    // OpenGL starts with GL_LESS; GL_LEQUAL also lets a later polygon at the same depth show.
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    // The default of 4 would make OpenGL expect padding after texture rows whose byte length isn't
    // a multiple of 4.
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(texture(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(texture(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(texture(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // OpenGL's default minifying filter needs mipmaps, and a texture without them would count as
    // incomplete and not be applied.
    EXPECT_EQ(texture(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_MODULATE);
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    // The face to cull and the line hint are chosen in advance, while culling and line smoothing
    // themselves are still off, as checked below.
    EXPECT_EQ(integer(GL_CULL_FACE_MODE), GL_BACK);
    EXPECT_EQ(integer(GL_LINE_SMOOTH_HINT), GL_NICEST);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    // A lower bound, since the view asks for 32 bits but a surface may provide fewer.
    EXPECT_GE(integer(GL_DEPTH_BITS), 24);
    EXPECT_TRUE(view.m_pDC);
}
