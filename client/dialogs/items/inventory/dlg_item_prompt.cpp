// The inventory's tooltips (the money and token labels, the item cells)
// and the coloured price line that other dialogs append to their texts.
#include <lua.h>

#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "script/script_call.h"
#include "script_numbers.h"
#include "user_balance.h"

namespace client::dialogs {

namespace {

// The coin icons of tooltip and price texts.
constexpr int32_t kCoinIconSize = 14;
// The item colours of a price the user can pay and of one he cannot.
constexpr uint32_t kPriceColour = 21;
constexpr uint32_t kShortPriceColour = 25;

// Copied at once: the table hands missing keys out of one shared buffer.
std::string text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// Money amounts beyond the texts' 32 bits are shown as the most they hold.
int32_t shownAmount(int64_t amount) {
  return static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::string moneyText(int64_t amount) {
  std::string out;
  cvdata::StringRes::instance().getMoneyString(shownAmount(amount), out, kCoinIconSize);
  return out;
}

std::string tokenText(int64_t amount) {
  std::string out;
  cvdata::StringRes::instance().getTokenMoneyString(shownAmount(amount), out, kCoinIconSize);
  return out;
}

// One line: the key's text with the value for its "%s".
void addKeyLine(cvdata::IPromptLines& lines, const char* key, const std::string& value) {
  const std::string format = text(key);
  lines.AddLine(format.c_str(), value.c_str());
}

// Leaves ClassExt.Config_Player.ENUM.MAX_TOKEN on the stack, or nothing
// when a step is no table. Run protected: a table's metamethods may raise.
int pushMaxToken(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "ClassExt");
  for (const char* step : {"Config_Player", "ENUM", "MAX_TOKEN"}) {
    if (!lua_istable(L, -1)) return 0;
    lua_getfield(L, -1, step);
  }
  return 1;
}

// The scripts' most tokens; the default when a step is missing or the
// value is no number.
int32_t maxTokenCount() {
  int32_t most = CDlgItem::kDefaultMaxToken;
  orvix::script::ScriptCall("CDlgItem::createPromptInfo", [&](lua_State* L) {
    lua_pushcfunction(L, pushMaxToken);
    if (lua_pcall(L, 0, 1, 0) != 0) throw luabind::error(L);
    if (lua_type(L, -1) != LUA_TNUMBER) return;
    most = ScriptInteger(lua_tonumber(L, -1));
  });
  return most;
}

// "\c" and the item colour's six hex digits of red, green and blue; the
// digits keep their leading zeros, for the markup reads exactly six.
std::string colourMarkup(uint32_t colourId) {
  char markup[16];
  std::snprintf(markup, sizeof markup, "\\c%06x",
                cvdata::ItemDBClient::instance().getItemInfoColor(colourId) >> 8);
  return markup;
}

}  // namespace

bool CDlgItem::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return createPromptInfo(control, content);
}

bool CDlgItem::createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  cvdata::SuPromptLines lines(*content);
  if (control == money_.get()) {
    CDlgEquip* equip = CDlgEquip::Instance();
    addKeyLine(lines, "STRING_MAX_MONEY", moneyText(equip->luaGetMaxMoneyOnBody()));
    addKeyLine(lines, "STRING_MAX_DEPOSIT", moneyText(equip->luaGetMaxDepositOnBody()));
    return true;
  }
  if (control == token_.get()) {
    addKeyLine(lines, "STRING_MAX_TOKEN", tokenText(maxTokenCount()));
    return true;
  }
  if (control == grid_.get()) return createCellPrompt(*content);
  return false;
}

// The hovered cell's item: anchored at the cell, its slot's tooltip, and
// the worn item of its place last.
bool CDlgItem::createCellPrompt(orvix::engine::SuPrompt& content) {
  const int32_t cell = promptData1();
  if (cell < 0 || cell >= kPageCells) return false;
  const int32_t slot = cell + static_cast<int32_t>(page_) * kPageCells;
  if (!isValidInvSlot(slot)) return false;
  if (orvix::engine::GUI_cell_data* item = grid_->getItemAt(cell))
    item->getScreenRect(content.rect);
  const bool built = createSlotPrompt(slot, content);
  cvdata::SuPromptLines lines(content);
  cvdata::AddEquipComparePrompt(items_[slot].nID, -1, lines);
  return built;
}

// The scripts' enchant lines prepared for the slot, then its tooltip;
// while repairing, the repair price follows.
bool CDlgItem::createSlotPrompt(int32_t slot, orvix::engine::SuPrompt& tooltip) {
  if (!isValidInvSlot(slot)) return false;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game != nullptr) game->setItemExtraPrompt(static_cast<uint32_t>(slot));
  cvdata::SuPromptLines lines(tooltip);
  const zephrin::Item& record = items_[slot];
  if (!cvdata::ItemDBClient::instance().createItemPrompt(&record, &lines, 0, nullptr, 0))
    return false;
  if (game != nullptr && game->getMouseOperation() == kRepairMouseOperation)
    addKeyLine(lines, "PRICE_TO_FIX", tokenText(Neighbours().npcShopFixPrice(record)));
  return true;
}

bool CDlgItem::getItemPrompt(int32_t slot, orvix::engine::SuPrompt& content) const {
  if (!isValidInvSlot(slot) || items_[slot].nID == 0) return false;
  cvdata::SuPromptLines lines(content);
  return cvdata::ItemDBClient::instance().createItemPrompt(&items_[slot], &lines, 0, nullptr, 0);
}

void CDlgItem::appendPriceInfo(std::string& line, uint32_t price, uint32_t sources,
                               const char* normalColour, const char* shortColour,
                               int32_t /*unused*/) const {
  const UserBalance balance = CurrentUserBalance();
  if (!balance.hasUser) return;
  const std::string normal = normalColour != nullptr ? normalColour : colourMarkup(kPriceColour);
  const std::string short_ = shortColour != nullptr ? shortColour : colourMarkup(kShortPriceColour);
  const int64_t tokens = std::max<int64_t>(balance.tokens, 0);
  line += normal;
  if ((sources & 2) != 0) {
    const int64_t payable = tokens + ((sources & 1) != 0 ? balance.money : 0);
    if (price > payable) line += short_;
    line += text("PRICE_INFO_TOKEN");
    line += tokenText(price);
  } else if ((sources & 1) != 0) {
    if (price > balance.money) line += short_;
    line += text("PRICE_INFO_GOLD");
    line += moneyText(price);
  }
  line += normal;
}

}  // namespace client::dialogs
