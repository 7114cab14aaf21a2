#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "veltmark/xml/XmlElement.h"

namespace pugi {
class xml_document;
}

namespace veltmark::xml {

// A parsed XML document: the one entry point of every reader of the game's
// XML files. Data files can be damaged, so parsing never throws: a document
// that does not parse answers null and, when asked, the reason.
class XmlDocument {
 public:
  static std::shared_ptr<XmlDocument> parse(std::string_view text, std::string* error = nullptr);
  static std::shared_ptr<XmlDocument> load(const std::string& path, std::string* error = nullptr);

  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // The top-level element; its elements stay valid while this document lives.
  XmlElement root() const;

  // The file the document was read from ("maps/Enemies_3.xml"), for readers
  // whose errors name it; empty for a document parsed from text.
  const std::string& get_name() const { return m_name; }
  void set_name(std::string name);
  // The name of the document that holds the element; empty for a null
  // element or a document without a name.
  static std::string nameOf(const XmlElement& element);

 private:
  std::unique_ptr<pugi::xml_document> m_document;
  std::string m_name;
};

}  // namespace veltmark::xml
