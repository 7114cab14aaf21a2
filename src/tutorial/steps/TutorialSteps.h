#pragma once

namespace tutorial {

// Gives every tutorial manager the game's steps and their pop-up table. The
// program installs them once at start (with the screens); tests that run
// steps install them too.
void installTutorialSteps();

}  // namespace tutorial
