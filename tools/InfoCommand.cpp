// info: the Data information figures, then a summary of the file's layout
// and the polygons that name vertices or palettes that do not exist.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExpandedFile.h"
#include "LayoutSummary.h"
#include "ToolDocument.h"
#include "interaction/DataInfoDlg.h"

namespace {

struct InfoArguments {
    std::string file;
    int model = 0;
};

std::optional<InfoArguments> ParseArguments(const Arguments& args) {
    InfoArguments parsed;
    bool haveFile = false;
    bool haveModel = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--model" && !haveModel && i + 1 < args.size()) {
            const std::string& number = args[++i];
            const char* end = number.data() + number.size();
            const std::from_chars_result result = std::from_chars(number.data(), end, parsed.model);
            if (number.empty() || result.ec != std::errc() || result.ptr != end ||
                parsed.model < 0) {
                return std::nullopt;
            }
            haveModel = true;
        } else if (!haveFile && (args[i].empty() || args[i][0] != '-')) {
            parsed.file = args[i];
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveFile) return std::nullopt;
    return parsed;
}

void PrintFigures(const CKavoDoc& doc, int model) {
    const CDataInfoDlg figures = MakeDataInfo(*doc.m_pModelSet, doc.m_strFileName, model);
    std::printf("File name: %s\n", figures.m_strFile.c_str());
    std::printf("Object count: %s\n", figures.m_strObjects.c_str());
    std::printf("Total polygon count: %s\n", figures.m_strTotalPolygons.c_str());
    std::printf("Current polygon count: %s (model %d)\n", figures.m_strCurrentPolygons.c_str(),
                model);
    std::printf("Texture data: %s\n", figures.m_strTexture.c_str());
}

// One warning per polygon corner whose vertex index lies outside the object.
void CheckIndices(const std::string& polygon, const int32_t* indices, int corners,
                  const MODELOBJECT& object, std::vector<std::string>& warnings) {
    for (int k = 0; k < corners; ++k) {
        if (indices[k] < 0 || indices[k] >= object.nVertices) {
            warnings.push_back(polygon + " corner " + std::to_string(k) + ": vertex " +
                               std::to_string(indices[k]) + " out of range (" +
                               std::to_string(object.nVertices) + " vertices)");
        }
    }
}

void CheckPalette(const std::string& polygon, int32_t palette, const MODELSET& set,
                  std::vector<std::string>& warnings) {
    if (palette < 0 || palette >= set.nTexLayers) {
        warnings.push_back(polygon + ": palette " + std::to_string(palette) + " out of range (" +
                           std::to_string(set.nTexLayers) + " texture layers)");
    }
}

void CheckPolygons(const MODELSET& set, std::vector<std::string>& warnings) {
    for (uint32_t i = 0; i < set.nObjects; ++i) {
        const MODELOBJECT& object = set.pObjects[i];
        const std::string name = "object " + std::to_string(i);
        for (int t = 0; t < object.nColorTris; ++t) {
            CheckIndices(name + " coloured triangle " + std::to_string(t),
                         object.pColorIndices + 3 * t, 3, object, warnings);
        }
        for (int q = 0; q < object.nColorQuads; ++q) {
            CheckIndices(name + " coloured quad " + std::to_string(q),
                         object.pColorIndices + 3 * object.nColorTris + 4 * q, 4, object, warnings);
        }
        for (int t = 0; t < object.nTexTris; ++t) {
            const std::string polygon = name + " textured triangle " + std::to_string(t);
            CheckIndices(polygon, object.pTriIndices + 3 * t, 3, object, warnings);
            CheckPalette(polygon, object.pTriPalettes[t], set, warnings);
        }
        for (int q = 0; q < object.nTexQuads; ++q) {
            const std::string polygon = name + " textured quad " + std::to_string(q);
            CheckIndices(polygon, object.pQuadIndices + 4 * q, 4, object, warnings);
            CheckPalette(polygon, object.pQuadPalettes[q], set, warnings);
        }
    }
}

}  // namespace

int RunInfo(const Arguments& args) {
    const std::optional<InfoArguments> parsed = ParseArguments(args);
    if (!parsed) return kExitUsage;

    CToolDocument document;
    const bool loaded = document.Load(parsed->file);
    const CKavoDoc& doc = document.Doc();
    if (loaded && static_cast<uint32_t>(parsed->model) >= doc.m_pModelSet->nObjects) {
        std::fprintf(stderr, "kavo-tool: no model %d: %s has %u objects\n", parsed->model,
                     doc.m_strFileName.c_str(), doc.m_pModelSet->nObjects);
        return kExitUsage;
    }
    if (loaded) {
        PrintFigures(doc, parsed->model);
        std::printf("\n");
    }

    // The layout as far as it can be followed, also when the parser refused it.
    const std::optional<std::vector<unsigned char>> data = ExpandFile(parsed->file, true);
    if (data) {
        const uint64_t length = FileLength(parsed->file);
        std::printf("Container: %llu bytes, payload %llu bytes\n",
                    static_cast<unsigned long long>(length),
                    static_cast<unsigned long long>(length - 4));
        std::printf("Expanded size: %zu of %llu bytes (3 x %llu)\n", data->size(),
                    static_cast<unsigned long long>(3 * length),
                    static_cast<unsigned long long>(length));
        LayoutSummary summary = SummariseLayout(*data);
        for (const std::string& line : summary.lines) std::printf("%s\n", line.c_str());
        if (loaded) {
            const MODELSET& set = document.Set();
            if (set.pTexels) {
                std::printf("Texture: %d layers of %d x %d texels, image %d x %d texels\n",
                            set.nTexLayers, set.nTexWidth, set.nTexHeight,
                            doc.m_pParser->ImageWidth(), doc.m_pParser->ImageHeight());
            } else {
                std::printf("Texture: none\n");
            }
            CheckPolygons(set, summary.warnings);
        }
        if (summary.warnings.empty()) {
            std::printf("Warnings: none\n");
        } else {
            std::printf("Warnings:\n");
            for (const std::string& warning : summary.warnings)
                std::printf("  %s\n", warning.c_str());
        }
    }
    if (std::fflush(stdout) != 0) return ToolError("cannot write standard output");
    return loaded ? kExitOk : kExitFailed;
}
