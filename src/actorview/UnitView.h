#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "actorview/GunHolderView.h"
#include "actorview/PhaseView.h"
#include "actorview/UnitHpBar.h"
#include "actorview/UnitViewBuilder.h"
#include "veltmark/signal/VltSignal.h"

namespace veltmark::graphic {
class IVltAnimation;
}
namespace veltmark::tdengine {
class Gem;
class Unit;
}  // namespace veltmark::tdengine

namespace actorview {

// The picture of one enemy unit in a running mission. It shows the unit
// from the direction it moves in, in the art of its state (walking or
// carrying, flying, dying on the ground or in the air) and, once the unit has
// been turned into a chicken, in the chicken's art. Around that picture: a
// health and a shield bar, a row of indicators of the gems the unit carries,
// a ground shadow, the selection aura, overlays of the unit's status
// properties, the sets its own guns play while they shoot, and one-shot
// effects (critical hits, take-off, landing, transformation) handed to the
// owner through signalSingleGfxCreated. It watches the unit's points and
// reports each burst of damage through signalHit, once the hit blink it
// started has run out.
//
// When the unit dies the view plays the dying picture to its end and then
// disposes itself; when the unit walks off the map it disposes itself at once.
//
// Inside the root sprite after construction, bottom to top: back overlays of
// the properties the unit carried, the shown set, the aura, their front
// overlays, the gun sprite. Later back overlays and the sprint effect go to
// the bottom, later front overlays and the heal, instant-kill and charging
// effects to the top. The bars, the gem row and the shadow are the owner's
// to put on layers of their own; the view places them every frame.
//
// Built in two phases (see ViewConstruction.h): createView<UnitView>(viewManager, unit).
class UnitView : public GunHolderView {
 public:
  using Unit = veltmark::tdengine::Unit;
  using Gem = veltmark::tdengine::Gem;
  using IVltAnimation = veltmark::graphic::IVltAnimation;

  // The one builder of unit art, shared by every unit view.
  static inline const UnitViewBuilder viewBuilder{};

  // Heal effects playing at once on one unit.
  static constexpr std::size_t MAX_HEAL_EFFECTS = 5;
  // The length of a hit blink, seconds.
  static constexpr double HIT_BLINK_TIME = 0.3;

  UnitView(ViewManagerPtr viewManager, std::shared_ptr<Unit> unit);

  void init() override;

  bool set_highLight(bool value);
  bool get_highLight() const { return m_highLight; }
  const SpritePtr& get_gemHolder() const { return m_gemHolder; }
  const std::shared_ptr<UnitHpBar>& get_hpBar() const { return m_hpBar; }
  const std::shared_ptr<UnitHpBar>& get_shieldBar() const { return m_shieldBar; }
  const std::shared_ptr<PhaseView>& get_curPhase() const { return ref_curView; }
  const SpritePtr& get_shadow() const { return m_shadow; }
  const ViewPtr& get_selectAura() const { return m_selectAura; }
  // The gem indicators in the order they stand in the row.
  const std::vector<std::pair<const Gem*, ViewPtr>>& get_gemViews() const { return m_gemViews; }
  std::size_t get_healEffectCount() const { return m_gfxHealAnimations.size(); }
  bool get_isBlink() const { return m_isBlink; }
  Unit* get_unit() const { return unit.get(); }

  bool hitTest(double x, double y) const;
  // The unit's hit points now; 0 for a unit without them.
  double getCurHP() const;
  void setHitBlink() { m_blinkTime = HIT_BLINK_TIME; }

  // Once at the end of each hit blink.
  veltmark::signal::VltSignal1<UnitView*> signalHit;
  // A one-shot effect, placed at the unit's ground point in map pixels; the
  // listener puts it on a layer, and it disposes itself after its pass.
  veltmark::signal::VltSignal1<ViewPtr> signalSingleGfxCreated;

  // ---- Building blocks -------------------------------------------------------
  // The four sets of the current sub-name, each asked again under the
  // original sub-name when missing, then borrowed from its partner
  // (walking and flying, dying and dying in the air).
  void createView();
  // The chicken's sets, each built once.
  void createChickenView();
  std::shared_ptr<UnitHpBar> createUnitHpBar(const std::string& stripeClass);
  void alignHpBar();
  // Shows the set in the place of the shown one, at its heading; nothing
  // for null or the shown set.
  void changePhaseView(const std::shared_ptr<PhaseView>& set);
  // Shows the set and plays its picture once, then the walking set.
  void playSinglePhaseAnim(const std::shared_ptr<PhaseView>& set);
  void createSingleGfx(const ViewPtr& effect);
  void arrangeGemViews();
  void initHitBlinkBlock();
  void processHitBlinkBlock(double dt);

  // ---- Hooks and listeners ---------------------------------------------------
  void initView() override;
  void customSyncPosition() override;
  void customSyncAngle() override;
  ViewPtr createPropertyFrontGfx(Property* property) override;
  ViewPtr createPropertyBackGfx(Property* property) override;
  void onActorPropertyAdded(Actor* actor, Property* property) override;
  void onActorPropertyTriggered(Actor* actor, Property* property) override;
  void onGunShotStarted(Gun* gun) override;

  void onStateStarted(Unit* unit, const std::string& state);
  void onUnitTransformed(Actor* actor);
  void onUnitDied(Unit* unit);
  void onUnitWalkedOut(Unit* unit);
  void onUnitPickedGem(Unit* unit, Gem* gem);
  void onUnitDroppedGem(Unit* unit, Gem* gem);
  void onUnitCriticalHit(Unit* unit);
  void onGunShotEnded(Gun* gun);
  void onDyingAnimationFinished(IVltAnimation* animation);
  void onAbilityAnimationFinished(IVltAnimation* animation);
  void onGfxAnimationFinished(IVltAnimation* effect);

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  const std::string& subName() const;
  const std::string& originalSubName() const;

  bool m_highLight = false;
  SpritePtr m_gemHolder;
  // In pick-up order. The gem is only a key: it is never read through.
  std::vector<std::pair<const Gem*, ViewPtr>> m_gemViews;
  int m_gemCounter = 0;
  std::shared_ptr<UnitHpBar> m_hpBar;
  std::shared_ptr<UnitHpBar> m_shieldBar;
  std::shared_ptr<PhaseView> ref_curView;
  std::shared_ptr<PhaseView> m_viewWalking;
  std::shared_ptr<PhaseView> m_viewDying;
  std::shared_ptr<PhaseView> m_viewFlying;
  std::shared_ptr<PhaseView> m_viewDyingFly;
  bool m_chickenTransformed = false;
  std::shared_ptr<PhaseView> m_chickenViewWalking;
  std::shared_ptr<PhaseView> m_chickenViewDying;
  std::shared_ptr<PhaseView> m_chickenViewFlying;
  std::shared_ptr<PhaseView> m_chickenViewDyingFly;
  SpritePtr m_shadow;
  ViewPtr m_selectAura;
  bool m_stopRotation = false;
  // The followed unit, the same object as ref_actor; set before the base's
  // part of the construction runs, as its hooks read it.
  std::shared_ptr<Unit> unit;
  std::vector<ViewPtr> m_gfxHealAnimations;
  std::int32_t _phaseSoundID = -1;
  bool m_isBlink = false;
  double m_blinkTime = 0;
  double m_savedHp = 0;
  double m_savedShield = 0;
};

}  // namespace actorview
