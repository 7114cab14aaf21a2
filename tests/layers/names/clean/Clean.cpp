// Game names in comments only: "Orcs", gold, "meteor".
const char* const KIND = "tower";
const char* const LAYER = "baseFlying";
