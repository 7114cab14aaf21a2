// The HUD layout constants, written into the HUD's option records for each
// device class.
#include <gtest/gtest.h>

#include <string>

#include "app/base/ScreenConstKX5.h"
#include "data/AttackLineConst.h"
#include "data/HudConst.h"
#include "data/HudOptions.h"
#include "data/RightPanelConst.h"

namespace {

using data::AttackLineOpt;
using data::HudPoint;
using data::MissionOpt;
using data::RightPanelOpt;

// A device profile for one test: type, factors and art scale; the program's
// profile comes back afterwards.
class Device {
 public:
  // The device type is a static that the option records' constructors depend on without being
  // passed it, so a Device has to exist before the first record of a test is built. The default
  // factor of 1.0 leaves whole-number coordinates as they are; the default scale of 2.0 is one at
  // which a phone's icons stand apart.
  explicit Device(int type, double factor = 1.0, double scale = 2.0)
      : m_saved(app::ScreenConstKX5::m_devType) {
    // Runs before the assignments below, so that the test's type, factors and scale stand whatever
    // the initialisation derives from 1024 x 768.
    m_profile.initScreenParam(1024, 768);
    app::ScreenConstKX5::m_devType = type;
    // Both axes get the same factor, so one number is enough to work out the expected x and y of a
    // scaled point.
    m_profile.m_sclX6 = factor;
    m_profile.m_sclY6 = factor;
    m_profile.m_scale = scale;
  }
  // Only the static type is put back here; the factors and the scale belong to m_profile and go
  // with it.
  ~Device() { app::ScreenConstKX5::m_devType = m_saved; }

 private:
  // Declared before m_profile, and so initialised before it: the type is saved before the profile
  // is constructed or the constructor's body overwrites the static.
  int m_saved;
  app::ScreenConstKX5 m_profile;
};

// Compares exactly, with no tolerance, which suits the whole-number coordinates expected here.
// Both checks are non-fatal, so a wrong x doesn't hide a wrong y, and the name tells which of the
// many points failed.
void expectPoint(const HudPoint& point, double x, double y, const char* name) {
  EXPECT_EQ(point.x, x) << name;
  EXPECT_EQ(point.y, y) << name;
}

TEST(HudConst, TabletRecordsHoldTheTabletSet) {
  Device device(2);
  // Constructing the record is what fills it: no init call is needed, and the values follow the
  // device type in force at this moment.
  const RightPanelOpt panel;
  EXPECT_EQ(panel.panelID, "RightPanelClass");
  EXPECT_EQ(panel.frameMeteorID, "FrameMeteorClass");
  EXPECT_EQ(panel.frameFearID, "FrameFearClass");
  expectPoint(panel.denIcon, -91, 200, "denIcon");
  expectPoint(panel.cryptIcon, -91, 252, "cryptIcon");
  expectPoint(panel.templeIcon, -91, 304, "templeIcon");
  expectPoint(panel.meteorIcon, -87, 377, "meteorIcon");
  expectPoint(panel.terrorIcon, -87, 472, "terrorIcon");
  expectPoint(panel.inAppIcon, -87, 563, "inAppIcon");
  expectPoint(panel.usePowerUpMarker, 20, -20, "usePowerUpMarker");
  expectPoint(panel.skull_Idicator, -87, 630, "skull_Idicator");

  const MissionOpt hud;
  EXPECT_EQ(hud.menuButtonId, "MenuButtonClass");
  // Positions tied to the right or bottom edge are written as the layout's size less an offset,
  // here 1024 - 87 = 937.
  expectPoint(hud.menuButton, 1024 - 87, 32, "menuButton");
  expectPoint(hud.evilButton, 0, 768 - 45, "evilButton");
  expectPoint(hud.attackButton, 1024 - 80, 768 - 87, "attackButton");
  expectPoint(hud.speedButton, 1024 - 10, 768 - 57, "speedButton");
  EXPECT_EQ(hud.speedButFaceUpID, "SpeedButtonBackClass");
  EXPECT_EQ(hud.speedButFaceDownID, "SpeedButtonBack2Class");
  EXPECT_EQ(hud.speedButFaceLockID, "SpeedButtonBack3Class");
  EXPECT_EQ(hud.speedButCaption, "3x SPEED");
  EXPECT_EQ(hud.speedButText2Color, 0xFFFFFF);
  EXPECT_EQ(hud.speedButLockTextColor, 0xA9A9A9);
  expectPoint(hud.speedButTextPos, -54, 6, "speedButTextPos");
  expectPoint(hud.speedButHlpTextPos, -104, 30, "speedButHlpTextPos");
  EXPECT_EQ(hud.speedButHlpTextFontSize, 12.0);
  expectPoint(hud.txtGold, 665, -27, "txtGold");
  expectPoint(hud.txtMana, 765, -27, "txtMana");
  EXPECT_EQ(hud.txtResFontSize, 21.0);
  expectPoint(hud.statusCaption, 118, -25, "statusCaption");
  EXPECT_EQ(hud.statusCaptionFontSize, 16.0);
  expectPoint(hud.statusCurIcon, 92, -22, "statusCurIcon");
  EXPECT_EQ(hud.statusCurIconScale, 0.8);
  expectPoint(hud.statusIcText, 18, 1, "statusIcText");
  EXPECT_EQ(hud.statusIcTextFontSize, 18.0);
  expectPoint(hud.ictRange, 540, -13, "ictRange");
  expectPoint(hud.ictFireRate, 460, -13, "ictFireRate");
  expectPoint(hud.ictDamage, 380, -13, "ictDamage");
  expectPoint(hud.ictShield, 450, -13, "ictShield");
  expectPoint(hud.ictHealth, 325, -13, "ictHealth");
  expectPoint(hud.ictSpeed, 490, -13, "ictSpeed");
  // The phone-only pieces keep their defaults.
  expectPoint(hud.panelLeftPos, 0, 0, "panelLeftPos");
  expectPoint(hud.panelRightPos, 0, 0, "panelRightPos");
  // One decorative font for the three texts, the face of the decorative templates.
  EXPECT_EQ(hud.speedButHlpTextFontName, "Ashen Display");
  // Compared with the first font name instead of a repeated literal, so the three texts are held
  // to one face.
  EXPECT_EQ(hud.statusCaptionFontName, hud.speedButHlpTextFontName);
  EXPECT_EQ(hud.statusIcTextFontName, hud.speedButHlpTextFontName);

  const AttackLineOpt line;
  EXPECT_EQ(line.orientation, 0);
  EXPECT_EQ(line.backPanel_ID, "SidePanelBackClass");
  EXPECT_EQ(line.backPanel_X, 1024);
  EXPECT_EQ(line.backPanel_Y, 0);
  EXPECT_EQ(line.iconsContainer_X, 1024 - 37);
  EXPECT_EQ(line.iconsContainer_Y, 768 - 170);
  EXPECT_EQ(line.icon_Start_Distance, 58);
  EXPECT_EQ(line.icon_Space, 3);
  EXPECT_EQ(line.icon_DX, 0);
  EXPECT_EQ(line.icon_DY, 0);
  EXPECT_EQ(line.iconBackID, "UnitIconBackClass");
  EXPECT_EQ(line.iconText_DX, 0);
  EXPECT_EQ(line.iconText_DY, -4) << "the count clear of the squad stacked over its foot";
  // Fatal, unlike the checks around it, because the lines below dereference the format.
  ASSERT_NE(line.iconText_format, nullptr);
  EXPECT_EQ(line.iconText_format->font, "PT Sans");
  EXPECT_EQ(line.iconText_format->size, 16);
  EXPECT_EQ(line.iconText_format->color, 0xEAD5FF);
  EXPECT_TRUE(line.iconText_format->bold);
  EXPECT_TRUE(line.iconText_format->kerning);
  EXPECT_EQ(line.iconText_format->align, "center");
  EXPECT_FALSE(line.iconText_format->italic);
}

// With factors of 1.0 the rounding gives back each whole literal, so the unscaled phone set can be
// read off directly. The art scale is lowered to 1.0 for the icon spacing checked at the end.
TEST(HudConst, NarrowPhoneWithUnitFactorsTakesThePhoneLiterals) {
  Device device(3, 1.0, 1.0);
  const RightPanelOpt panel;
  EXPECT_EQ(panel.panelID, "RightPanelSmallClass");
  EXPECT_EQ(panel.frameMeteorID, "FrameMeteorSmallClass");
  EXPECT_EQ(panel.frameFearID, "FrameFearSmallClass");
  expectPoint(panel.denIcon, -17, 78, "denIcon");
  expectPoint(panel.usePowerUpMarker, 17, -17, "usePowerUpMarker");
  expectPoint(panel.skull_Idicator, -83, 242, "skull_Idicator");

  const MissionOpt hud;
  EXPECT_EQ(hud.menuButtonId, "MenuButtonIphone");
  expectPoint(hud.menuButton, 1024 - 23, 25, "menuButton");
  expectPoint(hud.evilButton, 0, -28, "evilButton");
  expectPoint(hud.ictHealth, 1024 - 290, -10, "ictHealth");
  expectPoint(hud.panelRightPos, 1024 - 120, 0, "panelRightPos");
  // The phone set shows the fire rate and the shield at one place.
  expectPoint(hud.ictFireRate, hud.ictShield.x, hud.ictShield.y, "ictFireRate");
  EXPECT_EQ(hud.speedButCaption, "");
  EXPECT_EQ(hud.speedButFaceLockID, "SpeedButtonSmall3Class");
  // Not set by the phone set: the constructor's values stay.
  EXPECT_EQ(hud.speedButLockTextColor, 0x090909);
  expectPoint(hud.speedButTextPos, 0, 0, "speedButTextPos");
  EXPECT_EQ(hud.statusCurIconScale, 1.0);
  EXPECT_EQ(hud.txtResFontSize, 11.0);

  const AttackLineOpt line;
  EXPECT_EQ(line.orientation, 1);
  EXPECT_EQ(line.backPanel_ID, "SidePanelBackHorClass");
  EXPECT_EQ(line.backPanel_X, -1);
  EXPECT_EQ(line.backPanel_Y, 768);
  EXPECT_EQ(line.icon_DY, -1);
  EXPECT_EQ(line.iconBackID, "UnitIconBackIPhoneClass");
  EXPECT_EQ(line.iconText_format->size, 11);
  // A screen scale of 1.0 is no high resolution: the icons overlap.
  EXPECT_EQ(line.icon_Space, -4);
}

TEST(HudConst, WidePhonesAdjustTheirSet) {
  {
    // The inner block ends this device before the loop starts the next, so each guard saves and
    // restores the type in turn.
    Device device(5);
    const RightPanelOpt panel;
    EXPECT_EQ(panel.frameMeteorID, "FrameMeteorWideClass");
    EXPECT_EQ(panel.frameFearID, "FrameFearWideClass");
    // The same height as on type 3, whereas types 6 and 7 below start from 240 and scale it: 240 *
    // 1.5 = 360.
    EXPECT_EQ(panel.skull_Idicator.y, 242);
    const MissionOpt hud;
    EXPECT_EQ(hud.txtGold.y, 248);
    EXPECT_EQ(hud.txtResFontSize, 11.0);
    EXPECT_EQ(hud.speedButHlpTextPos.x, -46);
  }
  for (int type : {6, 7}) {
    Device device(type, 1.5);
    const RightPanelOpt panel;
    EXPECT_EQ(panel.skull_Idicator.y, 360) << type;  // MY(240)
    const MissionOpt hud;
    EXPECT_EQ(hud.txtGold.y, 371) << type;  // MY(247) = floor(370.5 + 0.5)
    EXPECT_EQ(hud.txtMana.y, 371) << type;
    EXPECT_EQ(hud.txtResFontSize, 12.0) << type;
    EXPECT_EQ(hud.statusIcTextFontSize, 12.0) << type;
    EXPECT_EQ(hud.statusCaptionFontSize, 12.0) << type;
    // The offset type 5 has at a factor of 1.0 is expected here at 1.5 as well.
    EXPECT_EQ(hud.speedButHlpTextPos.x, -46.0) << type;
    // Of these two types, only 7 has its side panels moved up, by one pixel.
    EXPECT_EQ(hud.panelLeftPos.y, type == 7 ? -1.0 : 0.0) << type;
    EXPECT_EQ(hud.panelRightPos.y, type == 7 ? -1.0 : 0.0) << type;
  }
}

TEST(HudConst, ScaleFunctionsRoundHalvesUpAndNegateAfterRounding) {
  {
    Device device(3, 1.0);
    EXPECT_EQ(data::HudConst::MX(2.5), 3);
    // Rounding is floor(v + 0.5), so a half goes towards positive infinity: floor(-2.0) = -2.
    // Rounding halves away from zero would give -3.
    EXPECT_EQ(data::HudConst::MX(-2.5), -2);
    // Passing false skips the rounding and leaves the scaled value, 2.5 * 1.0.
    EXPECT_EQ(data::RightPanelConst::MX(2.5, false), 2.5);
  }
  {
    Device device(3, 1.5);
    // The minus is inside the call: -17 * 1.5 = -25.5, and floor(-25.0) = -25. The panel's icon
    // below negates the rounded 26 instead and lands one pixel further left.
    EXPECT_EQ(data::AttackLineConst::MX(-17), -25);
    const RightPanelOpt panel;
    EXPECT_EQ(panel.denIcon.x, -26);  // -MX(17): the negation follows the rounding
  }
  {
    Device device(3, 1.3);
    // 12 * 1.3 = 15.6, rounded to 16.
    EXPECT_EQ(data::HudConst::MF(12), 16);
    const MissionOpt hud;
    EXPECT_EQ(hud.speedButHlpTextFontSize, 13.0);  // MF(10)
    EXPECT_EQ(hud.statusIcTextFontSize, 14.0);     // MF(11) = 14.3 rounded
  }
}

// The counterpart of the narrow phone at scale 1.0, where the spacing is -4 and the icons overlap.
TEST(HudConst, HighResolutionPhonesKeepTheIconsApart) {
  Device device(4, 1.0, 2.0);
  EXPECT_EQ(AttackLineOpt().icon_Space, 3);
}

TEST(HudConst, InitAgainRewritesTheSameValuesWithANewFormat) {
  Device device(2);
  AttackLineOpt line;
  // Points to the same format object as the record, so the edit below changes both. A different
  // pointer after init, with size 16, then shows that a new format was made and not the old one
  // reset.
  const auto first = line.iconText_format;
  line.iconText_format->size = 99;
  line.icon_Space = 42;
  data::AttackLineConst::init(line);
  ASSERT_NE(line.iconText_format, first);
  EXPECT_EQ(line.iconText_format->size, 16);
  EXPECT_EQ(line.icon_Space, 3);
  MissionOpt hud;
  // Runs on a record its constructor has already filled: the offset must be assigned afresh, not
  // added to the earlier position.
  data::HudConst::init(hud);
  EXPECT_EQ(hud.menuButton.x, 1024 - 87);
}

}  // namespace

// The speed button's caption colour: its own on the tablet, white on phones,
// whatever the phone's patches.
TEST(HudConst, SpeedCaptionColourByDevice) {
  struct Case {
    int type;
    std::int32_t colour;
  };
  // All three cases use the default factor and scale, so the type is the only thing that varies
  // between them.
  for (const Case& c : {Case{2, 0x9EAE84}, Case{6, 0xFFFFFF}, Case{7, 0xFFFFFF}}) {
    Device device(c.type);
    const MissionOpt hud;
    EXPECT_EQ(hud.speedButTextColor, c.colour) << c.type;
  }
}
