// The local player's presence on a battlefield, reported to the server
// while the world map is shown: request 1355 once the server time has
// passed the last report, 1357 when the report ends.
#include "base/user_requests.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "zephrin/server_clock.h"

namespace client::characters {
namespace {

constexpr uint16_t kBattlefieldReport = 1355;
constexpr uint16_t kBattlefieldReportEnd = 1357;

void sendBare(uint16_t id) { UserRequest(id).send(); }

}  // namespace

void CClientCharUser::setBattlefieldInBattle(bool inBattle) {
  _bBattlefieldInBattle = inBattle ? 1 : 0;
  if (!characterWorld().worldMapShown()) return;
  if (inBattle)
    battlefieldReport();
  else
    onWorldMapClosed();
}

void CClientCharUser::battlefieldReport() {
  if (_bBattlefieldInBattle == 0) return;
  const uint32_t now = zephrin::getServerTime();
  if (now <= _nBattlefieldReportTime) return;
  _nBattlefieldReportTime = now;
  _bBattlefieldReported = 1;
  sendBare(kBattlefieldReport);
}

void CClientCharUser::onWorldMapClosed() {
  if (_bBattlefieldReported == 0) return;
  sendBare(kBattlefieldReportEnd);
  _bBattlefieldReported = 0;
}

}  // namespace client::characters
