/*
 * Builds labels that pair a text field with a sign picture and keeps the pair centred on the
 * origin of their container. The factories choose the art and the text format; setText then writes
 * the string, recolours it if asked, and lays out both views from their measured sizes. Layout
 * happens nowhere else here, so a label gets its positions from its first setText.
 */
#include "hud/item/IconAndText.h"

#include "hud/TextFormatConst.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltTextFormat.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

using veltmark::graphic::IVltTextField;
using veltmark::graphic::VltViewObjectContainer;

// The pointer parameters are moved from, so the body must use the members instead.
IconAndText::IconAndText(ViewManager& viewManager, ViewPtr textField, ViewPtr icon_, double spaceBetween_,
                         double txtDy_)
    : icon(std::move(icon_)), text(std::move(textField)), spaceBetween(spaceBetween_), txtDy(txtDy_) {
  image = std::dynamic_pointer_cast<VltViewObjectContainer>(viewManager.createSprite());
  image->addChild(text);
  image->addChild(icon);
}

IVltTextField* IconAndText::textField() const { return dynamic_cast<IVltTextField*>(text.get()); }

void IconAndText::setText(const std::string& value, std::int32_t color) {
  IVltTextField* field = textField();
  // After disposal text is null, so textField answers null and the call changes nothing, layout
  // included.
  if (field == nullptr) return;
  // A format assigned again redraws the text: only a new colour is assigned.
  const auto current = field->get_textFormat();
  if (color != -1 && (!current || current->color != color)) {
    // The colour goes into a copy, so the format object read from the field is left as it was.
    auto format = current ? current->getCopy() : std::make_shared<veltmark::graphic::VltTextFormat>();
    format->color = color;
    field->set_textFormat(format);
  }
  field->set_text(value);
  // Sizes are read after the format and the string are set, because both can change them.
  text->set_y(-0.5 * text->get_height() + txtDy);
  const double iw = icon->get_width();
  const double tw = text->get_width();
  // With a sign 20 wide, a text 40 wide and a spacing of -1, half is 29.5. The sign's centre goes
  // to -19.5, so it spans -29.5 to -9.5, and the text spans -10.5 to 29.5: a negative spacing
  // makes the two overlap by that much.
  const double half = (spaceBetween + iw + tw) * 0.5;
  // The sign is drawn about its centre: it starts at -half, the text ends at +half.
  icon->set_x(iw * 0.5 - half);
  text->set_x(half - tw);
}

void IconAndText::customDispose() {
  if (image) {
    image->dispose();
    image.reset();
  }
  if (text) {
    text->dispose();
    text.reset();
  }
  VltDisposableObject::customDispose();
}

std::shared_ptr<IconAndText> IconAndText::__createSmallIconAndText(ViewManager& viewManager,
                                                                   const std::string& artId) {
  return veltmark::core::create<IconAndText>(viewManager, TextFormatConst::createIconVsText(viewManager),
                                             viewManager.createBitmap(artId), __spaceBetween(), __txtDy());
}

namespace {

// Without a value setText is skipped and both views stay unplaced; an empty string still runs the
// layout.
std::shared_ptr<IconAndText> withText(std::shared_ptr<IconAndText> label,
                                      const std::optional<std::string>& text) {
  if (text) label->setText(*text);
  return label;
}

}  // namespace

std::shared_ptr<IconAndText> IconAndText::createGoldIconText(ViewManager& viewManager,
                                                             const std::optional<std::string>& text) {
  return withText(__createSmallIconAndText(viewManager, GOLD_ICON_ID), text);
}

std::shared_ptr<IconAndText> IconAndText::createManaIconText(ViewManager& viewManager,
                                                             const std::optional<std::string>& text) {
  return withText(__createSmallIconAndText(viewManager, MANA_ICON_ID), text);
}

std::shared_ptr<IconAndText> IconAndText::createSkullIconText(ViewManager& viewManager,
                                                              const std::optional<std::string>& text) {
  return withText(__createSmallIconAndText(viewManager, SKULL_ICON_ID), text);
}

std::shared_ptr<IconAndText> IconAndText::createBigSkullIconText(ViewManager& viewManager,
                                                                 const std::optional<std::string>& text) {
  auto label = veltmark::core::create<IconAndText>(
      viewManager, TextFormatConst::createBigIconVsText(viewManager),
      viewManager.createBitmap(BIG_SKULL_ICON_ID), __spaceBetween(), __txtDy());
  return withText(std::move(label), text);
}

std::shared_ptr<IconAndText> IconAndText::createIconTextByType(ViewManager& viewManager, std::int32_t type) {
  if (type == TEXT_TYPE_GOLD) return createGoldIconText(viewManager);
  if (type == TEXT_TYPE_SKULL) return createSkullIconText(viewManager);
  return createManaIconText(viewManager);
}

}  // namespace hud::item
