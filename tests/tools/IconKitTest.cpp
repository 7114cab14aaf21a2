#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "ArtSheet.h"
#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/DrawKit.h"
#include "atlasgen/IconKit.h"

namespace {

using namespace tools::atlasgen;

// A set of two square icons (one with a square hole) and an alias, in the
// set's units of 16: the smallest shapes whose pixels can be told exactly.
const char* const ICON_FIXTURE_SET = R"({
  "prefix": "test", "width": 16, "height": 16,
  "icons": {
    "block": {"body": "<path fill=\"currentColor\" d=\"M0 0h16v16H0z\"/>"},
    "frame": {"body": "<path fill=\"currentColor\" fill-rule=\"evenodd\" d=\"M0 0h16v16H0zM4 4v8h8V4z\"/>"},
    "tall": {"body": "<path fill=\"currentColor\" d=\"M0 0h8v16H0z\"/>", "width": 8}
  },
  "aliases": {"square": {"parent": "block"}}
})";

const kit::IconSet& iconFixtureSet() {
  static const kit::IconSet set = kit::IconSet::fromJson(ICON_FIXTURE_SET);
  return set;
}

Canvas iconCanvas(std::string_view name, double x, double y, double size, const kit::IconLook& look,
                  const kit::IconSet& set, int canvas = 64) {
  return paintSurface(canvas, canvas, 1,
                      [&](cairo_t* cr) { kit::drawIcon(cr, name, x, y, size, look, set); });
}

bool nearColour(Rgba pixel, kit::Colour colour, int tolerance = 6) {
  auto channel = [&](std::uint8_t value, double wanted) {
    return std::abs(value - wanted * 255) <= tolerance;
  };
  return pixel.a == 255 && channel(pixel.r, colour.r) && channel(pixel.g, colour.g) &&
         channel(pixel.b, colour.b);
}

TEST(IconSet, ReadsIconsAliasesAndViewBoxes) {
  const kit::IconSet& set = iconFixtureSet();
  EXPECT_EQ(set.size(), 3u);
  ASSERT_NE(set.find("block"), nullptr);
  EXPECT_EQ(set.find("square"), set.find("block"));
  EXPECT_EQ(set.find("block")->width, 16);
  EXPECT_EQ(set.find("tall")->width, 8);
  EXPECT_EQ(set.find("tall")->height, 16);
  EXPECT_EQ(set.find("nothing"), nullptr);
  for (const char* bad : {"", "[]", "{\"icons\": 3}", "{\"icons\": {\"a\": {}}}"}) {
    EXPECT_THROW(kit::IconSet::fromJson(bad), std::runtime_error) << bad;
  }
}

// The build's set, at its pinned version, holds the icons the catalogue names.
TEST(IconSet, TheGameIconsSetIsInstalled) {
  const kit::IconSet& set = kit::gameIcons();
  EXPECT_GT(set.size(), 4000u);
  for (const char* name :
       {"cog", "speaker", "musical-notes", "laurels", "skull-crossed-bones", "crossed-swords"}) {
    EXPECT_NE(set.find(name), nullptr) << name;
  }
}

// A square silhouette fills the box but for its outline: outline colour at
// the box's edge, the fill in the middle, nothing outside the box.
TEST(IconKit, TheSilhouetteFillsItsBoxInsideTheOutline) {
  const kit::Colour fill = kit::rgb(0xC04020), outline = kit::rgb(0x102030);
  const Canvas canvas = iconCanvas(
      "block", 8, 8, 40, {.fill = fill, .shading = 0, .outline = outline, .outlineWidth = 2, .shadow = 0},
      iconFixtureSet());
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= 8 && x < 48 && y >= 8 && y < 48;
      if (!inside) {
        ASSERT_EQ(canvas.pixel(x, y).a, 0) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(nearColour(canvas.pixel(28, 28), fill)) << "middle";
  for (const auto& [x, y] : {std::pair{8, 28}, {47, 28}, {28, 8}, {28, 47}}) {
    EXPECT_TRUE(nearColour(canvas.pixel(x, y), outline)) << x << "," << y;
  }
  // The fill's lit rim is on the upper left, its shade on the lower right.
  auto brightness = [](Rgba p) { return p.r + p.g + p.b; };
  const int middle = brightness(canvas.pixel(28, 28));
  EXPECT_GT(brightness(canvas.pixel(10, 28)), middle + 30) << "left edge";
  EXPECT_GT(brightness(canvas.pixel(28, 10)), middle + 30) << "top edge";
  EXPECT_LT(brightness(canvas.pixel(45, 28)), middle - 30) << "right edge";
  EXPECT_LT(brightness(canvas.pixel(28, 45)), middle - 30) << "bottom edge";
}

// The hole of an icon shows the outline around it; a view box narrower than
// it is high is centred; the shadow falls to the lower right only.
TEST(IconKit, HolesProportionsAndShadow) {
  const kit::Colour fill = kit::rgb(0xE0C060);
  {
    const Canvas canvas =
        iconCanvas("frame", 0, 0, 64, {.fill = fill, .shading = 0, .shadow = 0}, iconFixtureSet());
    EXPECT_EQ(canvas.pixel(32, 32).a, 0) << "the hole stays open";
    EXPECT_TRUE(nearColour(canvas.pixel(17, 32), kit::IconLook{}.outline, 24))
        << "the hole's edge is outlined";
  }
  {
    const Canvas canvas =
        iconCanvas("tall", 0, 0, 64, {.fill = fill, .shading = 0, .shadow = 0}, iconFixtureSet());
    EXPECT_EQ(canvas.pixel(8, 32).a, 0);
    EXPECT_TRUE(nearColour(canvas.pixel(32, 32), fill));
    EXPECT_EQ(canvas.pixel(56, 32).a, 0);
  }
  {
    const Canvas canvas = iconCanvas("block", 16, 16, 32, {.fill = fill, .shadow = 0.5}, iconFixtureSet());
    EXPECT_GT(canvas.pixel(49, 40).a, 0) << "shadow right of the box";
    EXPECT_GT(canvas.pixel(40, 49).a, 0) << "shadow below the box";
    EXPECT_EQ(canvas.pixel(14, 30).a, 0) << "no shadow left of the box";
    EXPECT_EQ(canvas.pixel(30, 14).a, 0) << "no shadow above the box";
  }
}

// A real icon of the set: coloured and outlined inside its box, the same
// pixels every time it is drawn.
TEST(IconKit, AGameIconIsColouredOutlinedAndRepeatable) {
  const kit::Colour fill = kit::rgb(0x3A8AD8);
  const kit::IconLook look{.fill = fill, .shadow = 0};
  const Canvas canvas = iconCanvas("crossed-swords", 4, 4, 56, look, kit::gameIcons());
  int filled = 0, outlined = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Rgba p = canvas.pixel(x, y);
      if (p.a == 0) continue;
      ASSERT_TRUE(x >= 4 && x < 60 && y >= 4 && y < 60) << x << "," << y << " outside the box";
      if (p.a == 255 && p.b > p.r + 60) ++filled;
      if (nearColour(p, look.outline, 10)) ++outlined;
    }
  }
  EXPECT_GT(filled, 200);
  EXPECT_GT(outlined, 100);
  EXPECT_EQ(iconCanvas("crossed-swords", 4, 4, 56, look, kit::gameIcons()).rgba(), canvas.rgba());
  art_sheet::keepSheet(canvas, "icons/crossed-swords.png");
}

TEST(IconKit, AnUnknownIconIsAClearError) {
  try {
    iconCanvas("no-such-icon", 0, 0, 32, {}, iconFixtureSet());
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "unknown icon \"no-such-icon\"");
  }
  // In the catalogue, the error names the row's picture and the icon.
  const ArtCatalogue catalogue =
      parseArtCatalogue("atlas a gui\nart a BadIcon pic 1 16x16 center interface - icon:crossed-sword\n", {});
  try {
    paintArt(catalogue.atlases[0].entries[0], 0);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "BadIcon: unknown icon \"crossed-sword\"");
  }
}

}  // namespace
