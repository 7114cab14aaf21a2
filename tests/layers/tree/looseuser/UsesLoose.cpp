#include "base/Base.h"

// A header of ours in a folder no library owns.
#include "loose/Loose.h"
