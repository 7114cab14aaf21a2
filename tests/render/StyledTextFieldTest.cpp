/*
 * Builds a text field and a glow filter through the visual manager, seen only as a text view
 * factory, and checks the real objects that come out. The screen constants and the assets are set
 * up before the manager, and GlobalText is reset at both ends because its state is shared by the
 * whole program.
 */
#include <gtest/gtest.h>

#include "app/base/GlobalText.h"
#include "app/base/ScreenConstKX5.h"
#include "platform/display/Sprite.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "veltmark/graphic/VltTextFieldNME.h"

namespace render {
namespace {

TEST(StyledTextField, TheStyleFacadeBuildsRealTextFieldsThroughTheVisualManager) {
  app::ScreenConstKX5::create(1024, 768);
  test::TempFolder folder;
  test::writeText(folder.path() / "CompositionRes.json", R"({"CompositionRes":[]})");
  test::ScopedAssets assets(folder.path());
  auto manager = veltmark::core::create<KX5VisualManager>(
      std::make_shared<platform::display::Sprite>(), std::vector<std::string>{}, std::vector<std::string>{});
  veltmark::graphic::ITextViewFactory& factory = *manager;
  app::GlobalText::reset();
  // An unknown template name must still give a usable field that carries the text, not null.
  const auto field =
      app::GlobalText::createTextFieldFromFontName("no such template", std::string("hello"), factory);
  auto view = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(field);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->get_text(), "hello");
  EXPECT_DOUBLE_EQ(view->renderScale, app::ScreenConst::get_scale());
  // Only the colour and blurX are given. The empty fields fall back to defaults, so blurY becomes
  // 6 and does not copy the 3 of blurX.
  const auto glow =
      factory.createGlowFilter(veltmark::graphic::GlowFilterArgs{0x00FF00, {}, 3.0, {}, {}, {}, {}, {}});
  EXPECT_EQ(glow->color, 0x00FF00u);
  EXPECT_EQ(glow->blurX, 3.0);
  EXPECT_EQ(glow->blurY, 6.0) << "what the template leaves out takes the default";
  view->dispose();
  manager->dispose();
  app::GlobalText::reset();
}

}  // namespace
}  // namespace render
