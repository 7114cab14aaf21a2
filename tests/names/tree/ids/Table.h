// An id table: its names are its own.
const char* const DEN = "denTower";
