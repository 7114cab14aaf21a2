#pragma once

#include <memory>
#include <string>

namespace platform {
class Sound;
}
namespace veltmark::xml {
class XmlDocument;
}

namespace app {

// The resource provider behind the resource facade: sound assets and XML
// documents by asset id. The global resources object implements it.
class IRes {
 public:
  virtual ~IRes() = default;

  // The sound asset at path, or null.
  virtual std::shared_ptr<platform::Sound> loadAssetSound(const std::string& path) = 0;
  // The document parsed from the text asset at path, or null.
  virtual std::shared_ptr<veltmark::xml::XmlDocument> createXML(const std::string& path) = 0;
};

}  // namespace app
