// The item mall's neighbour's neutral answer while its part is empty.
#include "client/dialogs/dialog_neighbours.h"

namespace client::dialogs {

void DialogNeighbours::mallOpenGoodsMenu(int32_t x, int32_t y, bool tryOn) {
  run(mall.openGoodsMenu, "mall", "the item mall's goods menu", x, y, tryOn);
}

}  // namespace client::dialogs
