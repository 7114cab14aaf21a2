#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace veltmark::xml {

// A read-only view of one element of an XmlDocument, valid while the
// document lives. A null element (a child that is not there) answers empty
// text, no attributes and null children, so readers can chain lookups
// without checking every step.
class XmlElement {
 public:
  XmlElement() = default;
  explicit XmlElement(pugi::xml_node_struct* node) : m_node(node) {}

  bool isNull() const { return m_node == nullptr; }
  explicit operator bool() const { return m_node != nullptr; }

  std::string name() const;
  // The concatenated text directly inside the element.
  std::string text() const;

  bool hasAttribute(const char* attributeName) const;
  // The attribute's text, or nothing when the attribute is absent.
  std::optional<std::string> attribute(const char* attributeName) const;
  std::string attributeText(const char* attributeName, const std::string& fallback = {}) const;
  // The attribute read as a number, or nothing when it is absent; a text
  // that is not a whole number throws as XmlReader::requireNumber does.
  std::optional<double> attributeNumber(const char* attributeName) const;
  // The names of every attribute, in document order.
  std::vector<std::string> attributeNames() const;

  // Null name: any element.
  XmlElement firstChild(const char* childName = nullptr) const;
  XmlElement nextSibling(const char* siblingName = nullptr) const;
  std::vector<XmlElement> children(const char* childName = nullptr) const;

  bool operator==(const XmlElement&) const = default;

  // The pugixml node behind the element (null for a null element).
  pugi::xml_node_struct* internal() const { return m_node; }

 private:
  pugi::xml_node_struct* m_node = nullptr;
};

}  // namespace veltmark::xml
