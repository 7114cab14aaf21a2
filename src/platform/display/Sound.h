#pragma once

#include <string>

namespace platform::display {

// A sound asset: the file it plays and whether it streams as music. Playing
// it belongs to the sound layer.
class Sound {
 public:
  Sound(std::string path, bool isMusic) : m_path(std::move(path)), m_isMusic(isMusic) {}

  const std::string& path() const { return m_path; }
  bool isMusic() const { return m_isMusic; }

 private:
  std::string m_path;
  bool m_isMusic;
};

}  // namespace platform::display
