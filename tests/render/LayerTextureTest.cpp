// Texture objects of the layers: one for each layer the shaded lists bind,
// made once per list build with the wrap and filters of the settings, and
// deleted when the lists are built again, when a frame shows no set and when
// the window goes; a new context never deletes names of the old one.
#include <GL/gl.h>

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "RenderFixture.h"
#include "export/OutputFile.h"
#include "lzs/LzsEncoder.h"
#include "support/ParsedModel.h"

namespace {

const int kMiddle = kSize / 2;

// Every texture object of the current context. Only the view and the test
// make textures here, and GL hands out small names.
std::vector<GLuint> LiveTextures() {
    std::vector<GLuint> names;
    for (GLuint name = 1; name <= 1024; ++name) {
        if (glIsTexture(name)) names.push_back(name);
    }
    return names;
}

// The layers the view holds texture objects for, and the objects' names.
std::vector<int> LayersWithObjects(const CKavoView& view) {
    std::vector<int> layers;
    for (size_t layer = 0; layer < view.m_layerTextures.size(); ++layer) {
        if (view.m_layerTextures[layer] != 0) layers.push_back(static_cast<int>(layer));
    }
    return layers;
}

std::vector<GLuint> ViewTextures(const CKavoView& view) {
    std::vector<GLuint> names;
    for (unsigned int name : view.m_layerTextures) {
        if (name != 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The objects with an image of layers red, green and blue all over, unless
// withImage is false.
fixtures::ModelData ModelOf(std::vector<fixtures::ObjectData> objects, bool withImage = true) {
    fixtures::ModelData model;
    model.objects = std::move(objects);
    if (withImage)
        model.sections = {fixtures::BuildSolidLayersImage({kEntryRed, kEntryGreen, kEntryBlue})};
    return model;
}

// One object per row of textured quads (AddTexturedRow).
fixtures::ModelData RowsModel(const std::vector<std::vector<int>>& rows, bool withImage = true) {
    std::vector<fixtures::ObjectData> objects;
    for (const std::vector<int>& row : rows) {
        fixtures::ObjectData object;
        AddTexturedRow(object, row);
        objects.push_back(object);
    }
    return ModelOf(objects, withImage);
}

std::vector<unsigned char> LzsFileOf(const fixtures::ModelData& model) {
    const std::vector<unsigned char> data = fixtures::BuildModelData(model);
    return MakeLzsFile(data.data(), data.size());
}

// Files in a folder of their own, removed with it.
class FixtureFiles {
public:
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const QString path = m_folder.filePath(QString::fromStdString(name));
        QString reason;
        EXPECT_TRUE(WriteWholeFile(path, reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<qint64>(bytes.size()), &reason))
            << reason.toStdString();
        return path.toStdString();
    }

private:
    QTemporaryDir m_folder;
};

// The view, its host and a document, outside the fixture, for hosts of
// their own.
template <class Host>
struct Window {
    Window() {
        view.OnCreate();
        view.OnSize(kSize, kSize);
    }
    ~Window() { view.OnDestroy(); }
    // File Open of a file that loads and gets its first update, then shaded.
    void OpenShaded(const std::string& path) {
        ASSERT_EQ(doc.OnOpenDocument(path), 1);
        ASSERT_EQ(doc.m_bModelLoaded, 1);
        view.OnInitialUpdate();
        view.OnCommand(ID_RENDER_SHADING);
    }

    CHeadlessDocHost docHost;
    CKavoDoc doc{docHost};
    Host host;
    CKavoView view{doc, host};
};

struct LayerUseCase {
    const char* name;
    std::function<fixtures::ModelData()> model;
    bool shaded;
    std::vector<int> layers;  // those with a texture object after the frame
};

void PrintTo(const LayerUseCase& c, std::ostream* out) { *out << c.name; }

class LayerUseTest : public RenderTest, public ::testing::WithParamInterface<LayerUseCase> {};

}  // namespace

// The objects in the context are exactly the view's, one for each layer
// the lists bind, however many polygons and lists use it.
TEST_P(LayerUseTest, OneObjectForEachLayerTheListsBind) {
    Show(GetParam().model());
    if (GetParam().shaded) {
        Shaded();
    } else {
        Frame();
    }
    EXPECT_EQ(LayersWithObjects(view), GetParam().layers);
    EXPECT_EQ(LiveTextures(), ViewTextures(view));
}

INSTANTIATE_TEST_SUITE_P(
    Builds, LayerUseTest,
    ::testing::Values(LayerUseCase{"LayersAlternatingInOneList",
                                   [] {
                                       return RowsModel({{0, 1, 2, 0, 1, 2, 0}});
                                   },
                                   true,
                                   {0, 1, 2}},
                      LayerUseCase{"ListsShareTheObjectOfALayer",
                                   [] {
                                       return RowsModel({{1}, {1, 1}, {1}});
                                   },
                                   true,
                                   {1}},
                      LayerUseCase{"OnlyTheLayersThatAreUsed",
                                   [] {
                                       return RowsModel({{2, 0}});
                                   },
                                   true,
                                   {0, 2}},
                      LayerUseCase{"PaletteBeyondTheLastLayer",
                                   [] {
                                       return RowsModel({{3, 0, 3}});
                                   },
                                   true,
                                   {0}},
                      LayerUseCase{"SetWithoutImage",
                                   [] {
                                       return RowsModel({{0, 1}}, false);
                                   },
                                   true,
                                   {}},
                      LayerUseCase{"PolygonLeftOutForACornerOutOfRange",
                                   [] {
                                       fixtures::ModelData model = RowsModel({{0}});
                                       fixtures::ObjectData& object = model.objects[0];
                                       std::array<int, 4> corners =
                                           AddRectangle(object, 60, -50, 150, 50);
                                       corners[2] = 99;
                                       object.texturedQuads.push_back(TexturedQuad(corners, 2));
                                       return model;
                                   },
                                   true,
                                   {0}},
                      LayerUseCase{"NoTexturedPolygons",
                                   [] {
                                       fixtures::ModelData model = RowsModel({{}});
                                       fixtures::ObjectData& object = model.objects[0];
                                       object.coloredQuads.push_back(
                                           ColoredQuad(AddRectangle(object, -100, -100, 100, 100),
                                                       Rgb{255, 0, 0}));
                                       return model;
                                   },
                                   true,
                                   {}},
                      LayerUseCase{"WireframeBuild",
                                   [] {
                                       return RowsModel({{0, 1, 2}});
                                   },
                                   false,
                                   {}}),
    [](const ::testing::TestParamInfo<LayerUseCase>& info) { return info.param.name; });

// Every build replaces the objects of the one before: the settings' and
// the render mode's rebuilds keep one object per layer, a wireframe build
// leaves none.
TEST_F(RenderTest, RebuildingDeletesTheObjectsOfTheBuildBefore) {
    fixtures::ObjectData object;
    const std::vector<int> middles = AddTexturedRow(object, {0, 1, 2, 0});
    Show(ModelOf({object}));
    Shaded();
    ASSERT_EQ(LiveTextures().size(), 3u);
    for (int linear : {1, 0, 1}) {
        ConfirmSettings(0, linear, 0);
        EXPECT_EQ(LiveTextures(), ViewTextures(view)) << "linear " << linear;
        EXPECT_EQ(LayersWithObjects(view), (std::vector<int>{0, 1, 2})) << "linear " << linear;
    }
    const QImage image = host.ReadImage();
    EXPECT_EQ(PixelAt(image, middles[0], kMiddle), kTexelRed);
    EXPECT_EQ(PixelAt(image, middles[1], kMiddle), kTexelGreen);
    EXPECT_EQ(PixelAt(image, middles[2], kMiddle), kTexelBlue);
    EXPECT_EQ(PixelAt(image, middles[3], kMiddle), kTexelRed);

    view.OnCommand(ID_RENDER_WIREFRAME);
    EXPECT_EQ(LiveTextures(), std::vector<GLuint>{});
    EXPECT_TRUE(view.m_layerTextures.empty());
    Shaded();
    EXPECT_EQ(LiveTextures().size(), 3u);
}

namespace {

// A 6 x 6 grid of cells 50 file units wide: the upper three rows each split
// into two triangles, the lower three rows quads.
struct GridPolygon {
    bool triangle;
    bool upperLeft;  // which half of its cell a triangle covers
    int x0, y0;      // the cell's bottom left corner
    int layer;
};

// The layers go 0, 1, 2, 0, ... in drawing order, the quads going on from
// where the triangles stopped.
std::vector<GridPolygon> LayerGrid() {
    std::vector<GridPolygon> grid;
    int layer = 0;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            const int x0 = -150 + 50 * column, y0 = 100 - 50 * row;
            for (int half = 0; half < (row < 3 ? 2 : 1); ++half) {
                grid.push_back({row < 3, half == 1, x0, y0, layer});
                layer = (layer + 1) % 3;
            }
        }
    }
    return grid;
}

fixtures::ObjectData GridObject(const std::vector<GridPolygon>& grid) {
    fixtures::ObjectData object;
    for (const GridPolygon& p : grid) {
        const std::array<int, 4> cell = AddRectangle(object, p.x0, p.y0, p.x0 + 50, p.y0 + 50);
        if (!p.triangle) {
            object.texturedQuads.push_back(TexturedQuad(cell, p.layer));
            continue;
        }
        // Bottom left, bottom right, top right; or bottom left, top right, top left.
        const std::array<int, 3> corners =
            p.upperLeft ? std::array<int, 3>{0, 2, 3} : std::array<int, 3>{0, 1, 2};
        const uint8_t texels[4][2] = {{8, 8}, {56, 8}, {56, 56}, {8, 56}};
        fixtures::TexturedTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            const int c = corners[k];
            triangle.corners[k] = {cell[c], texels[c][0], texels[c][1]};
        }
        triangle.palette = p.layer;
        object.texturedTriangles.push_back(InFileOrder(triangle));
    }
    return object;
}

// A point well inside the polygon: a quad's middle, a triangle's centroid.
std::pair<int, int> Inside(const GridPolygon& p) {
    const int dx = !p.triangle ? 25 : p.upperLeft ? 17 : 33;
    const int dy = !p.triangle ? 25 : p.upperLeft ? 33 : 17;
    return {ScreenX(p.x0 + dx), ScreenY(p.y0 + dy)};
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

}  // namespace

// 54 polygons, each of another layer than the one before it: each shows its
// own layer, and the picture is the one of the same polygons drawn one layer
// after the other.
TEST_F(RenderTest, AlternatingLayersDrawTheSamePictureAsOneLayerAtATime) {
    const std::vector<GridPolygon> grid = LayerGrid();
    Show(ModelOf({GridObject(grid)}));
    Shaded();
    const QImage alternating = host.ReadImage();
    const Rgb colours[3] = {kTexelRed, kTexelGreen, kTexelBlue};
    for (size_t i = 0; i < grid.size(); ++i) {
        const auto [x, y] = Inside(grid[i]);
        EXPECT_EQ(PixelAt(alternating, x, y), colours[grid[i].layer]) << "polygon " << i;
    }

    std::vector<GridPolygon> byLayer = grid;
    std::stable_sort(byLayer.begin(), byLayer.end(),
                     [](const GridPolygon& a, const GridPolygon& b) { return a.layer < b.layer; });
    Show(ModelOf({GridObject(byLayer)}));
    const QImage oneLayerAtATime = Frame();
    EXPECT_EQ(DifferingPixels(alternating, oneLayerAtATime), 0);
}

namespace {

int RedLeftGreenRight(int column) { return column < 32 ? 1 : 2; }

struct FilterCase {
    const char* name;
    int linear;
    GLint filter;
};

void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class FilterTest : public RenderTest, public ::testing::WithParamInterface<FilterCase> {};

}  // namespace

// Each object carries the repeat wrap and the filter of the setting in force
// when it was made.
TEST_P(FilterTest, ObjectsCarryTheWrapAndTheFilterOfTheSettings) {
    ConfirmSettings(0, GetParam().linear, 0);
    Show(RowsModel({{0, 1, 2}}));
    Shaded();
    ASSERT_EQ(LiveTextures().size(), 3u);
    for (GLuint name : LiveTextures()) {
        glBindTexture(GL_TEXTURE_2D, name);
        for (GLenum parameter : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
            GLint value = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
            EXPECT_EQ(value, GL_REPEAT) << "texture " << name << " parameter " << parameter;
        }
        for (GLenum parameter : {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER}) {
            GLint value = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
            EXPECT_EQ(value, GetParam().filter) << "texture " << name << " parameter " << parameter;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, FilterTest,
                         ::testing::Values(FilterCase{"Nearest", 0, GL_NEAREST},
                                           FilterCase{"Linear", 1, GL_LINEAR}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                             return info.param.name;
                         });

// Texture coordinates run over 0 to 128 texels of a 64-texel image: the
// image repeats, red then green twice across the quad.
TEST_F(RenderTest, TexturesRepeatBeyondTheImage) {
    fixtures::ObjectData object;
    object.texturedQuads.push_back(
        TexturedQuad(AddRectangle(object, -100, -100, 100, 100), 0, 0, 8, 128, 56));
    ShowObjects({object}, {ImageSection({Palette(kEntryRed, kEntryGreen)}, RedLeftGreenRight)});
    Shaded();
    const QImage image = host.ReadImage();
    EXPECT_EQ(PixelAt(image, ScreenX(-75), kMiddle), kTexelRed);
    EXPECT_EQ(PixelAt(image, ScreenX(-25), kMiddle), kTexelGreen);
    EXPECT_EQ(PixelAt(image, ScreenX(25), kMiddle), kTexelRed);
    EXPECT_EQ(PixelAt(image, ScreenX(75), kMiddle), kTexelGreen);
}

namespace {

// A host that notes the texture objects still in its context when the view
// deletes the context.
class ContextEndHost : public CEglHost {
public:
    ContextEndHost() : CEglHost(kSize, kSize) {}
    void DeleteCurrentContext() override {
        texturesLeft = LiveTextures();
        CEglHost::DeleteCurrentContext();
    }
    std::optional<std::vector<GLuint>> texturesLeft;
};

}  // namespace

TEST(LayerTextureLifecycle, DestroyHandlerDeletesTheObjectsWhileTheirContextIsCurrent) {
    FixtureFiles files;
    Window<ContextEndHost> window;
    window.OpenShaded(files.Write("three.LZS", LzsFileOf(RowsModel({{0, 1, 2}}))));
    ASSERT_EQ(LiveTextures().size(), 3u);
    window.view.OnDestroy();
    ASSERT_TRUE(window.host.texturesLeft);
    EXPECT_EQ(*window.host.texturesLeft, std::vector<GLuint>{});
    EXPECT_TRUE(window.view.m_layerTextures.empty());
}

namespace {

// A window that gets a second context, as a toolkit re-creates one, without
// the destroy handler having run in the first: the view is created again
// and draws in the second. The first lives on until the host goes.
class SecondContextHost : public CEglHost {
public:
    SecondContextHost() : CEglHost(kSize, kSize) {}
    bool SetPixelFormat(int format, const PixelFormat& request) override {
        if (m_nContexts == 0) return CEglHost::SetPixelFormat(format, request);
        return m_second.ChoosePixelFormat(request) == format &&
               m_second.SetPixelFormat(format, request);
    }
    void CreateContext() override {
        if (m_nContexts++ == 0) {
            CEglHost::CreateContext();
        } else {
            m_second.CreateContext();
        }
    }
    void DeleteCurrentContext() override {
        if (m_nContexts > 1) {
            m_second.DeleteCurrentContext();
        } else {
            CEglHost::DeleteCurrentContext();
        }
    }

private:
    int m_nContexts = 0;
    CEglHost m_second{kSize, kSize};
};

}  // namespace

// The new context's textures under the names the view held in the old one
// stay as they are; the view makes its own.
TEST(LayerTextureLifecycle, NewContextNeverDeletesNamesOfTheOldOne) {
    FixtureFiles files;
    Window<SecondContextHost> window;
    fixtures::ObjectData object;
    const std::vector<int> middles = AddTexturedRow(object, {0, 1, 2});
    window.OpenShaded(files.Write("three.LZS", LzsFileOf(ModelOf({object}))));
    const std::vector<GLuint> oldNames = ViewTextures(window.view);
    ASSERT_EQ(oldNames.size(), 3u);

    window.view.OnCreate();
    window.view.OnSize(kSize, kSize);
    std::vector<GLuint> theirs(3);
    glGenTextures(3, theirs.data());
    const unsigned char texel[4] = {1, 2, 3, 255};
    for (GLuint name : theirs) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    }
    ASSERT_EQ(theirs, oldNames);  // the same numbers in the new context

    window.doc.m_bListsBuilt = 0;  // what the host does for a new context
    window.view.DrawFrame();
    for (GLuint name : theirs) EXPECT_TRUE(glIsTexture(name)) << name;
    EXPECT_EQ(LiveTextures().size(), 6u);
    const QImage image = window.host.ReadImage();
    EXPECT_EQ(PixelAt(image, middles[0], kMiddle), kTexelRed);
    EXPECT_EQ(PixelAt(image, middles[1], kMiddle), kTexelGreen);
    EXPECT_EQ(PixelAt(image, middles[2], kMiddle), kTexelBlue);
}

namespace {

// File Open of another file after a set with layers 0, 1, 2 was shown.
struct LoadCase {
    const char* name;
    std::function<std::vector<unsigned char>()> file;
    std::vector<int> layers;    // those with a texture object after the next frame
    std::optional<Rgb> middle;  // the window's middle then; none while the cube is drawn
};

void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

// Loads of real files, their messages recorded.
class FileTest : public RenderTest {
protected:
    // File Open: the first update follows an open that succeeded.
    void Open(const std::string& name, const std::vector<unsigned char>& bytes) {
        if (doc.OnOpenDocument(files.Write(name, bytes))) view.OnInitialUpdate();
    }

    FixtureFiles files;
    fixtures::MessageRecorder messages;
};

class LoadTest : public FileTest, public ::testing::WithParamInterface<LoadCase> {};

std::vector<unsigned char> NotAnLzsFile() {
    std::vector<unsigned char> file = LzsFileOf(RowsModel({{1, 2, 1}}));
    ++file[0];
    return file;
}

fixtures::ModelData WithFirstSectionOffset(fixtures::ModelData model, uint32_t offset) {
    model.firstSectionOffset = offset;
    return model;
}

fixtures::ModelData WithTable(fixtures::ModelData model, std::vector<fixtures::TableEntry> table) {
    model.table = std::move(table);
    return model;
}

}  // namespace

// A load that replaces the set, or drops it, or keeps it unshown, leaves the
// objects of the set that is shown next, and none while no set is shown.
TEST_P(LoadTest, ObjectsFollowTheSetThatIsShown) {
    Shaded();
    Open("first.LZS", LzsFileOf(RowsModel({{0, 1, 2}})));
    ASSERT_EQ(PixelAt(Frame(), kMiddle, kMiddle), kTexelGreen);
    ASSERT_EQ(LiveTextures().size(), 3u);

    Open("second.LZS", GetParam().file());
    const QImage image = Frame();
    EXPECT_EQ(LayersWithObjects(view), GetParam().layers);
    EXPECT_EQ(LiveTextures(), ViewTextures(view));
    EXPECT_EQ(doc.m_bModelLoaded, GetParam().middle ? 1 : 0);
    if (GetParam().middle) {
        EXPECT_EQ(PixelAt(image, kMiddle, kMiddle), *GetParam().middle);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, LoadTest,
    ::testing::Values(LoadCase{"AnotherSet",
                               [] {
                                   return LzsFileOf(RowsModel({{1, 2, 1}}));
                               },
                               {1, 2},
                               kTexelBlue},
                      LoadCase{
                          "NotAnLzsFileKeepsTheSetOnScreen", NotAnLzsFile, {0, 1, 2}, kTexelGreen},
                      LoadCase{"DecodeFailureKeepsTheSetUnshown",
                               [] {
                                   return std::vector<unsigned char>{0, 0, 0, 0};
                               },
                               {},
                               std::nullopt},
                      LoadCase{"ParserHandsTheOldSetBack",
                               [] {  // the section table ends at 12
                                   return LzsFileOf(WithFirstSectionOffset(RowsModel({{1}}), 20));
                               },
                               {0, 1, 2},
                               kTexelGreen},
                      LoadCase{"ParserDropsTheSet",
                               [] {
                                   return LzsFileOf(WithTable(RowsModel({{1}, {2}}), {{1}, {0}}));
                               },
                               {},
                               std::nullopt}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

namespace {

// TMPDIR for as long as it lives.
class TempFolderSetting {
public:
    explicit TempFolderSetting(const std::string& folder) {
        if (const char* value = std::getenv("TMPDIR")) m_previous = value;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TempFolderSetting() {
        if (m_previous) {
            setenv("TMPDIR", m_previous->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

private:
    std::optional<std::string> m_previous;
};

}  // namespace

// An open that fails after its load (no temporary name) gets no first
// update: the view still shows model 2 and calls list 3, left from the
// earlier file. The list binds the name of an object deleted since, which
// leaves its quad untextured, in white.
TEST_F(FileTest, ListLeftFromAnEarlierFileDrawsWithoutItsDeletedObject) {
    Shaded();
    Open("three.LZS", LzsFileOf(RowsModel({{0}, {1}, {2}})));
    view.OnCommand(ID_MODEL_NEXT);
    view.OnCommand(ID_MODEL_NEXT);
    ASSERT_EQ(PixelAt(host.ReadImage(), kMiddle, kMiddle), kTexelBlue);

    fixtures::ObjectData left;
    left.texturedQuads.push_back(TexturedQuad(AddRectangle(left, -150, -50, -50, 50), 0));
    const std::string path = files.Write("one.LZS", LzsFileOf(ModelOf({left})));
    {
        const TempFolderSetting tooDeep("/" + std::string(200, 'd'));
        EXPECT_EQ(doc.OnOpenDocument(path), 0);
    }
    ASSERT_EQ(doc.m_bModelLoaded, 1);
    ASSERT_EQ(view.m_nCurrentModel, 2);
    QImage image = Frame();
    EXPECT_EQ(PixelAt(image, kMiddle, kMiddle), kWhite);
    EXPECT_EQ(PixelAt(image, ScreenX(-100), kMiddle), kBlack);

    view.OnInitialUpdate();
    image = Frame();
    EXPECT_EQ(PixelAt(image, ScreenX(-100), kMiddle), kTexelRed);
    EXPECT_EQ(PixelAt(image, kMiddle, kMiddle), kBlack);
}
