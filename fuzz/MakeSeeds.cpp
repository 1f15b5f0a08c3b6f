// Writes the seed corpus of one fuzz target: kavo_make_seeds <target> <folder>.
// Each target's seeds come from one function in kSeedSets.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "lzs/LzsEncoder.h"
#include "support/ModelDataBuilder.h"
#include "support/ReferenceDecoder.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Encode(const Bytes& data) { return CLzsEncoder().Encode(data.data(), data.size()); }

// Streams after the header: small hand-made ones for each kind of item and
// ending, and encoded data of several kinds, some expanding far beyond three
// times their size. Each comes twice, behind the capacity of its output and
// of one byte less.
std::vector<Bytes> DecodeSeeds() {
    Bytes noise(3000);
    unsigned state = 1;
    for (unsigned char& c : noise)
        c = static_cast<unsigned char>((state = state * 1103515245u + 12345u) >> 16);
    Bytes structured;
    for (int i = 0; i < 2000; ++i) {
        structured.insert(structured.end(),
                          {static_cast<unsigned char>(i), static_cast<unsigned char>(i >> 8), 0x00,
                           0x10, 0x40, 0x80, 0x40, 0x80});
    }
    const std::vector<Bytes> streams = {
        {0x07, 0x61, 0x62, 0x63},
        {0x01, 0x61, 0xEE, 0xF2},
        {0x00, 0x00, 0x00},
        {0x01, 0x61, 0xEE},
        {0x01, 0x61, 0xFE, 0xFF, 0x00, 0x00},
        Encode(Text("The model turns slowly under a grey light, and the model stops.")),
        Encode(noise),
        Encode(structured),
        Encode(Bytes(20000, 0x00)),
    };
    std::vector<Bytes> seeds;
    for (const Bytes& stream : streams) {
        const unsigned output = fixtures::ReferenceLzsDecode(stream, 0xFFFF).result;
        for (const unsigned capacity : {output, output - 1}) {
            Bytes seed = {static_cast<unsigned char>(capacity & 0xFF),
                          static_cast<unsigned char>(capacity >> 8 & 0xFF)};
            seed.insert(seed.end(), stream.begin(), stream.end());
            seeds.push_back(seed);
        }
    }
    return seeds;
}

// Expanded model data: the smallest that loads, objects with every kind of
// polygon, empty table entries, and images with 1, 3 and 17 palettes.
std::vector<Bytes> ParseSeeds() {
    using namespace fixtures;
    ObjectData object;
    object.vertices = {{100, -200, 300}, {-400, 500, -600}, {700, 800, 900}, {0, 0, 0}};
    object.texturedTriangles = {{{{{0, 1, 2}, {1, 30, 4}, {2, 5, 60}}}, 1}};
    object.texturedQuads = {{{{{0, 7, 8}, {1, 9, 10}, {2, 11, 12}, {3, 13, 14}}}, 3}};
    object.coloredTriangles = {{{{{0, 255, 128, 0}, {1, 0, 255, 0}, {2, 0, 0, 255}}}}};
    object.coloredQuads = {{{{{3, 10, 20, 30}, {2, 40, 50, 60}, {1, 70, 80, 90}, {0, 1, 2, 3}}}}};
    auto image = [](uint16_t widthField, uint16_t height, int palettes) {
        ImageData result;
        result.palettes.assign(palettes, {0x0000, 0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x8000});
        result.widthField = widthField;
        result.height = height;
        for (int i = 0; i < 2 * widthField * height; ++i) {
            result.indexBytes.push_back(static_cast<uint8_t>(i * 37));
        }
        return BuildImageSection(result);
    };
    ModelData smallest;
    smallest.objects.resize(1);
    ModelData textured;
    textured.objects = {object, object, ObjectData{}};
    textured.sections = {Bytes(8, 0), image(8, 32, 3)};
    ModelData gaps;
    gaps.objects = {object};
    gaps.table = std::vector<TableEntry>{{-1}, {0}, {-1}};
    gaps.sections = {image(25, 60, 1), image(2, 4, 17)};
    return {BuildModelData(smallest), BuildModelData(textured), BuildModelData(gaps)};
}

// Whole LZS files: small containers for each rule (an empty stream, a short
// stream, a file shorter than the header), then the model data above behind
// our encoder.
std::vector<Bytes> LoadSeeds() {
    std::vector<Bytes> seeds = {
        {0x00, 0x00, 0x00, 0x00},
        {0x04, 0x00, 0x00, 0x00, 0x01, 0x61, 0xEE, 0xF2},
        {0x01, 0x02, 0x03},
    };
    for (const Bytes& data : ParseSeeds()) seeds.push_back(MakeLzsFile(data.data(), data.size()));
    return seeds;
}

const std::map<std::string, std::vector<Bytes> (*)()> kSeedSets = {
    {"kavo_fuzz_decode", DecodeSeeds},
    {"kavo_fuzz_parse", ParseSeeds},
    {"kavo_fuzz_load", LoadSeeds},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || kSeedSets.count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: kavo_make_seeds <fuzz target> <folder>\n");
        return 2;
    }
    const std::vector<Bytes> seeds = kSeedSets.at(argv[1])();
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = std::string(argv[2]) + "/seed-" + std::to_string(i);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(seeds[i].data()),
                   static_cast<std::streamsize>(seeds[i].size()));
        if (!file) {
            std::fprintf(stderr, "kavo_make_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
