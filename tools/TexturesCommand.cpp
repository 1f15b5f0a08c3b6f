// textures: each texture layer's image area as an 8-bit RGBA PNG, straight
// alpha, so a transparent texel keeps its palette colour.
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Commands.h"
#include "InputFile.h"
#include "OutputFiles.h"
#include "ToolDocument.h"
#include "ToolError.h"

namespace {

// DIR/STEM_P.png for each layer P.
std::vector<std::string> LayerPaths(const std::string& folder, const std::string& fileName,
                                    int layers) {
    // stem drops the folders and the last extension only: "a/car.v2.lzs" gives "car.v2", and its
    // first layer "car.v2_0.png".
    const std::string stem = std::filesystem::path(fileName).stem().string();
    std::vector<std::string> paths;
    for (int layer = 0; layer < layers; ++layer)
        paths.push_back(PathInFolder(folder, stem + '_' + std::to_string(layer) + ".png"));
    return paths;
}

// All output names are worked out and compared with the input before the folder is made or a
// picture written, so a refusal leaves nothing behind.
int RunTextures(const CCommandLine& line) {
    const std::string& file = line.Operands()[0];
    const std::string& folder = line.Operands()[1];
    if (!CheckInput(file)) return kExitFailed;
    CToolDocument document;
    if (!document.Load(file)) return kExitFailed;
    const MODELSET& set = document.Set();
    // A model without an image is a success, and returning here also means that DIR is not made.
    if (!set.pTexels) return kExitOk;

    const std::vector<std::string> paths =
        LayerPaths(folder, document.Doc().m_strFileName, set.nTexLayers);
    for (const std::string& path : paths) {
        if (IsOutputTheInput(file, path)) return kExitFailed;
    }
    if (!MakeFolder(folder)) return kExitFailed;

    // The image fills the top-left corner of each layer.
    const CModelParser& parser = *document.Doc().m_pParser;
    // The smaller of the two sizes, so that the copy below never reads past a row or the last row
    // of its layer.
    const int width = std::min<int>(parser.ImageWidth(), set.nTexWidth);
    const int height = std::min<int>(parser.ImageHeight(), set.nTexHeight);
    for (int layer = 0; layer < set.nTexLayers; ++layer) {
        QImage image(width, height, QImage::Format_RGBA8888);
        if (image.isNull()) return ToolError("out of memory");
        // The layers lie one after another at 4 bytes a texel: with 65536 texels each, layer 2
        // begins at byte 524288. The cast comes first so that the product is computed as a size_t.
        const unsigned char* texels =
            set.pTexels + static_cast<size_t>(layer) * set.nLayerTexels * 4;
        // Row by row, because a layer's rows are nTexWidth apart and the picture's may be shorter:
        // an image 100 wide in a layer 128 wide takes 400 bytes out of every 512.
        for (int y = 0; y < height; ++y) {
            std::memcpy(image.scanLine(y), texels + static_cast<size_t>(y) * set.nTexWidth * 4,
                        static_cast<size_t>(width) * 4);
        }
        if (!WritePng(paths[layer], image)) return kExitFailed;
        // Printed only once the file is written, so standard output lists just the finished
        // pictures, even when a later layer fails.
        std::printf("%s\n", paths[layer].c_str());
    }
    return kExitOk;
}

}  // namespace

const ToolCommand kTexturesCommand = {
    "textures",
    "FILE DIR",
    "each texture layer P of FILE as the PNG file DIR/STEM_P.png",
    {},
    {"FILE", "DIR"},
    "STEM is FILE's name without its extension; P counts the layers (the image's\n"
    "palettes) from 0. DIR is made when it is missing, but not its parent folders.\n"
    "A file without an image writes nothing.",
    RunTextures,
};
