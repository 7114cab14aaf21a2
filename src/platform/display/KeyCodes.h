#pragma once

namespace platform::display {

// The framework's key codes, as the game compares them.
namespace Keyboard {
inline constexpr int BACKSPACE = 8;
inline constexpr int TAB = 9;
inline constexpr int ENTER = 13;
inline constexpr int SHIFT = 16;
inline constexpr int CONTROL = 17;
inline constexpr int ALTERNATE = 18;
inline constexpr int ESCAPE = 27;
inline constexpr int SPACE = 32;
inline constexpr int LEFT = 37;
inline constexpr int UP = 38;
inline constexpr int RIGHT = 39;
inline constexpr int DOWN = 40;
inline constexpr int DELETE = 46;
inline constexpr int NUMBER_0 = 48;  // digits 48 to 57
inline constexpr int A = 65;         // letters 65 to 90
inline constexpr int F1 = 112;       // F1 to F12: 112 to 123
}  // namespace Keyboard

// The framework key code of an SDL key code (SDL_Keycode), 0 for keys the
// framework does not name.
int keyCodeFromSdl(int sdlKeycode);

}  // namespace platform::display
