// The game view's requests whose bodies come with their own messages (the
// duels, the battle audience, the vehicles, the stalls and the
// mounts): each writes one Info line the first time
// it is reached and does nothing.
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

void noteRequest(const char* name) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, name);
}

}  // namespace

bool CGame::PKRequest(CClientCharBase*, int32_t) {
  noteRequest("PKRequest");
  return false;
}
void CGame::requestBattleAudience(CClientCharBase*) { noteRequest("requestBattleAudience"); }
void CGame::requestEnterVehicle(CClientCharBase*) { noteRequest("requestEnterVehicle"); }
void CGame::openPlayerStall(CClientCharBase*) { noteRequest("OpenStall"); }
void CGame::changeMountState() { noteRequest("changeMountState"); }
void CGame::showFalseBattlefieldDlg() { noteRequest("showFalseBattlefieldDlg"); }

}  // namespace cvgame::world
