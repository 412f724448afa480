#pragma once
// The base of one dialog's group of operations on the game's dialog port.
// A group's default operations answer neutrally (false, null, 255, ...)
// and write one Info line the first time each operation is called while
// no dialog answers it: "[GameDialogPort] CDlgNPC.SetName is not there
// yet: ... does nothing." Main thread only.
#include <string>
#include <string_view>

#include "client/data/absent_part_notes.h"

namespace cvgame::world {

class DialogPortGroup {
 public:
  virtual ~DialogPortGroup() = default;

 protected:
  // Notes a call of a default operation of the named dialog.
  void absent(std::string_view dialog, std::string_view operation) {
    std::string name(dialog);
    name += '.';
    name += operation;
    notes_.note(name, operation);
  }

 private:
  cvdata::AbsentPartNotes notes_{"GameDialogPort"};
};

}  // namespace cvgame::world
