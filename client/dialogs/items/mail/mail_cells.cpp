// The mail dialogs' attachment cells.
#include "items/mail/mail_cells.h"

#include <cstdlib>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "items/inventory/item_kinds.h"

namespace client::dialogs::mail_cells {

namespace {

// Draws mail attachments into places of a GUI cell. The functions that draw differ only in where
// the icon id comes from, an item type, a monster record or a number in the string table, and all
// pass it to showIcon, which looks up the image file and its rectangle.
void showIcon(orvix::engine::GUI_cell& cell, int32_t place, uint32_t iconId, int32_t count,
              bool showCount) {
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(iconId);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  cell.setItem(icon.file.c_str(), iconRect, count, showCount, place, noImage, 0);
}

}  // namespace

bool stacks(uint32_t itemId) {
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(itemId);
  return type != nullptr && isStackableKind(*type);
}

bool showsCount(uint32_t itemId) {
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(itemId);
  // A stackable type with a maximum of 1 shows no count, while one with a maximum of 2 does.
  return type != nullptr && isStackableKind(*type) && type->wCountOrEndureMax >= 2;
}

void showItemType(orvix::engine::GUI_cell& cell, int32_t place, uint32_t itemId, int32_t count,
                  bool showCount) {
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(itemId);
  // An unknown item id still draws, with icon id 0.
  showIcon(cell, place, type != nullptr ? type->wIcon : 0, count, showCount);
  const bool equipment = type != nullptr && isEquipmentKind(*type);
  // The text is set for other items too, so that a star left in this place by earlier equipment is
  // overwritten.
  cell.setItemTextRT(place,
                     equipment ? cvdata::StringRes::instance().getString("STRING_STAR0") : "");
}

void showMonster(orvix::engine::GUI_cell& cell, int32_t place, uint32_t mobId) {
  showIcon(cell, place, cvdata::CMobDB::instance().getMobInfo(mobId).icon, 0, false);
}

void showKeyedIcon(orvix::engine::GUI_cell& cell, int32_t place, const char* key) {
  const char* text = cvdata::StringRes::instance().getString(key);
  // Text that does not start with a number makes strtoul return 0, which selects icon id 0.
  showIcon(cell, place, static_cast<uint32_t>(std::strtoul(text, nullptr, 10)), 0, false);
}

}  // namespace client::dialogs::mail_cells
