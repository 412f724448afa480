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

// ---- area selection and target cycling ----
void CGame::updateRegionSelectEffect() { notePending("updateRegionSelectEffect"); }
void CGame::confirmRegionSelect() { notePending("confirmRegionSelect"); }
void CGame::clearRegionSelectEffects() { notePending("clearRegionSelectEffects"); }
void CGame::selectNextHostileTarget() { notePending("selectNextHostileTarget"); }
void CGame::selectNextTeamTarget() { notePending("selectNextTeamTarget"); }

}  // namespace cvgame::world
