/*
 * Defines an empty struct that depends on no other header.
 */
#pragma once

struct Loose {};
