// Defines a constant table with one entry, "diver" with 1.
const Table HIT{{"diver", 1}};
