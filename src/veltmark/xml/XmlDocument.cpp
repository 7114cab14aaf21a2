/*
 * Owns a pugixml document and hands out its root element. parse and load build a document, let
 * pugixml fill it and pass both through answer, which yields the document or null with an error
 * text. Names live in a registry shared by the whole process, so nameOf can find a file name from
 * an element alone.
 */
#include "veltmark/xml/XmlDocument.h"

#include <pugixml.hpp>

#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace veltmark::xml {
namespace {

std::shared_ptr<XmlDocument> answer(std::shared_ptr<XmlDocument> document,
                                    const pugi::xml_parse_result& result, const std::string& source,
                                    std::string* error) {
  // On success the error text is left untouched. On failure the document is released here, and its
  // destructor removes its name.
  if (result) return document;
  if (error != nullptr) {
    *error = source + ": " + result.description() + " at offset " + std::to_string(result.offset);
  }
  return nullptr;
}

// The names of the documents that have one, by their pugixml document
// node: an element knows only its node, and a reader's error names the file
// from it. Guarded, as documents may be read on more than one thread.
struct NameRegistry {
  std::mutex mutex;
  std::unordered_map<const pugi::xml_node_struct*, std::string> names;
};

NameRegistry& registry() {
  // Built on first use; the language makes that initialization thread safe.
  static NameRegistry r;
  return r;
}

}  // namespace

XmlDocument::XmlDocument() : m_document(std::make_unique<pugi::xml_document>()) {}

XmlDocument::~XmlDocument() {
  if (m_name.empty()) return;
  NameRegistry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  // The key is a bare address, which a later document could reuse, so the entry must go before the
  // node does.
  r.names.erase(m_document->internal_object());
}

void XmlDocument::set_name(std::string name) {
  m_name = std::move(name);
  NameRegistry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  if (m_name.empty()) {
    r.names.erase(m_document->internal_object());
  } else {
    r.names[m_document->internal_object()] = m_name;
  }
}

std::string XmlDocument::nameOf(const XmlElement& element) {
  const pugi::xml_node node(element.internal());
  if (!node) return {};
  NameRegistry& r = registry();
  const std::lock_guard<std::mutex> lock(r.mutex);
  // Climbs from the element to the document node, the key set_name used.
  const auto found = r.names.find(node.root().internal_object());
  return found == r.names.end() ? std::string() : found->second;
}

std::shared_ptr<XmlDocument> XmlDocument::parse(std::string_view text, std::string* error) {
  auto document = std::make_shared<XmlDocument>();
  // load_buffer works on its own copy, so the text need not outlive the call.
  const pugi::xml_parse_result result = document->m_document->load_buffer(text.data(), text.size());
  return answer(std::move(document), result, "XML text", error);
}

std::shared_ptr<XmlDocument> XmlDocument::load(const std::string& path, std::string* error) {
  auto document = std::make_shared<XmlDocument>();
  const pugi::xml_parse_result result = document->m_document->load_file(path.c_str());
  document->set_name(path);
  return answer(std::move(document), result, path, error);
}

// The node belongs to this document and must not be used after it is gone.
XmlElement XmlDocument::root() const { return XmlElement(m_document->document_element().internal_object()); }

}  // namespace veltmark::xml
