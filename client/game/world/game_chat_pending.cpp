// The chat's entry point until its body lands: no chat line is sent.
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

void noteChat(const char* name) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, name);
}

}  // namespace

bool CGame::requestChat(int32_t, const char*, const char*, bool) {
  noteChat("requestChat");
  return false;
}

}  // namespace cvgame::world
