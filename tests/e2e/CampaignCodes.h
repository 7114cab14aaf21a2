#pragma once
// Every entry code the campaign's schedule and the first drops can bring:
// those that come as letters, and every window (a letter opens the same
// window when it is clicked, so the letters are windows too).
#include <cstdint>
#include <set>
#include <string>

#include "metagame/MissionRestrictions.h"
#include "progress/Profile.h"
#include "veltmark/core/VltDisposableObject.h"
#include "veltmark/signal/VltSlot.h"

namespace gui::e2e {

struct CampaignCodes {
  std::set<std::string> letters;
  std::set<std::string> windows;
};

inline CampaignCodes campaignCodes(progress::Profile& profile) {
  CampaignCodes codes;
  auto restrictions = veltmark::core::create<metagame::MissionRestrictions>();
  using Note = veltmark::signal::VltSlot<std::int32_t, double, std::string>;
  restrictions->signalShowLetter.addSlot(
      Note::closure([&](std::int32_t, double, std::string code) { codes.letters.insert(code); }));
  restrictions->signalShowWindow.addSlot(
      Note::closure([&](std::int32_t, double, std::string code) { codes.windows.insert(code); }));
  for (int mission = 1; mission <= 24; ++mission)
    for (int wave = 0; wave <= 60; ++wave)
      for (const int flag : {0, metagame::MissionRestrictions::FINISH_WAVE})
        restrictions->makeMessages(mission, wave, flag);
  restrictions->dispose();
  for (const char* item :
       {"scrollRoots", "scrollPolymorph", "scrollNova", "skull", "goldCoin", "manaPotion"}) {
    if (const std::string code = profile.checkLetterItem(item); !code.empty()) codes.letters.insert(code);
    if (const std::string code = profile.checkWindowItem(item); !code.empty()) codes.windows.insert(code);
  }
  // The night mode's help and the first gem picked up.
  codes.windows.insert("aa11");
  codes.windows.insert("aa12");
  codes.windows.insert(codes.letters.begin(), codes.letters.end());
  return codes;
}

}  // namespace gui::e2e
