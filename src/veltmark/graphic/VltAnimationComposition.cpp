/*
 * Plays several animations in step by forwarding each command to the whole set, while state
 * queries go to one main member. The constructor picks that member and subscribes to its finish
 * and dispose signals, through which the composition reports its own finish or disposes itself.
 * p_mainAnim only points into m_animSet, so customDispose has to drop it before the set is
 * cleared.
 */
#include "veltmark/graphic/VltAnimationComposition.h"

#include "veltmark/core/VltDisposableObject.h"

namespace veltmark::graphic {

namespace {

// The cast yields null for a null animation as well as for one that is no VltDisposableObject, so
// callers test the result instead of the argument.
core::VltDisposableObject* disposableOf(IVltAnimation* animation) {
  return dynamic_cast<core::VltDisposableObject*>(animation);
}

}  // namespace

VltAnimationComposition::VltAnimationComposition(std::vector<AnimationPtr> members)
    : m_animSet(std::move(members)) {
  int best = 0;
  for (const AnimationPtr& member : m_animSet) {
    if (!member) continue;
    // A member that is no VltViewObject is not added as a child, yet it stays in the set and still
    // gets commands.
    if (auto view = std::dynamic_pointer_cast<VltViewObject>(member)) addChild(view);
    const int frames = member->get_totalFrames();
    // The strict comparison keeps the first of equals and, starting from 0, passes over members
    // without frames: counts 0, 8, 8 make the second member the main one.
    if (frames > best) {
      best = frames;
      p_mainAnim = member.get();
    }
  }
  if (p_mainAnim == nullptr) return;
  if (auto* finished = p_mainAnim->get_signalFinished())
    finished->addSlot(this, &VltAnimationComposition::onMainAnimFinish);
  if (auto* main = disposableOf(p_mainAnim); main != nullptr)
    main->signalDisposed.addSlot(this, &VltAnimationComposition::onMainAnimDispose);
}

int VltAnimationComposition::get_currentFrame() const {
  return p_mainAnim ? p_mainAnim->get_currentFrame() : 0;
}
int VltAnimationComposition::get_totalFrames() const {
  return p_mainAnim ? p_mainAnim->get_totalFrames() : 0;
}
int VltAnimationComposition::get_startFrame() const { return p_mainAnim ? p_mainAnim->get_startFrame() : 0; }
int VltAnimationComposition::get_endFrame() const { return p_mainAnim ? p_mainAnim->get_endFrame() : 0; }
double VltAnimationComposition::get_speed() const { return p_mainAnim ? p_mainAnim->get_speed() : 0.0; }
bool VltAnimationComposition::get_selfDestroy() const { return p_mainAnim && p_mainAnim->get_selfDestroy(); }
bool VltAnimationComposition::get_playing() const { return p_mainAnim && p_mainAnim->get_playing(); }

double VltAnimationComposition::set_speed(double value) {
  for (const AnimationPtr& member : m_animSet) {
    if (member) member->set_speed(value);
  }
  return value;
}

bool VltAnimationComposition::set_selfDestroy(bool value) {
  for (const AnimationPtr& member : m_animSet) {
    if (member) member->set_selfDestroy(value);
  }
  return value;
}

void VltAnimationComposition::gotoFrame(int frame) {
  for (const AnimationPtr& member : m_animSet) {
    if (member) member->gotoFrame(frame);
  }
}

void VltAnimationComposition::play() {
  for (const AnimationPtr& member : m_animSet) {
    if (member) member->play();
  }
}

void VltAnimationComposition::stop() {
  for (const AnimationPtr& member : m_animSet) {
    if (member) member->stop();
  }
}

void VltAnimationComposition::start(int frame, int repeats) {
  for (const AnimationPtr& member : m_animSet) {
    if (member) member->start(frame, repeats);
  }
}

void VltAnimationComposition::onMainAnimFinish(IVltAnimation*) { signalFinished.dispatch(this); }

void VltAnimationComposition::onMainAnimDispose(core::VltDisposableObject*) {
  if (!get_disposed()) dispose();
}

void VltAnimationComposition::customDispose() {
  // Unsubscribing comes first, since the loop below disposes the main member too and its signal
  // would otherwise call back into onMainAnimDispose in mid-disposal.
  if (p_mainAnim != nullptr) {
    if (auto* finished = p_mainAnim->get_signalFinished())
      finished->removeSlot(this, &VltAnimationComposition::onMainAnimFinish);
    if (auto* main = disposableOf(p_mainAnim); main != nullptr)
      main->signalDisposed.removeSlot(this, &VltAnimationComposition::onMainAnimDispose);
    p_mainAnim = nullptr;
  }
  for (const AnimationPtr& member : m_animSet) {
    if (auto* disposable = disposableOf(member.get())) disposable->dispose();
  }
  m_animSet.clear();
  signalFinished.dispose();
  VltViewObjectContainer::customDispose();
}

}  // namespace veltmark::graphic
