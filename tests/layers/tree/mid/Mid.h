/*
 * Derives an empty struct from Base, whose full definition it includes.
 */
#pragma once

#include <vector>

#include "base/Base.h"

struct Mid : Base {};
