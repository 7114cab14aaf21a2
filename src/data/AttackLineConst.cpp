/*
 * Fills an AttackLineOpt with the positions, image names and text format of the attack line. The
 * tablet set holds plain pixels, while the phone set mostly goes through the MX, MY and MF scale
 * functions; both read the screen size at the time of the call. The AttackLineOpt constructor runs
 * init on the new record, so a field that a set leaves out keeps its default from the struct.
 */
#include "data/AttackLineConst.h"

#include <memory>

#include "app/base/ScreenConst.h"
#include "data/HudOptions.h"

namespace data {

using app::ScreenConst;

namespace {

// Makes a separate format object on each call, so changing the format of one record leaves the
// others alone.
std::shared_ptr<veltmark::graphic::VltTextFormat> iconTextFormat(double size) {
  auto format = std::make_shared<veltmark::graphic::VltTextFormat>();
  format->kerning = true;
  format->font = "PT Sans";
  format->bold = true;
  format->size = size;
  format->color = 0xEAD5FF;
  format->align = "center";
  return format;
}

}  // namespace

void AttackLineConst::init(AttackLineOpt& opt) {
  if (ScreenConst::isIPad()) {
    init_iPad(opt);
  } else {
    init_iPhone(opt);
  }
}

// Does not write icon_DX and icon_DY, which stay 0.0 in a new record.
void AttackLineConst::init_iPad(AttackLineOpt& opt) {
  const double width = ScreenConst::get_width();
  const double height = ScreenConst::get_height();
  opt.orientation = 0;
  opt.backPanel_ID = "SidePanelBackClass";
  opt.backPanel_X = width;
  opt.backPanel_Y = 0;
  opt.iconsContainer_X = width - 37;
  opt.iconsContainer_Y = height - 170;
  opt.icon_Start_Distance = 58;
  opt.icon_Space = 3;
  opt.iconBackID = "UnitIconBackClass";
  opt.iconText_format = iconTextFormat(16);
  opt.iconText_DX = 0;
  // The count stands 4 pixels above the back's foot rather than 2 below it:
  // the squad stacked on a squad of the same wave hangs 6 pixels over that
  // foot and would cut the count's letters.
  opt.iconText_DY = -4;
}

void AttackLineConst::init_iPhone(AttackLineOpt& opt) {
  const double width = ScreenConst::get_width();
  const double height = ScreenConst::get_height();
  opt.orientation = 1;
  opt.backPanel_ID = "SidePanelBackHorClass";
  // The minus stands inside the call, so rounding sees a negative product: at a factor of 2.5 this
  // gives -2, while -MX(1) would give -3.
  opt.backPanel_X = MX(-1);
  opt.backPanel_Y = height;
  opt.iconsContainer_X = width - MX(145);
  opt.iconsContainer_Y = height - MY(20);
  opt.icon_Start_Distance = MX(30);
  // Stays unscaled, unlike the start distance above it.
  opt.icon_Space = ScreenConst::isHiRes() ? 3 : -4;
  opt.icon_DX = MX(0);
  opt.icon_DY = MY(-1);
  opt.iconBackID = "UnitIconBackIPhoneClass";
  opt.iconText_format = iconTextFormat(MF(11));
  opt.iconText_DX = MX(10);
  opt.iconText_DY = MY(2);
}

}  // namespace data
