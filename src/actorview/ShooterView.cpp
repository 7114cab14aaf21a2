/*
 * Keeps three animations and shows them by swapping the single child of a root sprite. A shot or
 * charge replaces the idle picture, and its finished signal leads back to playIdleAnim. Animations
 * off display are detached but kept, so the same objects are used again until disposal.
 */
#include "actorview/ShooterView.h"

#include <utility>

namespace actorview {

ShooterView::ShooterView(ViewManagerPtr viewManager, std::string idleAnim, std::string shootAnim,
                         std::string chargeAnim, int shootAnimRepeat)
    : ref_viewManager(std::move(viewManager)),
      m_shootAnimRepeat(shootAnimRepeat),
      m_idleName(std::move(idleAnim)),
      m_shootName(std::move(shootAnim)),
      m_chargeName(std::move(chargeAnim)) {}

void ShooterView::init() {
  veltmark::graphic::IVltViewManager& viewManager = *ref_viewManager;
  m_image = createSpriteOf(viewManager);
  // The idle animation loops: it needs no end listener.
  if (!m_idleName.empty()) m_idleAnim = viewManager.createAnimation(m_idleName);
  m_shootAnim = createSingleAnim(viewManager, m_shootName);
  m_chargeAnim = createSingleAnim(viewManager, m_chargeName);
  // Runs last, as it needs both the sprite and the idle animation made above.
  playIdleAnim();
}

ViewPtr ShooterView::createSingleAnim(veltmark::graphic::IVltViewManager& viewManager,
                                      const std::string& name) {
  if (name.empty()) return nullptr;
  ViewPtr anim = viewManager.createAnimation(name);
  if (veltmark::graphic::IVltAnimation* animation = asAnimation(anim.get())) {
    // Without a finished signal nothing brings the view back to idle by itself; a caller then has
    // to do it.
    if (auto* finished = animation->get_signalFinished()) {
      finished->addSlot(this, &ShooterView::onSingleAnimFinished);
    }
  }
  return anim;
}

void ShooterView::playSingleAnim(const ViewPtr& anim, int repeat) {
  // With no such animation the current picture stays, so a gun without shot art keeps showing
  // idle.
  if (!anim || !m_image) return;
  m_image->removeAllChildren(false);
  m_image->addChild(anim);
  if (veltmark::graphic::IVltAnimation* animation = asAnimation(anim.get())) animation->start(1, repeat);
}

void ShooterView::playShootAnim() { playSingleAnim(m_shootAnim, m_shootAnimRepeat); }

void ShooterView::playChargeAnim() { playSingleAnim(m_chargeAnim, 1); }

void ShooterView::playIdleAnim() {
  if (!m_image) return;
  m_image->removeAllChildren(false);
  // Checked after the clearing, so a view without an idle animation goes empty when a shot ends.
  if (!m_idleAnim) return;
  m_image->addChild(m_idleAnim);
  // Resumed, never restarted: the idle loop goes on from where it was taken off.
  if (veltmark::graphic::IVltAnimation* animation = asAnimation(m_idleAnim.get())) animation->play();
}

// Shared by the shot and the charge, which both end in idle.
void ShooterView::onSingleAnimFinished(veltmark::graphic::IVltAnimation* /*animation*/) { playIdleAnim(); }

void ShooterView::customDispose() {
  // Loops over the members' addresses, so reset clears the members themselves. Each is disposed
  // directly because at most one of them is in m_image.
  for (ViewPtr* anim : {&m_idleAnim, &m_shootAnim, &m_chargeAnim}) {
    if (*anim) (*anim)->dispose();
    anim->reset();
  }
  if (m_image) m_image->dispose();
  m_image.reset();
  ref_viewManager.reset();
  VltBaseObject::customDispose();
}

}  // namespace actorview
