// The engine's world binds the kinds of the actor file.
const char* const TOWER = "tower";
