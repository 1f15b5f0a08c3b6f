// The 4-bit image section: palettes, index unpacking, one RGBA layer per
// palette, and the normalisation of texture coordinates by the image size.
#include <algorithm>
#include <cstdlib>

#include "model/ModelParser.h"
#include "platform/Message.h"
#include "platform/Strings.h"

namespace {

constexpr unsigned kMaxPalettes = 16;
constexpr int kPaletteEntries = 16;
constexpr unsigned kMaxImageSize = 256;

// A 5-bit colour value as an 8-bit channel: 0 gives 7, 31 gives 255.
unsigned char Channel(unsigned entry, int shift) {
    return static_cast<unsigned char>((entry >> shift & 0x1F) * 8 + 7);
}

}  // namespace

int CModelParser::RoundTextureSize(int n) {
    if (n <= 64) {
        return 64;
    }
    return n <= 128 ? 128 : 256;
}

void CModelParser::ReadImage() {
    Skip(8);     // palette block length and position
    ReadWord();  // palette width: every palette has 16 entries
    const unsigned paletteCount = ReadWord();
    if (paletteCount > kMaxPalettes) {
        ShowMessage(str::kPaletteOver);
    }
    // Only the first 16 palettes fit the table; the others are skipped.
    const int layers = static_cast<int>(std::min(paletteCount, kMaxPalettes));
    unsigned char palettes[kMaxPalettes][kPaletteEntries][3];
    for (int j = 0; j < layers; ++j) {
        for (int n = 0; n < kPaletteEntries; ++n) {
            const unsigned entry = ReadWord();
            palettes[j][n][0] = Channel(entry, 0);
            palettes[j][n][1] = Channel(entry, 5);
            palettes[j][n][2] = Channel(entry, 10);
        }
    }
    Skip(uint64_t{paletteCount - layers} * kPaletteEntries * 2);

    Skip(8);                                 // image block length and position
    const unsigned widthField = ReadWord();  // 16-bit units of 4 texels
    const unsigned height = ReadWord();
    if (widthField == 0 || 4 * widthField > kMaxImageSize || height == 0 ||
        height > kMaxImageSize) {
        Fail(str::kImageSizeError);
        return;
    }
    m_wImageWidth = static_cast<uint16_t>(4 * widthField);
    m_wImageHeight = static_cast<uint16_t>(height);
    const int width = m_wImageWidth;
    m_pSet->nTexWidth = RoundTextureSize(width);
    m_pSet->nTexHeight = RoundTextureSize(m_wImageHeight);
    m_pSet->nLayerTexels = m_pSet->nTexWidth * m_pSet->nTexHeight;

    // Two texels per byte, the left one in the low 4 bits.
    if (!Fits(uint64_t{height} * width / 2)) {
        return;
    }
    unsigned char* indices = static_cast<unsigned char*>(std::malloc(width * height));
    for (int i = 0; i < width * static_cast<int>(height); i += 2) {
        const unsigned char pair = ReadByte();
        indices[i] = pair & 0x0F;
        indices[i + 1] = pair >> 4;
    }

    // Margins outside the image area stay 0.
    std::free(m_pSet->pTexels);
    m_pSet->pTexels =
        layers == 0 ? nullptr
                    : static_cast<unsigned char*>(std::calloc(m_pSet->nLayerTexels * layers, 4));
    m_pSet->nTexLayers = layers;
    for (unsigned y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = indices[y * width + x];
            for (int j = 0; j < layers; ++j) {
                unsigned char* texel =
                    m_pSet->pTexels + ((j * m_pSet->nTexHeight + y) * m_pSet->nTexWidth + x) * 4;
                texel[0] = palettes[j][index][0];
                texel[1] = palettes[j][index][1];
                texel[2] = palettes[j][index][2];
                texel[3] = index == 0 ? 0 : 255;
            }
        }
    }
    std::free(indices);
}

// Texel positions become coordinates of the layer. The divisor is the padded
// size times how often the image fits it (only images of 32 texels or fewer
// fit more than once).
void CModelParser::NormalizeTexCoords() {
    const unsigned widthQuotient = static_cast<unsigned>(m_pSet->nTexWidth) / m_wImageWidth;
    const unsigned heightQuotient = static_cast<unsigned>(m_pSet->nTexHeight) / m_wImageHeight;
    const double uDivisor = widthQuotient * m_pSet->nTexWidth;
    const double vDivisor = heightQuotient * m_pSet->nTexHeight;
    auto normalize = [&](TEXCOORD* texCoords, int count) {
        for (int i = 0; i < count; ++i) {
            texCoords[i].u = static_cast<float>(texCoords[i].u / uDivisor);
            texCoords[i].v = static_cast<float>(texCoords[i].v / vDivisor);
        }
    };
    for (uint32_t i = 0; i < m_pSet->nObjects; ++i) {
        MODELOBJECT& object = m_pSet->pObjects[i];
        normalize(object.pTriTexCoords, 3 * object.nTexTris);
        normalize(object.pQuadTexCoords, 4 * object.nTexQuads);
    }
}
