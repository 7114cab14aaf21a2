#include "hud/item/StatusIconAndText.h"

#include <cmath>
#include <cstdio>

#include "grimoralia/UnitInfo.h"
#include "hud/TextFormatConst.h"
#include "text/FormatStr.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/core/parameter/ParameterDef.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace hud::item {

namespace {

// "%.15g": no decimal point for whole values.
std::string shortest(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace

StatusIconAndText::StatusIconAndText(veltmark::graphic::IVltViewManager& viewManager,
                                     const std::string& iconId, const std::string& font, double size,
                                     double textX, double textY, double width) {
  image = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(viewManager.createSprite());
  m_icon = viewManager.createBitmap(iconId);
  m_icon->set_x(0);
  m_icon->set_y(0);
  image->addChild(m_icon);
  m_text = TextFormatConst::createStatusText(viewManager, font, size, width);
  // Centred vertically on textY by the height of one line of digits: an
  // empty auto-sized field here is only its gutters high, which would put
  // the numbers below the panel.
  if (auto* text = field()) text->set_text("0");
  const double lineHeight = m_text->get_height();
  if (auto* text = field()) text->set_text("");
  m_text->set_x(textX);
  m_text->set_y(textY - static_cast<int>(std::floor(lineHeight * 0.5 + 0.5)));
  image->addChild(m_text);
}

veltmark::graphic::IVltTextField* StatusIconAndText::field() const {
  return dynamic_cast<veltmark::graphic::IVltTextField*>(m_text.get());
}

std::string StatusIconAndText::toFixed(double value, double digits) {
  const double p = std::pow(10.0, digits);
  const double scaled = std::floor(value * p + 0.5);
  // A number beyond every integer has no fixed form either.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e18) return "";
  const auto n = static_cast<long long>(scaled);
  return shortest(static_cast<double>(n) / p);
}

void StatusIconAndText::showInfo(double value, double precision) {
  if (!std::isfinite(value)) {
    image->set_visible(false);
    set_text("");
    return;
  }
  image->set_visible(value >= 0);
  if (precision == SPEED_PRECISION) {
    set_text(grimoralia::UnitInfo::getSpeedText(value));
  } else {
    set_text(toFixed(value, precision));
  }
}

void StatusIconAndText::showParameter(const ParameterPtr& parameter, bool remaining) {
  if (!parameter) {
    image->set_visible(false);
    return;
  }
  image->set_visible(true);
  const double maxValue = parameter->def->maxValue;
  const double value = remaining ? maxValue - parameter->get_alignedValue() : parameter->get_alignedValue();
  // A boss's health is no whole number after a fraction of a hit: written
  // as every figure a player reads, one decimal at most.
  set_text(text::playerFigureText(value) + "/" + text::playerFigureText(maxValue));
}

std::string StatusIconAndText::get_text() const {
  const auto* text = field();
  return text != nullptr ? text->get_text() : std::string();
}

std::string StatusIconAndText::set_text(const std::string& value) {
  if (auto* text = field()) text->set_text(value);
  return value;
}

void StatusIconAndText::customDispose() {
  if (m_text) m_text->dispose();
  m_text.reset();
  if (m_icon) m_icon->dispose();
  m_icon.reset();
  if (image) image->dispose();
  image.reset();
  VltDisposableObject::customDispose();
}

}  // namespace hud::item
