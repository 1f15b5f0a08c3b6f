// textures: each texture layer's image area as an 8-bit RGBA PNG, straight
// alpha, so a transparent texel keeps its palette colour.
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Commands.h"
#include "ToolDocument.h"

int RunTextures(const Arguments& args) {
    if (args.size() != 2) return kExitUsage;
    CToolDocument document;
    if (!document.Load(args[0])) return kExitFailed;
    const MODELSET& set = document.Set();
    if (!set.pTexels) return kExitOk;

    const QString folder = QFile::decodeName(args[1].c_str());
    if (!QDir().mkpath(folder)) return ToolError("cannot create " + args[1]);
    const QString stem =
        QFile::decodeName(std::filesystem::path(document.Doc().m_strFileName).stem().c_str());

    // The image fills the top-left corner of each layer.
    const CModelParser& parser = *document.Doc().m_pParser;
    const int width = std::min<int>(parser.ImageWidth(), set.nTexWidth);
    const int height = std::min<int>(parser.ImageHeight(), set.nTexHeight);
    for (int layer = 0; layer < set.nTexLayers; ++layer) {
        QImage image(width, height, QImage::Format_RGBA8888);
        const unsigned char* texels =
            set.pTexels + static_cast<size_t>(layer) * set.nLayerTexels * 4;
        for (int y = 0; y < height; ++y) {
            std::memcpy(image.scanLine(y), texels + static_cast<size_t>(y) * set.nTexWidth * 4,
                        static_cast<size_t>(width) * 4);
        }
        const QString path = folder + '/' + stem + '_' + QString::number(layer) + ".png";
        const QByteArray name = QFile::encodeName(path);
        if (!image.save(path, "PNG")) return ToolError("cannot write " + name.toStdString());
        std::printf("%s\n", name.constData());
    }
    return kExitOk;
}
