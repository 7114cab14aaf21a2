// Beside itself, below it, and a package's header (not ours: not judged).
#include "Mid.h"
#include "base/Base.h"
#include "nlohmann/json.hpp"
