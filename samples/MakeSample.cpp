// Writes the bundled sample model: kavo_make_sample [OUT], by default the
// sample in the source tree.
#include <cstdio>
#include <vector>

#include "support/SampleModel.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: kavo_make_sample [OUT]\n");
        return 2;
    }
    const char* path = argc == 2 ? argv[1] : KAVO_SAMPLE;

    // The viewer expands a file into three times its length.
    const std::vector<unsigned char> file = fixtures::SampleLzsFile();
    if (fixtures::SampleModelData().size() > 3 * file.size()) {
        std::fprintf(stderr, "kavo_make_sample: the sample expands to more than 3 x its file\n");
        return 1;
    }
    FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::fprintf(stderr, "kavo_make_sample: cannot write %s\n", path);
        return 1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "kavo_make_sample: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
