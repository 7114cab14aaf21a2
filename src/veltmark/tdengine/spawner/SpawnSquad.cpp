/*
 * Turns one squad element of an enemies document into a SpawnSquad, overwriting its number, unit
 * and level.
 */
#include "veltmark/tdengine/spawner/SpawnSquad.h"

#include <algorithm>
#include <limits>
#include <string>

#include "veltmark/xml/XmlReader.h"

namespace veltmark::tdengine::spawner {

using xml::XmlReader;

void SpawnSquad::parseSquadXml(const xml::XmlElement& element) {
  const long long quantity = XmlReader::requireInteger(element, "quantity");
  // Clamped so that a huge quantity cannot wrap: 5000000000 becomes 2147483647.
  number = static_cast<int>(
      std::clamp<long long>(quantity, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  std::string name = XmlReader::requireAttribute(element, "actorName");
  std::string subName = XmlReader::requireAttribute(element, "actorSubName");
  unit = std::make_shared<actor::database::ActorReference>(std::move(name), std::move(subName));
  level = 0;
  const std::optional<double> col = XmlReader::optionalNumber(element, "entranceCol");
  const std::optional<double> row = XmlReader::optionalNumber(element, "entranceRow");
  // One coordinate alone does not count; entranceCol and entranceRow then keep their former
  // values.
  hasSpecificEntrance = col && row;
  if (hasSpecificEntrance) {
    entranceCol = *col;
    entranceRow = *row;
  }
}

}  // namespace veltmark::tdengine::spawner
