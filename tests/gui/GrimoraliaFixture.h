#pragma once
// The encyclopedia screen on the headless visual manager over the built art,
// with a pointer whose place a test sets, a profile that has reached a chosen
// point of the campaign and the sounds recorded.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "FrontEndFixture.h"
#include "gui/ScreenGrimoralia.h"
#include "gui/Views.h"
#include "progress/LevelsStat.h"
#include "progress/Profile.h"
#include "render/RenderLayerNME.h"
#include "render/VltViewMangerNME.h"
#include "text/TextRes.h"
#include "veltmark/graphic/VltBitmapNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"

namespace gui::test {

// The click, window-appear and window-hide sounds.
constexpr int SOUND_CLICK = 101;
constexpr int SOUND_SHOW_WINDOW = 110;
constexpr int SOUND_HIDE_WINDOW = 111;

// A pointer that stays where the test puts it.
class PointerAt : public StillDevice {
 public:
  double get_x() const override { return x; }
  double get_y() const override { return y; }
  double x = 0;
  double y = 0;
};

class GrimoraliaScreen : public FrontEnd {
 protected:
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  using ContainerPtr = std::shared_ptr<veltmark::graphic::VltViewObjectContainer>;

  void SetUp() override {
    FrontEnd::SetUp();
    profile = veltmark::core::create<progress::Profile>(true);
    reach(24, 100);
  }
  void TearDown() override {
    if (screen) screen->dispose();
    screen.reset();
    pointer->dispose();
    if (profile) profile->dispose();
    FrontEnd::TearDown();
  }

  // The furthest mission and wave the profile has reached.
  void reach(int mission, int wave) const {
    profile->levelsStats->bestLevelIndex = mission;
    profile->levelsStats->bestLevelWave = wave;
  }

  // The screen made, shown and stepped until it is built, then one more
  // frame; the sounds recorded so far are kept in `opening`.
  void open(std::optional<std::string> code = std::nullopt, bool full = true) {
    screen = veltmark::core::create<ScreenGrimoralia>(vm, pointer, profile, std::move(code), full);
    screen->startLoading();
    screen->addAllLayersAtDisplay();
    for (int i = 0; i < 600 && screen->state != app::GameScreen::STATE_READY; ++i) frame();
    ASSERT_EQ(screen->state, app::GameScreen::STATE_READY);
    opening = sounds->ids();
    sounds->plays.clear();
  }

  void frame(double dt = STEP) {
    screen->process(dt);
    vm->process(dt);
  }

  static ContainerPtr box(const ViewPtr& view) {
    return std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view);
  }
  static ContainerPtr childBox(const ContainerPtr& container, int index) {
    return box(container->getChildAt(index));
  }
  static std::shared_ptr<veltmark::graphic::VltTextFieldNME> textAt(const ContainerPtr& container,
                                                                    int index) {
    return std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(container->getChildAt(index));
  }
  static std::string textOf(const ViewPtr& view) {
    const auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view);
    return field ? field->get_text() : std::string("<no text field>");
  }
  static bool isText(const ViewPtr& view) {
    return std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view) != nullptr;
  }

  // The atlas picture a view shows: a bitmap's own, or that of the bitmap
  // inside an animation made of one still picture.
  static const veltmark::graphic::VltBitmapNME::Image* picture(const ViewPtr& view) {
    if (const auto bitmap = std::dynamic_pointer_cast<veltmark::graphic::VltBitmapNME>(view))
      return &bitmap->get_image();
    if (const auto container = box(view); container && container->get_numChildren() == 1)
      return picture(container->getChildAt(0));
    return nullptr;
  }
  // Whether the view shows the art id's picture (a missing id shows the
  // placeholder, as does its view).
  bool shows(const ViewPtr& view, const std::string& id) const {
    const auto* mine = picture(view);
    const auto reference = vm->createBitmap(id);
    const auto* theirs = picture(reference);
    const bool same = mine != nullptr && theirs != nullptr && *mine == *theirs;
    reference->dispose();
    return same;
  }

  std::shared_ptr<progress::Profile> profile;
  std::shared_ptr<PointerAt> pointer = veltmark::core::create<PointerAt>();
  std::shared_ptr<ScreenGrimoralia> screen;
  std::vector<int> opening;
};

}  // namespace gui::test
