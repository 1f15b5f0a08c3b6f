// Display lists: one per object, textures per palette layer, and model data
// that names vertices or layers that do not exist.
#include <GL/gl.h>

#include "RenderFixture.h"

namespace {

// Neighbouring entries differ, so the colour of one pixel tells which object's list was called.
constexpr Rgb kColors[5] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};

// One object filling the middle of the window in one colour.
fixtures::ObjectData SolidObject(Rgb color) {
    fixtures::ObjectData object;
    object.coloredQuads.push_back(ColoredQuad(AddRectangle(object, -100, -100, 100, 100), color));
    return object;
}

// Object i takes kColors[i], so list i + 1 draws that colour. The index is not checked: count must
// not exceed 5, the size of the table.
std::vector<fixtures::ObjectData> SolidObjects(int count) {
    std::vector<fixtures::ObjectData> objects;
    for (int i = 0; i < count; ++i) objects.push_back(SolidObject(kColors[i]));
    return objects;
}

// Gives the same palette entry for each column, so a layer is one flat colour and a test may
// sample it anywhere. The entry is 1 because texels of index 0 are transparent.
int AllIndexOne(int) { return 1; }

// Layers 0, 1, 2 in red, green and blue.
std::vector<unsigned char> ThreeLayerImage() {
    // The position in the braces is the layer number that polygons name as their palette.
    return ImageSection({Palette(kEntryRed), Palette(kEntryGreen), Palette(kEntryBlue)},
                        AllIndexOne);
}

const int kMiddle = kSize / 2;

}  // namespace

// Three objects take lists 1 to 3, since 0 is never a valid list name in OpenGL. List 4 is checked
// to catch a build that compiles one too many.
TEST_F(RenderTest, EachObjectGetsTheListAfterItsIndex) {
    ShowObjects(SolidObjects(3));
    Frame();
    EXPECT_EQ(doc.m_bListsBuilt, 1);
    for (GLuint list = 1; list <= 3; ++list) EXPECT_TRUE(glIsList(list)) << list;
    EXPECT_FALSE(glIsList(4));
    EXPECT_FALSE(glIsList(0));
}

TEST_F(RenderTest, SteppingCallsTheListOfTheCurrentObject) {
    ShowObjects(SolidObjects(3));
    Shaded();
    EXPECT_EQ(PixelAt(host.ReadImage(), kMiddle, kMiddle), kColors[0]);
    // No Frame() stands between the command and the read, so the test also requires the command
    // itself to have drawn the new object.
    view.OnCommand(ID_MODEL_NEXT);
    EXPECT_EQ(PixelAt(host.ReadImage(), kMiddle, kMiddle), kColors[1]);
    view.OnCommand(ID_MODEL_NEXT);
    EXPECT_EQ(PixelAt(host.ReadImage(), kMiddle, kMiddle), kColors[2]);
}

// Lists above the new set's count stay as the earlier file left them.
TEST_F(RenderTest, SmallerSetRecompilesItsListsAndLeavesTheOthers) {
    // The mode is set before either set is shown, so both builds are filled and the middle pixel
    // carries an object's colour.
    Shaded();
    ShowObjects(SolidObjects(5));
    Frame();
    // Two objects recompile lists 1 and 2 only. Lists 3 to 5 still hold objects 2 to 4 of the
    // first set.
    ShowObjects({SolidObject(kWhite), SolidObject(kWhite)});
    EXPECT_EQ(PixelAt(Frame(), kMiddle, kMiddle), kWhite);
    for (GLuint list = 1; list <= 5; ++list) EXPECT_TRUE(glIsList(list)) << list;

    // Removes the white quad and its depth values, so that what is read below can come only from
    // the list called by hand.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // ApplyTransform changes the current matrix, which is the identity between frames. The push
    // and pop keep it that way, and without the transform the list would not be seen from where
    // the view draws it.
    glPushMatrix();
    view.m_pTrackball->ApplyTransform();
    glCallList(4);
    glPopMatrix();
    // List 4 was compiled from object 3 of the five, hence kColors[3].
    EXPECT_EQ(PixelAt(host.ReadImage(), kMiddle, kMiddle), kColors[3]);
}

TEST_F(RenderTest, RenderModeChangeRebuildsEveryList) {
    ShowObjects(SolidObjects(2));
    EXPECT_EQ(PixelAt(Frame(), kMiddle, kMiddle), kGrey);  // outlines only
    Shaded();
    // Steps to object 1 because object 0 was on show when the mode changed: rebuilding the current
    // list alone must not be enough to pass.
    view.OnCommand(ID_MODEL_NEXT);
    EXPECT_EQ(PixelAt(host.ReadImage(), kMiddle, kMiddle), kColors[1]);
}

// Each polygon shows the layer it names; within one list the layer is
// uploaded again wherever it changes (0, 0, 1, 0).
struct LayerRowCase {
    // layers and colours run in parallel: colours[i] is what polygon i must show, so both need the
    // same length.
    const char* name;
    std::vector<int> layers;
    std::vector<Rgb> colours;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case, so it
// has to stay in the namespace of LayerRowCase.
void PrintTo(const LayerRowCase& c, std::ostream* out) { *out << c.name; }

class LayerRowTest : public RenderTest, public ::testing::WithParamInterface<LayerRowCase> {};

TEST_P(LayerRowTest, EachPolygonShowsItsLayer) {
    fixtures::ObjectData object;
    // One window x for each polygon of the row, in the order of the layers passed in.
    const std::vector<int> middles = AddTexturedRow(object, GetParam().layers);
    ShowObjects({object}, {ThreeLayerImage()});
    Shaded();
    const QImage image = host.ReadImage();
    for (size_t i = 0; i < middles.size(); ++i) {
        EXPECT_EQ(PixelAt(image, middles[i], kMiddle), GetParam().colours[i]) << "polygon " << i;
    }
}

// In 0, 0, 1, 0 the last polygon returns to a layer already used. A build that selected a layer
// only at its first use would show it green instead of red.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerRowTest,
    ::testing::Values(
        LayerRowCase{"EachPaletteLayer", {0, 1, 2}, {kTexelRed, kTexelGreen, kTexelBlue}},
        LayerRowCase{"LayerChangesWithinOneList",
                     {0, 0, 1, 0},
                     {kTexelRed, kTexelRed, kTexelGreen, kTexelRed}}),
    [](const ::testing::TestParamInfo<LayerRowCase>& info) { return info.param.name; });

// Each list uploads its own first layer: showing B after C still shows B's.
TEST_F(RenderTest, ListsDoNotRelyOnAnotherListsTexture) {
    std::vector<fixtures::ObjectData> objects(3);
    // A row of one polygon lies in the same place in all three objects, so this x serves for each
    // of them.
    const int middle = AddTexturedRow(objects[0], {1})[0];
    AddTexturedRow(objects[1], {1});
    AddTexturedRow(objects[2], {0});
    ShowObjects(objects, {ThreeLayerImage()});
    Shaded();
    EXPECT_EQ(PixelAt(host.ReadImage(), middle, kMiddle), kTexelGreen);
    view.OnCommand(ID_MODEL_NEXT);
    EXPECT_EQ(PixelAt(host.ReadImage(), middle, kMiddle), kTexelGreen);
    view.OnCommand(ID_MODEL_NEXT);
    EXPECT_EQ(PixelAt(host.ReadImage(), middle, kMiddle), kTexelRed);
    // The step that matters: the first object leaves layer 1 in force, so the second would look
    // right above even without selecting its own. Now the third has left layer 0, and a second
    // list that relied on it would show red.
    view.OnCommand(ID_MODEL_PREV);
    EXPECT_EQ(PixelAt(host.ReadImage(), middle, kMiddle), kTexelGreen);
}

// Columns 0 to 31 are transparent, 32 to 63 take entry 1.
int TransparentLeftHalf(int column) { return column < 32 ? 0 : 1; }

// Texels of index 0 leave the coloured quad behind them visible.
TEST_F(RenderTest, TransparentTexelsShowWhatLiesBehind) {
    fixtures::ObjectData object;
    // Larger than the textured quad and 50 units behind it, so it also shows around the edge.
    object.coloredQuads.push_back(
        ColoredQuad(AddRectangle(object, -150, -150, 150, 150, -50), Rgb{0, 0, 255}));
    // Texels 0 to 64 span x from -100 to 100, which puts the border of the two halves at x = 0.
    // The samples at -50 and 50 fall on columns 16 and 48; the one at 130 is outside this quad and
    // sees only the one behind.
    object.texturedQuads.push_back(
        TexturedQuad(AddRectangle(object, -100, -100, 100, 100), 0, 0, 0, 64, 64));
    ShowObjects({object}, {ImageSection({Palette(kEntryRed)}, TransparentLeftHalf)});
    Shaded();
    const QImage image = host.ReadImage();
    EXPECT_EQ(PixelAt(image, ScreenX(-50), kMiddle), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelAt(image, ScreenX(50), kMiddle), kTexelRed);
    EXPECT_EQ(PixelAt(image, ScreenX(130), kMiddle), (Rgb{0, 0, 255}));
}

TEST_F(RenderTest, TexturedPolygonsAreWhiteOutlinesInWireframe) {
    fixtures::ObjectData object;
    object.texturedQuads.push_back(TexturedQuad(AddRectangle(object, -100, -100, 100, 100), 0));
    ShowObjects({object}, {ThreeLayerImage()});
    // The view starts in wireframe, so no mode command is needed before this frame.
    const QImage image = Frame();
    EXPECT_EQ(PixelAt(image, kMiddle, kMiddle), kGrey);
    EXPECT_EQ(PixelAt(image, ScreenX(-100), kMiddle), kWhite);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(RenderTest, TexturingStaysOnAfterAShadedList) {
    // An object without polygons is enough: the state must come from the list's own setup, not
    // from drawing something textured.
    ShowObjects({fixtures::ObjectData{}});
    Shaded();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    view.OnCommand(ID_RENDER_WIREFRAME);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Texel 0 is red and texel 1 green, the only two columns the test maps.
int RedThenGreenColumn(int column) { return column == 1 ? 2 : 1; }

// Texels 0 and 1 magnified across the quad, sampled just left of their border.
TEST_F(RenderTest, LinearFilteringBlendsNeighbouringTexels) {
    fixtures::ObjectData object;
    // Two texels span the quad, so their border falls on the window's middle and each one covers
    // half of it.
    object.texturedQuads.push_back(
        TexturedQuad(AddRectangle(object, -100, -100, 100, 100), 0, 0, 0, 2, 2));
    ShowObjects({object}, {ImageSection({Palette(kEntryRed, kEntryGreen)}, RedThenGreenColumn)});
    Shaded();
    const int x = kMiddle - 3;
    EXPECT_EQ(PixelAt(host.ReadImage(), x, kMiddle), kTexelRed);
    EXPECT_EQ(PixelAt(host.ReadImage(), kMiddle + 3, kMiddle), kTexelGreen);

    // Turns on linear filtering alone and draws again. Left of the border the mix leans to red but
    // must hold some green; pure red, as nearest filtering gives, fails both of the first two
    // limits.
    ConfirmSettings(0, 1, 0);
    const Rgb blended = PixelAt(host.ReadImage(), x, kMiddle);
    EXPECT_LT(blended.r, 240) << blended;
    EXPECT_GT(blended.g, 40) << blended;
    EXPECT_GT(blended.r, blended.g) << blended;
}

TEST_F(RenderTest, SetWithoutImageDrawsTexturedPolygonsWithoutTexture) {
    fixtures::ObjectData object;
    // Two different layers, so the list also passes a change of layer with no image to take it
    // from.
    const std::vector<int> middles = AddTexturedRow(object, {0, 1});
    ShowObjects({object});
    Shaded();
    const QImage image = host.ReadImage();
    EXPECT_EQ(PixelAt(image, middles[0], kMiddle), kWhite);
    EXPECT_EQ(PixelAt(image, middles[1], kMiddle), kWhite);
}

// A layer from an earlier file must not show on a set without an image.
TEST_F(RenderTest, SetWithoutImageIgnoresAnEarlierTexture) {
    fixtures::ObjectData object;
    const std::vector<int> middles = AddTexturedRow(object, {0});
    Shaded();
    ShowObjects({object}, {ThreeLayerImage()});
    EXPECT_EQ(PixelAt(Frame(), middles[0], kMiddle), kTexelRed);
    // Same polygons, now without an image. The red layer was in use a frame earlier, so a list
    // that merely skipped selecting a texture could still draw red.
    ShowObjects({object});
    EXPECT_EQ(PixelAt(Frame(), middles[0], kMiddle), kWhite);
}

// A palette number past the last layer: that polygon is drawn untextured,
// the others keep their layers.
TEST_F(RenderTest, PaletteBeyondTheLastLayerIsDrawnUntextured) {
    fixtures::ObjectData object;
    // With two layers, 0 and 1 exist and 3 does not. The bad polygon comes second so that it could
    // inherit red from the first, and the two after it show that texturing resumes.
    const std::vector<int> middles = AddTexturedRow(object, {0, 3, 1, 0});
    ShowObjects({object}, {ImageSection({Palette(kEntryRed), Palette(kEntryGreen)}, AllIndexOne)});
    Shaded();
    const QImage image = host.ReadImage();
    EXPECT_EQ(PixelAt(image, middles[0], kMiddle), kTexelRed);
    EXPECT_EQ(PixelAt(image, middles[1], kMiddle), kWhite);
    EXPECT_EQ(PixelAt(image, middles[2], kMiddle), kTexelGreen);
    EXPECT_EQ(PixelAt(image, middles[3], kMiddle), kTexelRed);
}

// A polygon with a corner outside the object's vertices is left out; the
// object's other polygons are drawn.
enum class PolygonKind { ColoredTriangle, ColoredQuad, TexturedTriangle, TexturedQuad };
// vertex replaces one corner's index. The object has 8 vertices, 0 to 7, so 8 is the first index
// past the end and -1 the first before the start.
struct BadCorner {
    PolygonKind kind;
    int vertex;
};

class BadVertexTest : public RenderTest, public ::testing::WithParamInterface<BadCorner> {};

TEST_P(BadVertexTest, PolygonIsLeftOut) {
    fixtures::ObjectData object;
    // These take vertices 0 to 3 and the right rectangle 4 to 7. The left one is where the broken
    // polygon would appear, the right one holds the polygon that must survive.
    const std::array<int, 4> left = AddRectangle(object, -150, -50, -50, 50);
    const std::array<int, 4> right = AddRectangle(object, 50, -50, 150, 50);
    object.coloredQuads.push_back(ColoredQuad(right, Rgb{0, 255, 0}));

    std::array<int, 4> corners = left;
    corners[2] = GetParam().vertex;
    switch (GetParam().kind) {
        case PolygonKind::ColoredTriangle: {
            fixtures::ColoredTriangle triangle;
            // Uses corners 1, 2 and 3 of the rectangle, so the replaced corner 2 becomes the
            // triangle's middle one.
            for (int k = 0; k < 3; ++k) triangle.corners[k] = {corners[k + 1], 255, 0, 0};
            object.coloredTriangles.push_back(InFileOrder(triangle));
            break;
        }
        case PolygonKind::ColoredQuad:
            object.coloredQuads.push_back(ColoredQuad(corners, Rgb{255, 0, 0}));
            break;
        case PolygonKind::TexturedTriangle: {
            fixtures::TexturedTriangle triangle;
            for (int k = 0; k < 3; ++k) triangle.corners[k] = {corners[k + 1], 8, 8};
            object.texturedTriangles.push_back(InFileOrder(triangle));
            break;
        }
        case PolygonKind::TexturedQuad:
            object.texturedQuads.push_back(TexturedQuad(corners, 0));
            break;
    }
    ShowObjects({object}, {ThreeLayerImage()});
    Shaded();
    const QImage image = host.ReadImage();
    // The point lies in the left rectangle and also in the half that the triangles would cover,
    // above the diagonal x + y = -100: -80 + 20 = -60. The rectangle's centre would sit right on
    // that diagonal.
    EXPECT_EQ(PixelAt(image, ScreenX(-80), ScreenY(20)), kBlack);
    EXPECT_EQ(PixelAt(image, ScreenX(100), kMiddle), (Rgb{0, 255, 0}));
}

// Values just past either end catch an off-by-one in the range check; 4000 and -4096 lie far
// outside.
INSTANTIATE_TEST_SUITE_P(Corners, BadVertexTest,
                         ::testing::Values(BadCorner{PolygonKind::ColoredTriangle, 8},
                                           BadCorner{PolygonKind::ColoredTriangle, -1},
                                           BadCorner{PolygonKind::ColoredQuad, 8},
                                           BadCorner{PolygonKind::ColoredQuad, 4000},
                                           BadCorner{PolygonKind::ColoredQuad, -1},
                                           BadCorner{PolygonKind::TexturedTriangle, 8},
                                           BadCorner{PolygonKind::TexturedTriangle, -4096},
                                           BadCorner{PolygonKind::TexturedQuad, 8},
                                           BadCorner{PolygonKind::TexturedQuad, -1}));
