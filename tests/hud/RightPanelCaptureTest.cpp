// The right panel over the running mission, drawn headless by the runner's
// visual manager over the generated atlases and kept in the build tree for a
// look: (1) the meteor targeted, with red prices and the power-up marker
// (tests/artifacts/hud_meteor_targeted.png); (2) the den selected with the
// pointer on the attack line (tests/artifacts/hud_den_markers.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/MouseDeviceControl.h"
#include "atlasgen/ArtCatalogue.h"
#include "hud/AttackLine.h"
#include "hud/HudCapture.h"
#include "hud/HudFixture.h"
#include "hud/RightPanel.h"
#include "hud/item/AttackLineIcon.h"
#include "hud/item/IRPIcon.h"
#include "hud/item/IconAndText.h"
#include "hud/item/RPIcon.h"
#include "metagame/MissionRestrictions.h"
#include "mission/Mission.h"
#include "platform/display/BitmapData.h"
#include "purchases/PremiumCurrency.h"
#include "render/RenderLayerNME.h"
#include "veltmark/actor/database/ActorReference.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/tdengine/spawner/SpawnSquad.h"
#include "veltmark/tdengine/spawner/SpawnWave.h"
#include "veltmark/tdengine/spawner/UnitSpawner.h"

namespace hud::test {
namespace {

using platform::display::BitmapData;
using platform::display::Point;
using platform::display::Rectangle;

// The gold the hovered wave's icon back draws its lit rim in.
constexpr std::uint32_t FRAME_MARK = 0xFFE070;

// Some red text pixels: the warning colour of a price.
bool hasRed(const BitmapData& frame, const Rectangle& area) {
  for (int y = static_cast<int>(area.y); y < static_cast<int>(area.bottom()); ++y)
    for (int x = static_cast<int>(area.x); x < static_cast<int>(area.right()); ++x) {
      const std::uint32_t p = frame.getPixel32(x, y);
      if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 60 && (p & 0xFF) < 60) return true;
    }
  return false;
}

// Every picture the panel, its icons, the attack line and the markers ask
// for by name has its art.
TEST(PanelArt, EveryNamedPictureIsInTheInterfaceAtlas) {
  const tools::atlasgen::ArtCatalogue art = capture::artCatalogue();
  const tools::atlasgen::AtlasSpec* atlas = art.findAtlas("interface");
  ASSERT_NE(atlas, nullptr);
  const auto has = [atlas](std::string_view id) {
    for (const auto& entry : atlas->entries)
      if (entry.id == id) return true;
    return false;
  };
  for (const auto& [unit, id] : item::AttackLineIcon::unitIconTable())
    EXPECT_TRUE(has(id)) << unit << ": " << id;
  EXPECT_TRUE(has(item::AttackLineIcon::DEFAULT_UNIT_ICON));
  for (const char* id : {"RPTIconBackClass",     "RPTIconBackGreenClass",
                         "RPTIconBackRedClass",  "RPTIconBackBlueClass",
                         "RPTIconGreenClass",    "RPTIconBraunStripeClass",
                         "RPTIconShadow2Class",  "RPTIconSunlightClass",
                         "RPTIconFrameClass",    "RPTIconDiamondSetClass",
                         "RPTIconFrame_over",    "RPTIconFrame2_over",
                         "RPTIconShadow22Class", "RPTIconSunlight2Class",
                         "RPTIconBlue2Class",    "RPSIconGreenClass",
                         "RPSIconSpecialClass",  "RPSIconEmptyClass",
                         "RPSIconFrameClass",    "RPSIconDiamondSetClass",
                         "RPSIconFrame_over",    "RIconShadowClass",
                         "RIconSunlightClass",   "RPIconLockClass",
                         "rightpanel_top_coner", "TouchMeClass",
                         "MeteorCursorRadClass", "FearCursorClass",
                         "TileMarkerGreenClass", "TileMarkerRedClass",
                         "UnitIconBackClass",    "UnitIconBackIPhoneClass",
                         "RightPanelClass",      "SidePanelBackClass"})
    EXPECT_TRUE(has(id)) << id;
  EXPECT_FALSE(has("Unk spell cursor")) << "the placeholder stands in";
}

class PanelCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    hud.runner().def().deviceControl = mouse;
    hud.runner().beforeFrame = [this](MissionRunner&) { mouse->process(HudMission::TICK); };
    hud.runner().frame();
    hud.mission().get_missionRestrictions()->updateRestrictions(99, 0);
    for (int i = 0; i < 40; ++i) hud.runner().frame();
  }
  RightPanel& panel() { return *hud.root().rightPanel; }
  item::IRPIcon& icon(const std::string& name) { return *panel().getIcon(name); }
  void moveTo(const Point& p) {
    hud.stage().injectMouseMove(p.x, p.y);
    hud.runner().frame();
  }
  void click(const Point& p) {
    hud.stage().injectMouseMove(p.x, p.y);
    hud.stage().injectMouseButton(true, 0, p.x, p.y);
    hud.runner().frame();
    hud.stage().injectMouseButton(false, 0, p.x, p.y);
    hud.runner().frame();
  }
  std::shared_ptr<BitmapData> capture(const char* name) {
    hud.stage().step();
    auto frame = hud.stage().capture();
    if (!frame) return frame;
    EXPECT_TRUE(capture::keepPng(*frame, name));
    return frame;
  }

  HudMission hud;
  std::shared_ptr<app::MouseDeviceControl> mouse =
      veltmark::core::create<app::MouseDeviceControl>(hud.runner().visualManager()->root);
};

TEST_F(PanelCapture, TheMeteorTargetedShowsItsCursorLitButtonRedPricesAndTheMarker) {
  mission::Mission& mission = hud.mission();
  mission.def->premiumCurrency->addSkulls(120 - mission.def->premiumCurrency->getSkulls());
  hud.root().get_goldParameter()->set_value(mission.getTowerCost("Orcs") - 1);
  hud.root().get_manaParameter()->set_value(mission.getSpellCost("meteorSpell"));
  hud.runner().frame();
  const Point meteor = icon("meteorSpell").image->localToGlobal({25, 20});
  click(meteor);
  ASSERT_EQ(panel().state, "meteorSpell");
  const Point target = hud.tileCentre(12, 14);
  moveTo(target);
  ASSERT_TRUE(panel().frameMeteor->get_visible());
  const auto frame = capture("hud_meteor_targeted.png");
  ASSERT_TRUE(frame);

  // The overlay is a thin fiery edge round the map area: flames along its
  // top edge, the field in its middle clear, nothing of it right of the map.
  auto& overlay = *panel().frameMeteor;
  EXPECT_EQ(overlay.getBounds(hud.root().image.get()).right(), 896) << "the map area's width";
  const auto flames = capture::artPaletteOf("interface_2", "FrameMeteorClass");
  EXPECT_GT(capture::shareOfArt(*frame, {400, 0, 96, 5}, flames), 0.6) << "the flames along the top";
  EXPECT_LT(capture::shareOfArt(*frame, capture::boxAround(overlay.localToGlobal({448, 300}), 30), flames),
            0.3)
      << "the field clear";

  // The cursor and the buttons' lights are see-through: the next frame
  // drawn without them shows what each one tints.
  const auto lightOf = [this](const char* name) { return dynamic_cast<item::RPIcon&>(icon(name)).sunlight; };
  const std::shared_ptr<veltmark::graphic::VltViewObject> tints[] = {
      panel().cursorPlace, lightOf("meteorSpell"), lightOf("terrorSpell")};
  for (const auto& view : tints) view->set_alpha(0);
  hud.runner().frame();
  const auto bare = capture("hud_meteor_targeted_bare.png");
  ASSERT_TRUE(bare);
  for (const auto& view : tints) view->set_alpha(1);
  EXPECT_GT(capture::tintedTowards(*frame, *bare, capture::boxAround({target.x + 12, target.y}, 1),
                                   capture::objectColour("MeteorCursorRadClass")),
            10)
      << "the cursor";

  // The meteor's light lies over its picture; the terror's button, not lit,
  // shows its own picture.
  const auto buttonCentre = [this](const char* name) { return icon(name).image->localToGlobal({25, 32}); };
  const std::uint32_t light = capture::artColour("interface", "RIconSunlightClass");
  EXPECT_GT(capture::tintedTowards(*frame, *bare, capture::boxAround(buttonCentre("meteorSpell"), 10), light),
            10)
      << "the meteor's button lit";
  EXPECT_LT(std::abs(capture::tintedTowards(*frame, *bare,
                                            capture::boxAround(buttonCentre("terrorSpell"), 10), light)),
            0.5)
      << "the terror's button dark";
  EXPECT_GT(capture::shareOfArt(*frame, capture::boxAround(buttonCentre("terrorSpell"), 10),
                                capture::artPaletteOf("interface", "RPSIconBlueClass")),
            0.2)
      << "the terror's picture";

  // One gold short of the den: every tower price in red; the meteor's price,
  // covered by the mana, not.
  for (const char* tower : {"denTower", "cryptTower", "templeTower"}) {
    const Point label = icon(tower).text->image->localToGlobal({0, 0});
    EXPECT_TRUE(hasRed(*frame, {label.x - 30, label.y - 12, 60, 24})) << tower << "'s price in red";
  }
  // Each tower card shows whole in its own slot of the panel: its picture,
  // the coin of its price, and wood between the cards and below the last.
  const struct {
    const char* name;
    const char* picture;
  } cards[] = {{"denTower", "RPTIconGreenClass"},
               {"cryptTower", "RPTIconBlueClass"},
               {"templeTower", "RPTIconRedClass"}};
  const auto wood = capture::artPaletteOf("interface", "RightPanelClass");
  for (const auto& card : cards) {
    const auto& view = icon(card.name).image;
    EXPECT_GT(capture::shareOfArt(*frame, capture::boxAround(view->localToGlobal({26, -10}), 3),
                                  capture::artPaletteOf("interface", card.picture)),
              0.3)
        << card.name << "'s picture";
    EXPECT_GT(
        capture::shareOfArt(*frame, capture::boxAround(icon(card.name).text->icon->localToGlobal({0, 0}), 2),
                            capture::artPaletteOf("object", "TextIconGoldClass")),
        0.5)
        << card.name << "'s coin";
    EXPECT_GT(capture::shareOfArt(*frame, capture::boxAround(view->localToGlobal({26, 27}), 1), wood), 0.5)
        << "wood below " << card.name;
    // The tower stands above its price: none of it under the digits.
    const Point price = icon(card.name).text->image->localToGlobal({0, 0});
    // The picture lies on the card over its two backs and the price's stripe.
    const auto picture =
        std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view)->getChildAt(3);
    const auto box = picture->getBounds(picture.get());
    EXPECT_LE(picture->localToGlobal({box.x, box.bottom()}).y, price.y - 4)
        << card.name << "'s price clear of its picture";
  }
  // A spell's price is outlined, as the HUD's other amounts, so that it
  // reads in red as in white.
  for (const char* spell : {"meteorSpell", "terrorSpell"})
    EXPECT_FALSE(icon(spell).text->textField()->get_filters().empty()) << spell << "'s price outlined";
  // Every card's gem lies on the card clear of its rim: drawn again as the
  // views stand without the gems, the 3 pixels inside each card's right
  // edge are what they were.
  const auto redraw = [&] {
    auto& views = *hud.runner().visualManager();
    for (const auto& layer : views.layers) layer->processRender(views);
    return hud.stage().capture();
  };
  const char* const CARDS[] = {"denTower", "cryptTower", "templeTower", "meteorSpell", "terrorSpell"};
  const auto withGems = redraw();
  for (const char* name : CARDS) dynamic_cast<item::RPIcon&>(icon(name)).frameDiamond->set_visible(false);
  const auto gemless = redraw();
  for (const char* name : CARDS) dynamic_cast<item::RPIcon&>(icon(name)).frameDiamond->set_visible(true);
  ASSERT_TRUE(withGems && gemless);
  for (const char* name : CARDS) {
    auto& card = dynamic_cast<item::RPIcon&>(icon(name));
    const auto back =
        std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(card.image)->getChildAt(0);
    const auto local = back->getBounds(back.get());
    const Point from = back->localToGlobal({local.x, local.y}),
                to = back->localToGlobal({local.right(), local.bottom()});
    int changed = 0, onCard = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
      for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
        const bool differs = withGems->getPixel32(x, y) != gemless->getPixel32(x, y);
        onCard += differs;
        if (x >= static_cast<int>(to.x) - 3) changed += differs;
      }
    EXPECT_GT(onCard, 0) << name << "'s gem shown";
    EXPECT_EQ(changed, 0) << name << "'s gem on the card's rim";
  }
  // A spell's price is centred on its card (the label lays its sign and
  // digits out about its origin; the card hangs from its top-left corner).
  for (const char* spell : {"meteorSpell", "terrorSpell"}) {
    auto& card = dynamic_cast<item::RPIcon&>(icon(spell));
    const auto back =
        std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(card.image)->getChildAt(0);
    const auto local = back->getBounds(back.get());
    const double left = back->localToGlobal({local.x, 0}).x,
                 right = back->localToGlobal({local.right(), 0}).x;
    EXPECT_NEAR(card.text->image->localToGlobal({0, 0}).x, (left + right) / 2, 1) << spell << "'s price";
  }
  EXPECT_GT(capture::shareOfArt(
                *frame, capture::boxAround(icon("templeTower").image->localToGlobal({26, 40}), 4), wood),
            0.7)
      << "nothing under the temple's card";
  const Point meteorPrice = icon("meteorSpell").text->image->localToGlobal({0, 0});
  EXPECT_FALSE(hasRed(*frame, {meteorPrice.x - 10, meteorPrice.y - 2, 60, 20})) << "the meteor's price";

  EXPECT_GT(capture::shareOfArt(*frame, capture::boxAround(panel().touchMe->localToGlobal({0, 0}), 6),
                                capture::artPaletteOf("object", "TouchMeClass")),
            0.5)
      << "the power-up marker";
  const Point skull = panel().skull->icon->localToGlobal({0, 0});
  EXPECT_GT(capture::shareOfArt(*frame, capture::boxAround(skull, 4),
                                capture::artPaletteOf("object", "TextIconSkullClass")),
            0.5)
      << "the skull counter";

  // The attack line's column: the next waves' backs, one above the other at
  // the right edge, with their units' pictures on them. A back is probed
  // inside its rounded rim, whose drawn pixels shift with where the picture
  // lies on its page.
  AttackLine& line = *hud.root().m_attackLine;
  ASSERT_GE(line.m_allIcons.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const item::AttackLineIcon& waveIcon = *line.m_allIcons[i];
    const Point corner = waveIcon.image->localToGlobal({0, 0});
    EXPECT_GE(corner.x, 976) << "wave " << i + 1 << " in the column";
    EXPECT_GT(capture::shareOf(*frame, {corner.x + 5, corner.y + 5, 6, 6},
                               capture::objectColour("UnitIconBackClass")),
              0.5)
        << "wave " << i + 1 << "'s back";
    const auto squad = hud.mission().get_spawner()->getWaveByIndex(static_cast<int>(i))->getSquadAt(0);
    ASSERT_TRUE(squad && squad->unit);
    const std::string unitId = item::AttackLineIcon::getUnitIconID(squad->unit->subName);
    // The first squad's picture stands on the icon's corner: the hero's
    // body in the middle of its picture.
    EXPECT_GT(capture::shareOfArt(*frame, capture::boxAround({corner.x + 17, corner.y + 20}, 2),
                                  capture::artPaletteOf("interface", unitId)),
              0.5)
        << "wave " << i + 1 << "'s unit " << unitId;
  }
}

TEST_F(PanelCapture, TheDenSelectedMarksTheMapAndTheHoveredWaveShowsItsHint) {
  const Point den = icon("denTower").image->localToGlobal({26, 0});
  click(den);
  ASSERT_EQ(panel().buildMask, 4);
  AttackLine& line = *hud.root().m_attackLine;
  ASSERT_GE(line.m_allIcons.size(), 2u);
  const auto& hovered = *line.m_allIcons[1];
  moveTo(hovered.image->localToGlobal({10, 10}));
  moveTo(hovered.image->localToGlobal({12, 12}));
  const auto hint = hud.hints().getHintWindow(GameHints::HID_DEFAULT);
  ASSERT_TRUE(hud.hints().IsVisible(GameHints::HID_DEFAULT));
  const auto frame = capture("hud_den_markers.png");
  ASSERT_TRUE(frame);

  const auto* flat =
      dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(hud.root().get_buildMarkersLayer().get());
  ASSERT_NE(flat, nullptr);
  int green = 0;
  int red = 0;
  // A marker is a see-through wash in corner brackets: its upper left
  // bracket shows the marker's own colours over any ground.
  static const auto greenMarker = capture::artPaletteOf("object", "TileMarkerGreenClass");
  static const auto redMarker = capture::artPaletteOf("object", "TileMarkerRedClass");
  for (const auto& marker : flat->children()) {
    const Point at{hud.mapView().getScreenX(marker->get_x() + 3),
                   hud.mapView().getScreenY(marker->get_y() + 3)};
    if (at.x < 0 || at.y < 0 || at.x > 880 || at.y > 700) continue;
    if (capture::shareOfArt(*frame, capture::boxAround(at, 2), greenMarker) > 0.25) ++green;
    if (capture::shareOfArt(*frame, capture::boxAround(at, 2), redMarker) > 0.25) ++red;
  }
  EXPECT_GT(green, 0) << "green markers on the map";
  EXPECT_GT(red, 0) << "red markers on the map";
  auto* back = dynamic_cast<veltmark::graphic::IVltAnimation*>(hovered.backs_[0].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_currentFrame(), 2) << "the hovered icon highlighted";
  // The lit frame of the back has a gold rim along its bottom edge; the
  // plain one of the next icon has not.
  const auto rimShare = [&frame](const item::AttackLineIcon& icon) {
    const Point corner = icon.image->localToGlobal({0, 0});
    const double bottom = icon.backs_[0]->get_height();
    return capture::shareOf(*frame, {corner.x + 6, corner.y + bottom - 3, 22, 3}, FRAME_MARK, 48);
  };
  ASSERT_GE(line.m_allIcons.size(), 3u);
  EXPECT_GT(rimShare(hovered), 0.1) << "the hovered icon's back lit";
  EXPECT_LT(rimShare(*line.m_allIcons[2]), 0.05) << "the next icon's back plain";
  const Point hintAt = hint->get_image()->localToGlobal({0, 0});
  const Point iconAt = hovered.image->localToGlobal({0, 0});
  EXPECT_LT(hintAt.x, iconAt.x) << "the hint beside the icon, on its left";
  EXPECT_GT(capture::shareOfArt(*frame, capture::boxAround({hintAt.x + 10, hintAt.y + 10}, 3),
                                capture::artPaletteOf("object", "HintBackClass")),
            0.5)
      << "the hint's back";
  EXPECT_EQ(hovered.hintText.rfind("Attack Wave: #2/", 0), 0u);
}

// A campaign level with more waves than the column has room for: every wave
// icon shown stands whole below the panel's top plank, and each squad's
// count stands on the band under its hero's picture, clear of his legs.
TEST(AttackLineCapture, EveryShownWaveStandsWholeBelowThePlankWithItsCountUnderItsPicture) {
  HudMission hud(HudMission::levelOptions(5));
  hud.runner().frame();
  for (int i = 0; i < 40; ++i) hud.runner().frame();
  hud.stage().step();
  const auto frame = hud.stage().capture();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(capture::keepPng(*frame, "hud_attack_line.png"));
  AttackLine& line = *hud.root().m_attackLine;
  ASSERT_GE(line.m_allIcons.size(), 12u) << "a level whose column runs past the screen's top";
  // A view's drawn rectangle on the stage.
  const auto onStage = [](veltmark::graphic::VltViewObject& view) {
    const Rectangle local = view.getBounds(&view);
    const Point a = view.localToGlobal({local.x, local.y});
    const Point b = view.localToGlobal({local.right(), local.bottom()});
    return Rectangle{a.x, a.y, b.x - a.x, b.y - a.y};
  };
  // The same picture without the counts: where the two differ, a count's
  // letters lie.
  for (const auto& icon : line.m_allIcons)
    if (auto* squads =
            icon ? dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(icon->image.get()) : nullptr)
      for (const auto& squad : squads->children())
        if (auto* views = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(squad.get()))
          views->getChildAt(2)->set_visible(false);
  const double placeBefore = line.m_iconsPlace->get_y();
  hud.runner().frame();
  hud.stage().step();
  const auto bare = hud.stage().capture();
  ASSERT_EQ(line.m_iconsPlace->get_y(), placeBefore) << "the column moved between the two pictures";
  ASSERT_TRUE(bare);
  const auto plank = hud.root().rightPanel->m_panel->getChildByName("top");
  ASSERT_TRUE(plank) << "the panel's top plank";
  const double plankBottom = onStage(*plank).bottom();
  int shown = 0, hidden = 0;
  for (const auto& icon : line.m_allIcons) {
    if (!icon) continue;
    const Rectangle box = onStage(*icon->image);
    if (!icon->image->get_visible()) {
      ++hidden;
      continue;
    }
    ++shown;
    EXPECT_GE(box.y, plankBottom) << "a wave icon cut by the plank: " << box.y;
    // Each squad of the icon: its picture, then its count's letters below it.
    const auto* squads = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(icon->image.get());
    ASSERT_NE(squads, nullptr);
    for (const auto& squadView : squads->children()) {
      auto* squad = dynamic_cast<veltmark::graphic::VltViewObjectContainer*>(squadView.get());
      ASSERT_NE(squad, nullptr);
      ASSERT_EQ(squad->get_numChildren(), 3);
      // The squad's back hangs from the squad's origin; its picture from
      // the back's top left corner.
      const Point corner = squad->localToGlobal({0, 0});
      const double backBottom = corner.y + squad->getChildAt(0)->get_height();
      const Rectangle picture = onStage(*squad->getChildAt(1));
      // The squad above a squad of the same wave hangs 6 pixels into it:
      // its count's foot may show there.
      int inkTop = static_cast<int>(backBottom);
      for (int y = static_cast<int>(corner.y) + 6;
           y < static_cast<int>(backBottom) && inkTop == static_cast<int>(backBottom); ++y)
        for (int x = static_cast<int>(corner.x); x < static_cast<int>(corner.x) + 34; ++x)
          if (frame->getPixel32(x, y) != bare->getPixel32(x, y)) {
            inkTop = y;
            break;
          }
      int inkBottom = inkTop;
      for (int y = inkTop; y < static_cast<int>(backBottom); ++y)
        for (int x = static_cast<int>(corner.x); x < static_cast<int>(corner.x) + 34; ++x)
          if (frame->getPixel32(x, y) != bare->getPixel32(x, y)) {
            inkBottom = y + 1;
            break;
          }
      if (corner.y < plankBottom) continue;
      EXPECT_LT(inkTop, backBottom) << "the count is drawn";
      EXPECT_LE(inkBottom, backBottom - 6) << "the count's foot under the squad stacked below it";
      EXPECT_GE(inkTop, picture.bottom()) << "the count over the hero's picture at y " << picture.y;
    }
  }
  EXPECT_GE(shown, 6);
  EXPECT_GT(hidden, 0) << "the waves past the plank wait unseen";
}

}  // namespace
}  // namespace hud::test
