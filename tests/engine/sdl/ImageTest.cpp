#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/sdl/Image.h"

using namespace Veldane::Engine;

// The reminders' icon as the desktop gets it: the game's SVG drawn at the size asked, its sea
// blue in the corner and its red jewel in the middle, written whole under its final name.
TEST(SvgToPng, TheGamesIconIsDrawnIntoAWholePng) {
    const std::string dir = std::filesystem::temp_directory_path() / ("veldane-icon-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/icon_0.png";
    std::string error;
    ASSERT_TRUE(Sdl::RasteriseSvgToPng(std::string(VELDANE_TEST_ASSETS) + "/Sprites/icon_0.svg", 128, png, &error))
        << error;
    Sdl::ImageRgba image;
    ASSERT_TRUE(Sdl::LoadImageRgba(png, image));
    EXPECT_EQ(image.width, 128);
    EXPECT_EQ(image.height, 128);
    const auto centre = image.At(64, 64);
    EXPECT_GT(centre.r, 150) << "the red jewel";
    EXPECT_EQ(centre.a, 255);
    const auto sea = image.At(20, 30);
    EXPECT_GT(sea.b, sea.r) << "the sea behind it";
    EXPECT_EQ(image.At(0, 0).a, 0) << "the rounded corner stays clear";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no partial file left behind";

    EXPECT_FALSE(Sdl::RasteriseSvgToPng(dir + "/missing.svg", 128, dir + "/x.png", &error));
    EXPECT_NE(error.find("missing.svg"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}
