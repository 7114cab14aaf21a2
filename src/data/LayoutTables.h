#pragma once

#include <nlohmann/json_fwd.hpp>

// The layout tables of the screens and windows. Each class is a table: its
// getData parses the table's document (data/layout/<Class>.json, built into
// the program) into a new tree of plain values that belongs to the caller, so
// no caller can change what a later call sees. The root of a layout table maps
// the device variants ("iPhone", "iPad", "iPhone5"; AchivementWindow also has
// "iPhone6" and "iPhone6L") to their elements; Version has no variant level.
// Integers and fractional numbers stay apart (1 and 1.0 differ).
namespace data {

#define VELTMARK_LAYOUT_TABLE(Name)  \
  class Name {                       \
   public:                           \
    Name() = delete;                 \
    static nlohmann::json getData(); \
  };

// The version the title screen shows: {"version": "1.5.0", "build": "6"}.
VELTMARK_LAYOUT_TABLE(Version)
// The title screen with its profile window and slots.
VELTMARK_LAYOUT_TABLE(ScrTitle)
// The campaign map: flags, footer bar and the level information window.
VELTMARK_LAYOUT_TABLE(ScrMap)
// The results screen after a mission.
VELTMARK_LAYOUT_TABLE(ScrStatistic)
// The pause menu, also the settings menu outside a mission.
VELTMARK_LAYOUT_TABLE(ScrMissionMenu)
// The settings window.
VELTMARK_LAYOUT_TABLE(ScrSettings)
// The sound and music sliders block of the settings window and the pause menu.
VELTMARK_LAYOUT_TABLE(SettingsSliders)
// The yes/no confirmation window of the skills reset.
VELTMARK_LAYOUT_TABLE(WndYesNo)
// The message windows: skull gift, night mode unlocked, and the two offers.
VELTMARK_LAYOUT_TABLE(ScrMessageSkullGift)
VELTMARK_LAYOUT_TABLE(ScrMessageNightLevel)
VELTMARK_LAYOUT_TABLE(ScrMessageAdSafeGem)
VELTMARK_LAYOUT_TABLE(ScrMessageAdExtraXP)
// The skills screen.
VELTMARK_LAYOUT_TABLE(ScrSkills)
// The badges screen.
VELTMARK_LAYOUT_TABLE(ScrBadges)
// The badge pop-up, with the timing of its show.
VELTMARK_LAYOUT_TABLE(AchivementWindow)
// The power-up dealer.
VELTMARK_LAYOUT_TABLE(ScrInAppPurchase)
// The power-up announcement and its timelines.
VELTMARK_LAYOUT_TABLE(ScrInAppMessage)
// The tutorial pop-ups, keyed by step number in decimal ("1" to "13").
VELTMARK_LAYOUT_TABLE(TutorialsData)
// The frame of the encyclopedia screen.
VELTMARK_LAYOUT_TABLE(ScrGrimoralia)

#undef VELTMARK_LAYOUT_TABLE

// Registers every table of this package with the resource facade under its
// identifier of DATA_TYPE_ID (the text-style templates with their phone
// builder, the encyclopedia's tables of data::grimoralia with theirs), so
// that GlobalRes::loadData and loadDeviceData answer them.
void registerLayoutTables();

}  // namespace data
