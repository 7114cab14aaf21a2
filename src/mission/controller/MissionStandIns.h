#pragma once

#include <memory>

#include "mission/controller/MissionApp.h"
#include "veltmark/tdengine/GameResources.h"

namespace mission {

// What the controller builds through its three seams: the hook when one is
// set, else the stand-in below.
std::shared_ptr<IMissionHud> makeMissionHud(MissionApp& app);
std::shared_ptr<IMissionHints> makeMissionHints(MissionApp& app, double width, double height,
                                                double fireRateFactor, double damageFactor,
                                                double rangeFactor);
MissionApp::ViewPtr makeMessageText(veltmark::graphic::IVltViewManager& viewManager,
                                    veltmark::tdengine::GameResource resource);

// The stand-in HUD root: it keeps the speed-up mode, takes every command and
// shows an empty sprite.
class MissionHudStandIn : public IMissionHud {
 public:
  explicit MissionHudStandIn(MissionApp::ViewPtr picture) : m_picture(std::move(picture)) {}
  void process(double) override {}
  std::int32_t get_speedUpType() const override { return m_speedUpType; }
  void set_speedUpType(std::int32_t type) override { m_speedUpType = type; }
  bool processCommand(const std::string&, const std::string&) override { return true; }
  void resize() override {}
  MissionApp::ViewPtr get_picture() const override { return m_picture; }
  void dispose() override;

 private:
  MissionApp::ViewPtr m_picture;
  std::int32_t m_speedUpType = 0;
};

// The stand-in hint layer: an empty sprite that keeps its sizes and factors.
class MissionHintsStandIn : public IMissionHints {
 public:
  MissionHintsStandIn(MissionApp::ViewPtr picture, double width, double height, double fireRateFactor,
                      double damageFactor, double rangeFactor)
      : WIDTH(width),
        HEIGHT(height),
        m_fireRateFactor(fireRateFactor),
        m_damageFactor(damageFactor),
        m_rangeFactor(rangeFactor),
        m_picture(std::move(picture)) {}
  void resize() override {}
  MissionApp::ViewPtr get_picture() const override { return m_picture; }
  void dispose() override;

  const double WIDTH;
  const double HEIGHT;
  const double m_fireRateFactor;
  const double m_damageFactor;
  const double m_rangeFactor;

 private:
  MissionApp::ViewPtr m_picture;
};

}  // namespace mission
