/*
 * Builds inputs for a command-line tool and reads back what is on disk. Model structs pass through
 * BuildModelData and LzsFile, and Write stores the bytes in the test's own folder, m_dir. SetUp
 * must have created that folder first, and TearDown removes it. Both restore permissions before
 * removing, since a locked folder could not be emptied.
 */
#include "ToolFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "lzs/LzsEncoder.h"

namespace fs = std::filesystem;
using namespace fixtures;

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path) {
    const std::vector<unsigned char> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    // The stream is a temporary, so the text is flushed and the file closed when this statement
    // ends.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Substitute(std::string text, const Replacements& values) {
    for (const auto& [name, value] : values) {
        // The search resumes after the inserted value, so with {A} set to x{A}, the text {A}
        // becomes x{A} and the loop ends. Later pairs do search what earlier ones inserted, so
        // their order can matter.
        for (size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + value.size())) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

std::vector<std::string> Substitute(std::vector<std::string> args, const Replacements& values) {
    for (std::string& arg : args) arg = Substitute(arg, values);
    return args;
}

std::vector<unsigned char> LzsFile(const std::vector<unsigned char>& data) {
    return MakeLzsFile(data.data(), data.size());
}

fixtures::ImageData SmallImage() {
    ImageData image;
    std::array<uint16_t, 16> first{}, second{};
    for (uint16_t n = 0; n < 16; ++n) {
        // The three fields are 5 bits wide and never overlap, as 2 * n is at most 30. Entry 1 is 2
        // | 32 | 30 << 10 = 0x7822.
        first[n] = static_cast<uint16_t>(2 * n | n << 5 | (31 - n) << 10);
        second[n] = 0x001F;
    }
    first[0] = 0x7C1F;
    second[0] = 0x03E0;
    image.palettes = {first, second};
    image.widthField = 2;
    image.height = 2;
    std::vector<uint8_t> indices;
    for (uint8_t i = 0; i < 16; ++i) indices.push_back(i);
    image.indexBytes = PackIndices(indices);
    return image;
}

fixtures::ModelData SmallModel() {
    ObjectData object;
    // Covers both ends of the signed 16-bit range. Polygon indices must stay within 0 to 2, so
    // each quad repeats a vertex.
    object.vertices = {{100, -50, 0}, {0, 1, -32768}, {7, 32767, 250}};
    object.coloredTriangles = {{{{{0, 255, 128, 0}, {1, 0, 0, 255}, {2, 1, 2, 3}}}}};
    object.coloredQuads = {
        {{{{2, 10, 20, 30}, {0, 40, 50, 60}, {1, 255, 255, 255}, {0, 0, 0, 0}}}}};
    object.texturedTriangles = {{{{{0, 4, 8}, {1, 12, 16}, {2, 0, 1}}}, 1}};
    object.texturedQuads = {{{{{1, 0, 0}, {2, 8, 0}, {0, 8, 2}, {1, 0, 2}}}, 0}};
    ModelData model;
    model.objects = {object};
    model.sections = {BuildImageSection(SmallImage())};
    return model;
}

fixtures::ModelData ColoredModel() {
    ObjectData first;
    first.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}};
    first.coloredTriangles = {{{{{0, 1, 2, 3}, {1, 4, 5, 6}, {2, 7, 8, 9}}}},
                              {{{{1, 9, 9, 9}, {3, 9, 9, 9}, {2, 9, 9, 9}}}}};
    first.coloredQuads = {{{{{0, 1, 1, 1}, {1, 2, 2, 2}, {3, 3, 3, 3}, {2, 4, 4, 4}}}}};
    ObjectData second;
    second.vertices = {{0, 0, 0}};
    second.coloredQuads = {{{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}}};
    ModelData model;
    model.objects = {first, second};
    return model;
}

namespace {

// Folders made unreadable or unwritable by a test, made the owner's again so
// that they can be removed.
void GiveBackPermissions(const fs::path& folder) {
    std::error_code error;
    // Comes before the listing, which needs these permissions. The error is ignored because SetUp
    // also calls this when the folder does not exist.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        // is_directory follows links, so links are excluded separately; otherwise the walk could
        // change folders outside the test's own.
        if (entry.is_directory(error) && !entry.is_symlink(error))
            GiveBackPermissions(entry.path());
    }
}

}  // namespace

void ToolTest::SetUp() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kavo_cli_") + test->test_suite_name() + "_" + test->name();
    for (char& c : name) {
        // Parameterised tests have slashes in their names, which would make nested folders.
        if (c == '/') c = '_';
    }
    m_dir = fs::temp_directory_path() / name;
    GiveBackPermissions(m_dir);
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
}

void ToolTest::TearDown() {
    GiveBackPermissions(m_dir);
    fs::remove_all(m_dir);
}

std::string ToolTest::Write(const std::string& name,
                            const std::vector<unsigned char>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return Path(name);
}

std::string ToolTest::WriteModel(const std::string& name, const ModelData& model) const {
    return Write(name, LzsFile(BuildModelData(model)));
}
