// The game view's requests whose bodies come with their own messages (the
// stalls): each writes one Info line the first time it is reached and does
// nothing.
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

void noteRequest(const char* name) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, name);
}

}  // namespace

void CGame::openPlayerStall(CClientCharBase*) { noteRequest("OpenStall"); }

}  // namespace cvgame::world
