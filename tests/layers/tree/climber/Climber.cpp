// Its includes follow its links, but the link itself goes up a layer.
#include "top/Top.h"
