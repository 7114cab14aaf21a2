/*
 * Checks the steps that turn a text catalogue of art into atlas pages, mostly on small inputs made
 * up here. Catalogue text is expanded, matched and parsed into entries with recipes; the entries
 * are then painted, equal pictures share a tile, and tiles are packed and copied onto a sheet.
 * Most tests call one of these steps directly with numbers that can be followed by hand. The
 * lower-density test runs the whole path, writing built atlases to a temporary folder and reading
 * them back. The tests share the catalogue fixture at most, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "atlasgen/ArtCatalogue.h"
#include "atlasgen/ArtPainter.h"
#include "atlasgen/AtlasBuilder.h"
#include "atlasgen/Canvas.h"
#include "atlasgen/Painters.h"
#include "atlasgen/SheetPacker.h"
#include "tools/AtlasReader.h"

namespace {

using namespace tools::atlasgen;

// The expected lists fix the order as well as the members: with two groups the last one turns
// fastest, so "{a,b}{1..2}" gives a1, a2, b1, b2. An empty alternative, as in "{,_1,_2}", yields
// the bare stem, and a pattern without braces yields itself.
TEST(ArtCatalogueFamilies, BracesExpandToEveryMember) {
  const struct {
    const char* pattern;
    std::vector<std::string> expected;
  } cases[] = {
      {"plain", {"plain"}},
      {"hand_cursor2{,_1,_2}", {"hand_cursor2", "hand_cursor2_1", "hand_cursor2_2"}},
      {"btn{_up,_down,_over,_disabled}", {"btn_up", "btn_down", "btn_over", "btn_disabled"}},
      {"Clip_Gem_{1..3}", {"Clip_Gem_1", "Clip_Gem_2", "Clip_Gem_3"}},
      {"{a,b}{1..2}", {"a1", "a2", "b1", "b2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(expandBraces(c.pattern), c.expected) << c.pattern;
}

// A pattern has to cover the name from its first character to its last. The final star of
// "UNIT_*Death*" matches nothing at all here, "?" stands for one character, and "*Class" refuses a
// name with an X after the ending.
TEST(ArtCatalogueRules, GlobMatchesWholeNames) {
  EXPECT_TRUE(globMatch("UNIT_*Death*", "UNIT_Knight_WalkingDeath"));
  EXPECT_TRUE(globMatch("*Class", "TntExplotedClass"));
  EXPECT_TRUE(globMatch("TOWER_Den_?", "TOWER_Den_2"));
  EXPECT_FALSE(globMatch("UNIT_*", "UnitDwarfDrillMaster_shot_SE"));
  EXPECT_FALSE(globMatch("*Class", "TntExplotedClassX"));
  EXPECT_FALSE(globMatch("GFX_Stun", "GFX_Stun2"));
}

// The order of the rules matters: UNIT_A_Death fits both "*_Death" and "UNIT_*", so the narrower
// rule has to come first for it to get 6 frames instead of 4. The uneven blanks in the cursor
// row's recipe are deliberate input for the trimming checks, and the Gem_ rule carries both an
// ending pattern and a recipe.
const char* const FIXTURE = R"(
# a comment
atlas ui     gui
atlas world  obj
atlas night  obj
art   ui     cursor{,_1}  pic  1  16x16 topleft interface #FF0000 placeholder:a, size = 2 ,text=Big Arrow
art   ui     Spinner      anim 8  40x20 center  interface -
rule  T world,night  *_Death   anim 6 32x32 bottom unit -
rule  T world,night  UNIT_*    anim 4 32x32 bottom unit -
rule  T world,night  Gem_      pic  1 10x10 center item #00FFFF {1..2} placeholder
rule  T world        *Class    parts 5 24x24 center effect -
comp  Both UNIT_A_Death UNIT_A
)";

TEST(ArtCatalogueParse, RowsAndRulesPlaceEveryTableValue) {
  // UNIT_A is listed twice to show that a repeat adds no second entry. Each value is picked to
  // meet a particular rule, and Gem_ becomes two entries through its "{1..2}" endings.
  const IdTables tables{{"T", {"UNIT_A", "UNIT_A_Death", "Gem_", "UNIT_A", "FlashClass"}}};
  const ArtCatalogue catalogue = parseArtCatalogue(FIXTURE, tables);

  // An ASSERT, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(catalogue.atlases.size(), 3u);
  const AtlasSpec& ui = catalogue.atlases[0];
  EXPECT_TRUE(ui.gui);
  // Two entries from "cursor{,_1}" and one from Spinner; the brace family keeps its place ahead of
  // the later row.
  ASSERT_EQ(ui.entries.size(), 3u);
  EXPECT_EQ(ui.entries[1].id, "cursor_1");
  // A recipe's items keep their order; blanks about them go, blanks inside a value stay.
  EXPECT_EQ(ui.entries[1].recipe.painter, "placeholder");
  // An item without "=" is positional, so "a" lands here, while size and text are looked up by
  // name.
  EXPECT_EQ(ui.entries[1].recipe.positional, (std::vector<std::string>{"a"}));
  EXPECT_DOUBLE_EQ(ui.entries[1].recipe.number("size", 0), 2);
  EXPECT_EQ(ui.entries[1].recipe.text("text"), "Big Arrow");
  EXPECT_EQ(ui.entries[1].colour, 0xFF0000u);
  EXPECT_EQ(ui.entries[2].kind, ArtKind::Frames);
  // A "-" in the colour column with nothing after it leaves the recipe empty.
  EXPECT_TRUE(ui.entries[2].recipe.empty());
  // The anchor is in the picture's own pixels: the centre of 40x20 is (20, 10).
  EXPECT_DOUBLE_EQ(ui.entries[2].anchorX, 20);
  EXPECT_DOUBLE_EQ(ui.entries[2].anchorY, 10);

  // Table values in declaration order, repeats once, the first matching rule wins.
  const AtlasSpec& world = catalogue.atlases[1];
  EXPECT_FALSE(world.gui);
  std::vector<std::string> ids;
  for (const auto& entry : world.entries) ids.push_back(entry.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"UNIT_A", "UNIT_A_Death", "Gem_1", "Gem_2", "FlashClass"}));
  // UNIT_A misses "*_Death" and falls through to "UNIT_*" with 4 frames; UNIT_A_Death is caught by
  // the earlier rule with 6.
  EXPECT_EQ(world.entries[0].frames, 4);
  EXPECT_EQ(world.entries[1].frames, 6);
  EXPECT_EQ(world.entries[2].recipe.painter, "placeholder");
  EXPECT_TRUE(world.entries[0].recipe.empty());
  EXPECT_EQ(world.entries[4].kind, ArtKind::Parts);
  // One fewer than in world, because the "*Class" rule names world alone and so FlashClass is not
  // placed in night.
  EXPECT_EQ(catalogue.atlases[2].entries.size(), 4u);

  ASSERT_EQ(catalogue.compositions.size(), 1u);
  EXPECT_EQ(catalogue.compositions[0].id, "Both");
  // Members keep the order of the comp row, which here differs from the order of the table.
  EXPECT_EQ(catalogue.compositions[0].members, (std::vector<std::string>{"UNIT_A_Death", "UNIT_A"}));
}

TEST(ArtCatalogueParse, FaultsNameTheirLine) {
  const IdTables tables{{"T", {"UNIT_A", "Odd"}}};
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"atlas a gui\nart b x pic 1 8x8 center unit -", "line 2: unknown atlas \"b\""},
      {"atlas a gui\nart a x pic 2 8x8 center unit -", "line 2: bad frame count \"2\""},
      {"atlas a gui\nart a x film 1 8x8 center unit -", "line 2: unknown kind \"film\""},
      {"atlas a gui\nart a x pic 1 8x8 middle unit -", "line 2: bad anchor \"middle\""},
      {"atlas a gui\nart a x pic 1 8x8 center hero -", "line 2: unknown category \"hero\""},
      {"atlas a gui\nart a x pic 1 8x8 center unit #12345", "line 2: bad colour \"#12345\""},
      {"atlas a gui\nart a x pic 1 4097x8 center unit -", "line 2: bad size \"4097x8\""},
      {"atlas a gui\n\nart a x pic 1 8x8 center unit -\nart a x anim 2 8x8 center unit -",
       "line 4: \"x\" is twice in atlas \"a\""},
      {"atlas a gui\natlas a obj", "line 2: atlas \"a\" declared twice"},
      {"frame a", "line 1: unknown row \"frame\""},
      {"atlas a obj\nrule U a * pic 1 8x8 center unit -", "line 2: unknown identifier table \"U\""},
      {"atlas a obj\nrule T a UNIT_* pic 1 8x8 center unit -", "no rule places \"Odd\" of T"},
      {"atlas a obj\nrule T a * pic 1 8x8 center unit -\nrule T a Odd pic 1 8x8 center unit -",
       "line 3: rule \"Odd\" places nothing"},
      // What was once a label is no recipe: no row can put its id or a word on its picture.
      {"atlas a gui\nart a Quit pic 1 8x8 center unit - Quit", "line 2: unknown painter \"Quit\""},
      {"atlas a gui\nart a x pic 1 8x8 center unit - .", "line 2: unknown painter \".\""},
      {"atlas a obj\nrule T a * pic 1 8x8 center unit - UNIT_A", "line 2: unknown painter \"UNIT_A\""},
      {"atlas a gui\nart a x pic 1 8x8 center unit - placeholder:,a",
       "line 2: empty item in \"placeholder:,a\""},
      {"atlas a gui\nart a x pic 1 8x8 center unit - placeholder:=2",
       "line 2: empty name in \"placeholder:=2\""},
      {"icon 16,32 #102030", "line 1: expected: icon <sizes> <colour> <recipe>"},
      {"icon 16,8 #102030 medallion:icon=cog", "line 1: bad icon size \"8\""},
      {"icon 16,x #102030 medallion:icon=cog", "line 1: bad icon size \"x\""},
      {"icon 32,32 #102030 medallion:icon=cog", "line 1: icon size 32 twice"},
      {"icon 16 red medallion:icon=cog", "line 1: bad colour \"red\""},
      {"icon 16 #102030 medallion:icon=cog\nicon 32 #102030 medallion:icon=cog", "line 2: a second icon row"},
      {"icon 16 #102030 titlescene", "line 1: the icon needs a picture painter"},
  };
  for (const auto& c : cases) {
    // Only a CatalogueError is caught; any other exception leaves the test body and fails the
    // test, so a fault must not surface as some other error type.
    try {
      parseArtCatalogue(c.text, tables);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CatalogueError& error) {
      // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// The fallback is for a name that is absent: width gives 7. A value that is present but of the
// wrong type throws instead, as "down" does when read as a number or a colour, so a mistyped
// recipe cannot quietly paint with a default. A flag is a bare word, hence iron is one and the
// named face is not.
TEST(ArtRecipes, ValuesReadAsTheirTypeOrFallBack) {
  const Recipe recipe = parseRecipe("button:iron,face=down,tint=#80A0C0,radius=4.5");
  EXPECT_EQ(recipe.arg(0), "iron");
  EXPECT_EQ(recipe.arg(1, "none"), "none");
  EXPECT_TRUE(recipe.flag("iron"));
  EXPECT_FALSE(recipe.flag("face"));
  EXPECT_EQ(recipe.text("face"), "down");
  EXPECT_DOUBLE_EQ(recipe.number("radius", 0), 4.5);
  EXPECT_DOUBLE_EQ(recipe.number("width", 7), 7);
  EXPECT_EQ(recipe.colour("tint", 0), 0x80A0C0u);
  EXPECT_THROW(recipe.number("face", 0), std::invalid_argument);
  EXPECT_THROW(recipe.colour("face", 0), std::invalid_argument);
}

// The sizes mix wide and tall tiles: number 1 is 27x23 and stays upright, number 2 is 34x36 and is
// stored turned, 36 wide and 34 high.
TEST(SheetPacking, TilesStayInsideTheSheetWithoutOverlapAndTallOnesLieDown) {
  std::vector<TileSize> sizes;
  for (int i = 0; i < 60; ++i) sizes.push_back({20 + (i * 7) % 50, 10 + (i * 13) % 70});
  const SheetLayout layout = packSheet(sizes, 1024);
  ASSERT_EQ(layout.tiles.size(), sizes.size());
  // Right and bottom edges are exclusive, so tiles that merely touch do not count as overlapping.
  struct Box {
    int x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const PackedTile& tile = layout.tiles[i];
    // The comparison is strict: a square tile is expected to stay upright.
    EXPECT_EQ(tile.rotated, sizes[i].height > sizes[i].width) << i;
    const int w = tile.rotated ? sizes[i].height : sizes[i].width;
    const int h = tile.rotated ? sizes[i].width : sizes[i].height;
    EXPECT_LE(tile.x + w, layout.width);
    EXPECT_LE(tile.y + h, layout.height);
    boxes.push_back({tile.x, tile.y, tile.x + w, tile.y + h});
  }
  // Starting b after a tests each pair once and keeps a tile from being compared with itself.
  for (std::size_t a = 0; a < boxes.size(); ++a) {
    for (std::size_t b = a + 1; b < boxes.size(); ++b) {
      const bool apart = boxes[a].x1 <= boxes[b].x0 || boxes[b].x1 <= boxes[a].x0 ||
                         boxes[a].y1 <= boxes[b].y0 || boxes[b].y1 <= boxes[a].y0;
      EXPECT_TRUE(apart) << a << " and " << b;
    }
  }
}

// The first tile is wider than the limit of 256 by itself. In the second case each tile would fit,
// but forty of 60x60 need 144000 pixels and a 256x256 sheet has 65536.
TEST(SheetPacking, RefusesWhatCannotFit) {
  EXPECT_THROW(packSheet({{300, 10}}, 256), std::runtime_error);
  EXPECT_THROW(packSheet(std::vector<TileSize>(40, {60, 60}), 256), std::runtime_error);
}

// An animation kept at a lower density lies on the sheet reduced, as a
// parts animation whose one part a frame is placed back at its size: read
// back, each frame has the full picture's size and anchor and nearly its
// pixels. A density that does not divide the art's scale names the entry.
TEST(LowerDensity, AnAnimationIsStoredReducedAndReadsBackAtItsSize) {
  const IdTables tables;
  const ArtCatalogue catalogue = parseArtCatalogue(R"(
atlas full obj
atlas half obj
atlas bad obj
art full Burst anim 3 24x24 center effect #F08030 effect:burst
art half Burst anim 3 24x24 center effect #F08030 effect:burst,density=1
art bad Burst anim 3 24x24 center effect #F08030 effect:burst,density=3
)",
                                                   tables);
  const auto folder = std::filesystem::temp_directory_path() / "veltmark-lower-density";
  std::filesystem::create_directories(folder);
  for (const char* name : {"full", "half"}) {
    // Each atlas is written as three files with the endings the reader is then given the stem for.
    // The streams are temporaries that close at the end of their statement, so the files are
    // complete before they are read.
    const AtlasFiles files = buildAtlas(*catalogue.findAtlas(name));
    std::ofstream(folder / (std::string(name) + ".png"), std::ios::binary) << files.png;
    std::ofstream(folder / (std::string(name) + ".json"), std::ios::binary) << files.json;
    std::ofstream(folder / (std::string(name) + "_data.bin"), std::ios::binary) << files.bin;
  }
  const auto full = atlas_reader::readAtlas(folder, "full"), half = atlas_reader::readAtlas(folder, "half");
  EXPECT_EQ(full.resources.at("Burst").kind, 1);
  EXPECT_EQ(half.resources.at("Burst").kind, 2);
  for (int frame = 0; frame < 3; ++frame) {
    const auto a = atlas_reader::framePicture(full, "Burst", frame);
    const auto b = atlas_reader::pagePicture(half, "Burst", frame);
    // Trimmed to what shows, a reduced picture's edges round out to its
    // next stored pixel, two of the full picture's.
    EXPECT_NEAR(b.width, a.width, 2) << frame;
    EXPECT_NEAR(b.height, a.height, 2) << frame;
    EXPECT_NEAR(b.anchorX, a.anchorX, 2) << frame;
    EXPECT_NEAR(b.anchorY, a.anchorY, 2) << frame;
    double difference = 0;
    int counted = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
      for (int x = 0; x < std::min(a.width, b.width); ++x) {
        // The two pictures may be trimmed differently, so pixels are paired by their distance from
        // the anchor: with anchors at 12 and 13, column 0 of the full picture meets column 1 of
        // the reduced one. Pairs that fall outside are left out of the mean.
        const int dx = x - a.anchorX + b.anchorX, dy = y - a.anchorY + b.anchorY;
        if (dx < 0 || dy < 0 || dx >= b.width || dy >= b.height) continue;
        difference += std::abs(int(a.pixel(x, y) & 0xFF) - int(b.pixel(dx, dy) & 0xFF));
        ++counted;
      }
    // Stops before the division below if the pictures had no pixel in common.
    ASSERT_GT(counted, 0);
    EXPECT_LT(difference / counted, 24) << "frame " << frame << ": the reduced picture is not the picture";
  }
  try {
    buildAtlas(*catalogue.findAtlas("bad"));
    ADD_FAILURE() << "a density of 3 was taken";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Burst"), std::string::npos) << error.what();
  }
  std::filesystem::remove_all(folder);
}

// Pictures with the same size and pixels share a tile, numbered in the
// order of their first pictures; one pixel or the shape of the same bytes
// (2 x 3 against 3 x 2) tells pictures apart.
TEST(SharedTiles, OnlyPicturesOfTheSameSizeAndPixelsShareATile) {
  // Green is x + 4 * y, which differs for every pixel of these small pictures, so the comparison
  // has to look at the whole content and not at one flat colour.
  const auto filled = [](int w, int h, std::uint8_t red) {
    Canvas picture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        picture.setPixel(x, y, Rgba{red, static_cast<std::uint8_t>(x + 4 * y), 0, 255});
    return picture;
  };
  Canvas oneOff = filled(2, 3, 200);
  // This pixel already has green 9 (1 + 4 * 2), so the sole change is alpha, from 255 to 254: a
  // difference too small to see must still keep the tiles apart.
  oneOff.setPixel(1, 2, Rgba{200, 9, 0, 254});
  const std::vector<Canvas> pictures{filled(2, 3, 200), filled(2, 3, 90), filled(2, 3, 200), oneOff,
                                     filled(3, 2, 200), Canvas(4, 4),     filled(2, 3, 90),  Canvas(4, 4)};
  std::vector<const Canvas*> inputs;
  for (const Canvas& picture : pictures) inputs.push_back(&picture);
  std::vector<std::size_t> owners;
  // The result gives a tile number for each input, and owners receives for each tile the index of
  // its first picture. Input 3 is the altered picture and opens tile 2; input 6 repeats input 1
  // and gets tile 1 again.
  const std::vector<std::int32_t> tiles = shareIdenticalPictures(inputs, owners);
  EXPECT_EQ(tiles, (std::vector<std::int32_t>{0, 1, 0, 2, 3, 4, 1, 4}));
  EXPECT_EQ(owners, (std::vector<std::size_t>{0, 1, 3, 4, 5}));
}

TEST(CanvasBlit, RotatedPictureTurnsBackByTheLoadersRule) {
  // A picture 2 wide and 3 high with a different value in every pixel.
  Canvas picture(2, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x)
      picture.setPixel(x, y, Rgba{static_cast<std::uint8_t>(10 * y + x), 0, 0, 255});
  }
  Canvas sheet(5, 4);
  // The turn is clockwise: the picture's bottom-left pixel, value 20, lands at the top left of the
  // stored block, and its top-left pixel, value 0, at the top right.
  sheet.blit(picture, 1, 1, true);
  // Stored 3 wide and 2 high; the stored pixel (u, v) is the picture's (v, 2 - u).
  for (int v = 0; v < 2; ++v) {
    for (int u = 0; u < 3; ++u)
      EXPECT_EQ(sheet.pixel(1 + u, 1 + v), picture.pixel(v, 2 - u)) << u << "," << v;
  }
  EXPECT_EQ(sheet.pixel(0, 0).a, 0);
  EXPECT_EQ(sheet.pixel(4, 3).a, 0);
}

TEST(CanvasBlit, UprightPictureIsCopiedAsIsAndClippedAtTheEdges) {
  Canvas picture(2, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x)
      picture.setPixel(x, y, Rgba{static_cast<std::uint8_t>(10 * y + x + 1), 0, 0, 255});
  }
  Canvas sheet(5, 4);
  // Of the 5x4 sheet only column 4, rows 2 and 3, lies under the picture, so two of its six pixels
  // are copied and the rest are dropped.
  sheet.blit(picture, 4, 2, false);
  EXPECT_EQ(sheet.pixel(4, 2), picture.pixel(0, 0));
  EXPECT_EQ(sheet.pixel(4, 3), picture.pixel(0, 1));
  EXPECT_EQ(sheet.pixel(3, 2).a, 0);
  // Negative positions clip too: just the picture's last pixel, (1, 2), reaches the sheet, at (0,
  // 0).
  sheet.blit(picture, -1, -2, false);
  EXPECT_EQ(sheet.pixel(0, 0), picture.pixel(1, 2));
  EXPECT_EQ(sheet.pixel(1, 0).a, 0);
}

// Two tiles side by side with the packer's two-pixel gap: an opaque one and
// one whose right edge is soft. Each opaque edge pixel is repeated one pixel
// out, into the gap's own half; soft ones are not.
TEST(CanvasBlit, OpaqueEdgesAreRepeatedIntoTheGapAndSoftOnesAreNot) {
  Canvas opaque(3, 2), soft(2, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      opaque.setPixel(x, y, Rgba{static_cast<std::uint8_t>(10 * y + x + 1), 0, 0, 255});
    soft.setPixel(0, y, Rgba{0, 50, 0, 255});
    soft.setPixel(1, y, Rgba{0, 60, 0, 128});
  }
  Canvas sheet(12, 6);
  sheet.blit(opaque, 1, 1, false);
  sheet.blit(soft, 6, 1, false);
  // The call takes the tile's place and size on the sheet. The opaque tile covers columns 1 to 3
  // and the soft one 6 to 7, so columns 4 and 5 are the gap, one for each neighbour.
  sheet.extrudeOpaqueEdges(1, 1, 3, 2);
  sheet.extrudeOpaqueEdges(6, 1, 2, 2);
  EXPECT_EQ(sheet.pixel(0, 1), opaque.pixel(0, 0)) << "left";
  EXPECT_EQ(sheet.pixel(4, 2), opaque.pixel(2, 1)) << "right";
  EXPECT_EQ(sheet.pixel(2, 0), opaque.pixel(1, 0)) << "above";
  EXPECT_EQ(sheet.pixel(2, 3), opaque.pixel(1, 1)) << "below";
  EXPECT_EQ(sheet.pixel(0, 0), opaque.pixel(0, 0)) << "corner";
  EXPECT_EQ(sheet.pixel(4, 3), opaque.pixel(2, 1)) << "corner";
  EXPECT_EQ(sheet.pixel(5, 1), soft.pixel(0, 0)) << "the gap's other half is the neighbour's";
  EXPECT_EQ(sheet.pixel(8, 1).a, 0) << "a soft edge stays soft";
  EXPECT_EQ(sheet.pixel(3, 4).a, 0) << "two pixels out stays empty";
}

// Kit pictures whose frames stand for a state: a bar that fills with its
// frames, an icon frame shaded, plain and lit, a pop-up that swells in and
// then holds, and a hit area that never shows.
TEST(KitPainters, FramesShowTheStateTheyStandFor) {
  const ArtCatalogue catalogue = parseArtCatalogue(R"(
atlas ui gui
art ui Bar  anim  5 60x8   center interface #60C060 barfill:steps
art ui Rim  anim  3 52x4   0,0    interface #C8A050 rim:ledge,states
art ui Pop  parts 12 100x40 topleft interface #402830 popup:darkwood,frame=gold,grow=10
art ui Hit  pic   1 20x20  topleft frame #202020 clear
)",
                                                   {});
  const auto& entries = catalogue.atlases.at(0).entries;
  // The test is called once for each pixel, which lets brightness below reuse the walk with a test
  // that adds to a sum and returns false.
  const auto count = [](const Canvas& c, auto&& test) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) n += test(c.pixel(x, y)) ? 1 : 0;
    return n;
  };
  // The fill colour #60C060 has green 96 above red and blue, well past the margin of 40, while
  // greys and browns of a frame fall short. The sums are done in int, so adding 40 cannot wrap.
  const auto greenFill = [](const Rgba& p) { return p.a > 200 && p.g > p.r + 40 && p.g > p.b + 40; };
  const auto brightness = [&](const Canvas& c) {
    double sum = 0;
    count(c, [&sum](const Rgba& p) {
      sum += (p.r + p.g + p.b) * p.a / 255.0;
      return false;
    });
    return sum;
  };

  const ArtEntry& bar = entries.at(0);
  EXPECT_EQ(count(paintArt(bar, 1), greenFill), 0) << "empty at first";
  for (int frame = 2; frame <= bar.frames; ++frame)
    EXPECT_GT(count(paintArt(bar, frame), greenFill), count(paintArt(bar, frame - 1), greenFill)) << frame;

  const ArtEntry& rim = entries.at(1);
  EXPECT_LT(brightness(paintArt(rim, 1)), brightness(paintArt(rim, 2))) << "shaded below plain";
  EXPECT_LT(brightness(paintArt(rim, 2)), brightness(paintArt(rim, 3))) << "plain below lit";

  const ArtEntry& pop = entries.at(2);
  const ScenePainter* popup = findScenePainter(pop.recipe.painter);
  // An ASSERT, since the pointer is called through on the next line.
  ASSERT_NE(popup, nullptr);
  const Scene scene = (*popup)(pop);
  ASSERT_EQ(static_cast<int>(scene.frames.size()), pop.frames);
  ASSERT_EQ(scene.layers.size(), 1u);
  EXPECT_LT(scene.frames.at(0).at(0).a, 0.5) << "small at first";
  // Frames count from 1 but the list from 0, so frame 2 is index 1 compared with index 0. With
  // grow=10, frame 10 is the last that must exceed the one before; the next loop starts at that
  // same frame and wants it already at rest.
  for (int frame = 2; frame <= 10; ++frame)
    EXPECT_GT(scene.frames.at(frame - 1).at(0).a, scene.frames.at(frame - 2).at(0).a) << frame;
  for (int frame = 10; frame <= pop.frames; ++frame) {
    const ScenePart& part = scene.frames.at(frame - 1).at(0);
    EXPECT_DOUBLE_EQ(part.a, 1) << frame;
    EXPECT_DOUBLE_EQ(part.tx, 0) << frame;
    EXPECT_DOUBLE_EQ(part.ty, 0) << frame;
  }

  // Any alpha above 0 counts, so even a faint trace of paint fails the check.
  EXPECT_EQ(count(paintArt(entries.at(3), 0), [](const Rgba& p) { return p.a > 0; }), 0)
      << "a hit area shows";
}

}  // namespace
