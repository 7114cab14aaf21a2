#pragma once

#include "base/Base.h"  // through mid
#include "mid/Mid.h"

struct Top : Mid {};
