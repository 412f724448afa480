// The timed use of an item: the player plays its use, and the local
// player's use shows the wait bar, whose completion tells the server that
// the time is up; the use's end takes the bar away.
#include "client/characters/client_char_player.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/item_use_messages.h"
#include "client/game/world/game.h"
#include "wire_mpid.h"

namespace cvgame::world {

namespace {

constexpr int32_t kActionStand = 0;
constexpr int32_t kActionUseAtOnce = 5;
constexpr int32_t kActionUsing = 27;
constexpr int32_t kStateIdle = 2;
constexpr int32_t kStateCasting = 5;

}  // namespace

int CGame::OnA2CItemUse(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemUse record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* user = LookupPlayer(toMpid(record.user));
  if (user == nullptr) return 0;
  user->setAction(record.useMs != 0 ? kActionUsing : kActionUseAtOnce, 1);
  if (record.useMs == 0 || user != m_pUser) return 0;
  if (services_.points != nullptr) {
    services_.points->dialogs.call("DlgWait", "showProgress", record.useMs);
    services_.points->dialogs.call("DlgWait", "completionSendsItemUseComplete");
  }
  m_pUser->setState(kStateCasting);
  return 0;
}

int CGame::OnA2CItemUseEnd(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemUseEnd record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharPlayer* user = LookupPlayer(toMpid(record.user));
  if (user == nullptr) return 0;
  user->setAction(kActionStand, 1);
  if (user != m_pUser) return 0;
  if (services_.points != nullptr) services_.points->dialogs.call("DlgWait", "closeProgress");
  m_pUser->setState(kStateIdle);
  return 0;
}

void CGame::sendItemUseComplete() {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::ItemUseComplete{}, bytes);
  sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace cvgame::world
