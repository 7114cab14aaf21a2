#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veltmark/core/VltBaseObject.h"

namespace app {

class GameScreen;

// The stack of the screens open at the same time, bottom first. Each step
// processes them from the top down and stops after the first modal one; the
// time stamp of each addition lets the game application close every screen
// older than a given one.
class ScreenManager : public veltmark::core::VltBaseObject {
 public:
  using ScreenPtr = std::shared_ptr<GameScreen>;

  ScreenManager() = default;

  // On top, or with underTop just below the current top screen.
  void addScreen(const ScreenPtr& screen, bool underTop = false);
  // Takes the first occurrence off the stack; neither disposed nor unsubscribed.
  void removeScreen(const GameScreen* screen);
  // Disposes every screen whose startTime is before time (milliseconds).
  void removeUnderTimeStates(std::int32_t time);
  // Every screen's resize, from the top down.
  void resize();
  // The top screen, or null.
  ScreenPtr get_topState() const;
  void onScreenDisposed(veltmark::core::VltDisposableObject* screen);

  // Bottom first; empty after disposal.
  std::vector<ScreenPtr> m_screensPool;

 protected:
  void customProcess(double dt) override;
  void customDispose() override;

 private:
  bool contains(const GameScreen* screen) const;

  // The stack as a step's pass began, kept between steps so that a steady
  // step allocates nothing; empty between passes.
  std::vector<ScreenPtr> m_pass;
  bool m_passing = false;
};

}  // namespace app
