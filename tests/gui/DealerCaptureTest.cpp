// The power-up dealer over a running mission, headless: each power-up's
// caption stands whole in the cloud, clear of the quit button, and a chosen
// power-up turns into its confirm face, which shows what a second tap does.
// The frames are kept in the build's test artifacts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "app/GameApp.h"
#include "gui/GameCapture.h"
#include "gui/GrimoraliaProbe.h"
#include "gui/ScreenFit.h"
#include "gui/ScreenInAppPurchase.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenTitle.h"
#include "gui/item/TextButton.h"
#include "hud/HudCapture.h"
#include "hud/item/HWCompleteIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "platform/display/BitmapData.h"
#include "progress/Profile.h"
#include "purchases/PremiumCurrency.h"
#include "render/RenderFixtures.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

namespace probe = test::grimoralia_probe;
using probe::Rect;

class DealerCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  // A new game in the first slot and the dealer opened, with skulls enough
  // for one of its power-ups.
  std::shared_ptr<ScreenInAppPurchase> openDealer() {
    const std::shared_ptr<ScreenMap> map = mapOfANewGame();
    if (!map) return nullptr;
    // The dealer as the mission opens it; what it shows needs no mission.
    game().profile->premiumCurrency->addSkulls(120);
    game().onScreenMissionInApp(nullptr);
    auto dealer = readyTop<ScreenInAppPurchase>();
    EXPECT_TRUE(dealer);
    return dealer;
  }

  render::test::TempFolder storage;
};

TEST_F(DealerCapture, EachCaptionStandsClearOfTheQuitButtonAndTheChosenPowerUpShowsItsConfirmFace) {
  const auto dealer = openDealer();
  ASSERT_TRUE(dealer);
  const Rect quit = probe::stageBounds(dealer->m_btnQuit->get_image());
  const auto caption =
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(dealer->m_cloudTextCaption);
  ASSERT_TRUE(caption);
  const struct {
    std::shared_ptr<hud::item::HWCompleteIcon> button;
    const char* name;
  } powerUps[] = {{dealer->m_btnBuyGold, "gold"},
                  {dealer->m_btnBuyMana, "mana"},
                  {dealer->m_btnBuyFreeze, "freeze"},
                  {dealer->m_btnBuyKill, "kill"}};
  for (const auto& powerUp : powerUps) {
    SCOPED_TRACE(powerUp.name);
    click(powerUp.button->image);
    stage->runFrames(3, FRAME_MS);
    ASSERT_TRUE(powerUp.button->get_selected());
    const auto shot = keep(std::string("dealer-") + powerUp.name + ".png");
    const Rect ink = test::inkRect(*shot, caption);
    ASSERT_GT(ink.width, 0) << "the caption is drawn";
    EXPECT_LE(ink.right() + 4, quit.x)
        << "the caption " << probe::str(ink) << " runs under the quit button " << probe::str(quit);
    // The caption has the cloud's paper round it: past its dark glow, out
    // to the cloud's wooden rim, a margin on either side (the longest
    // caption, BUCKETFUL OF MANA, ran from rim to rim).
    const int row = static_cast<int>(ink.y + ink.height / 2);
    constexpr int GLOW = 6;
    const auto paperTo = [&](int x, int step) {
      int run = GLOW;
      for (x += step * GLOW; x > 0 && x < shot->width() - 1; x += step, ++run) {
        const std::uint32_t p = shot->getPixel32(x, row);
        if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300) break;
      }
      return run;
    };
    EXPECT_GE(paperTo(static_cast<int>(ink.x) - 1, -1), 20) << "paper left of the caption";
    EXPECT_GE(paperTo(static_cast<int>(ink.right()), 1), 20) << "paper right of the caption";
    // The confirm face: no flat disc, but a mark drawn on it, in shades
    // of its own.
    const Rect face = probe::stageBounds(powerUp.button->icConfirm->image);
    const Rect middle{face.x + face.width / 2 - 20, face.y + face.height / 2 - 30, 40, 40};
    std::set<std::uint32_t> shades;
    int light = 0;
    for (int y = static_cast<int>(middle.y); y < static_cast<int>(middle.bottom()); ++y)
      for (int x = static_cast<int>(middle.x); x < static_cast<int>(middle.right()); ++x) {
        const std::uint32_t p = shot->getPixel32(x, y);
        shades.insert(hud::test::capture::coarse(p));
        light += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 360;
      }
    EXPECT_GT(light, 60) << "a light mark on the face " << probe::str(face);
    EXPECT_GE(shades.size(), 6u) << "a flat face";
  }
}

}  // namespace
}  // namespace gui
