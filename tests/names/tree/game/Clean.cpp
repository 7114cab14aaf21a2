// A comment may name "denTower" and "Orcs".
const char* const KIND = "towers";
const char* const SKULL = "skull";  // quoted-names: the resource
