#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Geometry.h"
#include "veltmark/graphic/VltTextFormat.h"

// The option records of the mission HUD's right panel, bottom panel and attack
// line, as far as the HUD layout constants fill them. Each constructor sets
// the record's defaults and then lets its constant class write the values of
// the current device. The HUD owns these records and will grow them.
namespace data {

using HudPoint = platform::display::Point;

struct RightPanelOpt {
  RightPanelOpt();

  std::string panelID = "RightPanelClass";
  std::string frameMeteorID = "FrameMeteorClass";
  std::string frameFearID = "FrameFearClass";
  HudPoint denIcon;
  HudPoint cryptIcon;
  HudPoint templeIcon;
  HudPoint meteorIcon;
  HudPoint terrorIcon;
  HudPoint inAppIcon;
  HudPoint skull_Idicator;
  HudPoint usePowerUpMarker;
};

struct MissionOpt {
  MissionOpt();

  double statusCurIconScale = 0.75;
  double statusIcTextFontSize = 23.0;
  double statusCaptionFontSize = 16.0;
  double txtResFontSize = 10.0;
  std::string menuButtonId = "MenuButtonClass";
  std::string speedButFaceDownID = "SpeedButtonBack2Class";
  std::string speedButFaceLockID = "SpeedButtonBack3Class";
  std::string speedButFaceUpID = "SpeedButtonBackClass";
  std::string speedButCaption;
  std::int32_t speedButTextColor = 0xFFFFFF;
  std::int32_t speedButText2Color = 0xFFFFFF;
  std::int32_t speedButLockTextColor = 0x090909;
  // Written by both device sets of the constants.
  std::string speedButHlpTextFontName;
  std::string statusCaptionFontName;
  std::string statusIcTextFontName;
  double speedButHlpTextFontSize = 0.0;
  HudPoint menuButton;
  HudPoint evilButton;
  HudPoint attackButton;
  HudPoint speedButton;
  HudPoint speedButTextPos;
  HudPoint speedButHlpTextPos;
  HudPoint txtGold;
  HudPoint txtMana;
  HudPoint panelLeftPos;
  HudPoint panelRightPos;
  HudPoint statusIcText;
  HudPoint statusCurIcon;
  HudPoint statusCaption;
  HudPoint ictRange;
  HudPoint ictFireRate;
  HudPoint ictDamage;
  HudPoint ictShield;
  HudPoint ictHealth;
  HudPoint ictSpeed;
};

struct AttackLineOpt {
  AttackLineOpt();

  std::int32_t orientation = 0;  // 0: icons stacked along y, 1: along x
  std::string backPanel_ID;
  std::string iconBackID;
  double backPanel_X = 0.0;
  double backPanel_Y = 0.0;
  double icon_Start_Distance = 0.0;
  double icon_Space = 0.0;
  double iconsContainer_X = 0.0;
  double iconsContainer_Y = 0.0;
  double icon_DX = 0.0;
  double icon_DY = 0.0;
  double iconText_DX = 0.0;
  double iconText_DY = 0.0;
  std::shared_ptr<veltmark::graphic::VltTextFormat> iconText_format;
};

}  // namespace data
