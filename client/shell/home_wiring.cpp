// The home's services in the running client.
#include "client/shell/home_wiring.h"

#include <string>
#include <utility>

#include "client/data/item_db.h"
#include "client/data/sound_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/game/world/game.h"
#include "client/shell/dialog_port_wiring.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/kernel/logger.h"

namespace client::shell {

namespace {

using cvgame::world::GameDialogPort;

// The colour word and the seconds of the home's GM hint.
constexpr uint32_t kGmHintColour = 0xFFFFFFFFu;
constexpr float kGmHintSeconds = 60.0f;

// The lambdas hold the port by reference, so it has to outlive every copy of the returned
// services. The lookups in the item data, the texts and the running game are made at call time.
cvgame::home::HomeKeyServices KeyServicesOver(GameDialogPort& port) {
  cvgame::home::HomeKeyServices keys;
  keys.inventoryRoom = [&port] { return port.inventoryRoom(); };
  // An empty slot holds no item.
  keys.slotItem = [&port](uint8_t slot) -> const zephrin::Item* {
    // A record with an nID of 0 counts as an empty slot and is given out as null, so users of this
    // service need only the null test.
    const zephrin::Item* item = port.slotRecord(slot);
    return item != nullptr && item->nID != 0 ? item : nullptr;
  };
  // The keys ask from a slot on, the inventory after one.
  keys.nextKeySlot = [&port](uint32_t functions, int32_t start) {
    // Subtracting one makes the start slot itself part of the search: a start of 5 asks for the
    // slots after 4, and a start of 0 passes -1 so that slot 0 is not skipped.
    return port.nextSlotByFunctions(functions, start - 1);
  };
  keys.firstFreeSlot = [&port] { return port.firstFreeSlot(); };
  keys.itemCount = [&port](uint32_t itemId) { return port.getItemCount(itemId); };
  keys.setKeyLock = [&port](uint8_t slot, uint32_t lock) {
    // Applies the same test for an empty slot as slotItem, so a lock is written only to a record
    // that holds an item.
    if (zephrin::Item* item = port.slotRecord(slot); item != nullptr && item->nID != 0)
      cvgame::home::SetKeyLock(*item, lock);
  };
  keys.itemFunctions = [](uint32_t itemId) -> uint32_t {
    const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(itemId);
    // An item id without an entry in the item data gives 0, which reads as an item with no
    // functions.
    return info != nullptr ? info->flags : 0;
  };
  keys.showHint = [](const char* key) { cvdata::StringRes::instance().ShowHint(key); };
  keys.rebuildTooltip = [] {
    // Asks whether the tooltip exists before fetching it, and only marks it as changed; the text
    // is not rebuilt in this call.
    if (orvix::engine::CDlgPrompt::exists())
      orvix::engine::CDlgPrompt::instance()->setPromptDirty(true);
  };
  keys.send = [](const uint8_t* bytes, uint32_t length) {
    // Without a game the request is dropped and a log line is written, but the caller gets no
    // result to test.
    if (cvgame::world::CGame* game = cvgame::world::currentGame())
      game->sendRequest(bytes, length);
    else
      orvix::kernel::LogInfo("[ClientHome] no game is running: the request is not sent.\r\n");
  };
  return keys;
}

}  // namespace

// Adds the home's own services to the key services, all over the same port, whose lifetime must
// cover theirs. The small lambdas forward to the port; the others reach the texts, the sounds and
// the game directly.
cvgame::home::ClientHomeServices HomeServicesOver(GameDialogPort& port) {
  cvgame::home::ClientHomeServices services;
  services.keys = KeyServicesOver(port);
  services.mapInstanceId = []() -> int32_t {
    const cvgame::world::CGame* game = cvgame::world::currentGame();
    // -1 stands for no running game, which keeps it apart from a home id of 0.
    return game != nullptr ? game->m_nHomeID : -1;
  };
  services.text = [](const char* key) -> std::string {
    const char* text = cvdata::StringRes::instance().getString(key);
    return text != nullptr ? text : "";
  };
  services.formattedHint = [](const char* key, std::span<const cvdata::FormatArg> values) {
    cvdata::StringRes::instance().showHintFormatted(key, values);
  };
  services.keywordFiltered = [](const std::string& text) {
    // All four switches are on, including the last one, which the guild's filter leaves to its
    // caller.
    return cvdata::StringRes::instance().hasFilteredKeyword(text, true, true, true, true);
  };
  services.fetchHomePets = [&port] { port.fetchHomePets(); };
  services.inventoryRecord = [&port](uint8_t slot) { return port.slotRecord(slot); };
  services.refreshInventoryCell = [&port](uint8_t slot) { port.unlockSlotCell(slot); };
  services.refreshHomeItemCell = [&port](uint8_t slot) { port.refreshHomeItemCell(slot); };
  services.refreshCraftingWindows = [&port](uint8_t inventorySlot) {
    // Both windows are recounted after a change, but only the second is told which inventory slot
    // it was.
    port.recountManufactureWhenShown();
    port.recountDisenchantWhenShown(inventorySlot);
  };
  services.playItemSound = [](uint32_t itemId) {
    const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(itemId);
    // An unknown item has no pick-up sound to look up, so the call ends without playing one.
    if (info == nullptr) return;
    cvdata::SoundDB::instance().playSoundByID(info->wSoundPick, false, orvix::math::Vector3f(),
                                              false);
  };
  services.petRecord = [&port](uint8_t index) { return port.petRecord(index); };
  services.computePetValues = [&port](uint8_t index) { port.calPetExtData(index); };
  services.removePet = [&port](uint8_t index) { port.removePet(index); };
  services.addPetToList = [&port](uint8_t index) { port.addPetToList(index); };
  services.showPets = [&port] { port.showPetDialog(); };
  // The checked formatter in a string of the formatted text's own size.
  services.formattedText = [](const char* key, std::span<const cvdata::FormatArg> values) {
    const char* format = cvdata::StringRes::instance().getString(key);
    std::string text;
    // SIZE_MAX sets no practical limit on the length, so the text is not cut. A missing key is
    // formatted as an empty text, because the null pointer must not be passed on.
    cvdata::FormatChecked(text, SIZE_MAX, format != nullptr ? format : "", values);
    return text;
  };
  services.gmHint = [&port](const std::string& text) {
    port.showGMHint(text, kGmHintColour, kGmHintSeconds);
  };
  return services;
}

void WireHome() { cvgame::home::LinkHomeMessages(true); }

void InstallHomeServices() {
  // The services keep a reference to this port inside their lambdas, so the port has to live as
  // long as the home uses them.
  cvgame::home::ClientHome::Instance().setServices(HomeServicesOver(ClientDialogPort()));
}

}  // namespace client::shell
