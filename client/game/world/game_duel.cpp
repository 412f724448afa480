// The duel requests and messages (bodies to come).
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

void noteDuel(const char* name) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, name);
}

}  // namespace

bool CGame::PKRequest(CClientCharBase*, int32_t) {
  noteDuel("PKRequest");
  return false;
}
void CGame::requestBattleAudience(CClientCharBase*) { noteDuel("requestBattleAudience"); }
void CGame::changeMountState() { noteDuel("changeMountState"); }
void CGame::showFalseBattlefieldDlg() { noteDuel("showFalseBattlefieldDlg"); }
int CGame::onA2CRequestDuel(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteDuel("onA2CRequestDuel");
  return -1;
}
int CGame::onA2CDuelResult(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteDuel("onA2CDuelResult");
  return -1;
}
int CGame::onA2CDuelBattleValue(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteDuel("onA2CDuelBattleValue");
  return -1;
}
int CGame::onA2CPKBufRefresh(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteDuel("onA2CPKBufRefresh");
  return -1;
}

}  // namespace cvgame::world
