/*
 * Works out how many items one take-out moves: the stored count, capped at the kept kind's stack
 * size, so 250 stored with stacks of 100 give 100, and 30 give 30.
 */
#include "container_take_out.h"

#include <algorithm>

#include "client/data/item_db.h"
#include "item_kinds.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

uint16_t ContainerTakeOutCount(const zephrin::Item& container, const char* caller, uint8_t slot) {
  // Asked first, so an empty container gives 0 without an Error line.
  if (!holdsContent(container)) return 0;
  const zephrin::ItemInfoClient* kept =
      cvdata::ItemDBClient::instance().getItemInfo(storedKey(container));
  if (kept == nullptr || kept->nID == 0 || kept->wCountOrEndureMax == 0) {
    orvix::kernel::LogError(
        "[%s] slot %u holds item %u, which has no stack size: nothing taken out.\r\n", caller, slot,
        storedKey(container));
    return 0;
  }
  return std::min(storedCount(container), kept->wCountOrEndureMax);
}

}  // namespace client::dialogs
