#include "veltmark/xml/XmlDocument.h"

#include <pugixml.hpp>

namespace veltmark::xml {
namespace {

std::shared_ptr<XmlDocument> answer(std::shared_ptr<XmlDocument> document,
                                    const pugi::xml_parse_result& result, const std::string& source,
                                    std::string* error) {
  if (result) return document;
  if (error != nullptr) {
    *error = source + ": " + result.description() + " at offset " + std::to_string(result.offset);
  }
  return nullptr;
}

}  // namespace

XmlDocument::XmlDocument() : m_document(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() = default;

std::shared_ptr<XmlDocument> XmlDocument::parse(std::string_view text, std::string* error) {
  auto document = std::make_shared<XmlDocument>();
  const pugi::xml_parse_result result = document->m_document->load_buffer(text.data(), text.size());
  return answer(std::move(document), result, "XML text", error);
}

std::shared_ptr<XmlDocument> XmlDocument::load(const std::string& path, std::string* error) {
  auto document = std::make_shared<XmlDocument>();
  const pugi::xml_parse_result result = document->m_document->load_file(path.c_str());
  document->set_name(path);
  return answer(std::move(document), result, path, error);
}

XmlElement XmlDocument::root() const { return XmlElement(m_document->document_element().internal_object()); }

}  // namespace veltmark::xml
