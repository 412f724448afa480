// The chat's entry points until their bodies land: the console takes no
// line and no chat line is sent.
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

bool CGame::requestChat(int32_t, const char*, const char*, bool) {
  noteChat("requestChat");
  return false;
}

}  // namespace cvgame::world
