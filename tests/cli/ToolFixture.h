// What the tests of kavo-tool share: a fresh folder for each test, file
// helpers, and the small models they run on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/ModelDataBuilder.h"

std::vector<unsigned char> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// The names in a folder, sorted; none when it cannot be read.
std::vector<std::string> Listing(const std::string& folder);

// text, or each argument, with every "{NAME}" replaced by its value.
using Replacements = std::vector<std::pair<std::string, std::string>>;
std::string Substitute(std::string text, const Replacements& values);
std::vector<std::string> Substitute(std::vector<std::string> args, const Replacements& values);
// An LZS file of data made by our own encoder.
std::vector<unsigned char> LzsFile(const std::vector<unsigned char>& data);

// An 8 x 2 image with two palettes: row 0 holds indices 0 to 7, row 1 8 to 15.
// Palette 0 gives index 0 a bright magenta, so a transparent texel has a colour.
fixtures::ImageData SmallImage();
// One object with a polygon of each kind, and the image.
fixtures::ModelData SmallModel();
// Two objects without an image: three coloured polygons, then one.
fixtures::ModelData ColoredModel();

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Gives back the permissions a test took from its folders, then removes them.
    void TearDown() override;

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string WriteModel(const std::string& name, const fixtures::ModelData& model) const;

    std::filesystem::path m_dir;
};
