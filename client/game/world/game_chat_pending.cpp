// The console's entry point until its body lands: the console takes no
// line.
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

void noteChat(const char* name) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, name);
}

}  // namespace

int32_t CGame::OnDlgChatBtnSend(const char*) {
  noteChat("OnDlgChatBtnSend");
  return 3;
}

}  // namespace cvgame::world
