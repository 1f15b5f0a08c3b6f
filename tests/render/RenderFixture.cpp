/*
 * Builds small test models from rectangles whose place in the picture can be calculated, and
 * drives a document and view to draw them. Coordinates go through AddRectangle into an object's
 * vertex list, and the indices it returns go into the quad helpers, which hand back corners in
 * file order. RenderTest turns the finished model into bytes, has the document's parser read them,
 * and takes pictures from the host. Show or ShowObjects must come before Frame for the model to be
 * in the picture.
 */
#include "RenderFixture.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// At distance 5 the view reaches 5 / focal to each side, with focal = 1 / tan(22.5 degrees) =
// 2.414, so the window's edge lies near 207 file units. 50 units give 0.241.
double Ndc(int fileUnits) {
    const double focal = 1.0 / std::tan(22.5 * kPi / 180.0);
    return fileUnits * 0.01 * focal / 5.0;
}

}  // namespace

// The cast drops the fraction: x = 50 gives 1.2414 / 2 * 120 = 74.5, so column 74.
int ScreenX(int x) { return static_cast<int>((Ndc(x) + 1.0) / 2.0 * kSize); }
int ScreenY(int y) { return static_cast<int>((1.0 - Ndc(y)) / 2.0 * kSize); }

std::array<int, 4> AddRectangle(fixtures::ObjectData& object, int x0, int y0, int x1, int y1,
                                int z) {
    // Read before the pushes, so the indices stay right when the object already holds vertices.
    const int first = static_cast<int>(object.vertices.size());
    const auto s = [](int value) { return static_cast<int16_t>(value); };
    object.vertices.push_back({s(x0), s(y0), s(z)});
    object.vertices.push_back({s(x1), s(y0), s(z)});
    object.vertices.push_back({s(x1), s(y1), s(z)});
    object.vertices.push_back({s(x0), s(y1), s(z)});
    return {first, first + 1, first + 2, first + 3};
}

fixtures::ColoredQuad ColoredQuad(const std::array<int, 4>& vertices,
                                  const std::array<Rgb, 4>& colors) {
    fixtures::ColoredQuad quad;
    for (int k = 0; k < 4; ++k) {
        quad.corners[k] = {vertices[k], static_cast<uint8_t>(colors[k].r),
                           static_cast<uint8_t>(colors[k].g), static_cast<uint8_t>(colors[k].b)};
    }
    // Swapped only once the corners are complete, so each colour moves together with its vertex.
    return InFileOrder(quad);
}

fixtures::ColoredQuad ColoredQuad(const std::array<int, 4>& vertices, Rgb color) {
    return ColoredQuad(vertices, {color, color, color, color});
}

fixtures::TexturedQuad TexturedQuad(const std::array<int, 4>& vertices, int palette, int u0, int v0,
                                    int u1, int v1) {
    const auto b = [](int value) { return static_cast<uint8_t>(value); };
    fixtures::TexturedQuad quad;
    quad.corners[0] = {vertices[0], b(u0), b(v0)};
    quad.corners[1] = {vertices[1], b(u1), b(v0)};
    quad.corners[2] = {vertices[2], b(u1), b(v1)};
    quad.corners[3] = {vertices[3], b(u0), b(v1)};
    quad.palette = palette;
    return InFileOrder(quad);
}

std::vector<int> AddTexturedRow(fixtures::ObjectData& object, const std::vector<int>& palettes) {
    std::vector<int> middles;
    // Centres the row on x = 0. Three palettes start at -150, their middles are -100, 0 and 100,
    // and the columns returned are 31, 60 and 88.
    const int left = -50 * static_cast<int>(palettes.size());
    for (size_t i = 0; i < palettes.size(); ++i) {
        const int x0 = left + 100 * static_cast<int>(i);
        object.texturedQuads.push_back(
            TexturedQuad(AddRectangle(object, x0, -50, x0 + 100, 50), palettes[i]));
        middles.push_back(ScreenX(x0 + 50));
    }
    return middles;
}

std::vector<unsigned char> ImageSection(const std::vector<std::array<uint16_t, 16>>& palettes,
                                        int (*indexAt)(int column)) {
    fixtures::ImageData image;
    image.palettes = palettes;
    image.widthField = 16;
    image.height = 64;
    std::vector<uint8_t> indices;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) indices.push_back(static_cast<uint8_t>(indexAt(x)));
    }
    image.indexBytes = fixtures::PackIndices(indices);
    return fixtures::BuildImageSection(image);
}

std::array<uint16_t, 16> Palette(uint16_t index1, uint16_t index2) {
    std::array<uint16_t, 16> palette{};
    palette[1] = index1;
    palette[2] = index2;
    return palette;
}

RenderTest::RenderTest() {
    view.OnCreate();
    view.OnSize(kSize, kSize);
}

// Runs before the members are destroyed, so the view can still reach its host.
RenderTest::~RenderTest() { view.OnDestroy(); }

void RenderTest::Show(const fixtures::ModelData& model) {
    const std::vector<unsigned char> data = fixtures::BuildModelData(model);
    // The present set goes in and the result replaces it, so Show can be called again within a
    // test.
    doc.m_pModelSet =
        doc.m_pParser->Parse(data.data(), static_cast<unsigned>(data.size()), doc.m_pModelSet);
    doc.m_bModelLoaded = doc.m_pModelSet && doc.m_pModelSet->nObjects != 0 ? 1 : 0;
    doc.m_bListsBuilt = 0;
    doc.m_nModelIndex = 0;
    view.OnInitialUpdate();
}

void RenderTest::ShowObjects(const std::vector<fixtures::ObjectData>& objects,
                             std::vector<std::vector<unsigned char>> sections) {
    fixtures::ModelData model;
    model.objects = objects;
    model.sections = std::move(sections);
    Show(model);
}

QImage RenderTest::Frame() {
    view.DrawFrame();
    return host.ReadImage();
}

void RenderTest::ConfirmSettings(uint32_t background, int linear, int flat) {
    CSettingsDlg settings;
    settings.m_crBack = background;
    settings.m_bLinear = linear;
    settings.m_bFlat = flat;
    // The answer must be in place before the command that opens the dialog.
    host.AnswerSettingsDialog(settings);
    view.OnCommand(ID_OPTION_SETTINGS);
}
