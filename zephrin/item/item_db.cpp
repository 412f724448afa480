// The item database interface's own operations.
#include "zephrin/game_records.h"
#include "zephrin/item_info.h"

namespace zephrin {

const char* IItemDB::getTitleName(uint32_t id) {
  const TitleInfoClient* title = getTitleInfo(id);
  return title != nullptr ? title->name.c_str() : nullptr;
}

}  // namespace zephrin
