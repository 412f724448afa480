#pragma once
// The notes of a registration point whose parts are not there yet: the
// first call that reaches a missing part writes one Info line,
// "[POINT] NAME is not there yet: OPERATION does nothing.", and later calls
// for the same name write nothing. Each notes object keeps its own names.
// Main thread only.
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace cvdata {

class AbsentPartNotes {
 public:
  // The point's name is kept, not copied: a string literal or one that
  // outlives the notes.
  explicit AbsentPartNotes(const char* point) : point_(point) {}

  // Writes the line the first time the name is noted; true then, false
  // for a name noted before.
  bool note(std::string_view name, std::string_view operation);

 private:
  const char* point_;
  std::set<std::string, std::less<>> noted_;
};

}  // namespace cvdata
