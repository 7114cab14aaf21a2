// The one name this file may quote, and one it may not.
const char* const DROP = "skull";
const char* const OTHER = "Skull and mana";
