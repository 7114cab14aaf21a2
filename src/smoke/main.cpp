// The engine's smoke program: builds a few processed objects, runs them for
// a number of frames at a fixed frame time, disposes them and exits 0.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/sound/SoundManager3.h"

namespace {

class Ticker : public veltmark::core::VltBaseObject {
 public:
  int steps = 0;

 protected:
  void customProcess(double) override { ++steps; }
};

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--frames") frames = std::atoi(argv[i + 1]);
  }

  std::vector<std::shared_ptr<Ticker>> tickers;
  for (int i = 0; i < 16; ++i) tickers.push_back(veltmark::core::create<Ticker>());
  auto sound = veltmark::core::create<veltmark::sound::SoundManager3>();

  const double frameTime = 1.0 / 30.0;
  for (int frame = 0; frame < frames; ++frame) {
    sound->process(frameTime);
    for (auto& ticker : tickers) ticker->process(frameTime);
  }

  std::printf("veltmark smoke: %d frames, %d steps per object\n", frames, tickers.front()->steps);
  for (auto& ticker : tickers) ticker->dispose();
  sound->dispose();
  return 0;
}
