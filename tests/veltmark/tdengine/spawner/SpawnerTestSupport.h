/*
 * Gives the spawner tests an XML document, from text with parse or from the fixture directory with
 * loadFixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/JoinPath.h"
#include "support/TestSupport.h"
#include "veltmark/xml/XmlDocument.h"

namespace veltmark::tdengine::spawner::testing {

using veltmark::testing::errorOf;
inline std::shared_ptr<xml::XmlDocument> parse(const std::string& text) {
  return veltmark::testing::parseDocument(text);
}

inline std::string fixturePath(const std::string& name) {
  return test_support::joinPath(VELTMARK_SPAWNER_FIXTURES, "/", name);
}

inline std::shared_ptr<xml::XmlDocument> loadFixture(const std::string& name) {
  std::string error;
  std::shared_ptr<xml::XmlDocument> document = xml::XmlDocument::load(fixturePath(name), &error);
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is only
  // recorded here and callers must check for null.
  EXPECT_TRUE(document) << name << ": " << error;
  return document;
}

}  // namespace veltmark::tdengine::spawner::testing
