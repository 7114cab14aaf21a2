/*
 * Reads the tiers of a unit family and picks the one that fits a difficulty, using two parallel
 * lists that share an index.
 */
#include "veltmark/tdengine/spawner/SpawnerFamily.h"

#include <limits>
#include <optional>
#include <string>

#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine::spawner {

using actor::database::ActorReference;
using xml::XmlReader;

void SpawnerFamily::getData(const xml::XmlElement& element) {
  for (const xml::XmlElement& tier : element.children("tier")) {
    // Without the attribute the threshold is infinite, so the tier fits every finite difficulty
    // and tiers after it are not reached.
    const double obsolete = XmlReader::optionalNumber(tier, "obsoleteAfterDifficulty")
                                .value_or(std::numeric_limits<double>::infinity());
    ActorRefs units;
    for (const xml::XmlElement& unit : tier.children("unit")) {
      std::string name = XmlReader::requireAttribute(unit, "actorName");
      std::string subName = XmlReader::requireAttribute(unit, "actorSubName");
      units.push_back(std::make_shared<ActorReference>(std::move(name), std::move(subName)));
    }
    // Both lists grow only after all units of the tier were read, so a failing unit leaves them
    // equally long.
    m_generations.push_back(std::move(units));
    m_obsoleteTiers.push_back(obsolete);
  }
}

const ActorRefs* SpawnerFamily::getGeneration(double difficulty) const {
  // With thresholds 10 and 20, difficulty 9 gives the first tier, 10 the second and 20 null.
  for (std::size_t i = 0; i < m_generations.size(); ++i) {
    // Written as "greater than" so that a NaN on either side counts as obsolete.
    if (m_obsoleteTiers[i] > difficulty) return &m_generations[i];
  }
  return nullptr;
}

}  // namespace veltmark::tdengine::spawner
