// A view drawing into an off-screen EGL surface, a document fed with built
// model data, and helpers to lay out polygons where the picture is known.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <ostream>
#include <utility>
#include <vector>

#include "EglHost.h"
#include "HeadlessDocHost.h"
#include "doc/KavoDoc.h"
#include "interaction/SettingsDlg.h"
#include "platform/CommandIds.h"
#include "render/KavoView.h"
#include "support/ModelDataBuilder.h"

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return Rgb{qRed(p), qGreen(p), qBlue(p)};
}

constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Colours of 15-bit palette entries (8 x c + 7 per channel).
constexpr uint16_t kEntryRed = 0x001F;
constexpr uint16_t kEntryGreen = 0x03E0;
constexpr uint16_t kEntryBlue = 0x7C00;
constexpr Rgb kTexelRed{255, 7, 7};
constexpr Rgb kTexelGreen{7, 255, 7};
constexpr Rgb kTexelBlue{7, 7, 255};

constexpr int kSize = 120;  // the square window of the fixture

// Where a point of the plane z = 0 (file units: 100 is 1.0) appears with the
// trackball's starting transform: 5 units in front of the eye, 45 degrees of
// view, the window's top row first.
int ScreenX(int x);
int ScreenY(int y);

// A rectangle of the plane z (file units) added to object: its vertex
// indices in drawing order, counter-clockwise as seen from the front
// (bottom left, bottom right, top right, top left).
std::array<int, 4> AddRectangle(fixtures::ObjectData& object, int x0, int y0, int x1, int y1,
                                int z = 0);

// The file stores a polygon's first two corners the other way round.
template <class Polygon>
Polygon InFileOrder(Polygon polygon) {
    std::swap(polygon.corners[0], polygon.corners[1]);
    return polygon;
}

// A coloured quad in drawing order, one colour per corner.
fixtures::ColoredQuad ColoredQuad(const std::array<int, 4>& vertices,
                                  const std::array<Rgb, 4>& colors);
fixtures::ColoredQuad ColoredQuad(const std::array<int, 4>& vertices, Rgb color);

// A textured quad in drawing order mapping texels u0..u1, v0..v1, the v0
// row at the bottom.
fixtures::TexturedQuad TexturedQuad(const std::array<int, 4>& vertices, int palette, int u0 = 8,
                                    int v0 = 8, int u1 = 56, int v1 = 56);

// Textured quads side by side across the window, one per palette number,
// each 100 file units wide; returns the screen column of each one's middle.
std::vector<int> AddTexturedRow(fixtures::ObjectData& object, const std::vector<int>& palettes);

// A 64 x 64 image section with the given palettes; every texel takes the
// index that indexAt gives for its column.
std::vector<unsigned char> ImageSection(const std::vector<std::array<uint16_t, 16>>& palettes,
                                        int (*indexAt)(int column));

// Palettes whose index 1 (and 2) hold the given entries; index 0 is black.
std::array<uint16_t, 16> Palette(uint16_t index1, uint16_t index2 = 0);

class RenderTest : public ::testing::Test {
protected:
    RenderTest();
    ~RenderTest() override;

    // The document as a load of the model data leaves it.
    void Show(const fixtures::ModelData& model);
    void ShowObjects(const std::vector<fixtures::ObjectData>& objects,
                     std::vector<std::vector<unsigned char>> sections = {});

    QImage Frame();
    void Shaded() { view.OnCommand(ID_RENDER_SHADING); }
    // The Settings dialog confirmed with these values.
    void ConfirmSettings(uint32_t background, int linear, int flat);

    CHeadlessDocHost docHost;
    CKavoDoc doc{docHost};
    CEglHost host{kSize, kSize};
    CKavoView view{doc, host};
};
