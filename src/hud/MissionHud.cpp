/*
 * Chooses the classes the mission controller builds its HUD from, by filling three static factory
 * slots of MissionApp with lambdas and emptying them again.
 */
#include "hud/MissionHud.h"

#include <memory>

#include "hud/GameHints.h"
#include "hud/MissionControl.h"
#include "hud/TextFormatConst.h"
#include "mission/controller/MissionApp.h"

namespace hud {

void installMissionHud() {
  using mission::MissionApp;
  // The controller sees only the IMissionHud interface; that the object is a MissionControl is
  // known here alone.
  MissionApp::hudFactory = [](MissionApp& app) -> std::shared_ptr<mission::IMissionHud> {
    return veltmark::core::create<MissionControl>(veltmark::core::sharedAs<MissionApp>(&app));
  };
  // The two sizes and three factors pass through unchanged, in the order GameHints takes them.
  MissionApp::hintsFactory = [](MissionApp& app, double width, double height, double fireRateFactor,
                                double damageFactor,
                                double rangeFactor) -> std::shared_ptr<mission::IMissionHints> {
    return veltmark::core::create<GameHints>(app.get_viewManager(), width, height, fireRateFactor,
                                             damageFactor, rangeFactor);
  };
  MissionApp::messageTextFactory = [](veltmark::graphic::IVltViewManager& viewManager,
                                      veltmark::tdengine::GameResource resource) -> MissionApp::ViewPtr {
    switch (resource) {
      case veltmark::tdengine::GameResource::MANA:
        return TextFormatConst::createManaMessage(viewManager);
      case veltmark::tdengine::GameResource::GOLD:
        return TextFormatConst::createGoldMessage(viewManager);
      // Any resource other than mana and gold gets the skull text, so a new kind of resource would
      // show skulls until it has a case of its own.
      default:
        return TextFormatConst::createSkullMessage(viewManager);
    }
  };
}

void uninstallMissionHud() {
  // Clears the same three slots that installMissionHud fills; a slot added there needs its line
  // here too.
  mission::MissionApp::hudFactory = nullptr;
  mission::MissionApp::hintsFactory = nullptr;
  mission::MissionApp::messageTextFactory = nullptr;
}

}  // namespace hud
