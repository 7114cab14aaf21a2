#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltmark/math/RandomSource.h"
#include "veltmark/xml/XmlDocument.h"

// Helpers shared by the tests of the definition-file readers and of the
// simulation.
namespace veltmark::testing {

// The document of a test text; a text that does not parse fails the test at once.
inline std::shared_ptr<xml::XmlDocument> parseDocument(std::string_view text) {
  std::string error;
  std::shared_ptr<xml::XmlDocument> document = xml::XmlDocument::parse(text, &error);
  if (!document) throw std::runtime_error("test document does not parse: " + error);
  return document;
}

// The message of the error the action raises, or "no error".
inline std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& error) {
    return error.what();
  }
  return "no error";
}

// Puts a fixed sequence of draws (repeated) in place of the simulation's
// random source for the life of the scope, and counts the draws.
class ScriptedRandom {
 public:
  explicit ScriptedRandom(std::vector<double> values) : m_values(std::move(values)) {
    math::RandomSource::set([this] { return m_values[m_draws++ % m_values.size()]; });
  }
  ~ScriptedRandom() { math::RandomSource::set(nullptr); }
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  std::size_t draws() const { return m_draws; }

 private:
  std::vector<double> m_values;
  std::size_t m_draws = 0;
};

}  // namespace veltmark::testing
