/*
 * Fills a MissionOpt with the layout of the mission's bottom panel. One of two device sets is
 * written first, and a few fields are then replaced for two phone kinds, so the order in init
 * matters. Tablet values are nearly all plain pixels, while phone values are mostly scaled, with
 * some subtracted from the screen's width or height to hold a distance from the right or bottom
 * edge. The record's constructor calls init after the struct's defaults are in place, so fields
 * that a set skips keep them.
 */
#include "data/HudConst.h"

#include "app/base/ScreenConst.h"
#include "data/HudOptions.h"
#include "text/TextRes.h"

namespace data {

using app::ScreenConst;

void HudConst::init(MissionOpt& opt) {
  if (ScreenConst::isIPad()) {
    init_iPad(opt);
  } else {
    init_iPhone(opt);
  }
  // Has to follow the device set, because it overwrites values from it: the counters move from
  // MY(248) to MY(247), and the scaled font sizes give way to a fixed 12.
  if (ScreenConst::isIPhone6() || ScreenConst::isIPhone6L()) {
    opt.txtGold.y = MY(247);
    opt.txtMana.y = MY(247);
    opt.txtResFontSize = 12.0;
    opt.statusIcTextFontSize = 12.0;
    opt.statusCaptionFontSize = 12.0;
    // Replaces the scaled -MX(46) with a fixed offset; y keeps the MY(7) of the phone set.
    opt.speedButHlpTextPos.x = -46.0;
    // A device for which both tests are true counts as isIPhone6 and keeps its panels at MY(0).
    if (!ScreenConst::isIPhone6() && ScreenConst::isIPhone6L()) {
      opt.panelLeftPos.y = -1.0;
      opt.panelRightPos.y = -1.0;
    }
  }
}

// Leaves panelLeftPos and panelRightPos as the record's constructor made them.
void HudConst::init_iPad(MissionOpt& opt) {
  const double width = ScreenConst::get_width();
  const double height = ScreenConst::get_height();

  opt.menuButtonId = "MenuButtonClass";
  opt.menuButton.x = width - 87, opt.menuButton.y = 32;
  opt.evilButton.x = 0, opt.evilButton.y = height - 45;
  opt.attackButton.x = width - 80, opt.attackButton.y = height - 87;
  opt.speedButton.x = width - 10, opt.speedButton.y = height - 57;
  opt.speedButFaceUpID = "SpeedButtonBackClass";
  opt.speedButFaceDownID = "SpeedButtonBack2Class";
  opt.speedButFaceLockID = "SpeedButtonBack3Class";
  // The record holds its own copy of the caption, so a later change of the texts does not reach a
  // record already built.
  opt.speedButCaption = text::TextRes::instance().BUTTON_SPEEDx3();
  opt.speedButTextColor = 0x9EAE84;
  opt.speedButText2Color = 0xFFFFFF;
  opt.speedButLockTextColor = 0xA9A9A9;
  opt.speedButTextPos.x = -54, opt.speedButTextPos.y = 6;
  opt.speedButHlpTextPos.x = -104, opt.speedButHlpTextPos.y = 30;
  opt.speedButHlpTextFontName = HUD_DISPLAY_FONT;
  // The one value in this set that goes through a scale function.
  opt.speedButHlpTextFontSize = MF(12);

  opt.txtGold.x = 665, opt.txtGold.y = -27;
  opt.txtMana.x = 765, opt.txtMana.y = -27;
  opt.txtResFontSize = 21.0;
  opt.statusCaption.x = 118, opt.statusCaption.y = -25;
  opt.statusCaptionFontName = HUD_DISPLAY_FONT;
  opt.statusCaptionFontSize = 16.0;
  opt.statusCurIcon.x = 92, opt.statusCurIcon.y = -22;
  opt.statusCurIconScale = 0.8;
  opt.statusIcText.x = 18, opt.statusIcText.y = 1;
  opt.statusIcTextFontName = HUD_DISPLAY_FONT;
  opt.statusIcTextFontSize = 18.0;
  opt.ictRange.x = 540, opt.ictRange.y = -13;
  opt.ictFireRate.x = 460, opt.ictFireRate.y = -13;
  opt.ictDamage.x = 380, opt.ictDamage.y = -13;
  opt.ictShield.x = 450, opt.ictShield.y = -13;
  opt.ictHealth.x = 325, opt.ictHealth.y = -13;
  opt.ictSpeed.x = 490, opt.ictSpeed.y = -13;
}

// Does not write speedButTextPos or speedButLockTextColor; the latter stays 0x090909 in a new
// record.
void HudConst::init_iPhone(MissionOpt& opt) {
  const double width = ScreenConst::get_width();
  const double height = ScreenConst::get_height();

  opt.menuButtonId = "MenuButtonIphone";
  opt.menuButton.x = width - MX(23), opt.menuButton.y = MY(25);
  opt.evilButton.x = MX(0), opt.evilButton.y = -MY(28);
  opt.attackButton.x = width - MX(91), opt.attackButton.y = height - MY(27);
  opt.speedButton.x = width - MX(28), opt.speedButton.y = height - MY(26);
  opt.speedButFaceUpID = "SpeedButtonSmallClass";
  opt.speedButFaceDownID = "SpeedButtonSmall2Class";
  opt.speedButFaceLockID = "SpeedButtonSmall3Class";
  opt.speedButCaption = "";
  opt.speedButTextColor = 0xFFFFFF;
  opt.speedButText2Color = 0xFFFFFF;
  opt.speedButHlpTextPos.x = -MX(46), opt.speedButHlpTextPos.y = MY(7);
  opt.speedButHlpTextFontName = HUD_DISPLAY_FONT;
  opt.speedButHlpTextFontSize = MF(10);

  // With a width of 480 and a factor of 1, gold lands at 480 - 35 = 445 and mana at 480 - 104 =
  // 376.
  opt.txtGold.x = width - MX(35), opt.txtGold.y = MY(248);
  opt.txtMana.x = width - MX(104), opt.txtMana.y = MY(248);
  opt.txtResFontSize = MF(11);
  opt.panelLeftPos.x = MX(20), opt.panelLeftPos.y = MY(0);
  opt.panelRightPos.x = width - MX(120), opt.panelRightPos.y = MY(0);
  // The minus stands outside the call, so the positive product is rounded first: at a factor of
  // 1.5, 25.5 becomes 26 and y is -26, where MY(-17) would give -25.
  opt.statusCaption.x = MX(73), opt.statusCaption.y = -MY(17);
  opt.statusCaptionFontName = HUD_DISPLAY_FONT;
  opt.statusCaptionFontSize = MF(10);
  opt.statusCurIcon.x = MX(53), opt.statusCurIcon.y = -MY(14);
  opt.statusCurIconScale = 1.0;
  opt.statusIcText.x = MX(5), opt.statusIcText.y = MY(1);
  opt.statusIcTextFontName = HUD_DISPLAY_FONT;
  opt.statusIcTextFontSize = MF(11);
  opt.ictRange.x = width - MX(160), opt.ictRange.y = -MY(10);
  opt.ictFireRate.x = width - MX(205), opt.ictFireRate.y = -MY(10);
  opt.ictDamage.x = width - MX(250), opt.ictDamage.y = -MY(10);
  // The same point as ictFireRate, so showing both at once would put one on top of the other.
  opt.ictShield.x = width - MX(205), opt.ictShield.y = -MY(10);
  opt.ictHealth.x = width - MX(290), opt.ictHealth.y = -MY(10);
  opt.ictSpeed.x = width - MX(200), opt.ictSpeed.y = -MY(10);
}

}  // namespace data
