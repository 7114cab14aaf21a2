/*
 * Fills a rule from its XML element: three name filters for sources, actions and targets, then a
 * list of property rules. The filters share one reader, which yields either no set, meaning any
 * name, or the exact names listed. Reading replaces what the rule held before.
 */
#include "veltmark/actor/database/Rule.h"

#include <stdexcept>

#include "veltmark/actor/database/ActorXml.h"

namespace veltmark::actor::database {
namespace {

const char* const ERROR_NO_SOURCES =
    "VeltFramework. Rule.parseXml(): can't parse rule XML node without a 'sources' subnode";
const char* const ERROR_NO_ACTIONS =
    "VeltFramework. Rule.parseXml(): can't parse rule XML node without an 'actions' subnode";
const char* const ERROR_NO_TARGETS =
    "VeltFramework. Rule.parseXml(): can't parse rule XML node without a 'targets' subnode";
const char* const ERROR_NO_PROPERTIES =
    "VeltFramework. Rule.parseXml(): can't parse rule XML node without a 'properties' subnode";
const char* const ERROR_ACTOR_NO_NAME =
    "VeltFramework. Rule.parseXml(): can't parse actor XML node without a 'name' attribute";
const char* const ERROR_ACTION_NO_NAME =
    "VeltFramework. Rule.parseXml(): can't parse action XML node without a 'name' attribute";

Rule::Names readNames(const xml::XmlElement& element, const char* listName, const char* itemName,
                      const char* missingList, const char* missingName) {
  const xml::XmlElement list = element.firstChild(listName);
  if (!list) throw std::runtime_error(missingList);
  // One "any" child outweighs the whole list: the named items beside it are not read, so a missing
  // name among them raises no error.
  if (list.firstChild(PropertyRule::ANY_NODE_NAME)) return std::nullopt;
  // A list with no items returns an empty set, not an absent one, so it matches nothing. Repeated
  // names collapse into one.
  std::set<std::string> names;
  for (const xml::XmlElement& item : list.children(itemName)) {
    std::optional<std::string> itemText = item.attribute("name");
    if (!itemText) throw std::runtime_error(missingName);
    names.insert(std::move(*itemText));
  }
  return names;
}

}  // namespace

void Rule::parseXml(const xml::XmlElement& element) {
  name = ActorXml::requireAttribute(element, "name");
  sources = readNames(element, "sources", "actor", ERROR_NO_SOURCES, ERROR_ACTOR_NO_NAME);
  actions = readNames(element, "actions", "action", ERROR_NO_ACTIONS, ERROR_ACTION_NO_NAME);
  targets = readNames(element, "targets", "actor", ERROR_NO_TARGETS, ERROR_ACTOR_NO_NAME);
  const xml::XmlElement list = element.firstChild("properties");
  if (!list) throw std::runtime_error(ERROR_NO_PROPERTIES);
  properties.clear();
  // Two passes put the "any" rules ahead of the named ones whatever their order in the file:
  // property A, any, property B is stored as any, A, B. Code that walks the list therefore meets
  // the "any" rules first.
  for (const char* kind : {PropertyRule::ANY_NODE_NAME, "property"}) {
    for (const xml::XmlElement& item : list.children(kind)) {
      PropertyRule rule;
      rule.parseXml(item);
      properties.push_back(rule);
    }
  }
}

}  // namespace veltmark::actor::database
