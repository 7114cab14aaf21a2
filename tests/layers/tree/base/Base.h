/*
 * Defines an empty struct that other types can derive from.
 */
#pragma once

struct Base {};
