#pragma once
// The page's list of game files: triples of name, size and time, each field
// ended by ";" (the last time may end with the text). Names are paths below
// the game's system folder; times are wall-clock times of the patch
// server's zone.
#include <cstdint>
#include <string>
#include <vector>

namespace launcher::core {

struct PatchFileEntry {
  std::string name;  // "/"-separated, checked (CheckGameFileName)
  uint32_t size = 0;
  int64_t time = 0;    // seconds since 1970 UTC
  std::string sha256;  // lower-case hex from the signed list; empty without one
};

// Turns "\" into "/" and checks the name: false for an empty or absolute
// name, an empty or ".." component, or a control character.
bool CheckGameFileName(std::string& name);

// "%d-%d-%d %d:%d:%d" (or with ":" for the blank) as a time of a zone that
// lies offsetSeconds east of UTC: timegm of the fields less the offset, so
// the machine's own zone plays no part. False when the text does not read
// or a field is out of its range.
bool ParseListTime(const std::string& text, int64_t offsetSeconds, int64_t& out);

// Reads the whole list. False with an Error line, and out emptied, when an
// entry's name fails the check or its size or time does not read: the
// launch must then stop. A trailing entry without its size field is
// ignored.
bool ParseGameFileList(const std::string& text, int64_t offsetSeconds,
                       std::vector<PatchFileEntry>& out);

// The name on the server: "pv_a.b.c.d/" (the packed version's bytes, highest
// first) and the name with every component escaped, or the escaped name
// alone when the version is 0.
std::string RemoteGameFileName(const std::string& name, uint32_t packedVersion);

// "%d.%d.%d.%d" packed as a << 24 | b << 16 | c << 8 | d; 0 when it does
// not read.
uint32_t PackVersion(const std::string& text);

}  // namespace launcher::core
