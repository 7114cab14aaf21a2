// The encyclopedia's art drawn headless where its screen puts it, from the
// atlases the screen loads and no other: the full screen's frame, tabs,
// a race's tower shelf and a tower sheet's header, statistic and ability
// rows; then the window over a mission with its three small sheets. Each
// picture is kept in the build's test artifacts and probed at a few places.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/ScreenConstKX5.h"
#include "atlasgen/ArtCatalogue.h"
#include "data/LayoutTables.h"
#include "data/grimoralia/GrimoraliaData.h"
#include "gui/codes/SubtypeConverter.h"
#include "hud/HudCapture.h"
#include "ids/IMG_ID.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/VltViewObject.h"

namespace render {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tools::atlasgen::ArtEntry;

// The colours a catalogue picture is drawn with, and what the
// missing-picture stand-in shows.
hud::test::capture::ArtPalette fillOf(const ArtEntry& art) { return hud::test::capture::artPalette(art); }
constexpr std::uint32_t STAND_IN = 0xE020E0;

class EncyclopediaArtCapture : public testing::Test {
 protected:
  void SetUp() override {
    app::ScreenConstKX5::create(1024, 768);
    std::ifstream in(VELTMARK_ART_CATALOGUE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    tools::atlasgen::IdTables tables;
    // The parser needs the picture ids to resolve the names used in the catalogue.
    for (const auto& entry : ids::IMG_ID::ALL) tables["IMG_ID"].emplace_back(entry.value);
    for (const auto& atlas : tools::atlasgen::parseArtCatalogue(text.str(), tables).atlases) {
      // Keyed by picture id across all atlases; emplace keeps the first entry if an id occurs
      // twice.
      for (const auto& art : atlas.entries) entries.emplace(art.id, art);
    }
    // The screen's atlases, and the stand-in's, so that a picture none of
    // them holds shows.
    manager = veltmark::core::create<KX5VisualManager>(
        std::make_shared<platform::display::Sprite>(),
        std::vector<std::string>{"unkimage", "scrgrimoralia", "scrgrimoralia1", "interface"},
        std::vector<std::string>{});
    for (int steps = 0; !manager->isActive() && steps < 100000; ++steps) manager->processAtlasManagerBlock();
    // A failure here skips the test body but not TearDown, and the stage and layers are then still
    // null.
    ASSERT_TRUE(manager->isActive());
    platform::display::StageOptions options;
    options.headless = true;
    options.width = 1024;
    options.height = 768;
    stage = platform::display::Stage::create(options);
    // Each layer lists the atlases its pictures come from. The lower one does without
    // scrgrimoralia1, which only the upper layer's list includes.
    lower = manager->createRenderLayer({"scrgrimoralia", "interface"});
    upper = manager->createRenderLayer({"scrgrimoralia", "scrgrimoralia1", "interface"});
    // Children are drawn in the order they are added, so the upper layer covers the lower one.
    stage->root()->addChild(lower->image);
    stage->root()->addChild(upper->image);
  }
  void TearDown() override {
    // The layers go before the manager that created them, and the null checks cover a SetUp that
    // stopped early.
    if (upper) upper->dispose();
    if (lower) lower->dispose();
    if (manager) manager->dispose();
  }

  // The picture at (x, y) on a layer, on its first frame.
  void put(const KX5VisualManager::LayerPtr& layer, const std::string& id, double x, double y,
           double scaleX = 1, double scaleY = 1) {
    auto view = manager->createAnimation(id);
    // Not every picture is an animation. Those that are get stopped on their first frame, so that
    // processing the layers before the capture cannot move them on and change the result.
    if (auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(view.get())) {
      animation->gotoFrame(1);
      animation->stop();
    }
    view->set_x(x);
    view->set_y(y);
    view->set_scaleX(scaleX);
    view->set_scaleY(scaleY);
    // Later pictures lie over earlier ones, so the order of the put calls in a test is part of
    // what it checks.
    layer->addChild(view);
  }
  void put(const KX5VisualManager::LayerPtr& layer, const std::string& id, const json& at, double dx = 0,
           double dy = 0) {
    // Takes the point from a layout entry and shifts it by the origin of the surrounding window. A
    // missing coordinate throws, which fails the test instead of drawing at 0.
    put(layer, id, at.at("x").get<double>() + dx, at.at("y").get<double>() + dy);
  }

  std::shared_ptr<platform::display::BitmapData> capture(const std::string& name) {
    for (int i = 0; i < 2; ++i) {
      for (const auto& layer : {lower, upper}) {
        // Both layers are advanced and rendered before the stage steps, since the stage can only
        // show what the layers have prepared.
        layer->process(1.0 / 30);
        layer->processRender(*manager);
      }
    }
    stage->step();
    auto frame = stage->capture();
    // An empty result goes back to the caller, whose ASSERT_TRUE ends the test.
    if (!frame) return frame;
    const fs::path artifact = fs::path(VELTMARK_TEST_ARTIFACT_DIR) / name;
    fs::create_directories(artifact.parent_path());
    // Saved before the colour checks, so the picture is there to look at when they fail.
    EXPECT_TRUE(frame->savePng(artifact.string()));
    int standIns = 0;
    for (std::uint32_t pixel : frame->pixels()) standIns += (pixel & 0xFFFFFF) == STAND_IN;
    EXPECT_EQ(standIns, 0) << "a picture the screen's atlases lack";
    return frame;
  }

  // The pixel shows one of the picture's own colours, which follows the art's
  // textures and gradients rather than one flat colour.
  void expectColour(const platform::display::BitmapData& frame, int x, int y,
                    const hud::test::capture::ArtPalette& palette, const std::string& what) {
    // The point must lie on a part of the picture that nothing placed later covers. The
    // coordinates are written before the switch to hex, so they appear in decimal and the colour
    // in hex.
    EXPECT_TRUE(hud::test::capture::inPalette(frame.getPixel32(x, y), palette))
        << what << " at " << x << ", " << y << " shows " << std::hex << (frame.getPixel32(x, y) & 0xFFFFFF);
  }

  // A member, so the art folder is in force before SetUp creates the manager and until the members
  // declared below it are gone.
  test::ScopedAssets assets{VELTMARK_ART_DIR};
  // Supplies the sizes, anchors and palettes from which the probes are worked out.
  std::map<std::string, ArtEntry> entries;
  std::shared_ptr<KX5VisualManager> manager;
  std::shared_ptr<platform::display::Stage> stage;
  // Null until the atlases have loaded.
  KX5VisualManager::LayerPtr lower, upper;
};

TEST_F(EncyclopediaArtCapture, TheFullScreenOnTheTowersTab) {
  // Held by value, so the many references taken into it below stay valid for the whole test.
  const json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  const json layout = data::ScrGrimoralia::getData().at("iPad");
  const json& screen = content.at("screen");
  const json& left = screen.at("wndLeft");
  // Positions inside the sheet are relative to its window, so this origin is added to each of
  // them.
  const double sheetX = left.at("/options/x"_json_pointer).get<double>();
  const double sheetY = left.at("/options/y"_json_pointer).get<double>();

  // The lower layer: backs, the sheet, the bars, the shelves.
  put(lower, "ScreenGrimoraliaBack", 0, 0);
  put(lower, screen.at("/leftBack/id"_json_pointer).get<std::string>(), screen.at("leftBack"));
  const json& header = left.at("header");
  put(lower, "TitleSeparator", header.at("titleSeparator"), sheetX, sheetY);
  // The icon name joins size and tower: "1" and "bunkerDenTower" give "icons_1_bunkerDenTower",
  // the id that the sheet picture probe looks up below.
  put(lower, gui::SubtypeConverter::createIconName("bunkerDenTower", "1"), header.at("tower"), sheetX,
      sheetY);
  // The rows below the header's description, as the sheet stacks them.
  const json& stats = left.at("stats");
  // The rows have no fixed place of their own. They start under the description, so their top is
  // the sheet's top plus the text's y, its height and the rows' offset.
  const double statsX = sheetX + stats.at("/offset/x"_json_pointer).get<double>();
  const double statsY = sheetY + header.at("/txtDescription/textY"_json_pointer).get<double>() +
                        header.at("/txtDescription/textHeight"_json_pointer).get<double>() +
                        stats.at("/offset/y"_json_pointer).get<double>();
  const char* const rows[] = {"damage", "recharge", "range"};
  // The rows share one set of positions and differ only in back and icon; row k lies k x stepY
  // lower. The back goes first so that the icon and the title's back lie on it.
  for (int k = 0; k < 3; ++k) {
    const double y = statsY + k * stats.at("stepY").get<double>();
    put(lower, stats.at(rows[k]).at("back").get<std::string>(), stats.at("back"), statsX, y);
    put(lower, stats.at(rows[k]).at("icon").get<std::string>(), stats.at("icon"), statsX, y);
    put(lower, stats.at("/backTitle/type"_json_pointer).get<std::string>(), stats.at("backTitle"), statsX, y);
  }
  const json& abilities = left.at("abilities");
  // The ability row follows the three statistic rows, so the factor 3 in its y has to match the
  // number of entries in rows.
  const double abilityX = sheetX + abilities.at("/offset/x"_json_pointer).get<double>();
  const double abilityY =
      statsY + 3 * stats.at("stepY").get<double>() + abilities.at("/offset/y"_json_pointer).get<double>();
  put(lower, abilities.at("/back/type"_json_pointer).get<std::string>(), abilities.at("back"), abilityX,
      abilityY);
  // Placed after the row's back, which would otherwise hide it.
  put(lower, "abilities_CriticalHit", abilities.at("icon"), abilityX, abilityY);
  put(lower, abilities.at("/backTitle/type"_json_pointer).get<std::string>(), abilities.at("backTitle"),
      abilityX, abilityY);
  put(lower, "AbilityManaCost", abilities.at("cost"), abilityX, abilityY);
  for (const char* bar : {"leftScrollBar", "rightScrollBar"}) {
    put(lower, "ScrollBarBack", left.at(bar), sheetX, sheetY);
    // The numeric overload is used because the bar's slider needs a scale: it is drawn 100 pixels
    // down its track at 0.4 of its height, as on a partly scrolled sheet.
    put(lower, "ScrollBarFore", left.at(bar).at("x").get<double>() + sheetX,
        left.at(bar).at("y").get<double>() + sheetY + 100, 1, 0.4);
  }
  // The orcs' shelf: the first button as the pointer is over it, the third locked.
  const json& towers = screen.at("wndTowers");
  // The shelf has its own origin, separate from the sheet's, and its buttons are placed relative
  // to it.
  const double shelfX = towers.at("/options/x"_json_pointer).get<double>();
  const double shelfY = towers.at("/options/y"_json_pointer).get<double>();
  put(lower, towers.at("/orcs/back/type"_json_pointer).get<std::string>(),
      towers.at("/orcs/back"_json_pointer), shelfX, shelfY);
  const json& orcs = content.at("/towers/orcs"_json_pointer);
  for (std::size_t i = 0; i < orcs.size(); ++i) {
    // Button i takes position i, so the layout needs at least as many positions as the race has
    // towers; a missing one throws.
    const json& at = towers.at("positions").at(i);
    // A locked button shows only the lock's face, so the race's back and the tower icon are left
    // out.
    if (i == 2) {
      put(lower, "ButtonBackLock", at, shelfX, shelfY);
      continue;
    }
    put(lower, "TowerBackOrcs", at, shelfX, shelfY);
    put(lower, gui::SubtypeConverter::createIconName(orcs.at(i).at("name").get<std::string>(), "064"), at,
        shelfX, shelfY);
    // Comes after the back and the icon, so that the highlight lies over both.
    if (i == 0) put(lower, "grimoralia_right_panel_button_over", at, shelfX, shelfY);
  }

  // The upper layer: the tab strip, the foreground, the buttons.
  put(upper, screen.at("/tabsBack/id"_json_pointer).get<std::string>(), screen.at("tabsBack"));
  put(upper, "backStripe_top", 0, 0);
  const json& tabs = content.at("tabs");
  // Tab n stands at tabX + (n - 1) x step: the first at tabX, the open second one a step further
  // on.
  const double tabX = tabs.at("/pos/x"_json_pointer).get<double>(),
               tabY = tabs.at("/pos/y"_json_pointer).get<double>();
  const double step = tabs.at("/step/x"_json_pointer).get<double>();
  for (int tab = 1; tab <= 5; ++tab)
    put(upper, "Tab" + std::to_string(tab) + (tab == 2 ? "_down" : "_up"), tabX + (tab - 1) * step, tabY);
  // Two steps along is the third tab, shown with the pointer over it. It follows the loop so that
  // it lies above the tab's normal face.
  put(upper, "Tab_over", tabX + 2 * step, tabY);
  put(upper, screen.at("/bottomFore/id"_json_pointer).get<std::string>(), screen.at("bottomFore"));
  // The layout names only the button's type; the suffix picks the picture of its released state.
  put(upper, layout.at("/btnOk/type"_json_pointer).get<std::string>() + "_up", layout.at("btnOk"));
  put(upper, "GrimoraliaSkullButton", layout.at("skullButton"));

  const auto frame = capture("encyclopedia_art_full.png");
  ASSERT_TRUE(frame);
  // The screen's back shows between the sheet's side and the shelves.
  const double sideRight =
      screen.at("/leftBack/x"_json_pointer).get<double>() + entries.at("GrimoraliaLeftBack").width;
  // The probe sits halfway between the sheet's right side and the shelf's left side, so small
  // shifts of either one do not push it onto the wrong picture.
  const double shelfLeft = shelfX + towers.at("/orcs/back/x"_json_pointer).get<double>();
  expectColour(*frame, static_cast<int>((sideRight + shelfLeft) / 2), 400,
               fillOf(entries.at("ScreenGrimoraliaBack")), "screen back");
  expectColour(*frame, 600, 700, fillOf(entries.at("GrimoraliaLeftBack")), "left back");
  // The open tab stands out from the others; the strip's back between them.
  expectColour(*frame, static_cast<int>(tabX + step - 70), 80, fillOf(entries.at("Tab2_down")), "open tab");
  expectColour(*frame, static_cast<int>(tabX - 70), 80, fillOf(entries.at("Tab1_up")), "tab 1");
  // Half a step past tab 1 is the middle of the gap before tab 2.
  expectColour(*frame, static_cast<int>(tabX + 0.5 * step), 95, fillOf(entries.at("TabsBack")), "tab strip");
  expectColour(*frame, 500, 750, fillOf(entries.at("BottomFore")), "bottom strip");
  // The skull, a pale diamond about its point.
  expectColour(*frame, layout.at("/skullButton/x"_json_pointer).get<int>() - 30,
               layout.at("/skullButton/y"_json_pointer).get<int>(),
               fillOf(entries.at("GrimoraliaSkullButton")), "skull");
  // The sheet's picture, a tower, and its rows' backs.
  expectColour(*frame, static_cast<int>(sheetX + header.at("/tower/x"_json_pointer).get<double>() - 10),
               static_cast<int>(sheetY + header.at("/tower/y"_json_pointer).get<double>() + 25),
               fillOf(entries.at("icons_1_bunkerDenTower")), "sheet picture");
  // Row 0 is the damage row, so its back starts at statsY itself. The probe also ties the layout's
  // choice of back to the catalogue's "stDamageBack".
  expectColour(*frame, static_cast<int>(statsX + 40), static_cast<int>(statsY + 36),
               fillOf(entries.at("stDamageBack")), "damage row");
  // Uses the same origin as the ability pictures above, so a wrong sum in abilityY would move
  // both; the palette check tells whether the back is really visible there.
  expectColour(*frame, static_cast<int>(abilityX + 110), static_cast<int>(abilityY + 38),
               fillOf(entries.at("abLightRedBack")), "ability row");
  // The price's potion stands on its point, its round body just below it.
  expectColour(*frame, static_cast<int>(abilityX + abilities.at("/cost/x"_json_pointer).get<double>()),
               static_cast<int>(abilityY + abilities.at("/cost/y"_json_pointer).get<double>() + 4),
               fillOf(entries.at("AbilityManaCost")), "mana price");
  // The shelf: an icon on its race's back, the lock face, the highlight's rim.
  const auto shelfPoint = [&](std::size_t i) {
    // Turns a button's index into frame pixels by adding the shelf's origin, the same sum that
    // placed the button.
    const json& at = towers.at("positions").at(i);
    return std::pair{static_cast<int>(shelfX + at.at("x").get<double>()),
                     static_cast<int>(shelfY + at.at("y").get<double>())};
  };
  // Button 1 is neither highlighted nor locked, so its icon and the race's back are both
  // uncovered. The second orc tower in the data has to be "denTower2" for the icon probe to hold.
  const auto [denX, denY] = shelfPoint(1);
  expectColour(*frame, denX - 10, denY + 21, fillOf(entries.at("icons_064_denTower2")), "shelf icon");
  expectColour(*frame, denX - 36, denY + 45, fillOf(entries.at("TowerBackOrcs")), "orc back");
  // Button 2 is the one drawn locked above.
  const auto [lockX, lockY] = shelfPoint(2);
  expectColour(*frame, lockX - 30, lockY + 40, fillOf(entries.at("ButtonBackLock")), "lock face");
  // Button 0 carries the highlight. Its probe is 39 pixels left of the button's point, at the same
  // height.
  const auto [overX, overY] = shelfPoint(0);
  // The highlight's rim is a bright line inside its glow.
  expectColour(*frame, overX - 39, overY, fillOf(entries.at("grimoralia_right_panel_button_over")),
               "highlight");
  // The pictures the atlases hold turned, copied by the stage itself, show
  // exactly as SDL's own triangles draw them.
  stage->setDirectCopies(false);
  const auto sdl = stage->capture();
  // Switched back before the check below, which may leave the test early.
  stage->setDirectCopies(true);
  ASSERT_TRUE(sdl);
  int differ = 0;
  for (int y = 0; y < sdl->height(); ++y) {
    for (int x = 0; x < sdl->width(); ++x) {
      // The counter rises only for pixels that differ, because && stops at the first false side.
      // With 500 differing pixels the first three are reported with their colours and the final
      // check reports 500.
      if (frame->getPixel32(x, y) != sdl->getPixel32(x, y) && ++differ <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << frame->getPixel32(x, y)
                      << ", SDL drew " << sdl->getPixel32(x, y);
      }
    }
  }
  EXPECT_EQ(differ, 0);
}

TEST_F(EncyclopediaArtCapture, TheWindowOverAMissionWithThreeSmallSheets) {
  const json content = data::grimoralia::GrimoraliaData::getData().at("iPad");
  const json layout = data::ScrGrimoralia::getData().at("iPad");
  const json& left = content.at("/screen/wndLeft"_json_pointer);
  // In a mission the window has an origin of its own, different from the one used on the full
  // screen.
  const double windowX = left.at("/inGameOptions/x"_json_pointer).get<double>();
  const double windowY = left.at("/inGameOptions/y"_json_pointer).get<double>();
  lower->enableBack(true, 0, 0.6);  // the mission behind, dimmed

  put(lower, "GrimoraliaInGameBack", windowX, windowY);
  // Three small tower sheets side by side, their backs scaled to the slots.
  const json& three = content.at("/screen/tipTemplates/three"_json_pointer);
  // The catalogue entry gives the art's natural size, which the scaling of the slots needs.
  const ArtEntry& slotBack = entries.at(three.at("back").get<std::string>());
  const json& small = content.at("/screen/wndLeftSmall"_json_pointer);
  // A common vertical shift for all three sheets, on top of each slot's own y.
  const double shift = left.at("/inGameTextWindowOptions/y"_json_pointer).get<double>();
  const char* const sheetTowers[] = {"denTower", "cryptTower", "templeTower"};
  for (int i = 0; i < 3; ++i) {
    // The slots come from the template for three sheets; a geometry list with fewer entries would
    // throw here.
    const json& slot = three.at("geometry").at(i);
    const double x = windowX + slot.at("x").get<double>(), y = windowY + slot.at("y").get<double>() + shift;
    // Slot size over art size: a back 200 pixels wide in a slot of 150 would be drawn at 0.75. The
    // two axes are scaled independently, so the back may be stretched.
    put(lower, slotBack.id, x, y, slot.at("backWidth").get<double>() / slotBack.width,
        slot.at("backHeight").get<double>() / slotBack.height);
    // The scale applies to the icon alone; its position inside the small sheet is used as given.
    const double scale = small.at("scale").get<double>();
    put(lower, gui::SubtypeConverter::createIconName(sheetTowers[i], "1"),
        x + small.at("/header/tower/x"_json_pointer).get<double>(),
        y + small.at("/header/tower/y"_json_pointer).get<double>(), scale, scale);
    put(lower, "TitleSeparator", small.at("/header/titleSeparator"_json_pointer), x, y);
  }
  put(lower, "ScrollBarBack", left.at("leftScrollBarInGame"), windowX, windowY);

  // The curtain and the window's bottom share one layout point, as do the roll and the header's
  // back after them. In both pairs the second call covers the first, so their order must stay.
  put(upper, "shtorka_down", left.at("inGameWndBottom"), windowX, windowY);
  put(upper, "GrimoraliaInGameWindowBottom", left.at("inGameWndBottom"), windowX, windowY);
  put(upper, "snorka_up", left.at("inGameTitleBack"), windowX, windowY);
  put(upper, "GrimoraliaInGameTowerBack", left.at("inGameTitleBack"), windowX, windowY);
  put(upper, layout.at("/btnOkInGame/type"_json_pointer).get<std::string>() + "_up", layout.at("btnOkInGame"),
      windowX, windowY);

  const auto frame = capture("encyclopedia_art_window.png");
  ASSERT_TRUE(frame);
  // The header's back lies over the curtain's roll; the window's back shows between the slots.
  const double titleX = windowX + left.at("/inGameTitleBack/x"_json_pointer).get<double>();
  const double titleY = windowY + left.at("/inGameTitleBack/y"_json_pointer).get<double>();
  const ArtEntry& headerBack = entries.at("GrimoraliaInGameTowerBack");
  // titleX - anchorX is the left edge of the header's back. The probe goes 12 pixels in from there
  // and, with half the height added to the top edge, to its vertical middle.
  expectColour(*frame, static_cast<int>(titleX - headerBack.anchorX + 12),
               static_cast<int>(titleY - headerBack.anchorY + headerBack.height / 2), fillOf(headerBack),
               "header back");
  // The middle slot's x plus its width is its right edge; two pixels further lies the gap before
  // the third slot, where the window's own back must show.
  const json& middleSlot = three.at("geometry").at(1);
  expectColour(*frame,
               static_cast<int>(windowX + middleSlot.at("x").get<double>() +
                                middleSlot.at("backWidth").get<double>() + 2),
               static_cast<int>(windowY + 300), fillOf(entries.at("GrimoraliaInGameBack")), "window back");
  // Twenty pixels in from the left edge of the same middle slot, so the sheet's scaled back is met
  // instead of the gap.
  expectColour(*frame, static_cast<int>(windowX + three.at("/geometry/1/x"_json_pointer).get<double>() + 20),
               static_cast<int>(windowY + 400), fillOf(slotBack), "small sheet's back");
  // Measured from the same layout point at which the curtain was placed, at a spot where the
  // window's bottom drawn over it leaves it visible.
  expectColour(*frame,
               static_cast<int>(windowX + left.at("/inGameWndBottom/x"_json_pointer).get<double>() + 20),
               static_cast<int>(windowY + left.at("/inGameWndBottom/y"_json_pointer).get<double>() + 50),
               fillOf(entries.at("shtorka_down")), "bottom curtain");
}

}  // namespace
}  // namespace render
