#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/JoinPath.h"
#include "support/TestSupport.h"
#include "veltmark/tdengine/map/MapDefinition.h"
#include "veltmark/xml/XmlDocument.h"

namespace veltmark::tdengine::testing {

using veltmark::testing::errorOf;
using veltmark::testing::parseDocument;

// The map fixtures: "MapDefinition.xml" and "maps/Map_1.xml" beside this file.
inline std::string fixturePath(const std::string& name) {
  return test_support::joinPath(VELTMARK_MAP_FIXTURES, "/", name);
}

inline std::string fixtureText(const std::string& name) {
  std::ifstream file(fixturePath(name));
  if (!file) throw std::runtime_error("missing fixture " + fixturePath(name));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::shared_ptr<const map::MapDefinition> definitionFromText(std::string_view text) {
  auto definition = std::make_shared<map::MapDefinition>();
  definition->getData(*parseDocument(text));
  return definition;
}

inline std::shared_ptr<const map::MapDefinition> fixtureDefinition() {
  return definitionFromText(fixtureText("MapDefinition.xml"));
}

// The text with every occurrence of `from` replaced; fails when there is none,
// so that a variant of a fixture cannot silently equal the fixture.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("fixture variant: no " + std::string(from));
  for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

}  // namespace veltmark::tdengine::testing
