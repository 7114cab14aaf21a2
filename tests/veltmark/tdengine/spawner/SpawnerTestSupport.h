#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "veltmark/xml/XmlDocument.h"

namespace veltmark::tdengine::spawner::testing {

inline std::string fixturePath(const std::string& name) {
  return std::string(VELTMARK_SPAWNER_FIXTURES) + "/" + name;
}

inline std::shared_ptr<xml::XmlDocument> loadFixture(const std::string& name) {
  std::string error;
  std::shared_ptr<xml::XmlDocument> document = xml::XmlDocument::load(fixturePath(name), &error);
  EXPECT_TRUE(document) << name << ": " << error;
  return document;
}

inline std::shared_ptr<xml::XmlDocument> parse(const std::string& text) {
  std::string error;
  std::shared_ptr<xml::XmlDocument> document = xml::XmlDocument::parse(text, &error);
  EXPECT_TRUE(document) << error << "\n" << text;
  return document;
}

// The message of the exception that calling f throws, or "(no error)".
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace veltmark::tdengine::spawner::testing
