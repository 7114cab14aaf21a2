/*
 * Builds a bar from two stripes and draws a fraction by stretching the front one. The width of the
 * back stripe's art, measured once, is the base of the horizontal scales: setWidth turns a length
 * into a scale, and setStripeFactor multiplies that scale by the fraction. The setters do nothing
 * while the stripes or the sprite they need are missing.
 */
#include "actorview/UnitHpBar.h"

#include "app/base/ScreenConst.h"

namespace actorview {

namespace {

// The phones' stripes are three times their art's height.
constexpr double PHONE_STRIPE_SCALE_Y = 3;
constexpr double DEFAULT_WIDTH = 100;

}  // namespace

UnitHpBar::UnitHpBar(const ViewManagerPtr& viewManager, const std::string& stripeClass) {
  if (viewManager) initUnitHpBar(*viewManager, stripeClass);
}

void UnitHpBar::initUnitHpBar(veltmark::graphic::IVltViewManager& viewManager,
                              const std::string& stripeClass) {
  m_image = createSpriteOf(viewManager);
  m_backStripe = viewManager.createBitmap(ids::IMG_ID::HealthBarBack);
  m_image->addChild(m_backStripe);
  m_healthStripe = viewManager.createBitmap(stripeClass);
  m_image->addChild(m_healthStripe);
  if (app::ScreenConst::isIPhone() || app::ScreenConst::isIPhone5() || app::ScreenConst::isIPhone6()) {
    m_backStripe->set_scaleY(PHONE_STRIPE_SCALE_Y);
    m_healthStripe->set_scaleY(PHONE_STRIPE_SCALE_Y);
  }
  // Has to be measured before setWidth stretches the stripe, or the scale would be counted in
  // twice.
  m_originalStripeWidth = m_backStripe->get_width();
  setWidth(DEFAULT_WIDTH);
  alignByY(0);
}

// With art 50 wide, a width of 100 gives scale 2 and left end -50; a following
// setStripeFactor(0.25) draws 25 pixels.
void UnitHpBar::setWidth(double width) {
  if (!m_backStripe || !m_healthStripe) return;
  // Art without width cannot be stretched to any length: the bar stays empty
  // rather than dividing by zero.
  m_curStripeScaleX = m_originalStripeWidth > 0 ? width / m_originalStripeWidth : 0;
  m_backStripe->set_scaleX(m_curStripeScaleX);
  m_backStripe->set_x(width * -0.5);
  m_healthStripe->set_scaleX(m_curStripeScaleX);
  m_healthStripe->set_x(m_backStripe->get_x());
}

void UnitHpBar::alignByY(double y) {
  if (!m_backStripe || !m_healthStripe) return;
  m_backStripe->set_y(-y);
  m_healthStripe->set_y(m_backStripe->get_y());
}

void UnitHpBar::synhronizePosition(double x, double y) {
  if (!m_image) return;
  m_image->set_x(x);
  m_image->set_y(y);
}

void UnitHpBar::setStripeFactor(double factor) {
  if (m_healthStripe) m_healthStripe->set_scaleX(factor * m_curStripeScaleX);
}

void UnitHpBar::show() {
  if (m_image) m_image->set_visible(true);
}

void UnitHpBar::hide() {
  if (m_image) m_image->set_visible(false);
}

// The stripes are children of the sprite and go with it.
void UnitHpBar::customDispose() {
  m_backStripe.reset();
  m_healthStripe.reset();
  if (m_image) m_image->dispose();
  m_image.reset();
  VltDisposableObject::customDispose();
}

}  // namespace actorview
