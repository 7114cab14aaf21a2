#pragma once

#include <string>

#include "actorview/ViewTypes.h"
#include "ids/IMG_ID.h"
#include "veltmark/core/VltDisposableObject.h"

namespace actorview {

// A thin two-stripe bar: a back stripe and, over it, a front stripe whose
// length shows a fraction. The bar spans -width/2 .. width/2 about the
// sprite's origin; the front stripe keeps its left end, so what is lost shows
// at the right. It knows nothing of units: its owner sizes, places, fills,
// shows and hides it.
class UnitHpBar : public veltmark::core::VltDisposableObject {
 public:
  // Without a view manager the bar stays empty until initUnitHpBar.
  explicit UnitHpBar(const ViewManagerPtr& viewManager,
                     const std::string& stripeClass = ids::IMG_ID::HealthBarStripe);

  void initUnitHpBar(veltmark::graphic::IVltViewManager& viewManager, const std::string& stripeClass);
  // The bar's length in pixels; the front stripe is full again.
  void setWidth(double width);
  // Both stripes at height -y in the sprite.
  void alignByY(double y);
  void synhronizePosition(double x, double y);
  // Front stripe length = factor x the bar's length, not clamped.
  void setStripeFactor(double factor = 1);
  void show();
  void hide();

  const SpritePtr& get_image() const { return m_image; }
  const ViewPtr& get_healthStripe() const { return m_healthStripe; }
  const ViewPtr& get_backStripe() const { return m_backStripe; }
  double get_curStripeScaleX() const { return m_curStripeScaleX; }

 protected:
  void customDispose() override;

  SpritePtr m_image;
  ViewPtr m_backStripe;
  ViewPtr m_healthStripe;
  double m_originalStripeWidth = 0;
  double m_curStripeScaleX = 0;
};

}  // namespace actorview
