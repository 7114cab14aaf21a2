#pragma once

#include "mid/Mid.h"  // side links nothing
