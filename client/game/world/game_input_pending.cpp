// The game view's input operations whose bodies are still being written:
// each writes one Info line the first time it is reached and does nothing.
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

void notePending(const char* name) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, name);
}

}  // namespace

// ---- loot ----
void CGame::lootTarget(CClientCharBase*) { notePending("lootTarget"); }
void CGame::contactCorpseForLoot(CClientCharBase*, int32_t, int32_t) {
  notePending("contactCorpseForLoot");
}

}  // namespace cvgame::world
