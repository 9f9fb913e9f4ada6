// The Win32 painting: WIC decoding, paint plans carried out with GDI, mask regions, the font.
#include "ui/win32/GdiPainter.h"
#include "ui/win32/Win32Pictures.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace virevur;
namespace fs = std::filesystem;

namespace
{

constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A 24-bit BMP file of width × height pixels coloured by colourAt(x, y) (0xRRGGBB).
void writeBmp(const fs::path& path, int width, int height,
              const std::function<std::uint32_t(int, int)>& colourAt)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    put32(file, static_cast<std::uint32_t>(54 + rowBytes * height));
    put32(file, 0);
    put32(file, 54);
    put32(file, 40);
    put32(file, static_cast<std::uint32_t>(width));
    put32(file, static_cast<std::uint32_t>(height)); // bottom-up
    put16(file, 1);
    put16(file, 24);
    for (int i = 0; i < 6; ++i)
        put32(file, 0);
    for (int y = height - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < width; ++x, written += 3) {
            const std::uint32_t c = colourAt(x, y);
            file.push_back(static_cast<std::uint8_t>(c));
            file.push_back(static_cast<std::uint8_t>(c >> 8));
            file.push_back(static_cast<std::uint8_t>(c >> 16));
        }
        for (; written < rowBytes; ++written)
            file.push_back(0);
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

class GdiPainting : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_dir = fs::path(temp) / ("virevur-gdi-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        writeBmp(m_dir / "normal.bmp", 40, 30, [](int, int) { return kBlue; });
        writeBmp(m_dir / "over.bmp", 40, 30, [](int, int) { return kRed; });
        writeBmp(m_dir / "small.bmp", 10, 10, [](int, int) { return kGreen; });
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path m_dir;
};

TEST_F(GdiPainting, DecodesEveryPixelTopDown)
{
    writeBmp(m_dir / "rows.bmp", 3, 2,
             [](int x, int y) { return static_cast<std::uint32_t>(y * 0x100000 + x * 0x10); });
    const auto decoded = decodePicture(m_dir / "rows.bmp");
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width, 3);
    ASSERT_EQ(decoded->height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(decoded->pixels[static_cast<std::size_t>(y * 3 + x)] & 0xFFFFFFu,
                      static_cast<std::uint32_t>(y * 0x100000 + x * 0x10))
                << x << "," << y;
    EXPECT_FALSE(decodePicture(m_dir / "missing.jpg"));
    std::ofstream(m_dir / "broken.jpg") << "not a picture";
    EXPECT_FALSE(decodePicture(m_dir / "broken.jpg"));
}

TEST_F(GdiPainting, CopiesRunInOrderCutToTheirPictures)
{
    Win32Pictures pictures(m_dir);
    ComposeSurface surface(40, 30);
    ASSERT_TRUE(surface.valid());
    EXPECT_EQ(surface.pixel(5, 5), kBlack); // a fresh page is black

    PaintPlan plan;
    plan.copies.push_back({"normal.bmp", 0, 0, 0, 0, 0, 0, true});
    plan.copies.push_back({"over.bmp", 10, 10, 10, 10, 5, 5, false});
    // Copies from outside a picture take only what it holds: 5 × 5 of the 10 × 10 picture.
    plan.copies.push_back({"small.bmp", 30, 20, 5, 5, 20, 20, false});
    plan.copies.push_back({"missing.bmp", 0, 0, 0, 0, 40, 30, false});
    runPaintPlan(surface, pictures, plan, nullptr);

    EXPECT_EQ(surface.pixel(0, 0), kBlue);
    EXPECT_EQ(surface.pixel(10, 10), kRed);
    EXPECT_EQ(surface.pixel(14, 14), kRed);
    EXPECT_EQ(surface.pixel(15, 15), kBlue);
    EXPECT_EQ(surface.pixel(34, 24), kGreen);
    EXPECT_EQ(surface.pixel(35, 25), kBlue);
}

TEST_F(GdiPainting, TextsLandInTheirAreaOnATransparentBackground)
{
    Win32Pictures pictures(m_dir);
    ComposeSurface surface(40, 30);
    PaintPlan plan;
    plan.copies.push_back({"normal.bmp", 0, 0, 0, 0, 0, 0, true});
    // A 20 × 20 area in the middle; a 10-point glyph fits in it.
    plan.texts.push_back(
        {TextPlacement::Align::Centred, 10, 5, 20, 20, "配", PaintColour{255, 255, 255}});
    HFONT font = createSkinFont(mainWindowFaces(), 10);
    runPaintPlan(surface, pictures, plan, font);
    DeleteObject(font);
    int drawn = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (surface.pixel(x, y) == kBlue)
                continue;
            ++drawn;
            EXPECT_TRUE(x >= 10 && x < 30 && y >= 5 && y < 25) << "drawn at " << x << "," << y;
        }
    }
    EXPECT_GT(drawn, 15);
}

TEST_F(GdiPainting, AFaceWithTheChineseGlyphsIsChosenByName)
{
    // Without one the Chinese texts show as boxes.
    EXPECT_FALSE(installedFace(mainWindowFaces()).empty());
}

TEST_F(GdiPainting, MaskRegionCutsTheLightPixels)
{
    // A 20 × 10 mask, dark but for a light 3 × 3 corner and one pixel of (101, 101, 101);
    // (100, 255, 255) stays.
    writeBmp(m_dir / "mask.bmp", 20, 10, [](int x, int y) -> std::uint32_t {
        if (x < 3 && y < 3)
            return kWhite;
        if (x == 10 && y == 5)
            return 0x656565;
        if (x == 12 && y == 5)
            return 0x64FFFF;
        return kBlack;
    });
    const auto shape = buildMaskRegion(m_dir / "mask.bmp");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->width, 20);
    EXPECT_EQ(shape->height, 10);
    EXPECT_FALSE(PtInRegion(shape->region, 0, 0));
    EXPECT_FALSE(PtInRegion(shape->region, 2, 2));
    EXPECT_TRUE(PtInRegion(shape->region, 3, 0));
    EXPECT_FALSE(PtInRegion(shape->region, 10, 5));
    EXPECT_TRUE(PtInRegion(shape->region, 12, 5));
    EXPECT_TRUE(PtInRegion(shape->region, 19, 9));
    EXPECT_FALSE(PtInRegion(shape->region, 20, 9));
    DeleteObject(shape->region);

    writeBmp(m_dir / "white.bmp", 8, 8, [](int, int) { return kWhite; });
    const auto empty = buildMaskRegion(m_dir / "white.bmp");
    ASSERT_TRUE(empty);
    RECT box;
    EXPECT_EQ(GetRgnBox(empty->region, &box), NULLREGION);
    DeleteObject(empty->region);
    EXPECT_FALSE(buildMaskRegion(m_dir / "missing.bmp"));
}

} // namespace
