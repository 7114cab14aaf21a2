#include "atlasgen/Painters.h"

namespace tools::atlasgen {

// The ground's tiles, blends and map objects.
void addGroundPainters(PainterTable& /*table*/) {}

}  // namespace tools::atlasgen
