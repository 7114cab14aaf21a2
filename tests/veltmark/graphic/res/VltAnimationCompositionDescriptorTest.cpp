/*
 * Checks a descriptor that turns a list of clip names into a composition view, using a small
 * manager that resolves those names. The manager's lookup also goes through its map of registered
 * descriptors, so building one composition can lead into building another, which is what makes
 * self-references possible. The tests cover fresh members on every build, independence of
 * descriptors that share a manager, and refusals, which show as a null view with a traced reason.
 * Views and descriptors are disposed before their manager, except where a disposed manager is
 * itself the case under test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Trace.h"
#include "veltmark/core/VltBaseObject.h"
#include "veltmark/graphic/AnimationTestAtlas.h"
#include "veltmark/graphic/IVltViewManager.h"
#include "veltmark/graphic/VltAnimationCompositionNME.h"
#include "veltmark/graphic/VltSpriteNME.h"
#include "veltmark/graphic/atlas/VltRasterAnimationNME.h"
#include "veltmark/graphic/res/VltAnimationCompositionDescriptor.h"

namespace veltmark::graphic::res {
namespace {

using core::create;

// Clips "a" (10 frames) and "b" (20 frames), an empty clip "none", the
// compositions registered by name, and an empty sprite for any other name.
class ClipManager : public core::VltBaseObject, public virtual IVltViewManager {
 public:
  // Position 0 holds 10 frames, position 1 holds 20 and position 2 none; the fixed indices in
  // createAnimation rely on this order.
  ClipManager() : m_atlas(test::clipAtlas({10, 20, 0})) {}
  ViewPtr createAnimation(const std::string& name, bool = false) override {
    if (name == "a") return create<VltRasterAnimationNME>(m_atlas.atlas, m_atlas.positions[0]);
    if (name == "b") return create<VltRasterAnimationNME>(m_atlas.atlas, m_atlas.positions[1]);
    if (name == "none") return create<VltRasterAnimationNME>(m_atlas.atlas, m_atlas.positions[2]);
    if (auto found = compositions.find(name); found != compositions.end()) {
      // A refused composition returns null and falls through to the empty sprite, so a nested
      // lookup still hands back a view.
      if (auto view = found->second->createViewObject(name)) return view;
    }
    return create<VltSpriteNME>();
  }
  ViewPtr createBitmap(const std::string& name) override { return createAnimation(name); }
  ViewPtr createSprite() override { return create<VltSpriteNME>(); }
  ViewPtr createTextField() override { return create<VltSpriteNME>(); }
  ViewPtr createGraphics() override { return create<VltSpriteNME>(); }
  ViewPtr createButton(const ViewPtr&, const ViewPtr&, const ViewPtr&, const ViewPtr&,
                       const ViewPtr&) override {
    return create<VltSpriteNME>();
  }
  platform::display::GlowFilter createGlowFilter(std::uint32_t, double, double, double, double, int, bool,
                                                 bool) override {
    return {};
  }
  // Filled after construction, because each descriptor takes the manager as a constructor
  // argument.
  std::map<std::string, std::shared_ptr<VltAnimationCompositionDescriptor>> compositions;

 private:
  test::ClipAtlas m_atlas;
};

TEST(VltAnimationCompositionDescriptor, BuildsNewMembersInFileOrderOnEveryCall) {
  auto manager = create<ClipManager>();
  auto descriptor = create<VltAnimationCompositionDescriptor>(*manager, std::vector<std::string>{"a", "b"});
  auto first = std::dynamic_pointer_cast<VltAnimationCompositionNME>(descriptor->createViewObject("ab"));
  auto second = std::dynamic_pointer_cast<VltAnimationCompositionNME>(descriptor->createViewObject("ab"));
  ASSERT_TRUE(first && second);
  // The longest member sets the length: max(10, 20) = 20, not the sum 30.
  EXPECT_EQ(first->get_totalFrames(), 20);
  EXPECT_EQ(first->getChildAt(0)->get_name(), "");
  EXPECT_EQ(std::dynamic_pointer_cast<IVltAnimation>(first->getChildAt(0))->get_totalFrames(), 10)
      << "the first clip is drawn behind the second";
  EXPECT_NE(first->getChildAt(0), second->getChildAt(0));
  first->dispose();
  second->dispose();
  descriptor->dispose();
  manager->dispose();
}

TEST(VltAnimationCompositionDescriptor, DisposingOneDescriptorLeavesTheOthersWorking) {
  auto manager = create<ClipManager>();
  auto kept = create<VltAnimationCompositionDescriptor>(*manager, std::vector<std::string>{"a"});
  auto dropped = create<VltAnimationCompositionDescriptor>(*manager, std::vector<std::string>{"b"});
  // Disposed before the other descriptor builds anything, so the build below would fail if
  // disposal damaged state the two share.
  dropped->dispose();
  auto view = kept->createViewObject("a");
  ASSERT_NE(view, nullptr);
  view->dispose();
  kept->dispose();
  manager->dispose();
}

TEST(VltAnimationCompositionDescriptor, RefusesCompositionsWithoutFramesOrThatLeadBackToThemselves) {
  auto manager = create<ClipManager>();
  struct Case {
    const char* id;
    std::vector<std::string> members;
    const char* reason;
  };
  // Both "self" and "loop2" contain a clip with frames, so a check for frames alone would not
  // refuse them. The last two cases form a loop of two steps, entered once from each end.
  const Case cases[] = {
      {"empty", {"none"}, "no member has a frame"},
      {"self", {"a", "self"}, "its members lead back to it"},
      {"loop1", {"loop2"}, "its members lead back to it"},
      {"loop2", {"b", "loop1"}, "its members lead back to it"},
  };
  // All four are registered before any is built: "loop1" names "loop2", which would otherwise
  // resolve to an empty sprite and hide the loop.
  for (const auto& c : cases) {
    manager->compositions[c.id] = create<VltAnimationCompositionDescriptor>(*manager, c.members);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // One capture per case, so a reason found in the text belongs to this build and not to an
    // earlier one.
    platform::TraceCapture trace;
    EXPECT_EQ(manager->compositions[c.id]->createViewObject(c.id), nullptr);
    EXPECT_NE(trace.text().find(c.reason), std::string::npos) << trace.text();
  }
  // A refusal leaves nothing behind: the next one works.
  manager->compositions["fine"] =
      create<VltAnimationCompositionDescriptor>(*manager, std::vector<std::string>{"a"});
  auto fine = manager->compositions["fine"]->createViewObject("fine");
  EXPECT_NE(fine, nullptr);
  if (fine) fine->dispose();
  for (auto& [id, descriptor] : manager->compositions) descriptor->dispose();
  manager->compositions.clear();
  manager->dispose();
  platform::TraceCapture trace;
  // The shared pointer still holds the disposed manager, so the reference passed here is valid and
  // the refusal comes from the disposed state.
  auto orphan = create<VltAnimationCompositionDescriptor>(*manager, std::vector<std::string>{"a"});
  EXPECT_EQ(orphan->createViewObject("orphan"), nullptr) << "its manager is gone";
  orphan->dispose();
}

}  // namespace
}  // namespace veltmark::graphic::res
