#pragma once

#include <memory>
#include <string>

#include "actorview/IGunView.h"
#include "actorview/PhaseView.h"
#include "veltmark/core/VltBaseObject.h"

namespace veltmark::tdengine {
class Gun;
}

namespace actorview {

// The gun drawn by direction phases: an idle and a shooting set of six
// phases each, made from four directional animations per set. It turns the
// shown set with the gun and swaps the sets on the gun's shot signals; only
// one set is in the root sprite at a time.
//
// Only "templeOfIfritGun" has sets. For any other gun nothing is built: the
// view shows an empty sprite and its operations do nothing.
class PhaseGunView : public veltmark::core::VltBaseObject, public IGunView {
 public:
  using Gun = veltmark::tdengine::Gun;

  PhaseGunView(ViewManagerPtr viewManager, std::shared_ptr<Gun> gun);

  // Builds the sets, shows the idle one and subscribes to the gun.
  virtual void init();

  // Both sets for the gun name; nothing for a name without art.
  void createView(const ViewManagerPtr& viewManager, const std::string& gunName);
  // Shows view in place of the current set, turned as the current set was.
  void changePhaseView(const std::shared_ptr<PhaseView>& view);

  const SpritePtr& get_image() const override { return m_image; }
  void synchronizeView(Gun* gun) override;
  void playIdleAnim() override;
  void playChargeAnim() override {}
  void playShootAnim() override;

  void onGunShotStarted(Gun* gun);
  void onGunShotEnded(Gun* gun);
  void onGunCharging(Gun* gun);

  PhaseView* get_curView() const { return ref_curView.get(); }
  const std::shared_ptr<PhaseView>& get_viewIdle() const { return m_viewIdle; }
  const std::shared_ptr<PhaseView>& get_viewShooting() const { return m_viewShooting; }

  // When false the shown set keeps its direction.
  bool rotating = true;

 protected:
  void customDispose() override;

  SpritePtr m_image;
  // One of the two sets below, the one shown.
  std::shared_ptr<PhaseView> ref_curView;
  std::shared_ptr<PhaseView> m_viewIdle;
  std::shared_ptr<PhaseView> m_viewShooting;

 private:
  ViewManagerPtr m_viewManager;
  std::shared_ptr<Gun> ref_gun;
};

}  // namespace actorview
