// The buff bar, the loudspeaker, the channel filter and the information
// windows on the game's dialog rows, the game's connection, the chat and
// the equipment.
#include "client/shell/hint_dialog_wiring.h"

#include <lua.h>
#include <luabind/object.hpp>

#include "client/bindings/item_functions.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/dlg_chat_face.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/action_bar_world.h"
#include "client/hud/common/buffer_dialog.h"
#include "client/hud/common/bugle_chat.h"
#include "client/hud/common/channel_config.h"
#include "client/hud/common/info_dialogs.h"
#include "client/hud/hints/beginner_guide_hint.h"
#include "client/hud/hints/game_hint_wiring.h"
#include "client/shell/client_globals.h"
#include "client/shell/user_record_wiring.h"
#include "client/view/my_view.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

using client::hud::CDlgBeginnerGuideHint;
using client::hud::DlgBugleChatLog;
using client::hud::DlgChannelConfig;
using client::hud::DlgItemInfo;

// The result says whether the operation is known, not whether it had an effect: update and reset
// give true even when no bar exists. Only shown writes the answer; for the others it keeps the 0
// that HintDialogCall set.
bool bufferRow(std::string_view operation, int64_t& answer) {
  using client::hud::DlgBuffer;
  if (operation == "shown") {
    answer = DlgBuffer::isShow() ? 1 : 0;
    return true;
  }
  if (operation == "update") {
    // Goes through existing() and not Instance(), because without a bar there is nothing to
    // update.
    if (DlgBuffer* buffer = DlgBuffer::existing()) buffer->update(false);
    return true;
  }
  if (operation == "reset") {
    if (DlgBuffer* buffer = DlgBuffer::existing()) buffer->reset();
    return true;
  }
  if (operation == "show") {
    DlgBuffer::Instance()->Show(true, false);
    return true;
  }
  if (operation == "hide") {
    if (DlgBuffer::isShow()) DlgBuffer::hide();
    return true;
  }
  return false;
}

// Has no answer parameter, so each operation here leaves the caller's answer at 0. The value
// matters to update alone.
bool bugleLogRow(std::string_view operation, int64_t value) {
  if (operation == "update") {
    if (DlgBugleChatLog* log = DlgBugleChatLog::existing())
      log->update(static_cast<float>(value) / 1000.0f);
    return true;
  }
  if (operation == "show") {
    DlgBugleChatLog::Instance()->Show(true, false);
    return true;
  }
  if (operation == "hide") {
    if (DlgBugleChatLog::isShow()) DlgBugleChatLog::hide();
    return true;
  }
  if (operation == "reset") {
    if (DlgBugleChatLog* log = DlgBugleChatLog::existing()) log->clear();
    return true;
  }
  return false;
}

// Show and hide are not rows here, so they fall through to false, unlike in the buff bar's and the
// loudspeaker log's rows.
bool itemInfoRow(std::string_view operation, int64_t& answer) {
  if (operation == "shown") {
    answer = DlgItemInfo::isShow() ? 1 : 0;
    return true;
  }
  if (operation == "update") {
    if (DlgItemInfo* info = DlgItemInfo::existing()) info->dockCompare();
    return true;
  }
  return false;
}

// Bit 19 of the option flags' second word: the guide offers its topics
// by itself.
constexpr int kAutoShowGuideBit = 32 + 19;

// Clear and close are two names for the same step. Update passes the value on divided by 1000, so
// 1500 arrives as 1.5.
bool guideRow(std::string_view operation, int64_t value) {
  if (operation == "update") {
    if (CDlgBeginnerGuideHint* guide = CDlgBeginnerGuideHint::existing())
      guide->update(static_cast<float>(value) / 1000.0f);
    return true;
  }
  if (operation == "clear" || operation == "close") {
    if (CDlgBeginnerGuideHint* guide = CDlgBeginnerGuideHint::existing()) guide->clear();
    return true;
  }
  return false;
}

bool gameHintRow(std::string_view operation) {
  // Clear is the one operation known. It counts as handled even when there is no hint object to
  // clear.
  if (operation != "clear") return false;
  if (client::hud::CGameHint* hints = ClientGameHint()) hints->clear();
  return true;
}

// "ShowFixHintDirect"(text, 0xRRGGBB, seconds): the GM hint in the colour
// with full alpha.
int showFixHintDirect(lua_State* L) {
  // Lua gives a null pointer here for an argument that is neither a string nor a number, so the
  // text is tested before it is passed on.
  const char* text = lua_tostring(L, 1);
  const auto rgb = static_cast<uint32_t>(lua_tonumber(L, 2));
  const auto seconds = static_cast<float>(lua_tonumber(L, 3));
  // The shift moves the colour up one byte and the low byte becomes the alpha: 0xFF8000 turns into
  // 0xFF8000FF. Bits above the lower 24 of the argument are shifted out.
  if (client::hud::CGameHint* hints = ClientGameHint())
    hints->AddFixHint(text != nullptr ? text : "", (rgb << 8) | 0xFFu, seconds);
  // The count of results for Lua: the script gets none back.
  return 0;
}

// The view hooks and the GM hint row are set only if the hint object already exists at this point,
// so it has to be made before the wiring runs. The beginner guide's part is set in either case.
void wireHints(client::view::MyView& view) {
  if (client::hud::CGameHint* hints = ClientGameHint()) {
    client::hud::InstallGameHintViewHooks(*hints, view.services());
    // The hint object is fetched again on each call instead of being captured, so the row does
    // nothing if the object is gone by then. The colour is passed on as it is, with its alpha
    // already in the low byte.
    client::dialogs::Neighbours().gameHint.showGMHint = [](const std::string& text, uint32_t rgba,
                                                           float seconds) {
      if (client::hud::CGameHint* shown = ClientGameHint())
        shown->AddFixHint(text.c_str(), rgba, seconds);
    };
  }
  client::hud::BeginnerGuideWorld guide;
  guide.acceptsTopics = [] {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    // Without a game and a user there are no options to go by, so the guide offers nothing.
    if (game == nullptr || game->getUser() == nullptr) return false;
    // The bit number is 32 + 19 = 51, counted over both words as one 64-bit value. Flags of
    // 0x0008000000000000 give 1, so topics are accepted.
    return ((client::hud::actionBarWorld().playerOptionFlags() >> kAutoShowGuideBit) & 1u) != 0;
  };
  client::hud::SetBeginnerGuideWorld(std::move(guide));
}

// The buff bar's VIP record of a kind, null without the dialog.
const client::hud::VIPDataClient* vipRecord(uint32_t type) {
  // The record belongs to the dialog's side. The callers in these functions read it at once and do
  // not keep the pointer.
  client::hud::DlgBuffer* buffer = client::hud::DlgBuffer::existing();
  return buffer != nullptr ? buffer->getVIPRecord(type) : nullptr;
}

// Fills the loudspeaker's services, then the rows by which other dialogs reach the loudspeaker,
// its log and the channel filter. The lambdas capture nothing and look up their dialog or game
// when called, so no pointer can go stale between calls.
void wireBugle() {
  client::hud::BugleServices services;
  services.send = [](const std::vector<uint8_t>& bytes) {
    if (cvgame::world::CGame* game = cvgame::world::currentGame())
      game->sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
  };
  services.openFaces = [](orvix::engine::GUI_edit* input) {
    client::dialogs::CDlgChatFace::Instance()->showFor(input, true);
  };
  services.hideFaces = [] {
    if (client::dialogs::CDlgChatFace::isShow()) client::dialogs::CDlgChatFace::hide();
  };
  services.addSystemLine = [](const char* text) {
    // The text goes in as an argument of a fixed format, so a percent sign in it is printed and
    // not read as a format code.
    client::dialogs::CDlgChatLog::AddSysLog(nullptr, "%s", text);
  };
  // The services are moved away here, so a member set on the local object after this line would
  // not reach the loudspeaker.
  client::hud::SetBugleServices(std::move(services));
  client::dialogs::DialogNeighbours& neighbours = client::dialogs::Neighbours();
  neighbours.bugleChat.open = [](uint8_t slot) { client::hud::DlgBugleChat::openForItem(slot); };
  neighbours.bugleLog.addLine = [](const std::string& line) {
    DlgBugleChatLog::Instance()->showLine(line);
  };
  neighbours.chatChannels.tabShows = [](int32_t tab, int32_t channel) {
    return DlgChannelConfig::Instance()->tabShows(tab, channel);
  };
  neighbours.chatChannels.settingsShown = [] { return DlgChannelConfig::isShow(); };
  neighbours.chatChannels.setSettingsTab = [](int32_t tab) {
    DlgChannelConfig::Instance()->setChannel(tab);
  };
  neighbours.chatChannels.showSettings = [] { DlgChannelConfig::Instance()->Show(true, true); };
  neighbours.chatChannels.closeSettings = [] {
    if (DlgChannelConfig::isShow()) DlgChannelConfig::hide();
  };
}

void wireInfoWindows() {
  client::hud::InfoDialogServices services;
  // The position is narrowed to one byte, so it has to lie in 0..255; 256 would ask for position
  // 0.
  services.wornItem = [](int32_t position) -> const zephrin::Item* {
    return client::dialogs::CDlgEquip::Instance()->getEquipItem(static_cast<uint8_t>(position));
  };
  services.localPlayer = [](lua_State* L) {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    // Without a game or a user the result is a default luabind object, which refers to no Lua
    // value. Readers have to allow for that before they use it.
    if (game == nullptr || game->getUser() == nullptr) return luabind::object();
    return luabind::object(L, game->getUser());
  };
  client::hud::SetInfoDialogServices(std::move(services));
  client::dialogs::DialogNeighbours& neighbours = client::dialogs::Neighbours();
  neighbours.itemInfo.show = [](const zephrin::Item& item, const luabind::object& extra) {
    client::hud::ShowLinkedItemInfo(item, extra);
  };
  neighbours.petInfo.show = [](const uint8_t* bytes, size_t length) {
    client::hud::ShowPetPublicInfo(bytes, length);
  };
  cvbind::itemScriptPoints().showItemInfo = [](zephrin::Item* item) {
    client::hud::ShowItemInfo(item);
  };
}

}  // namespace

// The family name picks the row function and the operation is matched inside it. False means that
// either the name or the operation is not known here.
bool HintDialogCall(std::string_view name, std::string_view operation, int64_t value,
                    int64_t& answer) {
  // Set before the dispatch, so that an operation without an answer of its own, or an unknown one,
  // still leaves a defined 0.
  answer = 0;
  if (name == client::hud::DlgBuffer::kFamilyClass) return bufferRow(operation, answer);
  if (name == DlgBugleChatLog::kFamilyClass) return bugleLogRow(operation, value);
  if (name == DlgItemInfo::kFamilyClass) return itemInfoRow(operation, answer);
  if (name == CDlgBeginnerGuideHint::kFamilyClass) return guideRow(operation, value);
  if (name == "CGameHint") return gameHintRow(operation);
  return false;
}

// The two pet pools share record 13, which holds HP in value1 and MP in value2. The user's pools
// have a record each, 0 for HP and 1 for MP, and both read value1. A missing record gives 0.
uint32_t VipPoolValue(client::characters::VipPool pool) {
  using client::characters::VipPool;
  // Starts as null so that a pool value matching no case also ends in the 0 below.
  const client::hud::VIPDataClient* record = nullptr;
  switch (pool) {
    case VipPool::UserHP: record = vipRecord(0); break;
    case VipPool::UserMP: record = vipRecord(1); break;
    case VipPool::PetHP:
    case VipPool::PetMP: record = vipRecord(13); break;
  }
  if (record == nullptr) return 0;
  return pool == VipPool::PetMP ? record->value2 : record->value1;
}

uint32_t ClientUserDialogs::vipPool(client::characters::VipPool pool) { return VipPoolValue(pool); }

void ClientUserDialogs::closeBeginnerGuideHint() {
  if (CDlgBeginnerGuideHint* guide = CDlgBeginnerGuideHint::existing()) guide->clear();
}

// The function becomes a global of this one Lua state, so a newly made state needs the call again
// before its scripts can use the name.
void RegisterHintScripts(lua_State* L) { lua_register(L, "ShowFixHintDirect", &showFixHintDirect); }

void WireBufferServices() {
  client::hud::linkBufferMessages(true);
  client::hud::BufferServices services;
  services.updateVipAttribute = [](uint8_t type, uint32_t value) {
    client::dialogs::CDlgEquip::Instance()->updateVipAttribute(type, value);
  };
  // The inventory and the bank draw their pages again for their room; the
  // pet dialog, which reads VIP values too, is not in this client yet.
  services.vipValuesChanged = [] {
    // Each window is redrawn only if it exists, and independently of the other.
    if (client::dialogs::CDlgItem* inventory = client::dialogs::CDlgItem::existing())
      inventory->updatePages();
    if (client::dialogs::CDlgBank* bank = client::dialogs::CDlgBank::existing())
      bank->updatePages();
  };
  client::hud::SetBufferServices(std::move(services));
  client::dialogs::Neighbours().vip.value = [](uint8_t kind) {
    // A kind without a record gives 0, the same as a record whose value1 is 0. value2 is not
    // reachable through this row; VipPoolValue reads it for the pet's MP.
    const client::hud::VIPDataClient* record = vipRecord(kind);
    return record != nullptr ? static_cast<int32_t>(record->value1) : 0;
  };
}

// The points are marked last, after the services and rows behind them are set. They cover the same
// five dialogs that HintDialogCall answers for.
void WireHintDialogs(client::view::MyView& view) {
  wireHints(view);
  WireBufferServices();
  wireBugle();
  wireInfoWindows();
  for (const char* point :
       {"GameDialogs.DlgBuffer", "GameDialogs.DlgBugleChatLog", "GameDialogs.DlgItemInfo",
        "GameDialogs.CDlgBeginnerGuideHint", "GameDialogs.CGameHint"})
    orvix::kernel::MarkPointFilled(point);
}

}  // namespace client::shell
