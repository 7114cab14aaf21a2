// Defines one constant string, "skull", local to its translation unit.
const char* const ITEM = "skull";
