/*
 * Loads a spell from its XML element and runs its activation around steps that subclasses can
 * override. parseXml fills the fields and the named lists that getActorsRefs later looks up.
 * activate calls customActivate first and then dispatches signalActivated, so listeners run after
 * the effect. getAdditionalCost and reset share m_payTime, which is measured against the inherited
 * lifetime.
 */
#include "veltmark/tdengine/spells/Spell.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine::spells {
namespace {

const char* const ERROR_NO_NAME = "Can't parse spell data without 'name' attribute";

using xml::XmlElement;
using xml::XmlReader;

// A missing attribute gives 0. A value beyond int is held at the nearest limit, so 3000000000
// becomes 2147483647 and not whatever a bare cast would leave.
int readSize(const XmlElement& element, const char* attributeName) {
  const long long value = XmlReader::optionalInteger(element, attributeName).value_or(0);
  return static_cast<int>(
      std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

Spell::Spell() {}

void Spell::parseXml(const XmlElement& element) {
  std::optional<std::string> name = element.attribute("name");
  if (!name) throw std::runtime_error(ERROR_NO_NAME);
  m_name = std::move(*name);

  const XmlElement area = XmlReader::requireChild(element, "area");
  if (std::optional<std::string> id = area.attribute("id")) m_area = std::move(*id);
  if (const std::optional<double> radius = XmlReader::optionalNumber(area, "radius")) m_radius = *radius;
  if (area.hasAttribute("width")) m_width = readSize(area, "width");
  if (area.hasAttribute("height")) m_height = readSize(area, "height");

  const XmlElement references = XmlReader::requireChild(element, "actorReferences");
  for (const XmlElement& list : references.children()) {
    // Indexing creates the list even when it has no entries, so getActorsRefs then finds an empty
    // list and not null. Two elements of the same name fill one list.
    ActorRefs& into = m_actorsRefs[list.name()];
    for (const XmlElement& entry : list.children("actorReference")) {
      auto reference = std::make_shared<actor::database::ActorReference>();
      reference->parseXml(entry);
      into.push_back(std::move(reference));
    }
  }
}

Spell::ActorRefs* Spell::getActorsRefs(const std::string& listName) {
  const auto found = m_actorsRefs.find(listName);
  return found == m_actorsRefs.end() ? nullptr : &found->second;
}

bool Spell::canBeUsedAt(TowerDefenseWorld* /*world*/, double /*x*/, double /*y*/) { return true; }

bool Spell::customActivate(TowerDefenseWorld* /*world*/, double /*x*/, std::optional<double> /*y*/) {
  return true;
}

bool Spell::activate(TowerDefenseWorld* world, std::optional<double> x, std::optional<double> y) {
  // A listener may drop the last owner of this spell.
  const std::shared_ptr<VltDisposableObject> keepAlive = weak_from_this().lock();
  const double atX = x.value_or(0);
  const bool result = customActivate(world, atX, y);
  signalActivated.dispatch(this, atX, y);
  return result;
}

bool Spell::moveActivate(TowerDefenseWorld* /*world*/, double /*x*/, double /*y*/) { return true; }

bool Spell::deactivate(TowerDefenseWorld* /*world*/) { return false; }

std::optional<int> Spell::getAdditionalCost() {
  // Each call charges at most once: with the pay time at 1 and a lifetime of 3.5, three calls
  // charge and the fourth returns nothing.
  if (!(m_lifetime > m_payTime)) return std::nullopt;
  m_payTime += 1;
  return costPerSecond;
}

void Spell::reset() {
  // Both restart together, as a pay time left at 4 would hold back charges until the new lifetime
  // passed 4.
  m_payTime = 1.0;
  resetLifetime();
}

void Spell::customDispose() {
  signalActivated.dispose();
  VltBaseObject::customDispose();
}

}  // namespace veltmark::tdengine::spells
