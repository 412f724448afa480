// What the local player's region tracking asks of the game object: the
// region's background music and the small map's region row.
#include <string>
#include <vector>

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

}  // namespace cvgame::world
