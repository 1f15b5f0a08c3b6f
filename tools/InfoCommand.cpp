// info: for each file the Data information figures, then a summary of the
// file's layout and the polygons that name vertices or palettes that do not
// exist.
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "ExpandedFile.h"
#include "InputFile.h"
#include "LayoutSummary.h"
#include "ToolDocument.h"
#include "ToolError.h"
#include "interaction/DataInfoDlg.h"

namespace {

// ShowFile calls this only after a successful load and a passed HasModel check, because the model
// set is dereferenced here without a test.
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
        // With 8 vertices the indices 0 to 7 pass, while 8 and -1 are each reported; the index is
        // signed, so the lower bound needs its own test.
        if (indices[k] < 0 || indices[k] >= object.nVertices) {
            warnings.push_back(polygon + " corner " + std::to_string(k) + ": vertex " +
                               std::to_string(indices[k]) + " out of range (" +
                               std::to_string(object.nVertices) + " vertices)");
        }
    }
}

// A palette number is held against the number of texture layers: with 3 layers 0 to 2 pass, and
// with none every textured polygon gets a warning.
void CheckPalette(const std::string& polygon, int32_t palette, const MODELSET& set,
                  std::vector<std::string>& warnings) {
    if (palette < 0 || palette >= set.nTexLayers) {
        warnings.push_back(polygon + ": palette " + std::to_string(palette) + " out of range (" +
                           std::to_string(set.nTexLayers) + " texture layers)");
    }
}

// Appends to the warnings it is given, so its findings follow those of the layout summary in one
// list. Objects, polygons and corners are all numbered from 0.
void CheckPolygons(const MODELSET& set, std::vector<std::string>& warnings) {
    for (uint32_t i = 0; i < set.nObjects; ++i) {
        const MODELOBJECT& object = set.pObjects[i];
        const std::string name = "object " + std::to_string(i);
        for (int t = 0; t < object.nColorTris; ++t) {
            CheckIndices(name + " coloured triangle " + std::to_string(t),
                         object.pColorIndices + 3 * t, 3, object, warnings);
        }
        for (int q = 0; q < object.nColorQuads; ++q) {
            // Triangles and quads share one index array, the quads after all the triangles. With 5
            // coloured triangles, quad 2 starts at 3 * 5 + 4 * 2 = 23 and takes indices 23 to 26.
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
            // Textured quads have index and palette arrays of their own, so no triangle count is
            // added to the start: quad 2 starts at index 8 and takes palette entry 2.
            CheckIndices(polygon, object.pQuadIndices + 4 * q, 4, object, warnings);
            CheckPalette(polygon, object.pQuadPalettes[q], set, warnings);
        }
    }
}

// One file's block. False when the file did not load, or has no such model.
bool ShowFile(const std::string& path, int model) {
    if (!CheckInput(path)) return false;
    CToolDocument document;
    // A failed load does not return here: the result is kept so that the layout below can still be
    // shown, and it becomes the return value at the end.
    const bool loaded = document.Load(path);
    const CKavoDoc& doc = document.Doc();
    // Tested before the figures and the layout, so a file without the model shows neither.
    if (loaded && !document.HasModel(path, static_cast<uint32_t>(model))) return false;
    if (loaded) {
        PrintFigures(doc, model);
        std::printf("\n");
    }

    // The layout as far as it can be followed, also when the parser refused it.
    const std::optional<ExpandedData> data = ExpandFile(path, true);
    if (data) {
        const uint64_t length = FileLength(path);
        std::printf("Container: %llu bytes, payload %llu bytes\n",
                    static_cast<unsigned long long>(length),
                    static_cast<unsigned long long>(length - 4));
        // The limit shown is three times the file's length: for a file of 1000 bytes the line ends
        // in "of 3000 bytes (3 x 1000)".
        std::printf("Expanded size: %zu of %llu bytes (3 x %llu)\n", data->size,
                    static_cast<unsigned long long>(3 * length),
                    static_cast<unsigned long long>(length));
        // Not const, because CheckPolygons adds its own warnings to it before they are printed.
        LayoutSummary summary = SummariseLayout(data->bytes.get(), data->size);
        for (const std::string& line : summary.lines) std::printf("%s\n", line.c_str());
        // Texture and polygon checks read the parsed model set, so they need a successful load;
        // the summary above needs just the expanded bytes.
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
    // Warnings do not count as failure: a file that loaded gives true even with a list of them,
    // and one shown only by its layout gives false.
    return loaded;
}

// Several files: each block headed by "==> FILE <==", an empty line between
// blocks. A file that fails does not stop the others.
int RunInfo(const CCommandLine& line) {
    int model = 0;
    if (!ReadNumberOption(line, "--model", 0, INT_MAX, model)) return kExitUsage;
    const std::vector<std::string>& files = line.Operands();
    bool allShown = true;
    for (size_t i = 0; i < files.size(); ++i) {
        // The empty line is written ahead of the second and later headings, so none trails the
        // last block.
        if (files.size() > 1) std::printf("%s==> %s <==\n", i == 0 ? "" : "\n", files[i].c_str());
        // What is written so far comes before this file's messages on standard error.
        std::fflush(stdout);
        if (!ShowFile(files[i], model)) allShown = false;
    }
    return allShown ? kExitOk : kExitFailed;
}

}  // namespace

const ToolCommand kInfoCommand = {
    "info",
    "[--model N] FILE...",
    "the Data information figures and a summary of each file's layout",
    {{"--model", "N", "the model whose polygons \"Current polygon count\" counts, from 0"}},
    {"FILE..."},
    "With several files each one's block is headed by \"==> FILE <==\"; a file that\n"
    "fails is reported and the others go on, and the exit status is then 1.",
    RunInfo,
};
