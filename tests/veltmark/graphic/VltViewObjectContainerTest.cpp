#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "GraphicTestViews.h"
#include "veltmark/graphic/VltRenderData.h"
#include "veltmark/graphic/VltSpriteNME.h"

namespace veltmark::graphic {
namespace {

using test::bitmap;
using test::BoxView;
using TouchSlot = signal::VltSlot<VltViewObject*, double, double, int>;

class ContainerTest : public ::testing::Test {
 protected:
  void TearDown() override { root->dispose(); }
  std::shared_ptr<VltSpriteNME> root = core::create<VltSpriteNME>();
};

std::vector<VltViewObject*> childList(const VltViewObjectContainer& c) {
  std::vector<VltViewObject*> list;
  for (const auto& child : c.children()) list.push_back(child.get());
  return list;
}

TEST_F(ContainerTest, DrawsChildrenInPainterOrderWithTheCombinedMatrix) {
  root->set_x(100);
  auto inner = core::create<VltSpriteNME>();
  inner->set_y(10);
  root->addChild(inner);
  inner->addChild(bitmap(1, 5));
  auto second = bitmap(2, 6);
  second->set_x(3);
  root->addChild(second);
  VltRenderData data(nullptr, nullptr);
  root->render(data, VltMatrix());
  ASSERT_EQ(data.dataKeys, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(data.renderData[0], (std::vector<double>{100, 10, 5, 1, 0, 0, 1}));
  EXPECT_EQ(data.renderData[1], (std::vector<double>{103, 0, 6, 1, 0, 0, 1}));
}

TEST_F(ContainerTest, AlphaZeroOrInvisibleHidesTheSubtreeButAnyOtherAlphaDraws) {
  auto group = core::create<VltSpriteNME>();
  group->addChild(bitmap(1));
  root->addChild(group);
  const struct {
    bool visible;
    double alpha;
    int tiles;
  } cases[] = {{true, 1, 1}, {true, 0.01, 1}, {true, 0, 0}, {false, 1, 0}};
  for (const auto& c : cases) {
    group->set_visible(c.visible);
    group->set_alpha(c.alpha);
    VltRenderData data(nullptr, nullptr);
    root->render(data, VltMatrix());
    EXPECT_EQ(data.reset(), c.tiles) << c.visible << " " << c.alpha;
  }
}

TEST_F(ContainerTest, AddChildMovesAViewBetweenContainersAndAddChildAtDoesToo) {
  auto other = core::create<VltSpriteNME>();
  auto a = core::create<BoxView>();
  auto b = core::create<BoxView>();
  auto c = core::create<BoxView>();
  other->addChild(a);
  other->addChild(b);
  root->addChild(c);
  root->addChild(a);
  EXPECT_EQ(childList(*other), std::vector<VltViewObject*>{b.get()});
  EXPECT_EQ(childList(*root), (std::vector<VltViewObject*>{c.get(), a.get()}));
  root->addChildAt(b, 0);
  EXPECT_EQ(other->get_numChildren(), 0) << "addChildAt detaches from the old parent";
  EXPECT_EQ(childList(*root), (std::vector<VltViewObject*>{b.get(), c.get(), a.get()}));
  root->addChildAt(a, 0);  // moving within the same container leaves one entry
  EXPECT_EQ(childList(*root), (std::vector<VltViewObject*>{a.get(), b.get(), c.get()}));
  root->addChildAt(core::create<BoxView>(), 10);
  EXPECT_EQ(root->get_numChildren(), 4);
  EXPECT_EQ(a->get_parent(), root.get());
  other->dispose();
}

TEST_F(ContainerTest, RemoveChildOfAViewThatIsNotAChildChangesNothing) {
  auto other = core::create<VltSpriteNME>();
  auto view = core::create<BoxView>();
  other->addChild(view);
  int relayed = 0;
  const auto onDown = TouchSlot::closure([&](VltViewObject*, double, double, int) { ++relayed; });
  other->signalTouchDown.addSlot(onDown);
  root->removeChild(view.get());
  EXPECT_EQ(view->get_parent(), other.get());
  view->signalTouchDown.dispatch(view.get(), 0, 0, 0);
  EXPECT_EQ(relayed, 1) << "the real parent still relays";
  other->dispose();
}

TEST_F(ContainerTest, RemoveChildrenRangesAndIndexLookups) {
  std::vector<std::shared_ptr<BoxView>> views;
  for (int i = 0; i < 5; ++i) {
    views.push_back(core::create<BoxView>());
    root->addChild(views.back());
  }
  root->removeChildren(1, 2);
  EXPECT_EQ(childList(*root), (std::vector<VltViewObject*>{views[0].get(), views[3].get(), views[4].get()}));
  EXPECT_EQ(views[1]->get_parent(), nullptr);
  EXPECT_FALSE(views[1]->get_disposed());
  EXPECT_EQ(root->getChildAt(-1), nullptr);
  EXPECT_EQ(root->getChildAt(root->get_numChildren()), nullptr);
  EXPECT_EQ(root->getChildIndex(views[1].get()), -1);
  root->removeChildren();
  EXPECT_EQ(root->get_numChildren(), 0);
}

TEST_F(ContainerTest, GetChildByNameAnswersTheLowestMatch) {
  auto a = core::create<BoxView>();
  auto b = core::create<BoxView>();
  a->set_name("twin");
  b->set_name("twin");
  root->addChild(a);
  root->addChild(b);
  EXPECT_EQ(root->getChildByName("twin"), a);
  EXPECT_EQ(root->getChildByName("none"), nullptr);
}

// Depth sorting relies on these: a stable sort by the comparison's sign, swaps
// by view and by index (a negative index changes nothing), and setChildIndex
// refused with its message to the letter.
TEST_F(ContainerTest, ChildrenAreReorderedByAStableSortAndBySwaps) {
  // Enough children that an unstable sort would mix up equal depths.
  std::vector<VltViewObject*> expected[3];
  for (int i = 0; i < 48; ++i) {
    auto view = core::create<BoxView>();
    view->set_y((i * 7) % 3);
    expected[(i * 7) % 3].push_back(view.get());
    root->addChild(view);
  }
  root->sortChildren([](const std::shared_ptr<VltViewObject>& a, const std::shared_ptr<VltViewObject>& b) {
    return a->get_y() < b->get_y() ? -1 : (a->get_y() > b->get_y() ? 1 : 0);
  });
  std::vector<VltViewObject*> sorted;
  for (const auto& depth : expected) sorted.insert(sorted.end(), depth.begin(), depth.end());
  EXPECT_EQ(childList(*root), sorted);
  root->removeChildren();

  auto a = core::create<BoxView>();
  auto b = core::create<BoxView>();
  auto c = core::create<BoxView>();
  for (const auto& view : {a, b, c}) root->addChild(view);
  root->swapChildrenAt(0, 2);
  EXPECT_EQ(childList(*root), (std::vector<VltViewObject*>{c.get(), b.get(), a.get()}));
  root->swapChildren(b.get(), c.get());
  EXPECT_EQ(childList(*root), (std::vector<VltViewObject*>{b.get(), c.get(), a.get()}));
  root->swapChildrenAt(-1, 0);
  root->swapChildrenAt(1, -1);
  EXPECT_EQ(childList(*root), (std::vector<VltViewObject*>{b.get(), c.get(), a.get()}));
  try {
    root->setChildIndex(a, 0);
    ADD_FAILURE() << "setChildIndex is not refused";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "No implementation");
  }
  EXPECT_EQ(childList(*root), (std::vector<VltViewObject*>{b.get(), c.get(), a.get()}));
}

// The keyed sort must leave the children exactly where sortChildren leaves
// them, also for a depth comparison that truncates (no strict weak order:
// 0 and 0.6 tie, 0.6 and 1.2 tie, 0 comes before 1.2) and for depths that
// are no number.
TEST_F(ContainerTest, TheKeyedSortOrdersAsTheSortWithTheSameComparison) {
  const auto before = [](double a, double b) {
    const double difference = a - b;
    return std::isfinite(difference) && difference <= -1;
  };
  const auto key = [](const VltViewObject* view) { return view->get_y(); };
  auto keyed = core::create<VltSpriteNME>();
  for (const int count : {5, 31, 200}) {
    root->removeChildren();
    keyed->removeChildren();
    std::vector<std::shared_ptr<VltViewObject>> views;
    for (int i = 0; i < count; ++i) {
      auto view = core::create<BoxView>();
      const double y = i % 17 == 5 ? std::nan("") : ((i * 37) % 23) * 0.6 - (i % 3 == 0 ? 4.9 : 0);
      view->set_y(y);
      views.push_back(view);
    }
    for (const auto& view : views) root->addChild(view);
    root->sortChildren(
        [&before](const std::shared_ptr<VltViewObject>& a, const std::shared_ptr<VltViewObject>& b) {
          return before(a->get_y(), b->get_y()) ? -1 : 0;
        });
    const std::vector<VltViewObject*> expected = childList(*root);
    for (const auto& view : views) keyed->addChild(view);
    EXPECT_NE(childList(*keyed), expected) << count;
    keyed->sortChildrenByKey(key, before);
    EXPECT_EQ(childList(*keyed), expected) << count;
  }
  keyed->dispose();
}

TEST_F(ContainerTest, BoundsUniteVisibleChildrenAndAreEmptyAtThePositionWithoutOne) {
  root->set_x(7);
  root->set_y(9);
  auto bounds = root->getBounds(nullptr);
  EXPECT_EQ(bounds, (platform::display::Rectangle{7, 9, 0, 0}));
  EXPECT_FALSE(root->hitTest(7, 9));
  auto a = bitmap(1);
  auto b = bitmap(1);
  b->set_x(20);
  b->set_y(-5);
  auto hidden = bitmap(1);
  hidden->set_x(-100);
  hidden->set_visible(false);
  root->addChild(a);
  root->addChild(b);
  root->addChild(hidden);
  bounds = root->getBounds(nullptr);
  EXPECT_EQ(bounds, (platform::display::Rectangle{0, -5, 30, 15}));
}

// Two overlapping touch-enabled bitmaps under the pointer.
class TouchSearchTest : public ContainerTest {
 protected:
  void SetUp() override {
    root->set_touchEnable(true);
    for (auto& view : {lower, upper}) {
      view->set_touchEnable(true);
      root->addChild(view);
    }
    lower->signalTouchDown.addSlot(
        TouchSlot::closure([this](VltViewObject*, double, double, int) { log += "L"; }));
    upper->signalTouchDown.addSlot(
        TouchSlot::closure([this](VltViewObject*, double, double, int) { log += "U"; }));
    lower->signalTouchUp.addSlot(
        TouchSlot::closure([this](VltViewObject*, double, double, int) { log += "l"; }));
    upper->signalTouchUp.addSlot(
        TouchSlot::closure([this](VltViewObject*, double, double, int) { log += "u"; }));
  }
  std::shared_ptr<VltBitmapNME> lower = bitmap(1);
  std::shared_ptr<VltBitmapNME> upper = bitmap(1);
  std::string log;
};

TEST_F(TouchSearchTest, TouchDownReachesOnlyTheTopChildUnlessItIsTransparent) {
  EXPECT_TRUE(root->checkTouchDown(5, 5, false, 0));
  EXPECT_EQ(log, "U");
  EXPECT_TRUE(root->checkTouchUp(5, 5, false, 0));
  log.clear();
  upper->set_touchTransparent(true);
  EXPECT_TRUE(root->checkTouchDown(5, 5, false, 0));
  EXPECT_EQ(log, "UL");
  log.clear();
  EXPECT_TRUE(root->checkTouchUp(5, 5, false, 0));
  EXPECT_EQ(log, "ul") << "touch-up reaches every child that was pressed";
}

TEST_F(TouchSearchTest, DeepTouchReachesChildrenThatAreNotTouchEnabled) {
  lower->set_touchEnable(false);
  upper->set_touchEnable(false);
  EXPECT_FALSE(root->checkTouchDown(5, 5, false, 0));
  EXPECT_EQ(log, "");
  EXPECT_TRUE(root->checkTouchDown(5, 5, true, 0));
  EXPECT_EQ(log, "U");
}

TEST_F(TouchSearchTest, InvisibleOrUntouchableContainerAnswersFalseWithoutVisitingChildren) {
  root->set_touchEnable(false);
  EXPECT_FALSE(root->checkTouchDown(5, 5, false, 0));
  root->set_touchEnable(true);
  root->set_visible(false);
  EXPECT_FALSE(root->checkTouchDown(5, 5, true, 0));
  EXPECT_EQ(log, "");
}

TEST_F(TouchSearchTest, ChildSignalsAreRelayedUpwardWithTheContainerAsSource) {
  std::vector<VltViewObject*> sources;
  const auto record =
      TouchSlot::closure([&](VltViewObject* source, double, double, int) { sources.push_back(source); });
  root->signalTouch.addSlot(record);
  auto outer = core::create<VltSpriteNME>();
  outer->set_touchEnable(true);
  outer->addChild(root);
  outer->signalTouch.addSlot(record);
  outer->checkTouchDown(5, 5, false, 0);
  outer->checkTouchUp(5, 5, false, 0);
  EXPECT_EQ(sources, (std::vector<VltViewObject*>{root.get(), outer.get()}));
  outer->removeChild(root.get());
  outer->dispose();
}

// Counts its steps; a leaving one disposes itself in its first step, as a
// one-pass effect does at the end of its pass.
class SteppedView : public VltViewObject {
 public:
  int steps = 0;
  bool leaves = false;

 protected:
  void customProcess(double) override {
    ++steps;
    if (leaves) dispose();
  }
};

TEST_F(ContainerTest, AChildThatLeavesInItsStepDoesNotCostItsNextSiblingTheStep) {
  std::vector<std::shared_ptr<SteppedView>> children;
  for (int i = 0; i < 4; ++i) {
    children.push_back(core::create<SteppedView>());
    children.back()->leaves = i == 0 || i == 1;
    root->addChild(children.back());
  }
  root->process(1.0 / 30);
  for (const auto& child : children) EXPECT_EQ(child->steps, 1);
  EXPECT_EQ(root->get_numChildren(), 2);
}

TEST_F(ContainerTest, DisposingAContainerDisposesTheWholeSubtree) {
  auto group = core::create<VltSpriteNME>();
  auto leaf = bitmap(1);
  group->addChild(leaf);
  root->addChild(group);
  root->dispose();
  EXPECT_TRUE(group->get_disposed());
  EXPECT_TRUE(leaf->get_disposed());
  EXPECT_EQ(leaf->get_parent(), nullptr);
  EXPECT_EQ(group->get_parent(), nullptr);
}

}  // namespace
}  // namespace veltmark::graphic
