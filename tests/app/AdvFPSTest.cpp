#include <gtest/gtest.h>

#include "app/base/AdvFPS.h"

namespace app {
namespace {

TEST(AdvFPS, CountsTheFramesOfTheLastSecondFollowedByTheInfo) {
  AdvFPS fps;
  fps.addInfo = " | x";
  fps.onEnterFrame(10.0);
  EXPECT_EQ(fps.text, "FPS: 1 | x");
  // A steady 30 frames per second, in exact thirtieths.
  for (int frame = 1; frame <= 60; ++frame) fps.onEnterFrame(10.0 + frame / 30.0);
  EXPECT_TRUE(fps.text == "FPS: 30 | x" || fps.text == "FPS: 31 | x") << fps.text;
  fps.onEnterFrame(20.0);
  EXPECT_EQ(fps.text, "FPS: 1 | x");
}

}  // namespace
}  // namespace app
