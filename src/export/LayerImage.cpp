/*
 * Copies one layer out of the set's texel block and encodes it as a PNG in memory.
 */
#include "export/LayerImage.h"

#include <QBuffer>
#include <QImage>
#include <cstddef>
#include <cstring>

QByteArray LayerPng(const MODELSET& set, int layer) {
    QImage image(set.nTexWidth, set.nTexHeight, QImage::Format_RGBA8888);
    const size_t rowBytes = static_cast<size_t>(set.nTexWidth) * 4;
    // Widened before multiplying so the byte offset isn't computed in int: with 65536 texels per
    // layer, layer 2 starts at byte 524288.
    const unsigned char* texels =
        set.pTexels + static_cast<size_t>(layer) * static_cast<size_t>(set.nLayerTexels) * 4;
    for (int y = 0; y < set.nTexHeight; ++y) {
        std::memcpy(image.scanLine(y), texels + y * rowBytes, rowBytes);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
