// What the local player's region tracking asks of the game object: the
// region's background music, the small map's region row, and the server's
// messages for the local player, of which the confirmed region (1192)
// reaches the player.
#include <set>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/game/messages/login_messages.h"
#include "client/game/world/game.h"
#include "client/view/my_view.h"
#include "orvix/kernel/logger.h"

namespace cvgame::world {

void CGame::switchRegionMusic(const std::vector<std::string>& playlist) {
  if (playlist.empty()) return;
  orvix::kernel::LogInfo("[CGame::switchRegionMusic] %s\r\n", playlist.front().c_str());
  if (client::view::MyView* view = client::view::GetMainView())
    view->switchBgmMusic(&playlist, true);
}

void CGame::showSmallMapRegion(const char* name, const char* prompt, uint32_t colour) {
  dialogPort().smallMapRegion(name != nullptr ? name : "", prompt != nullptr ? prompt : "", colour);
}

int CGame::handleUserMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  if (id == msg::kChangeRegion) {
    msg::ChangeRegion change;
    if (msg::decode(message, length, change) < 0 || m_pUser == nullptr) return -1;
    return m_pUser->onChangeRegion(change.regionIndex);
  }
  static std::set<uint16_t> reported;
  if (reported.insert(id).second)
    orvix::kernel::LogInfo("[CClientCharUser] message %d has no handler yet, not handled.\r\n", id);
  return -1;
}

}  // namespace cvgame::world
