// The client's dialog port: the equipment dialog's operations (the
// records' moves on the server's equip and take-off, the shown set, the
// lock while making), the inventory's, the bank's, the player trade's,
// the wait bar's of a gathering, and the chat input's, the chat log's and the world-speech
// question's, the quest log's, the NPC dialog's and the quest dialog's,
// and the world map's and the mini-map's, the give dialog's, the
// profession dialog's and the friends dialog's, the teachers' and the
// disenchant window's, the wedding gifts, the home's GM value and storage
// windows, the pet dialog's records for the home's pet storage and its
// toggle, the own stall's and the stall-buy dialog's, and the GM hints; of the
// NPC service dialogs that go with the user's contact, the shop and the two
// wedding dialogs.
#include "client/shell/dialog_port_wiring.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/character/profession_dialog.h"
#include "client/dialogs/character/quest_dialog.h"
#include "client/dialogs/character/quest_log.h"
#include "client/dialogs/character/task_scripts.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_give.h"
#include "client/dialogs/items/dlg_home_item.h"
#include "client/dialogs/items/dlg_home_pet.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_item_mall.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/dialogs/items/dlg_stall_buy.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/dialogs/items/trade_port.h"
#include "client/dialogs/social/crafting/manufacture_dialog.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/dialogs/social/dlg_chat_log.h"
#include "client/dialogs/social/friend_client.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/dialogs/social/world_speak_hint.h"
#include "client/game/home/client_home.h"
#include "client/game/messages/mail_messages.h"
#include "client/game/messages/mall_messages.h"
#include "client/game/world/game.h"
#include "client/hud/common/wait_dialog.h"
#include "client/hud/toolbars/exp_progress.h"
#include "client/shell/crafting_wiring.h"
#include "client/shell/emote_wiring.h"
#include "client/shell/mail_mall_wiring.h"
#include "client/shell/map_wiring.h"
#include "client/shell/team_menu_wiring.h"
#include "client/shell/team_portrait_wiring.h"
#include "client/shell/toolbar_wiring.h"
#include "client/shell/trade_user_wiring.h"
#include "client/shell/vehicle_toolbar_wiring.h"
#include "client/shell/wedding_wiring.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

cvgame::msg::Mpid toRecord(const orvix::kernel::bxMPID& id) { return {{id.key, id.index}}; }

using client::dialogs::CDlgChat;
using client::dialogs::CDlgChatLog;
using client::dialogs::CDlgEquip;
using client::dialogs::CDlgItem;
using client::dialogs::CDlgNPC;
using client::dialogs::CDlgProfession;
using client::hud::DlgWait;

// The player trade's and the NPC shop's groups come with TradePort.
class ClientPort : public client::dialogs::TradePort {
 public:
  // ---- the equipment: the records' moves, the shown set, the lock ----
  bool OnA2CEquip(uint8_t position, uint8_t inventorySlot) override {
    CDlgEquip* equip = CDlgEquip::Instance();
    return equip != nullptr && equip->OnA2CEquip(position, inventorySlot);
  }
  bool OnA2CUnequip(uint8_t position, uint8_t inventorySlot) override {
    CDlgEquip* equip = CDlgEquip::Instance();
    return equip != nullptr && equip->OnA2CUnequip(position, inventorySlot);
  }
  bool showEquipSet(uint8_t set, bool refresh) override {
    CDlgEquip* equip = CDlgEquip::Instance();
    if (equip == nullptr) return false;
    equip->switchEquipSet(set, refresh);
    return true;
  }
  void lockEquipForMaking() override {
    if (CDlgEquip* equip = CDlgEquip::Instance()) equip->disableEquip();
  }
  void unlockEquipForMaking() override {
    if (CDlgEquip* equip = CDlgEquip::Instance()) equip->enableEquip();
  }
  // The world entry's user record is in: the equipment opens, and the
  // experience bar, when it is made, reads the record.
  void enableEquip() override {
    if (CDlgEquip* equip = CDlgEquip::Instance()) equip->enableEquip();
    if (client::hud::CDlgExpProgress::hasInstance()) RefreshExpProgressFromRecord();
  }
  void pushUserProperties() override {
    // The world entry's user is the goods' trade user from now on.
    FollowTradeUser();
    CDlgEquip* equip = CDlgEquip::Instance();
    if (equip == nullptr) return;
    equip->pushUserProperties();
    equip->applyTitle();
  }

  // ---- the inventory: its answers once it is made, its showing always ----
  uint8_t getPickedSlot() override {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr ? items->getSelectedSlot() : CDlgItem::kNone;
  }
  const zephrin::Item* getSlotItem(uint8_t slot) override {
    const CDlgItem* items = CDlgItem::existing();
    const zephrin::Item* item = items != nullptr ? items->GetInvItem(slot) : nullptr;
    return item != nullptr && item->nID != 0 ? item : nullptr;
  }
  bool setItemPlace(uint8_t slot, uint16_t mapId, float x, float y, float z) override {
    CDlgItem* items = CDlgItem::existing();
    zephrin::Item* item = items != nullptr ? items->GetInvItem(slot) : nullptr;
    if (item == nullptr || item->nID == 0) return false;
    item->setMapId(mapId);
    item->setX(x);
    item->setY(y);
    item->setZ(z);
    return true;
  }
  bool isSlotLocked(uint8_t slot) override {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr && items->isInvItemLocked(slot);
  }
  uint32_t getItemCount(uint32_t itemId) override {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr ? static_cast<uint32_t>(items->getItemCount(itemId)) : 0;
  }
  int32_t inventoryRoom() override { return CDlgItem::getInvRoomCount(); }
  zephrin::Item* slotRecord(uint8_t slot) override {
    CDlgItem* items = CDlgItem::existing();
    return items != nullptr ? items->GetInvItem(slot) : nullptr;
  }
  uint8_t firstFreeSlot() override {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr ? items->getFirstEmpty(UINT32_MAX) : CDlgItem::kNone;
  }
  int32_t nextSlotByFunctions(uint32_t functions, int32_t after) override {
    const CDlgItem* items = CDlgItem::existing();
    return items != nullptr ? items->findNextFlaggedItem(functions, after) : -1;
  }
  void unlockSlotCell(uint8_t slot) override {
    CDlgItem* items = CDlgItem::existing();
    if (items == nullptr || !CDlgItem::isValidInvSlot(slot)) return;
    items->setInvItemIsLock(slot, false);
    items->refreshSlotCell(slot);
  }
  bool inventoryShown() override { return CDlgItem::isShow(); }
  void showInventory() override {
    CDlgItem* items = CDlgItem::Instance();
    items->setPage(items->currentPage());
    items->Show(true, true);
  }
  // The keyboard's B: shown in front when hidden, hidden when shown.
  void toggleInventory() override {
    if (CDlgItem::isShow()) {
      if (CDlgItem* items = CDlgItem::existing()) items->Show(false, true);
      return;
    }
    showInventory();
  }
  // The server's start of the user's enchanting: the inventory's wait.
  void startEnchantProgress() override {
    if (CDlgItem* items = CDlgItem::existing()) items->onEnchantStart();
  }

  // ---- the bank: the server's list, deposits and withdrawals, its
  // showing ----
  bool SetBankItemList(std::span<const zephrin::Item> items) override {
    return client::dialogs::BankPortSetItemList(items);
  }
  bool onA2CDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint32_t count) override {
    return client::dialogs::BankPortDeposit(inventorySlot, bankSlot, count);
  }
  bool onA2CWithdraw(uint8_t bankSlot, uint8_t inventorySlot) override {
    return client::dialogs::BankPortWithdraw(bankSlot, inventorySlot);
  }
  bool bankShown() override { return client::dialogs::BankPortShown(); }
  void showBank() override { client::dialogs::BankPortShow(); }

  // ---- the give dialog: the give mode's click on a player ----
  bool openGive(const orvix::kernel::bxMPID& target, uint8_t slot) override {
    client::dialogs::CDlgGive* give = client::dialogs::CDlgGive::Instance();
    return give != nullptr && give->open(target, slot);
  }
  // Of the NPC service dialogs, the shop and the two wedding dialogs are
  // here; the others are not yet.
  void closeNpcService(std::string_view role) override {
    if (role == cvgame::world::kNpcShopRole)
      client::dialogs::NpcShopServiceClose();
    else if (!CloseWeddingService(role) && !CloseMailService(role))
      cvgame::world::NpcServicesPort::closeNpcService(role);
  }

  // ---- the wait bar of the user's gathering ----
  void startGatherWait(uint8_t kind, uint32_t gatherMs, std::function<void()> completion) override {
    if (gatherMs == 0 || gatherMs > INT32_MAX) return;
    DlgWait* wait = DlgWait::Instance();
    if (wait == nullptr) return;
    wait->setMode(DlgWait::kModeGather);
    wait->setKind(kind);
    wait->setText(nullptr);
    wait->start(static_cast<int32_t>(gatherMs));
    wait->setCompletion(std::move(completion));
  }
  void hideWait() override {
    if (DlgWait* wait = DlgWait::existing()) wait->stop();
  }

  // ---- the chat: the input's channel and history, the log's lines, the
  // world channel's question ----
  bool setChatType(int32_t channel) override { return CDlgChat::Instance()->setChatType(channel); }
  void addChatHistory(const std::string& line) override {
    CDlgChat::Instance()->addHistory(line.c_str());
  }
  void addChatLog(int32_t channel, const std::string& text, const std::string& speaker,
                  uint32_t speakerId, bool npcSpeaker, int32_t speakerState,
                  int32_t linkLine) override {
    CDlgChatLog::Instance()->AddChatLog(channel, text.c_str(), speaker.c_str(), speakerId,
                                        npcSpeaker, speakerState, linkLine);
  }
  // A bubble over the speaker, and a typed slash word (emote_wiring.cpp).
  void showSpeechBubble(const std::string& text,
                        client::characters::CClientCharBase* character) override {
    ShowSpeechBubble(text, character);
  }
  bool playEmoteByCommand(const std::string& command) override {
    return PlayEmoteByCommand(command);
  }
  void showWorldSpeechConfirm() override {
    client::dialogs::CWorldSpeakHint::Instance()->Show(true, true);
  }

  // ---- the quest log: the L key's showing, the refresh after quest
  // states changed ----
  bool questLogShown() override { return client::dialogs::CQuestManage::isShow(); }
  void showQuestLog(bool shown) override {
    client::dialogs::CQuestManage::Instance()->Show(shown, true);
  }
  void refreshQuestLog() override {
    client::dialogs::CQuestManage::Instance()->luaUpdateAllTrackTask();
  }
  void questLogEntersMap() override {
    client::dialogs::CQuestManage::Instance()->setShowCurRegion();
  }

  // ---- the NPC dialog: its showing and closing, the title the game
  // formatted, the content, an item's portrait; the quest log's greetings
  // of an NPC; the quest dialog ----
  void showNpcDialog() override {
    if (CDlgNPC* npc = CDlgNPC::Instance()) npc->Show(true, true);
  }
  void closeNpcDialog() override {
    if (CDlgNPC* npc = CDlgNPC::existing()) npc->closeDialog();
  }
  void SetName(const std::string& name) override {
    CDlgNPC* npc = CDlgNPC::Instance();
    if (npc != nullptr && npc->title() != nullptr) npc->title()->setCaption(name.c_str());
  }
  void SetDlgContent(const std::string& content) override {
    if (CDlgNPC* npc = CDlgNPC::Instance()) npc->SetDlgContent(content.c_str());
  }
  void SetPortraitByLookID(uint32_t lookId) override {
    if (CDlgNPC* npc = CDlgNPC::Instance()) npc->SetPortraitByLookID(lookId);
  }
  std::string getNPCHello(uint32_t databaseId) override {
    std::string text;
    client::dialogs::getNPCHello(static_cast<int32_t>(databaseId), 1, text);
    return text;
  }
  std::string getNPCHelloS(uint32_t databaseId, uint32_t first, uint32_t second) override {
    std::string text;
    client::dialogs::getNPCHelloS(static_cast<int32_t>(databaseId), static_cast<int32_t>(first),
                                  text, static_cast<int32_t>(second));
    return text;
  }
  bool questDialogShown() override { return client::dialogs::CDlgQuest::isShow(); }
  void hideQuestDialog() override { client::dialogs::CDlgQuest::hideDialog(); }

  // ---- the vehicle tool bar (vehicle_toolbar_wiring.cpp) ----
  void showVehicleToolbar(bool shown) override { ShowVehicleToolbar(shown); }
  void resetVehicleActionBar() override { ResetVehicleActionBar(); }
  bool hasVehicleActionEntry(uint32_t index) override { return HasVehicleActionEntry(index); }
  void setVehicleActionLevel(uint32_t index, uint32_t level) override {
    SetVehicleActionLevel(index, level);
  }
  void setVehicleHPBar(int32_t bar, int32_t hp, int32_t maxHp) override {
    SetVehicleHPBar(bar, hp, maxHp);
  }
  void clearVehicleHPBar(int32_t bar) override { ClearVehicleHPBar(bar); }

  // ---- the team head icons and the player pop-up menu ----
  void setTeamHeadIcons(std::span<const zephrin::HeadIconTarget, 8> marks) override {
    SetTeamHeadIconSlots(marks);
  }
  void showPlayerPopMenu(client::characters::CClientCharBase& player, int32_t x,
                         int32_t y) override {
    ShowPlayerPopMenuFor(player, x, y);
  }
  // ---- the team portraits (team_portrait_wiring.cpp) ----
  void refreshTeamPortraits() override { RefreshTeamPortraits(); }
  // ---- the marriage messages' wedding gifts (wedding_wiring.cpp) ----
  bool weddingCoupleHas(uint32_t databaseId) override { return WeddingCoupleHas(databaseId); }
  void addWeddingGift(const std::string& giver, uint8_t level) override {
    AddWeddingGift(giver, level);
  }

  // ---- the world map and the mini-map (map_wiring.cpp) ----
  orvix::engine::GUI_dotmap* worldDotMap() override { return WorldMapDotMap(); }
  void smallMapDotImage(const orvix::kernel::bxMPID& npc, const std::string& image) override {
    SetSmallMapDotImage(npc, image);
  }
  // The port's (state, keep the dots, forget the target) are the world
  // map's (state, data, raise the event).
  void setAutoMoveState(int32_t state, int32_t keepDots, int32_t forget) override {
    SetWorldMapAutoMoveState(state, keepDots, forget);
  }
  void smallMapRegion(const std::string& name, const std::string& prompt,
                      uint32_t colour) override {
    SetSmallMapRegion(name, prompt, colour);
  }
  void removeSmallMapDot(const orvix::kernel::bxMPID& id) override { RemoveSmallMapDot(id); }
  void smallMapMailState(int32_t newMails) override { SetSmallMapMail(newMails); }
  bool worldMapShown() override { return WorldMapShown(); }
  void openWorldMapAtPlayer(int32_t first, int32_t second) override {
    OpenWorldMapAtPlayer(first, second);
  }
  void hideWorldMap() override { HideWorldMap(); }
  void zoomMiniMap(float factor, float /*least*/, float /*most*/) override { ZoomMiniMap(factor); }

  // ---- the profession dialog: the values of 415, 418, 420 and 421 ----
  bool setExp(uint16_t profession, uint32_t experience) override {
    CDlgProfession* dialog = CDlgProfession::Instance();
    return dialog != nullptr && dialog->setExp(profession, experience);
  }
  bool setExpLimit(uint16_t profession, uint32_t limit) override {
    CDlgProfession* dialog = CDlgProfession::Instance();
    return dialog != nullptr && dialog->setExpLimit(profession, limit);
  }
  bool setSubType(uint16_t profession, uint32_t subType) override {
    CDlgProfession* dialog = CDlgProfession::Instance();
    return dialog != nullptr && dialog->setSubType(profession, subType);
  }
  bool addRecipe(uint16_t profession, uint16_t recipe) override {
    CDlgProfession* dialog = CDlgProfession::Instance();
    return dialog != nullptr && dialog->addRecipe(profession, recipe);
  }
  void toggleProfession() override {
    if (CDlgProfession* dialog = CDlgProfession::Instance())
      dialog->Show(!dialog->orvix::engine::CDlgBase::isShow(), true);
  }

  // ---- the manufacture window's make start and refreshes, the teachers'
  // offers and lists, the disenchant window's progress (crafting_wiring.cpp) ----
  // The message's (type, id) are the recipe's profession type and id.
  bool OnA2CMakeStart(uint16_t type, uint16_t recipeId, uint32_t makeMs) override {
    return ManufactureMakeStart(type, recipeId, makeMs);
  }
  void refreshManufactureRecipes() override { RefreshManufactureProfession(); }
  void refreshManufactureMaterials() override {
    client::dialogs::CDlgManufacture::updateMaterials();
  }
  void setManufactureProfession(int32_t recipeKey, int32_t profession) override {
    client::dialogs::CDlgManufacture::setProfession(static_cast<uint32_t>(recipeKey),
                                                    static_cast<uint16_t>(profession));
  }
  void setTeachSkills(std::span<const std::array<uint8_t, 11>> entries) override {
    SetTeachSkillOffer(entries);
  }
  void setTeachRecipes(std::span<const std::array<uint8_t, 8>> entries) override {
    SetTeachRecipeOffer(entries);
  }
  bool teachShown() override { return TeachShown(); }
  // The game's mode after a learnt recipe is the teachers' own opening.
  void openTeachList(uint8_t /*mode*/) override { ReopenTeachLists(); }
  void startDisenchantProgress() override { StartDisenchantProgress(); }
  // An inventory change's recount of the two windows when shown.
  void recountManufactureWhenShown() override {
    if (client::dialogs::CDlgManufacture::isShow())
      client::dialogs::CDlgManufacture::updateMaterials();
  }
  void recountDisenchantWhenShown(uint8_t inventorySlot) override {
    if (client::dialogs::CDlgDisenchant::isShow())
      client::dialogs::CDlgDisenchant::Instance()->updateMaterialAndTool(inventorySlot,
                                                                         CDlgItem::kNone);
  }

  // ---- the pet dialog: the shown pet and lansquenet, the buttons' busy state ----
  uint8_t currentPetIndex() override {
    return static_cast<uint8_t>(client::dialogs::CDlgPet::Instance()->table().shown());
  }
  uint8_t lansquenetIndex() override {
    return static_cast<uint8_t>(client::dialogs::CDlgPet::Instance()->table().shownLansquenet());
  }
  void unlockPetButtons() override { client::dialogs::CDlgPet::Instance()->unlockButtons(); }
  // ---- the pet dialog's records for the home's pet storage ----
  zephrin::PetData* petRecord(uint8_t index) override {
    client::characters::ClientPetData* pet =
        client::dialogs::CDlgPet::Instance()->table().slot(index);
    return pet != nullptr ? &pet->petData : nullptr;
  }
  void calPetExtData(uint8_t index) override {
    client::dialogs::CDlgPet* pets = client::dialogs::CDlgPet::Instance();
    if (pets->table().pet(index) != nullptr) pets->recomputeValues(index);
  }
  void removePet(uint8_t index) override { client::dialogs::CDlgPet::Instance()->removePet(index); }
  void addPetToList(uint8_t index) override {
    client::dialogs::CDlgPet* pets = client::dialogs::CDlgPet::Instance();
    if (pets->table().pet(index) == nullptr) return;
    pets->table().appendToOrder(index);
    pets->refreshList();
  }
  void showPetDialog() override { client::dialogs::CDlgPet::Instance()->Show(true, true); }
  void togglePetDialog() override {
    client::dialogs::CDlgPet::Instance()->Show(!client::dialogs::CDlgPet::isShow(), true);
  }
  // ---- the home: the GM console's home value ----
  void setHomeFeedTime(int32_t value) override {
    cvgame::home::ClientHome::Instance().setGmValue(value);
  }
  // ---- the home storage windows ----
  void refreshHomeItemCell(uint8_t slot) override {
    client::dialogs::HomePortRefreshItemCell(slot);
  }
  // The home's only fetch comes after the GM console's feed time. The pet
  // store draws no home pet from the home's records: its lines belong to
  // a selected home pet and its energy bar to the home's energy messages.
  // Fetching it anew draws its lines again, cleared while no home pet is
  // selected; nothing before the window exists.
  void fetchHomePets() override {
    if (client::dialogs::CDlgHomePet* store = client::dialogs::CDlgHomePet::existing())
      store->clearPetInfo();
  }
  // ---- the friends dialog: the team's temporary friends (kind 101) and
  // the list rebuilt for the private chat's notice ----
  void addTemporaryFriend(uint32_t databaseId, const std::string& name, int32_t kind, int32_t level,
                          int32_t classes, int32_t sex) override {
    client::dialogs::ClientFriendList().addTempFriend(static_cast<int32_t>(databaseId), name, kind,
                                                      level, classes, sex);
  }
  void refreshFriendList() override { client::dialogs::ClientFriendList().refreshRows(); }
  // ---- the game hints: a GM hint (the home's purchase broadcast, the
  // wedding's announcement) in its colour with full alpha ----
  void showGMHint(const std::string& text, uint32_t colour, float seconds) override {
    client::dialogs::Neighbours().showGMHint(text, colour << 8 | 0xFFu, seconds);
  }

  // ---- the stalls: the user's own (opened, closed, its sales) and the
  // stall-buy dialog (another's stall bought from, or the own one looked at) ----
  bool onSaleOut(uint8_t kind, uint8_t place, const orvix::kernel::bxMPID& buyer,
                 uint32_t itemId) override {
    client::dialogs::CDlgStall* stall = client::dialogs::CDlgStall::Instance();
    return stall != nullptr && stall->onGoodsSold(kind, place, toRecord(buyer), itemId);
  }
  bool onBought(const orvix::kernel::bxMPID& seller, uint8_t kind, uint8_t place) override {
    client::dialogs::CDlgStallBuy* dialog = client::dialogs::CDlgStallBuy::existing();
    return dialog != nullptr && dialog->onGoodsSold(toRecord(seller), kind, place, true);
  }
  bool showsSeller(const orvix::kernel::bxMPID& seller) override {
    const client::dialogs::CDlgStallBuy* dialog = client::dialogs::CDlgStallBuy::existing();
    return dialog != nullptr && client::dialogs::CDlgStallBuy::isShow() &&
           dialog->vendor() == toRecord(seller);
  }
  bool stallShown() override { return client::dialogs::CDlgStall::isShow(); }
  void hideStall() override {
    if (client::dialogs::CDlgStall* stall = client::dialogs::CDlgStall::existing())
      stall->Show(false, true);
  }
  void setStallOpened(bool opened) override {
    client::dialogs::CDlgStall* stall = client::dialogs::CDlgStall::Instance();
    if (stall == nullptr) return;
    if (opened)
      stall->onA2CStallStart();
    else
      stall->onA2CStallCancel();
  }
  void hideStallBuy() override {
    if (client::dialogs::CDlgStallBuy* dialog = client::dialogs::CDlgStallBuy::existing())
      dialog->Show(false, true);
  }
  void lookSelfStallGoods() override {
    if (client::dialogs::CDlgStallBuy* dialog = client::dialogs::CDlgStallBuy::Instance())
      dialog->lookSelfStallGoods();
  }

  // ---- the item mall and the mail inbox (the console's and the
  // mini-map's targets) ----
  // 656, the id alone: the mini-map's mall button and the console ask for
  // the mall whether or not its window can show it.
  void requestMallOpen() override { sendIdAlone(cvgame::msg::kMallAskAccount); }
  bool mallShown() override { return client::dialogs::CItemMall::isShow(); }
  void hideMall() override {
    if (client::dialogs::CItemMall* mall = client::dialogs::CItemMall::existing())
      mall->Show(false, true);
  }
  // 692, the id alone: the list arrives as 700, which opens the inbox.
  void requestMailList() override { sendIdAlone(cvgame::msg::kMailGetList); }

 private:
  static void sendIdAlone(uint16_t id) {
    const uint8_t request[2] = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
    if (cvgame::world::CGame* game = cvgame::world::currentGame())
      game->sendRequest(request, sizeof request);
  }
};

}  // namespace

cvgame::world::GameDialogPort& ClientDialogPort() {
  static ClientPort port;
  // The inventory's group is this port's, and so are the equipment's, the
  // wait bar's, the chat's, the quest log's and the NPC dialog's.
  static const bool marked =
      (orvix::kernel::MarkPointFilled("GameDialogPort.CDlgItem"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgEquip"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgBank"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgTradePlayer"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgGive"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgTradeNPC"),
       orvix::kernel::MarkPointFilled("GameDialogPort.DlgWait"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgChat"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgChatLog"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CWorldSpeakHint"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CQuestManage"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgNPC"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgProfession"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgPet"),
       orvix::kernel::MarkPointFilled("GameDialogPort.ClientHome"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgSoce_Friend"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgStall"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgStallBuy"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CItemMall"),
       orvix::kernel::MarkPointFilled("GameDialogPort.CDlgMailInbox"),
       // the team head icons and the player pop-up menu
       orvix::kernel::MarkPointFilled("GameDialogPort.DlgTeamHeadIcon"),
       orvix::kernel::MarkPointFilled("GameDialogPort.DlgPlayerPopMenu"), true);
  (void)marked;
  return port;
}

}  // namespace client::shell
