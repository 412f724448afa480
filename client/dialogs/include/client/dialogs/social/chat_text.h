#pragma once
// The chat's text rules that need no dialog: the cut of a typed line at a
// character boundary, the closing of a line's open colour codes, and the
// slash prefix of a typed line.
#include <cstddef>
#include <cstdint>
#include <string>

namespace client::dialogs {

// The text cut to at most most bytes, never inside a UTF-8 character.
void cutAtCharacter(std::string& text, size_t most);

// Appends one "[^]" per colour code left open: every "[^" followed by a
// byte other than ']' opens one, every "[^]" closes one (never below 0).
void closeOpenCodes(std::string& text);

// The line's slash prefix read and removed: "/g ", "/s ", "/t ", "/w "
// (either case) give 2, 0, 1, 4; "/m name" gives 3 and the target, the
// line keeping the text from the space after the name on. Other lines
// give current and stay as they are; targetSet tells whether target was
// written.
int32_t readChannelPrefix(std::string& line, int32_t current, std::string& target, bool& targetSet);

// A typed line made ready to go out: cut at a character boundary to at
// most most bytes, then its prefix read. prefixBytes counts only the bytes
// the prefix took away, which the links' positions shift by.
struct OutgoingLine {
  int32_t channel = 0;
  int32_t prefixBytes = 0;
  bool targetSet = false;
  std::string target;
};
OutgoingLine prepareOutgoingLine(std::string& line, size_t most, int32_t current);

}  // namespace client::dialogs
