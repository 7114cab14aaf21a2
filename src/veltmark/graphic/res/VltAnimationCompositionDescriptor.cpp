/*
 * Builds a composite animation by asking the view manager for each member by name and wrapping the
 * results. A member may itself be a composition, so createViewObject can be re-entered through the
 * manager. A flag per descriptor detects the return to one still being built, and two file-wide
 * variables carry that finding out to the outermost call.
 */
#include "veltmark/graphic/res/VltAnimationCompositionDescriptor.h"

#include "platform/Trace.h"
#include "veltmark/core/VltDisposableReference.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltAnimationCompositionNME.h"

namespace veltmark::graphic::res {

namespace {

// Set while a composition's members are being made, when one of them led
// back to a composition that is still being built.
// Every composition on the path refuses itself then.
bool g_cycleFound = false;
// Number of compositions being built inside one another; back at 0, the outermost one has made its
// members.
int g_depth = 0;

std::string describe(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return "[" + text + "]";
}

}  // namespace

VltAnimationCompositionDescriptor::VltAnimationCompositionDescriptor(IVltViewManager& viewManager,
                                                                     std::vector<std::string> animIdSet)
    : m_animIdSet(std::move(animIdSet)) {
  // The weak link comes from VltDisposableObject. A manager of another kind leaves it null, and
  // createViewObject then answers null.
  if (auto* manager = dynamic_cast<core::VltDisposableObject*>(&viewManager)) {
    ref_viewManager = manager->getReference();
  }
}

std::shared_ptr<VltViewObject> VltAnimationCompositionDescriptor::createViewObject(const std::string& name) {
  auto* object = ref_viewManager ? ref_viewManager->getObject() : nullptr;
  auto* manager = dynamic_cast<IVltViewManager*>(object);
  if (manager == nullptr || get_disposed()) {
    platform::trace("Composition " + name + ": no view manager");
    return nullptr;
  }
  // If A lists B and B lists A, the second request for A stops here. B sees the flag and refuses
  // itself, then A does too; without this check the calls would never end.
  if (m_building) {
    g_cycleFound = true;
    return nullptr;
  }
  ++g_depth;
  m_building = true;
  std::vector<VltAnimationComposition::AnimationPtr> members;
  std::vector<std::shared_ptr<VltViewObject>> made;
  for (const std::string& member : m_animIdSet) {
    // A view that is no animation becomes null in members but stays in made, so that a refusal
    // still disposes it.
    auto view = manager->createAnimation(member);
    made.push_back(view);
    members.push_back(std::dynamic_pointer_cast<IVltAnimation>(view));
  }
  m_building = false;
  --g_depth;
  bool hasFrames = false;
  for (const auto& member : members) hasFrames = hasFrames || (member && member->get_totalFrames() > 0);
  // Read before the reset, since the outermost composition has to refuse itself as well.
  const bool cycle = g_cycleFound;
  if (g_depth == 0) g_cycleFound = false;
  if (cycle || !hasFrames) {
    platform::trace("Composition " + name + " " + describe(m_animIdSet) +
                    (cycle ? ": its members lead back to it" : ": no member has a frame") + ", not created");
    for (const auto& view : made) {
      if (view) view->dispose();
    }
    return nullptr;
  }
  return core::create<VltAnimationCompositionNME>(std::move(members));
}

void VltAnimationCompositionDescriptor::customDispose() {
  ref_viewManager.reset();
  m_animIdSet.clear();
  core::VltDisposableObject::customDispose();
}

}  // namespace veltmark::graphic::res
