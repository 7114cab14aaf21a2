/*
 * Answers each lookup by wrapping the stored node pointer in a short-lived pugixml handle, so
 * nothing is cached between calls. A null pointer makes an empty handle, which pugixml answers
 * with empty text and no children. Strings are copied out, while returned elements still point
 * into the document's tree. Number reading goes to XmlReader, which calls back into attribute()
 * for the text.
 */
#include "veltmark/xml/XmlElement.h"

#include <pugixml.hpp>

#include "veltmark/xml/XmlReader.h"

namespace veltmark::xml {
namespace {

bool isElement(const pugi::xml_node& node) { return node.type() == pugi::node_element; }

// A null name accepts any element, but text and comment nodes never match. The string_view makes
// the comparison one of characters, not of pointers.
bool matches(const pugi::xml_node& node, const char* wanted) {
  return isElement(node) && (wanted == nullptr || std::string_view(node.name()) == wanted);
}

}  // namespace

std::string XmlElement::name() const { return pugi::xml_node(m_node).name(); }

std::string XmlElement::text() const {
  std::string result;
  for (pugi::xml_node child : pugi::xml_node(m_node).children()) {
    // Only direct text and CDATA count: "a<b>x</b>c" gives "ac".
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) result += child.value();
  }
  return result;
}

bool XmlElement::hasAttribute(const char* attributeName) const {
  return static_cast<bool>(pugi::xml_node(m_node).attribute(attributeName));
}

std::optional<std::string> XmlElement::attribute(const char* attributeName) const {
  const pugi::xml_attribute found = pugi::xml_node(m_node).attribute(attributeName);
  // Must come before value(), which gives "" for a missing attribute too; a present but empty
  // attribute answers "", not nothing.
  if (!found) return std::nullopt;
  return std::string(found.value());
}

std::string XmlElement::attributeText(const char* attributeName, const std::string& fallback) const {
  return attribute(attributeName).value_or(fallback);
}

std::optional<double> XmlElement::attributeNumber(const char* attributeName) const {
  return XmlReader::optionalNumber(*this, attributeName);
}

std::vector<std::string> XmlElement::attributeNames() const {
  std::vector<std::string> names;
  for (pugi::xml_attribute attribute : pugi::xml_node(m_node).attributes()) {
    names.emplace_back(attribute.name());
  }
  return names;
}

XmlElement XmlElement::firstChild(const char* childName) const {
  for (pugi::xml_node child : pugi::xml_node(m_node).children()) {
    if (matches(child, childName)) return XmlElement(child.internal_object());
  }
  return {};
}

XmlElement XmlElement::nextSibling(const char* siblingName) const {
  if (m_node == nullptr) return {};
  // Starts after this element, so a loop over siblings always advances.
  for (pugi::xml_node next = pugi::xml_node(m_node).next_sibling(); next; next = next.next_sibling()) {
    if (matches(next, siblingName)) return XmlElement(next.internal_object());
  }
  return {};
}

std::vector<XmlElement> XmlElement::children(const char* childName) const {
  std::vector<XmlElement> result;
  for (pugi::xml_node child : pugi::xml_node(m_node).children()) {
    if (matches(child, childName)) result.emplace_back(child.internal_object());
  }
  return result;
}

}  // namespace veltmark::xml
