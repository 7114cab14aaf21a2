// The skills screen and the two ends of the badges' pages from start-up,
// headless over the built assets, each kept as a picture in the build's test
// artifacts and probed at known places: the skill and race icons where the
// layout puts them, an earned and a locked badge cell, the page dots; every
// text reads on the art behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "e2e/Legibility.h"
#include "gui/GameCapture.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenSkills.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "hud/HudCapture.h"
#include "progress/Profile.h"
#include "progress/XPConverter.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

namespace capture = hud::test::capture;

class MeritCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  template <class Screen>
  std::shared_ptr<Screen> readyTop() {
    std::shared_ptr<Screen> screen;
    EXPECT_TRUE(runUntil([&] {
      screen = topAs<Screen>();
      return screen && screen->state == app::GameScreen::STATE_READY && !game().transitionOn;
    }));
    stage->runFrames(3, FRAME_MS);
    return screen;
  }
  // The share of a small box around (x, y) drawn in the colours of the art.
  static double artShare(const platform::display::BitmapData& frame, double x, double y, const std::string& atlas,
                         const std::string& id, bool frames = false) {
    return capture::shareOfArt(frame, capture::boxAround({x, y}, 3),
                               frames ? capture::artPaletteOfFrames(atlas, id) : capture::artPaletteOf(atlas, id));
  }

  static int brightness(std::uint32_t argb) {
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
  }

  // The game on the campaign map with a profile of rank 6 whose first and
  // last badges of the list are earned.
  std::shared_ptr<ScreenMap> startOnMap() {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] { return topAs<ScreenTitle>() && top()->state == app::GameScreen::STATE_READY; }));
    profile = veltmark::core::create<progress::Profile>(true);
    profile->path = "kx5_profile1";
    profile->set_xp(progress::XPConverter::getXpByRank(6));
    profile->stopXPAnimation();
    profile->get_badges()->__openBadge(0);
    profile->get_badges()->__openBadge(profile->get_badges()->get_count() - 1);
    game().onScreenTitleStart(profile);
    auto map = readyTop<ScreenMap>();
    stage->runFrames(10, FRAME_MS);
    return map;
  }

  render::test::TempFolder storage;
  std::shared_ptr<progress::Profile> profile;
};

TEST_F(MeritCapture, SkillsScreenShowsTheTreesIconsAndReadableTexts) {
  auto map = startOnMap();
  ASSERT_TRUE(map);
  click(map->m_btnSkills->get_image());
  auto skills = readyTop<ScreenSkills>();
  ASSERT_TRUE(skills);
  click(skills->m_iconsUndead[0]->root);
  click(skills->m_btnIncSkill->get_image());
  stage->runFrames(2, FRAME_MS);
  const auto shot = keep("merit-skills.png");

  // The trees: an icon of each where the layout puts it (the first skill's
  // root at the band's origin + the second row's offset), open skills in
  // their colours, the locked last skill greyed.
  for (const auto& icons : {skills->m_iconsOrc, skills->m_iconsUndead, skills->m_iconsDemon}) {
    const auto first = icons[0]->root->localToGlobal({40, 50});
    EXPECT_GT(artShare(*shot, first.x, first.y, "scrskills", "AllSkillsIconsClass", true), 0.5);
    const auto last = icons[9]->root->localToGlobal({40, 50});
    EXPECT_GT(artShare(*shot, last.x, last.y, "scrskills", "AllSkillsIconsDisabled", true), 0.5);
  }
  EXPECT_EQ(static_cast<int>(skills->m_iconsOrc[0]->root->localToGlobal({0, 0}).x), 200 - 25);
  // The race icons, and the level marker over the skill that got a point.
  for (const auto& [race, id] : {std::pair{skills->m_raceOrcs, "SkillsOrcs"}, std::pair{skills->m_raceUndead, "SkillsUndead"},
                                 std::pair{skills->m_raceDemons, "SkillsDemons"}}) {
    const auto at = race->spRoot->localToGlobal({48, 20});
    EXPECT_GT(artShare(*shot, at.x, at.y, "scrskills", id), 0.5) << id;
  }
  const auto marker = skills->m_iconsUndead[0]->root->localToGlobal({-2 + 84 * 0.2, 1 + 9});
  EXPECT_GT(artShare(*shot, marker.x, marker.y, "scrskills", "SkillsUpgradeMarker", true), 0.5) << "the first gem lit";
  EXPECT_TRUE(e2e::legible(*shot, skills->renderLayer));
  profile.reset();
}

TEST_F(MeritCapture, BadgesFirstAndLastPagesShowEarnedAndLockedCells) {
  auto map = startOnMap();
  ASSERT_TRUE(map);
  click(map->m_btnBadges->get_image());
  auto badges = readyTop<ScreenBadges>();
  ASSERT_TRUE(badges);
  const auto first = keep("merit-badges-first.png");
  const auto dotCentre = [&](std::size_t i) { return badges->m_dots[i]->localToGlobal({8, -12}); };

  // Cell 1 earned: its icon bare in its socket; cell 2 locked: the mask over it.
  EXPECT_GT(artShare(*first, 56 + 70, 100 + 75, "scrbadges", "AllBadgeIcons", true), 0.5) << "an earned icon";
  EXPECT_GT(artShare(*first, 517 + 70, 100 + 75 - 30, "scrbadges", "BadgeMaskDisabled"), 0.5) << "the mask";
  EXPECT_GT(artShare(*first, 56 + 300, 100 + 20, "scrbadges", "BadgeFrame", true), 0.5) << "the name's band";
  const auto current = dotCentre(0), other = dotCentre(1);
  EXPECT_GT(artShare(*first, current.x, current.y, "scrbadges", "NavigateDot", true), 0.5);
  EXPECT_GT(brightness(first->getPixel32(static_cast<int>(current.x), static_cast<int>(current.y))),
            brightness(first->getPixel32(static_cast<int>(other.x), static_cast<int>(other.y))) + 100)
      << "the current page's dot is lit";
  EXPECT_TRUE(e2e::legible(*first, badges->renderLayer)) << "the first page";

  for (std::size_t page = 1; page < badges->m_dots.size(); ++page) click(badges->m_btnRight->get_image());
  stage->runFrames(2, FRAME_MS);
  const auto last = keep("merit-badges-last.png");
  EXPECT_EQ(badges->m_scroller->get_pageX(), badges->m_scroller->getPageCount() - 1);
  // The last page holds the rest of the list; its last cell is earned.
  const int place = (profile->get_badges()->get_count() - 1) % 8;
  const double cx = (place % 2 == 0 ? 56 : 517) + 70, cy = 100 + (place / 2) * 160 + 75;
  EXPECT_GT(artShare(*last, cx, cy, "scrbadges", "AllBadgeIcons", true), 0.5) << "the last badge, earned";
  EXPECT_GT(artShare(*last, 56 + 70, 100 + 75 - 30, "scrbadges", "BadgeMaskDisabled"), 0.5) << "a locked one";
  const auto lastDot = dotCentre(badges->m_dots.size() - 1);
  EXPECT_GT(brightness(last->getPixel32(static_cast<int>(lastDot.x), static_cast<int>(lastDot.y))),
            brightness(last->getPixel32(static_cast<int>(current.x), static_cast<int>(current.y))) + 100);
  EXPECT_TRUE(e2e::legible(*last, badges->renderLayer)) << "the last page";
  profile.reset();
}

}  // namespace
}  // namespace gui
