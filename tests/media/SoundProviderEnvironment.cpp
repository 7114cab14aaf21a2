// The sound managers load their files through the resource facade; these
// tests give it a provider that reads the path straight from the audio layer,
// as the asset library does for the manifest's sound entries.
#include <gtest/gtest.h>

#include "app/base/GlobalRes.h"
#include "app/base/IRes.h"
#include "platform/audio/Audio.h"
#include "platform/audio/Sound.h"
#include "veltmark/xml/XmlDocument.h"

namespace {

class AudioRes : public app::IRes {
 public:
  std::shared_ptr<platform::Sound> loadAssetSound(const std::string& path) override {
    return platform::Audio::loadSound(path, platform::SoundKind::Sample);
  }
  std::shared_ptr<veltmark::xml::XmlDocument> createXML(const std::string&) override { return nullptr; }
};

class SoundProviderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { app::GlobalRes::init(&m_res); }
  void TearDown() override { app::GlobalRes::init(nullptr); }

 private:
  AudioRes m_res;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new SoundProviderEnvironment);

}  // namespace
