#pragma once
// Comma-separated number lists of the map files ("%f,%f,%f,%f" and
// "%d,%d" texts), read through the kernel's number readers.
namespace cvdata::maps {

// Up to count fractions of a comma-separated text into values. Reading stops
// at the first entry without a number; the values not reached keep what they
// held. A value that is not finite keeps its old value, with an Info line
// naming label. Returns how many entries were read.
int ReadFloatList(const char* text, float* values, int count, const char* label);

}  // namespace cvdata::maps
