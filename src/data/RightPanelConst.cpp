/*
 * Fills a RightPanelOpt with the image names and icon positions of the right panel. The tablet or
 * phone set is written first, then one coordinate is replaced on two phone kinds. Unlike the other
 * two layout constants, this code does not read the screen size; apart from the power-up marker,
 * the x values are negative offsets.
 */
#include "data/RightPanelConst.h"

#include "app/base/ScreenConst.h"
#include "data/HudOptions.h"

namespace data {

using app::ScreenConst;

void RightPanelConst::init(RightPanelOpt& opt) {
  if (ScreenConst::isIPad()) {
    init_iPad(opt);
  } else {
    init_iPhone(opt);
  }
  // Has to come after the phone set, whose MY(242) it replaces with MY(240).
  if (ScreenConst::isIPhone6() || ScreenConst::isIPhone6L()) opt.skull_Idicator.y = MY(240);
}

void RightPanelConst::init_iPad(RightPanelOpt& opt) {
  opt.panelID = "RightPanelClass";
  opt.frameMeteorID = "FrameMeteorClass";
  opt.frameFearID = "FrameFearClass";
  // Den, crypt and temple stand in one column, 52 pixels apart: 200, 252, 304.
  opt.denIcon.x = -91, opt.denIcon.y = 200;
  opt.cryptIcon.x = -91, opt.cryptIcon.y = 252;
  opt.templeIcon.x = -91, opt.templeIcon.y = 304;
  opt.meteorIcon.x = -87, opt.meteorIcon.y = 377;
  opt.terrorIcon.x = -87, opt.terrorIcon.y = 472;
  opt.inAppIcon.x = -87, opt.inAppIcon.y = 563;
  opt.usePowerUpMarker.x = 20, opt.usePowerUpMarker.y = -20;
  opt.skull_Idicator.x = -87, opt.skull_Idicator.y = 630;
}

void RightPanelConst::init_iPhone(RightPanelOpt& opt) {
  opt.panelID = "RightPanelSmallClass";
  // A wide phone changes just the two frame images; the positions below start from the same
  // numbers on both kinds.
  opt.frameMeteorID = ScreenConst::isIPhoneWide() ? "FrameMeteorWideClass" : "FrameMeteorSmallClass";
  opt.frameFearID = ScreenConst::isIPhoneWide() ? "FrameFearWideClass" : "FrameFearSmallClass";
  // The phone set uses two columns, with den, crypt and temple at 17 and the other three icons at
  // 86, where the tablet set keeps all six within 4 pixels of one another in x.
  opt.denIcon.x = -MX(17), opt.denIcon.y = MY(78);
  opt.cryptIcon.x = -MX(17), opt.cryptIcon.y = MY(138);
  opt.templeIcon.x = -MX(17), opt.templeIcon.y = MY(197);
  opt.meteorIcon.x = -MX(86), opt.meteorIcon.y = MY(36);
  opt.terrorIcon.x = -MX(86), opt.terrorIcon.y = MY(117);
  opt.inAppIcon.x = -MX(86), opt.inAppIcon.y = MY(197);
  opt.usePowerUpMarker.x = MX(17), opt.usePowerUpMarker.y = -MY(17);
  opt.skull_Idicator.x = -MX(83), opt.skull_Idicator.y = MY(242);
}

}  // namespace data
