/*
 * Turns SDL key codes into the Keyboard constants: runs of consecutive codes by their offset, the
 * rest through a switch that folds several SDL keys into one code.
 */
#include "platform/display/KeyCodes.h"

#include <SDL.h>

namespace platform::display {

int keyCodeFromSdl(int sdlKeycode) {
  // Digits, letters and F1 to F12 run consecutively on both sides, so the offset carries over:
  // SDLK_c is 2 past SDLK_a and gives 65 + 2 = 67.
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return Keyboard::NUMBER_0 + (sdlKeycode - SDLK_0);
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return Keyboard::A + (sdlKeycode - SDLK_a);
  if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return Keyboard::F1 + (sdlKeycode - SDLK_F1);
  switch (sdlKeycode) {
    case SDLK_BACKSPACE:
      return Keyboard::BACKSPACE;
    case SDLK_TAB:
      return Keyboard::TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Keyboard::ENTER;
    // Left and right modifiers share one code here.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Keyboard::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return Keyboard::ALTERNATE;
    case SDLK_ESCAPE:
      return Keyboard::ESCAPE;
    case SDLK_SPACE:
      return Keyboard::SPACE;
    case SDLK_LEFT:
      return Keyboard::LEFT;
    case SDLK_UP:
      return Keyboard::UP;
    case SDLK_RIGHT:
      return Keyboard::RIGHT;
    case SDLK_DOWN:
      return Keyboard::DOWN;
    case SDLK_DELETE:
      return Keyboard::DELETE;
    default:
      return 0;
  }
}

}  // namespace platform::display
