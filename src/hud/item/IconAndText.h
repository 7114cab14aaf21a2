#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::graphic {
class IVltTextField;
class IVltViewManager;
class VltViewObject;
class VltViewObjectContainer;
}  // namespace veltmark::graphic

namespace hud::item {

// A price or counter label: a small sign picture and a text side by side,
// centred together on the label's origin.
class IconAndText : public veltmark::core::VltDisposableObject {
 public:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ViewManager = veltmark::graphic::IVltViewManager;

  static constexpr std::int32_t COLOR_MAIN = 0xFFFFFF;
  static constexpr std::int32_t COLOR_WARNING = 0xFA0000;
  static constexpr std::int32_t TEXT_TYPE_GOLD = 0;
  static constexpr std::int32_t TEXT_TYPE_MANA = 1;
  static constexpr std::int32_t TEXT_TYPE_SKULL = 2;

  static constexpr const char* GOLD_ICON_ID = "TextIconGoldClass";
  static constexpr const char* MANA_ICON_ID = "TextIconManaClass";
  static constexpr const char* SKULL_ICON_ID = "TextIconSkullClass";
  static constexpr const char* BIG_SKULL_ICON_ID = "Skull4";

  // The spacing and text shift of every label the factories make.
  static double __spaceBetween() { return -1; }
  static double __txtDy() { return -1; }

  IconAndText(ViewManager& viewManager, ViewPtr textField, ViewPtr icon, double spaceBetween, double txtDy);

  // -1 keeps the text's colour.
  void setText(const std::string& text, std::int32_t color = -1);

  veltmark::graphic::IVltTextField* textField() const;

  static std::shared_ptr<IconAndText> __createSmallIconAndText(ViewManager& viewManager,
                                                               const std::string& artId);
  static std::shared_ptr<IconAndText> createGoldIconText(
      ViewManager& viewManager, const std::optional<std::string>& text = std::nullopt);
  static std::shared_ptr<IconAndText> createManaIconText(
      ViewManager& viewManager, const std::optional<std::string>& text = std::nullopt);
  static std::shared_ptr<IconAndText> createSkullIconText(
      ViewManager& viewManager, const std::optional<std::string>& text = std::nullopt);
  static std::shared_ptr<IconAndText> createBigSkullIconText(
      ViewManager& viewManager, const std::optional<std::string>& text = std::nullopt);
  // Gold, skull, and mana for every other type; the text is not set.
  static std::shared_ptr<IconAndText> createIconTextByType(ViewManager& viewManager, std::int32_t type);

  std::shared_ptr<veltmark::graphic::VltViewObjectContainer> image;
  ViewPtr icon;
  ViewPtr text;
  double spaceBetween;
  double txtDy;

 protected:
  void customDispose() override;
};

}  // namespace hud::item
