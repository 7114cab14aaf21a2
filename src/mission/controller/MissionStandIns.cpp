/*
 * Builds the HUD, the hint layer and the floating message text for a mission. Each maker first
 * looks at its static hook on MissionApp and hands back the hook's result unchanged, so a hook has
 * to be set before the maker runs. Without one, the views come from the view manager, and the HUD
 * and hint objects hold theirs until dispose passes the call on to it.
 */
#include "mission/controller/MissionStandIns.h"

#include <stdexcept>

#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObject.h"

namespace mission {

namespace {

// The look of the floating messages' text.
constexpr const char* MESSAGE_FONT = "PT Sans";
constexpr double MESSAGE_FONT_SIZE = 21;
constexpr double MESSAGE_WIDTH = 120;
constexpr int MANA_MESSAGE_COLOR = 0x00CCFF;
constexpr int GOLD_MESSAGE_COLOR = 0xFFFF00;
constexpr int SKULL_MESSAGE_COLOR = 0xFFFFFF;
// One dark glow shared by the three kinds, so the text reads on any ground.
constexpr platform::display::GlowFilter MESSAGE_GLOW{0x000000, 1.0, 4.0, 4.0, 4.0, 1, false, false};
constexpr const char* NO_TEXT_FIELD = "MissionApp: the view manager made no text field";

// Kinds other than mana and gold fall to the default, so a resource added later shows in white
// until it gets its own case.
int messageColor(veltmark::tdengine::GameResource resource) {
  switch (resource) {
    case veltmark::tdengine::GameResource::MANA:
      return MANA_MESSAGE_COLOR;
    case veltmark::tdengine::GameResource::GOLD:
      return GOLD_MESSAGE_COLOR;
    default:
      return SKULL_MESSAGE_COLOR;
  }
}

void disposePicture(const MissionApp::ViewPtr& picture) {
  if (picture) picture->dispose();
}

}  // namespace

void MissionHudStandIn::dispose() { disposePicture(m_picture); }

void MissionHintsStandIn::dispose() { disposePicture(m_picture); }

std::shared_ptr<IMissionHud> makeMissionHud(MissionApp& app) {
  if (MissionApp::hudFactory) return MissionApp::hudFactory(app);
  return std::make_shared<MissionHudStandIn>(app.get_viewManager()->createSprite());
}

std::shared_ptr<IMissionHints> makeMissionHints(MissionApp& app, double width, double height,
                                                double fireRateFactor, double damageFactor,
                                                double rangeFactor) {
  if (MissionApp::hintsFactory) {
    return MissionApp::hintsFactory(app, width, height, fireRateFactor, damageFactor, rangeFactor);
  }
  return std::make_shared<MissionHintsStandIn>(app.get_viewManager()->createSprite(), width, height,
                                               fireRateFactor, damageFactor, rangeFactor);
}

MissionApp::ViewPtr makeMessageText(veltmark::graphic::IVltViewManager& viewManager,
                                    veltmark::tdengine::GameResource resource) {
  if (MissionApp::messageTextFactory) return MissionApp::messageTextFactory(viewManager, resource);
  MissionApp::ViewPtr view = viewManager.createTextField();
  // The cast gives null both for a null view and for a view of another type, so one check covers
  // the two. The raw pointer owns nothing; `view` keeps the field alive.
  auto* field = dynamic_cast<veltmark::graphic::IVltTextField*>(view.get());
  if (field == nullptr) throw std::logic_error(NO_TEXT_FIELD);
  auto format = std::make_shared<veltmark::graphic::VltTextFormat>();
  format->font = MESSAGE_FONT;
  format->size = MESSAGE_FONT_SIZE;
  // The colour alone depends on the resource: GOLD gives 0xFFFF00, for instance. No text is set
  // here, so that is left to the caller.
  format->color = messageColor(resource);
  field->set_textFormat(format);
  field->set_filters({MESSAGE_GLOW});
  field->set_width(MESSAGE_WIDTH);
  return view;
}

}  // namespace mission
