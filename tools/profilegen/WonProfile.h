#pragma once

#include <memory>

namespace progress {
class Profile;
}

namespace profilegen {

// A new profile in which the first `levels` levels are won with three marks
// by day (and by night with `night`), with the experience of a player who
// won them, and in which every card the game opens by itself has been seen:
// every tutorial step, every page and letter of the campaign's schedule and
// every one-time help. A later level then plays as it would for a player who
// has read them all, with nothing opening over the play.
std::shared_ptr<progress::Profile> makeWonProfile(int levels, bool night);

}  // namespace profilegen
