#include "atlasgen/Painters.h"

namespace tools::atlasgen {

// The campaign map's landscape, flags and markers.
void addCampaignMapPainters(PainterTable& /*table*/) {}

}  // namespace tools::atlasgen
