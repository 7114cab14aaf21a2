#pragma once

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/base/GlobalText.h"
#include "gui/item/LayoutRecord.h"
#include "render/KX5VisualManager.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObject.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

// Small helpers the screens share: reading layout records, where a missing
// key reads as 0, an empty text or an empty record, and handling views whose
// kind is only known at run time (a missing art id gives a placeholder that
// is no animation).
namespace gui::views {

using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

using item::layout::artId;
using item::layout::has;
using item::layout::integer;
using item::layout::num;
using item::layout::str;
using item::layout::sub;

// The whole text as a decimal integer, or nothing ("2x" and "" are not).
inline std::optional<int> parseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

inline ContainerPtr sprite(veltmark::graphic::IVltViewManager& viewManager) {
  return std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
}

inline veltmark::graphic::IVltAnimation* anim(const ViewPtr& view) {
  return dynamic_cast<veltmark::graphic::IVltAnimation*>(view.get());
}

inline int currentFrame(const ViewPtr& view) {
  const auto* a = anim(view);
  return a != nullptr ? a->get_currentFrame() : 0;
}

inline int totalFrames(const ViewPtr& view) {
  const auto* a = anim(view);
  return a != nullptr ? a->get_totalFrames() : 0;
}

inline void gotoAndStop(const ViewPtr& view, int frame) {
  if (auto* a = anim(view)) {
    a->gotoFrame(frame);
    a->stop();
  }
}

inline void stop(const ViewPtr& view) {
  if (auto* a = anim(view)) a->stop();
}

inline bool playing(const ViewPtr& view) {
  const auto* a = anim(view);
  return a != nullptr && a->get_playing();
}

inline void removeFromParent(const ViewPtr& view) {
  if (view && view->get_parent() != nullptr) view->get_parent()->removeChild(view.get());
}

// The text field of a layout text element, or null when the element makes
// none.
std::shared_ptr<veltmark::graphic::VltTextFieldNME> textField(const nlohmann::json& element,
                                                              const std::string& text,
                                                              render::KX5VisualManager& viewManager);

// A text field as the view it is, or null.
template <class Field>
inline ViewPtr fieldView(const std::shared_ptr<Field>& field) {
  return std::dynamic_pointer_cast<veltmark::graphic::VltViewObject>(field);
}

inline void dispose(ViewPtr& view) {
  if (view) view->dispose();
  view = nullptr;
}

}  // namespace gui::views
