// A planted engine file: each quoted game name below must be named.
const char* const RACE = "Orcs";
const char* const MESSAGE = "the tower pays gold";
const char* const SPELL = "cutOut";
// "Demons" in a comment is no quoted text of the code.
const char* const KIND = "tower";
const char* const LOCK = "dwarfSmoke";
const char* const GROUP = "eggs";
const char* const HERO = "Paladin";
const char* const READ = "rechargeTime";
