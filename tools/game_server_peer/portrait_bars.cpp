// The user's bars after the world entry.
#include "portrait_bars.h"

#include "client/game/messages/player_notice_messages.h"
#include "encoded_message.h"

namespace orvix::testpeer {

cvgame::msg::Bytes userBarsMessage() {
  cvgame::msg::PlayerPropertyInteger bars;
  bars.player = {{42, 1}};
  // The property ids: 25 maximum HP, 26 maximum MP, 23 HP, 24 MP.
  bars.entries = {{.id = 25, .value = kUserMaxHp},
                  {.id = 26, .value = kUserMaxMp},
                  {.id = 23, .value = kUserHp},
                  {.id = 24, .value = kUserMp}};
  return encoded(bars);
}

}  // namespace orvix::testpeer
