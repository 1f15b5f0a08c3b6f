#include "support/SampleModel.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "lzs/LzsEncoder.h"

namespace fixtures {

namespace {

// --- The image: 128 x 64 texels in five areas, indices with one meaning
// in every palette.

constexpr int kImageWidth = 128;
constexpr int kImageHeight = 64;

enum Texel : uint8_t {
    kPane,  // transparent: the window's glass
    kWoodDark,
    kWoodMid,
    kWoodLight,
    kWoodGrain,
    kBrickA,
    kBrickB,
    kMortar,
    kTileDark,
    kTileLight,
    kTileGap,
    kMetal,
    kMetalShade,
    kEye,
    kMouth,
    kFrame,
};

struct Area {
    int u0, v0, u1, v1;  // texel rectangle, v0 the top row
};
constexpr Area kCrateArea{0, 0, 64, 64};
constexpr Area kBrickArea{64, 0, 96, 32};
constexpr Area kWindowArea{96, 0, 128, 32};
constexpr Area kTileArea{64, 32, 96, 64};
constexpr Area kFaceArea{96, 32, 128, 64};

class CImage {
public:
    void Set(int x, int y, uint8_t index) { m_indices[y * kImageWidth + x] = index; }
    void Fill(int x0, int y0, int x1, int y1, uint8_t index) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, index);
    }
    const std::vector<uint8_t>& Indices() const { return m_indices; }

private:
    std::vector<uint8_t> m_indices = std::vector<uint8_t>(kImageWidth * kImageHeight);
};

// A fixed pseudo-random sequence for wood grain and brick shades.
class CNoise {
public:
    unsigned Next(unsigned range) {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 16) % range;
    }

private:
    uint32_t m_state = 20261218;
};

// Planks inside a dark frame, with a diagonal brace and nails.
void DrawCrate(CImage& image, CNoise& noise) {
    const Area a = kCrateArea;
    for (int y = a.v0; y < a.v1; ++y) {
        const int plank = (y - a.v0) / 9;
        const Texel shade = plank % 2 ? kWoodMid : kWoodLight;
        for (int x = a.u0; x < a.u1; ++x) {
            const bool seam = (y - a.v0) % 9 == 8;
            const bool grain =
                noise.Next(11) == 0 || ((x * 3 + plank * 7) % 23 == 0 && noise.Next(2));
            image.Set(x, y, seam ? kWoodDark : grain ? kWoodGrain : shade);
        }
    }
    // Brace from the bottom left to the top right.
    for (int y = a.v0; y < a.v1; ++y) {
        const int centre = a.u0 + (a.v1 - 1 - y);
        for (int x = centre - 3; x <= centre + 3; ++x) {
            if (x >= a.u0 && x < a.u1)
                image.Set(x, y, std::abs(x - centre) == 3 ? kWoodDark : kWoodMid);
        }
    }
    // Frame boards and their nails.
    image.Fill(a.u0, a.v0, a.u1, a.v0 + 6, kWoodDark);
    image.Fill(a.u0, a.v1 - 6, a.u1, a.v1, kWoodDark);
    image.Fill(a.u0, a.v0, a.u0 + 6, a.v1, kWoodDark);
    image.Fill(a.u1 - 6, a.v0, a.u1, a.v1, kWoodDark);
    for (const int x : {a.u0 + 2, a.u1 - 4})
        for (const int y : {a.v0 + 2, a.v1 - 4}) image.Fill(x, y, x + 2, y + 2, kFrame);
}

// Bricks of 8 x 4 texels with a row of mortar below and at the right of each.
void DrawBricks(CImage& image, CNoise& noise, const Area& a) {
    for (int y = a.v0; y < a.v1; ++y) {
        const int row = (y - a.v0) / 4;
        for (int x = a.u0; x < a.u1; ++x) {
            const int shifted = x - a.u0 + (row % 2) * 4;
            const bool mortar = (y - a.v0) % 4 == 3 || shifted % 8 == 7;
            const int brick = row * 5 + shifted / 8;
            image.Set(x, y, mortar ? kMortar : (brick * 7 + noise.Next(2)) % 3 ? kBrickA : kBrickB);
        }
    }
}

// A window of four panes, framed, with a sill below.
void DrawWindow(CImage& image, CNoise& noise) {
    const Area a = kWindowArea;
    DrawBricks(image, noise, a);
    const int x0 = a.u0 + 7, x1 = a.u1 - 7, y0 = a.v0 + 5, y1 = a.v1 - 8;
    image.Fill(x0, y0, x1, y1, kFrame);
    image.Fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, kPane);
    const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    image.Fill(midX - 1, y0, midX + 1, y1, kFrame);
    image.Fill(x0, midY - 1, x1, midY + 1, kFrame);
    image.Fill(x0 - 2, y1, x1 + 2, y1 + 2, kTileGap);
}

// Rows of rounded shingles, each row half a shingle on from the one above.
void DrawTiles(CImage& image) {
    const Area a = kTileArea;
    for (int y = a.v0; y < a.v1; ++y) {
        const int row = (y - a.v0) / 6, inRow = (y - a.v0) % 6;
        for (int x = a.u0; x < a.u1; ++x) {
            const int inTile = (x - a.u0 + (row % 2) * 4) % 8;
            uint8_t index = inRow < 2 ? kTileLight : kTileDark;
            if (inTile == 0 || (inRow == 5 && inTile != 4) ||
                (inRow == 4 && (inTile == 1 || inTile == 7))) {
                index = kTileGap;
            }
            image.Set(x, y, index);
        }
    }
}

// The robot's face: a metal plate with two eyes and a grille of a mouth.
void DrawFace(CImage& image) {
    const Area a = kFaceArea;
    image.Fill(a.u0, a.v0, a.u1, a.v1, kMetalShade);
    image.Fill(a.u0 + 2, a.v0 + 2, a.u1 - 2, a.v1 - 2, kMetal);
    for (const int cx : {a.u0 + 9, a.u1 - 9}) {
        const int cy = a.v0 + 12;
        for (int y = cy - 5; y <= cy + 5; ++y)
            for (int x = cx - 5; x <= cx + 5; ++x) {
                const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d <= 25) image.Set(x, y, d <= 16 ? (d <= 2 ? kMouth : kEye) : kMetalShade);
            }
    }
    image.Fill(a.u0 + 7, a.v0 + 21, a.u1 - 7, a.v0 + 27, kMouth);
    for (int x = a.u0 + 9; x < a.u1 - 7; x += 3)
        image.Fill(x, a.v0 + 21, x + 1, a.v0 + 27, kMetalShade);
}

struct Rgb {
    uint8_t r, g, b;
};

// A 15-bit colour entry: 5 bits of red, green and blue.
uint16_t ColorEntry(Rgb c) {
    return static_cast<uint16_t>(c.r >> 3 | (c.g >> 3) << 5 | (c.b >> 3) << 10);
}

std::array<uint16_t, 16> Palette(const std::array<Rgb, 16>& colors) {
    std::array<uint16_t, 16> entries{};
    for (size_t i = 0; i < colors.size(); ++i) entries[i] = ColorEntry(colors[i]);
    return entries;
}

constexpr int kNatural = 0;  // oak, red brick, terracotta, steel with cyan eyes
constexpr int kSlate = 1;    // grey wood, brown brick, slate, bronze with red eyes
constexpr int kPainted = 2;  // green paint, yellow brick, green tiles, white with blue eyes

ImageData SampleImage() {
    CImage image;
    CNoise noise;
    DrawCrate(image, noise);
    DrawBricks(image, noise, kBrickArea);
    DrawWindow(image, noise);
    DrawTiles(image);
    DrawFace(image);

    ImageData data;
    data.palettes = {
        Palette({{{120, 170, 230},
                  {92, 56, 24},
                  {150, 100, 50},
                  {190, 140, 80},
                  {112, 72, 32},
                  {176, 64, 40},
                  {144, 48, 32},
                  {200, 192, 176},
                  {176, 80, 40},
                  {224, 120, 72},
                  {88, 40, 24},
                  {152, 160, 176},
                  {88, 96, 112},
                  {80, 232, 255},
                  {32, 32, 40},
                  {240, 240, 232}}}),
        Palette({{{40, 64, 96},
                  {56, 48, 40},
                  {96, 88, 72},
                  {128, 112, 96},
                  {72, 64, 48},
                  {120, 80, 56},
                  {96, 64, 48},
                  {152, 152, 144},
                  {64, 72, 96},
                  {96, 104, 128},
                  {32, 40, 56},
                  {184, 136, 64},
                  {120, 88, 40},
                  {255, 64, 40},
                  {40, 24, 16},
                  {48, 40, 32}}}),
        Palette({{{255, 255, 255},
                  {32, 88, 48},
                  {64, 160, 80},
                  {96, 192, 112},
                  {40, 120, 56},
                  {224, 192, 88},
                  {200, 168, 72},
                  {240, 232, 216},
                  {48, 144, 72},
                  {88, 184, 104},
                  {24, 72, 40},
                  {232, 232, 240},
                  {168, 168, 184},
                  {40, 120, 255},
                  {200, 40, 64},
                  {248, 248, 248}}}),
    };
    data.widthField = kImageWidth / 4;
    data.height = kImageHeight;
    data.indexBytes = PackIndices(image.Indices());
    return data;
}

// --- The objects. Coordinates are hundredths of a model unit. Each face is
// given by its corners bottom left, bottom right, top right, top left as seen
// from outside: counter-clockwise, the front face of OpenGL.

struct Point {
    int x, y, z;
};

struct Colors {
    Rgb bottom, top;  // the lower corners take bottom, the upper ones top
};

// The stored corners are the file's b, a, c, d: the first two are written
// swapped so that the stored order is the one given.
template <typename Corner, std::size_t N>
std::array<Corner, N> FileOrder(std::array<Corner, N> corners) {
    std::swap(corners[0], corners[1]);
    return corners;
}

class CObjectBuilder {
public:
    // Corners at the same point share one vertex.
    int Vertex(Point p) {
        const fixtures::Vertex vertex{static_cast<int16_t>(p.x), static_cast<int16_t>(p.y),
                                      static_cast<int16_t>(p.z)};
        for (size_t i = 0; i < data.vertices.size(); ++i) {
            const fixtures::Vertex& known = data.vertices[i];
            if (known.x == vertex.x && known.y == vertex.y && known.z == vertex.z) {
                return static_cast<int>(i);
            }
        }
        data.vertices.push_back(vertex);
        return static_cast<int>(data.vertices.size()) - 1;
    }

    // The area is drawn upright on the face.
    void TexturedFace(const std::array<Point, 4>& p, const Area& a, int palette) {
        TexturedQuad quad;
        quad.corners = FileOrder<TexturedCorner, 4>({{
            {Vertex(p[0]), Byte(a.u0), Byte(a.v1)},
            {Vertex(p[1]), Byte(a.u1), Byte(a.v1)},
            {Vertex(p[2]), Byte(a.u1), Byte(a.v0)},
            {Vertex(p[3]), Byte(a.u0), Byte(a.v0)},
        }});
        quad.palette = palette;
        data.texturedQuads.push_back(quad);
    }

    // Bottom left, bottom right, apex; the area's top middle at the apex.
    void TexturedGable(const std::array<Point, 3>& p, const Area& a, int palette) {
        TexturedTriangle triangle;
        triangle.corners = FileOrder<TexturedCorner, 3>({{
            {Vertex(p[0]), Byte(a.u0), Byte(a.v1)},
            {Vertex(p[1]), Byte(a.u1), Byte(a.v1)},
            {Vertex(p[2]), Byte((a.u0 + a.u1) / 2), Byte(a.v0)},
        }});
        triangle.palette = palette;
        data.texturedTriangles.push_back(triangle);
    }

    void ColoredFace(const std::array<Point, 4>& p, const Colors& c) {
        ColoredQuad(p, {c.bottom, c.bottom, c.top, c.top});
    }

    void ColoredQuad(const std::array<Point, 4>& p, const std::array<Rgb, 4>& c) {
        fixtures::ColoredQuad quad;
        quad.corners = FileOrder<ColoredCorner, 4>(
            {{Corner(p[0], c[0]), Corner(p[1], c[1]), Corner(p[2], c[2]), Corner(p[3], c[3])}});
        data.coloredQuads.push_back(quad);
    }

    void ColoredTriangle(const std::array<Point, 3>& p, const std::array<Rgb, 3>& c) {
        fixtures::ColoredTriangle triangle;
        triangle.corners = FileOrder<ColoredCorner, 3>(
            {{Corner(p[0], c[0]), Corner(p[1], c[1]), Corner(p[2], c[2])}});
        data.coloredTriangles.push_back(triangle);
    }

    ObjectData data;

private:
    static uint8_t Byte(int value) { return static_cast<uint8_t>(value); }

    ColoredCorner Corner(Point p, Rgb c) { return {Vertex(p), c.r, c.g, c.b}; }
};

// The six faces of an axis-aligned box, each seen from outside.
struct BoxFaces {
    std::array<Point, 4> front, back, right, left, top, bottom;
};

BoxFaces Box(int x0, int x1, int y0, int y1, int z0, int z1) {
    return {
        {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},
        {{{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}}},
        {{{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}}},
        {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}},
        {{{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}},
        {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
    };
}

// The same face seen from its other side.
std::array<Point, 4> Underside(const std::array<Point, 4>& p) { return {{p[1], p[0], p[3], p[2]}}; }

void ColoredBox(CObjectBuilder& object, const BoxFaces& box, const Colors& sides,
                const Colors& ends) {
    for (const auto* face : {&box.front, &box.back, &box.right, &box.left}) {
        object.ColoredFace(*face, sides);
    }
    object.ColoredFace(box.top, {ends.top, ends.top});
    object.ColoredFace(box.bottom, {ends.bottom, ends.bottom});
}

// Brick walls, the front with a window and a door, gables under a slate
// roof, and a lit room behind the window.
ObjectData House() {
    CObjectBuilder house;
    const Colors eaves{{40, 40, 48}, {40, 40, 48}};
    const BoxFaces walls = Box(-100, 100, -100, 20, -80, 80);
    house.TexturedFace({{{-100, -100, 80}, {0, -100, 80}, {0, 20, 80}, {-100, 20, 80}}},
                       kWindowArea, kNatural);
    house.TexturedFace({{{0, -100, 80}, {100, -100, 80}, {100, 20, 80}, {0, 20, 80}}}, kBrickArea,
                       kNatural);
    house.TexturedFace(walls.back, kBrickArea, kNatural);
    house.TexturedFace(walls.right, kBrickArea, kNatural);
    house.TexturedFace(walls.left, kBrickArea, kNatural);
    house.TexturedGable({{{100, 20, 80}, {100, 20, -80}, {100, 90, 0}}}, kBrickArea, kNatural);
    house.TexturedGable({{{-100, 20, -80}, {-100, 20, 80}, {-100, 90, 0}}}, kBrickArea, kNatural);
    house.TexturedFace({{{-110, 14, 92}, {110, 14, 92}, {110, 92, 0}, {-110, 92, 0}}}, kTileArea,
                       kSlate);
    house.TexturedFace({{{110, 14, -92}, {-110, 14, -92}, {-110, 92, 0}, {110, 92, 0}}}, kTileArea,
                       kSlate);
    house.ColoredFace(Underside({{{-110, 14, 92}, {110, 14, 92}, {110, 92, 0}, {-110, 92, 0}}}),
                      eaves);
    house.ColoredFace(Underside({{{110, 14, -92}, {-110, 14, -92}, {-110, 92, 0}, {110, 92, 0}}}),
                      eaves);
    house.ColoredFace({{{25, -100, 81}, {75, -100, 81}, {75, -20, 81}, {25, -20, 81}}},
                      {{96, 48, 24}, {160, 96, 48}});
    house.ColoredFace({{{-95, -95, -75}, {95, -95, -75}, {95, 15, -75}, {-95, 15, -75}}},
                      {{200, 120, 40}, {255, 224, 128}});
    house.ColoredFace(walls.bottom, {{80, 80, 80}, {80, 80, 80}});
    return house.data;
}

// A wooden crate whose lid and bottom are painted green.
ObjectData Crate() {
    CObjectBuilder crate;
    const BoxFaces box = Box(-90, 90, -90, 90, -90, 90);
    for (const auto* side : {&box.front, &box.back, &box.right, &box.left}) {
        crate.TexturedFace(*side, kCrateArea, kNatural);
    }
    crate.TexturedFace(box.top, kCrateArea, kPainted);
    crate.TexturedFace(box.bottom, kCrateArea, kPainted);
    return crate.data;
}

// A robot of coloured boxes with a bronze face and an antenna.
ObjectData Robot() {
    CObjectBuilder robot;
    const Colors blue{{24, 64, 160}, {96, 160, 255}};
    const Colors red{{160, 24, 24}, {255, 96, 64}};
    const Colors grey{{48, 48, 56}, {128, 128, 144}};
    ColoredBox(robot, Box(-60, 60, -40, 60, -40, 40), blue, blue);
    ColoredBox(robot, Box(-95, -65, -20, 55, -20, 20), red, red);
    ColoredBox(robot, Box(65, 95, -20, 55, -20, 20), red, red);
    ColoredBox(robot, Box(-45, -10, -130, -45, -25, 25), grey, grey);
    ColoredBox(robot, Box(10, 45, -130, -45, -25, 25), grey, grey);

    const BoxFaces head = Box(-40, 40, 65, 135, -35, 35);
    robot.TexturedFace(head.front, kFaceArea, kSlate);
    for (const auto* face : {&head.back, &head.right, &head.left, &head.top, &head.bottom}) {
        robot.ColoredFace(*face, {{120, 88, 40}, {200, 152, 72}});
    }
    const Rgb stalk{128, 128, 128}, tip{255, 232, 64};
    const Point apex{0, 150, 0};
    const std::array<Point, 4> base = {{{-8, 135, 8}, {8, 135, 8}, {8, 135, -8}, {-8, 135, -8}}};
    for (size_t i = 0; i < base.size(); ++i) {
        robot.ColoredTriangle({{base[i], base[(i + 1) % base.size()], apex}},
                              {{stalk, stalk, tip}});
    }
    return robot.data;
}

Rgb Lighter(Rgb c) {
    return {static_cast<uint8_t>((c.r + 255) / 2), static_cast<uint8_t>((c.g + 255) / 2),
            static_cast<uint8_t>((c.b + 255) / 2)};
}

// A cut gem: a table, a crown of eight facets, a girdle and a pavilion, in
// colours that run around it.
ObjectData Gem() {
    CObjectBuilder gem;
    constexpr int kFacets = 8;
    constexpr double kPi = 3.14159265358979323846;
    std::array<Point, kFacets> table{}, girdle{};
    std::array<Rgb, kFacets> hue{};
    for (int i = 0; i < kFacets; ++i) {
        const double angle = 2 * kPi * i / kFacets;
        const double c = std::cos(angle), s = std::sin(angle);
        table[i] = {static_cast<int>(std::lround(55 * c)), 70,
                    static_cast<int>(std::lround(55 * s))};
        girdle[i] = {static_cast<int>(std::lround(110 * c)), 20,
                     static_cast<int>(std::lround(110 * s))};
        hue[i] = {static_cast<uint8_t>(150 + 100 * c), static_cast<uint8_t>(60 + 40 * s),
                  static_cast<uint8_t>(200 - 50 * c)};
    }
    const Point top{0, 70, 0}, bottom{0, -130, 0};
    const Rgb shine{255, 255, 255}, deep{48, 0, 96};
    // Angles grow clockwise seen from above.
    for (int i = 0; i < kFacets; ++i) {
        const int next = (i + 1) % kFacets;
        gem.ColoredTriangle({{top, table[next], table[i]}}, {{shine, hue[next], hue[i]}});
        gem.ColoredQuad({{girdle[next], girdle[i], table[i], table[next]}},
                        {{hue[next], hue[i], Lighter(hue[i]), Lighter(hue[next])}});
        gem.ColoredTriangle({{bottom, girdle[i], girdle[next]}}, {{deep, hue[i], hue[next]}});
    }
    return gem.data;
}

}  // namespace

ModelData SampleModel() {
    ModelData model;
    model.objects = {House(), Crate(), Robot(), Gem()};
    model.sections = {BuildImageSection(SampleImage())};
    return model;
}

std::vector<unsigned char> SampleModelData() { return BuildModelData(SampleModel()); }

std::vector<unsigned char> SampleLzsFile() {
    const std::vector<unsigned char> data = SampleModelData();
    return MakeLzsFile(data.data(), data.size());
}

}  // namespace fixtures
