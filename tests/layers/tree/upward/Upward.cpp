#include "base/Base.h"

// An engine file that reaches the game: by its path,
#include "top/Top.h"

// and beside itself.
#include "../top/Top.h"
