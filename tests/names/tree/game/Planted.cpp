const char* const RACE = "Orcs";
bool isDen(const char* name) { return name == "denTower"; }  // "denTower" here is code
const char* const KIND = "projectile";
