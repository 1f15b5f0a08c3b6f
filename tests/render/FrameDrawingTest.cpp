// Frames: render modes, background, culling, shading, the colour cube, the
// drawing guard, and the matrices the trackball hands to OpenGL.
#include <GL/gl.h>

#include <cmath>

#include "RenderFixture.h"

namespace {

const int kMiddle = kSize / 2;

// The middle row's pixels of the given colour.
int CountInRow(const QImage& image, int y, Rgb color) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += PixelAt(image, x, y) == color;
    return count;
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The projection gluPerspective builds for 45 degrees, near 0.005, far 100.
std::array<float, 16> Perspective(double aspect) {
    const double f = 1.0 / std::tan(22.5 * 3.14159265358979323846 / 180.0);
    const double zNear = 0.005, zFar = 100.0;
    std::array<float, 16> m{};
    m[0] = static_cast<float>(f / aspect);
    m[5] = static_cast<float>(f);
    m[10] = static_cast<float>((zFar + zNear) / (zNear - zFar));
    m[11] = -1.0f;
    m[14] = static_cast<float>(2.0 * zFar * zNear / (zNear - zFar));
    return m;
}

std::array<float, 16> CurrentMatrix(GLenum which) {
    std::array<float, 16> m{};
    glGetFloatv(which, m.data());
    return m;
}

void ExpectMatrixNear(const std::array<float, 16>& actual, const std::array<float, 16>& expected) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5 * (1.0 + std::fabs(expected[i])))
            << "element " << i;
    }
}

// The texture filters (both the same), the shade model and line smoothing.
void ExpectRenderState(GLint filter, GLint shadeModel, bool lineSmooth) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, filter);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(value, shadeModel);
    EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE, lineSmooth);
}

std::array<int, 4> CurrentViewport() {
    std::array<int, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

}  // namespace

TEST_F(RenderTest, WireframeBackgroundIsGreyWhateverTheColour) {
    ShowObjects({fixtures::ObjectData{}});
    EXPECT_EQ(PixelAt(Frame(), 0, 0), kGrey);
    ConfirmSettings(0x00336699, 0, 0);
    EXPECT_EQ(PixelAt(host.ReadImage(), 0, 0), kGrey);
    Shaded();
    EXPECT_EQ(PixelAt(host.ReadImage(), 0, 0), (Rgb{0x99, 0x66, 0x33}));
}

TEST_F(RenderTest, ShadedBackgroundIsBlackByDefault) {
    ShowObjects({fixtures::ObjectData{}});
    Shaded();
    EXPECT_EQ(PixelAt(host.ReadImage(), 5, 5), kBlack);
}

// The placeholder's front face (z = 0.5) faces the eye: magenta top left,
// red bottom left, white top right, yellow bottom right.
TEST_F(RenderTest, PlaceholderCubeShowsItsCornerColours) {
    Shaded();
    const QImage image = host.ReadImage();
    const int inner = 48, outer = 71;  // 4 pixels inside the face's corners (44 and 76)
    EXPECT_TRUE(Near(PixelAt(image, inner, inner), Rgb{255, 0, 255}, 40))
        << PixelAt(image, inner, inner);
    EXPECT_TRUE(Near(PixelAt(image, inner, outer), Rgb{255, 0, 0}, 40))
        << PixelAt(image, inner, outer);
    EXPECT_TRUE(Near(PixelAt(image, outer, inner), Rgb{255, 255, 255}, 40))
        << PixelAt(image, outer, inner);
    EXPECT_TRUE(Near(PixelAt(image, outer, outer), Rgb{255, 255, 0}, 40))
        << PixelAt(image, outer, outer);
    EXPECT_EQ(PixelAt(image, 2, 2), kBlack);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

// Flat shading takes each quad's last corner: the front face's is yellow.
TEST_F(RenderTest, PlaceholderCubeWithFlatShading) {
    ConfirmSettings(0, 0, 1);
    Shaded();
    EXPECT_EQ(PixelAt(host.ReadImage(), kMiddle, kMiddle), (Rgb{255, 255, 0}));
}

TEST_F(RenderTest, PlaceholderCubeEdgesInWireframe) {
    view.m_nCurrentModel = 3;
    const QImage image = Frame();
    EXPECT_EQ(view.m_nCurrentModel, 0);
    EXPECT_EQ(PixelAt(image, kMiddle, kMiddle), kGrey);
    EXPECT_EQ(PixelAt(image, 2, 2), kGrey);
    // The front face's left edge runs from magenta to red, its right edge
    // from white to yellow.
    int left = 0, right = 0;
    for (int x = 0; x < kSize; ++x) {
        const Rgb c = PixelAt(image, x, kMiddle);
        left += x < kMiddle && c.r > 200 && c.g < 60 && c.b > 60 && c.b < 200;
        right += x > kMiddle && c.r > 200 && c.g > 200 && c.b > 60 && c.b < 200;
    }
    EXPECT_GE(left, 1);
    EXPECT_GE(right, 1);
}

// Corners listed clockwise on the screen face away from the eye.
TEST_F(RenderTest, BackFacesCulledWhenShadedOutlinedInWireframe) {
    fixtures::ObjectData object;
    std::array<int, 4> corners = AddRectangle(object, -100, -100, 100, 100);
    std::swap(corners[1], corners[3]);
    object.coloredQuads.push_back(ColoredQuad(corners, Rgb{255, 0, 0}));
    ShowObjects({object});

    const QImage outline = Frame();
    EXPECT_EQ(PixelAt(outline, kMiddle, kMiddle), kGrey);
    EXPECT_EQ(CountInRow(outline, kMiddle, kWhite), 2);

    Shaded();
    const QImage shaded = host.ReadImage();
    EXPECT_EQ(PixelAt(shaded, kMiddle, kMiddle), kBlack);
    EXPECT_EQ(CountInRow(shaded, kMiddle, kBlack), kSize);
}

TEST_F(RenderTest, FrontFacesFilledWhenShaded) {
    fixtures::ObjectData object;
    object.coloredQuads.push_back(
        ColoredQuad(AddRectangle(object, -100, -100, 100, 100), Rgb{255, 0, 0}));
    ShowObjects({object});
    Shaded();
    EXPECT_EQ(PixelAt(host.ReadImage(), kMiddle, kMiddle), (Rgb{255, 0, 0}));
}

// Corner colours in drawing order; with flat shading the last one fills the
// polygon, with smooth shading they blend.
struct ShadingCase {
    bool quad;
    Rgb last;
};

class ShadingTest : public RenderTest, public ::testing::WithParamInterface<ShadingCase> {
protected:
    void ShowPolygon() {
        fixtures::ObjectData object;
        const std::array<int, 4> v = AddRectangle(object, -150, -150, 150, 150);
        const std::array<Rgb, 4> colors = {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255},
                                           Rgb{255, 255, 0}};
        if (GetParam().quad) {
            object.coloredQuads.push_back(ColoredQuad(v, colors));
        } else {
            fixtures::ColoredTriangle triangle;
            for (int k = 0; k < 3; ++k) {
                triangle.corners[k] = {v[k], static_cast<uint8_t>(colors[k].r),
                                       static_cast<uint8_t>(colors[k].g),
                                       static_cast<uint8_t>(colors[k].b)};
            }
            object.coloredTriangles.push_back(InFileOrder(triangle));
        }
        ShowObjects({object});
    }
    // Inside both the triangle (bottom right half) and the quad.
    const int x0 = ScreenX(40), y0 = ScreenY(-100), x1 = ScreenX(120), y1 = ScreenY(-20);
};

TEST_P(ShadingTest, FlatShadingFillsWithTheLastCornersColour) {
    ShowPolygon();
    ConfirmSettings(0, 0, 1);
    Shaded();
    const QImage image = host.ReadImage();
    EXPECT_EQ(PixelAt(image, x0, y0), GetParam().last);
    EXPECT_EQ(PixelAt(image, x1, y1), GetParam().last);
    EXPECT_EQ(PixelAt(image, x1, y0), GetParam().last);
}

TEST_P(ShadingTest, SmoothShadingBlendsTheCornerColours) {
    ShowPolygon();
    Shaded();
    const QImage image = host.ReadImage();
    // Near the bottom right corner green dominates; elsewhere it fades.
    const Rgb nearGreen = PixelAt(image, ScreenX(140), ScreenY(-140));
    EXPECT_TRUE(Near(nearGreen, Rgb{0, 255, 0}, 30)) << nearGreen;
    const Rgb between = PixelAt(image, x0, y0);
    EXPECT_GT(between.r, 30) << between;
    EXPECT_GT(between.g, 30) << between;
}

INSTANTIATE_TEST_SUITE_P(Polygons, ShadingTest,
                         ::testing::Values(ShadingCase{false, Rgb{0, 0, 255}},
                                           ShadingCase{true, Rgb{255, 255, 0}}));

// With linear filtering on, wireframe edges are antialiased: a slanted edge
// leaves pixels between the line's white and the grey.
TEST_F(RenderTest, LinearOptionSmoothsWireframeEdges) {
    fixtures::ObjectData object;
    fixtures::ColoredTriangle triangle;
    object.vertices = {{-120, -100, 0}, {130, -60, 0}, {-20, 140, 0}};
    for (int k = 0; k < 3; ++k) triangle.corners[k] = {k, 0, 0, 0};
    object.coloredTriangles.push_back(InFileOrder(triangle));
    ShowObjects({object});

    const auto countBetween = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Rgb c = PixelAt(image, x, y);
                count += !(c == kGrey) && !(c == kWhite);
            }
        }
        return count;
    };
    EXPECT_EQ(countBetween(Frame()), 0);
    ConfirmSettings(0, 1, 0);
    EXPECT_GT(countBetween(host.ReadImage()), 10);
}

TEST_F(RenderTest, SettingsRebuildTheListsInTheNextFrame) {
    ShowObjects({fixtures::ObjectData{}});
    Frame();
    view.ApplyRenderSettings();
    EXPECT_EQ(doc.m_bListsBuilt, 0);
    ConfirmSettings(0, 1, 1);
    EXPECT_EQ(doc.m_bListsBuilt, 1);

    ExpectRenderState(GL_LINEAR, GL_FLAT, true);

    ConfirmSettings(0, 0, 0);
    ExpectRenderState(GL_NEAREST, GL_SMOOTH, false);
}

TEST_F(RenderTest, ProjectionFollowsTheWindowsShape) {
    ExpectMatrixNear(CurrentMatrix(GL_PROJECTION_MATRIX), Perspective(1.0));
    view.OnSize(200, 100);
    ExpectMatrixNear(CurrentMatrix(GL_PROJECTION_MATRIX), Perspective(2.0));
    EXPECT_EQ(CurrentViewport(), (std::array<int, 4>{0, 0, 200, 100}));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST_F(RenderTest, ZeroHeightKeepsTheProjection) {
    view.OnSize(200, 100);
    view.OnSize(50, 0);
    ExpectMatrixNear(CurrentMatrix(GL_PROJECTION_MATRIX), Perspective(2.0));
    EXPECT_EQ(CurrentViewport(), (std::array<int, 4>{0, 0, 200, 100}));
    EXPECT_EQ(view.m_rcClient.right, 200);
    EXPECT_EQ(view.m_rcClient.bottom, 100);
}

// The model-view matrix is the identity between frames; within one it is
// the translation times the rotation of the trackball's orientation.
TEST_F(RenderTest, TrackballTransformReachesTheModelView) {
    view.OnLButtonDown(MK_LBUTTON, 60, 60);
    view.OnMouseMove(MK_LBUTTON, 90, 40);
    view.OnLButtonUp(0, 90, 40);
    view.OnRButtonDown(MK_RBUTTON, 60, 60);
    view.OnMouseMove(MK_RBUTTON, 60, 20);
    view.OnRButtonUp(0, 60, 20);
    ExpectMatrixNear(CurrentMatrix(GL_MODELVIEW_MATRIX),
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    std::array<float, 16> expected{};
    CTrackball::RotationMatrix(view.m_pTrackball->m_qRotation, expected.data());
    expected[12] = view.m_pTrackball->m_fTransX;
    expected[13] = view.m_pTrackball->m_fTransY;
    expected[14] = view.m_pTrackball->m_fTransZ;
    EXPECT_NEAR(expected[14], -5.0f + 40 * 0.005f, 1e-6);

    glPushMatrix();
    view.m_pTrackball->ApplyTransform();
    const std::array<float, 16> actual = CurrentMatrix(GL_MODELVIEW_MATRIX);
    glPopMatrix();
    ExpectMatrixNear(actual, expected);
}

// A host that asks for another frame while presenting one.
class NestingHost : public CEglHost {
public:
    NestingHost() : CEglHost(kSize, kSize) {}
    void SwapBuffers() override {
        ++swaps;
        if (view && swaps < 3) view->DrawFrame();
    }
    CKavoView* view = nullptr;
    int swaps = 0;
};

TEST(DrawingGuard, FrameAskedForWhileDrawingIsDropped) {
    CHeadlessDocHost docHost;
    CKavoDoc doc(docHost);
    NestingHost host;
    CKavoView view(doc, host);
    view.OnCreate();
    host.view = &view;
    view.DrawFrame();
    EXPECT_EQ(host.swaps, 1);
    view.DrawFrame();
    EXPECT_EQ(host.swaps, 2);  // the guard is clear again after each frame
    view.OnDestroy();
}

// A host that notes the projection in force when the view asks for a repaint.
class RepaintHost : public CEglHost {
public:
    RepaintHost() : CEglHost(kSize, kSize) {}
    void RedrawNow() override {
        ++repaints;
        projection = CurrentMatrix(GL_PROJECTION_MATRIX);
    }
    int repaints = 0;
    std::array<float, 16> projection{};
};

struct ResizeCase {
    int cx, cy;
    bool repaint;
};

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

// A window that shrank in either direction is repainted at once, with the
// projection of its old size; one that only grew is not.
TEST_P(ResizeTest, ShrinkingRepaintsWithTheOldProjection) {
    CHeadlessDocHost docHost;
    CKavoDoc doc(docHost);
    RepaintHost host;
    CKavoView view(doc, host);
    view.OnCreate();
    view.OnSize(100, 100);
    host.repaints = 0;

    view.OnSize(GetParam().cx, GetParam().cy);
    EXPECT_EQ(host.repaints, GetParam().repaint ? 1 : 0);
    if (GetParam().repaint) ExpectMatrixNear(host.projection, Perspective(1.0));
    ExpectMatrixNear(CurrentMatrix(GL_PROJECTION_MATRIX),
                     Perspective(static_cast<double>(GetParam().cx) / GetParam().cy));
    EXPECT_EQ(view.m_rcClient.right, GetParam().cx);
    EXPECT_EQ(view.m_rcClient.bottom, GetParam().cy);
    view.OnDestroy();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeTest,
                         ::testing::Values(ResizeCase{80, 150, true}, ResizeCase{150, 80, true},
                                           ResizeCase{50, 50, true}, ResizeCase{150, 150, false},
                                           ResizeCase{100, 100, false},
                                           ResizeCase{100, 120, false}));
