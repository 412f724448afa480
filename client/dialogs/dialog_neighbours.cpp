// The neighbour table's neutral answers while a part is empty.
#include "client/dialogs/dialog_neighbours.h"

#include <string>

#include "orvix/kernel/points.h"

namespace client::dialogs {

// The pattern of the methods below: filled is asked about the very member that is about to be
// called, and the call is made only when it says yes. The two texts name the part and what is
// wanted from it. An empty member gives 0 for whatever kind is asked.
int32_t DialogNeighbours::vipValue(uint8_t kind) {
  return filled(vip.value, "vip", "the VIP value of a kind (0: no extra room)") ? vip.value(kind)
                                                                                : 0;
}

// Callers have to be ready for null, since an unfilled bank gives it for any slot, valid or not.
const zephrin::Item* DialogNeighbours::bankItem(uint8_t slot) {
  return filled(bank.item, "bank", "a bank slot's item") ? bank.item(slot) : nullptr;
}

// A notice to an empty member is dropped, not kept: a bank filled in later does not hear of times
// set before.
void DialogNeighbours::setBankItemTime(uint8_t slot, int32_t time) {
  if (filled(bank.setItemTime, "bank", "a bank slot's time")) bank.setItemTime(slot, time);
}

// Nothing is returned, so a caller that must know whether the dialog came up has to ask
// containerShown afterwards.
void DialogNeighbours::setContainerItem(uint8_t slot) {
  if (filled(container.setContainerItem, "container", "opening a container"))
    container.setContainerItem(slot);
}

// The && keeps the call from being reached while the member is empty; the container then counts as
// closed.
bool DialogNeighbours::containerShown() {
  return filled(container.shown, "container", "the container dialog's shown state") &&
         container.shown();
}

// The fallback is 255 and not 0, because 0 would read as the first slot. Code that compares the
// answer with a slot number therefore finds no match for the low slots while the container is
// unfilled.
uint8_t DialogNeighbours::containerBoundSlot() {
  return filled(container.boundSlot, "container", "the container dialog's item")
             ? container.boundSlot()
             : 255;
}

// Asks the places one after the other which of them owns the widget, and the first that says true
// ends the search. When the answer is false, code and position must not be read: nothing in this
// method sets them.
bool DialogNeighbours::locateItemWidget(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                                        int32_t& position) const {
  // The list holds pointers, so the members are tested in place and not copied. An empty place is
  // simply skipped, without going through filled, because a search over many places is expected to
  // meet some that are not there. With bank empty, container answering false and trade answering
  // true, npcShop and those behind it are not asked. The order matters only if two places would
  // claim the same widget. A new part that shows items must be added here or its widgets are not
  // found.
  for (const ItemPlace* place :
       {&bank.locate, &container.locate, &trade.locate, &npcShop.locate, &stall.locate,
        &compositeBox.locate, &gemRemoval.locate, &mailWriting.locate, &mailReading.locate,
        &salePacket.locate, &gamble.locate, &glassBall.locate, &home.locate})
    if (*place && (*place)(widget, cell, code, position)) return true;
  return false;
}

// An unfilled trade reads as closed, so code that blocks an action during a trade lets it through.
bool DialogNeighbours::tradeShown() {
  return filled(trade.shown, "trade", "the trade's shown state") && trade.shown();
}

// This tests listsSlot and not shown: members are filled one by one, so a part can answer one
// question and still be empty for another.
bool DialogNeighbours::tradeListsSlot(uint8_t slot) {
  return filled(trade.listsSlot, "trade", "the trade's listed slots") && trade.listsSlot(slot);
}

// False covers both a closed shop and an unfilled one; the caller cannot tell them apart.
bool DialogNeighbours::npcShopShown() {
  return filled(npcShop.shown, "npcShop", "the NPC shop's shown state") && npcShop.shown();
}

// Passes the slot on as it came; no check of its range is made here.
void DialogNeighbours::npcShopItemSold(uint8_t slot) {
  if (filled(npcShop.onItemSold, "npcShop", "the NPC shop's sale notice")) npcShop.onItemSold(slot);
}

// Does not ask npcShopShown first, so the shop's own function has to cope with being called while
// its window is closed.
void DialogNeighbours::npcShopRefreshPrompt() {
  if (filled(npcShop.refreshPrompt, "npcShop", "the NPC shop's tooltip refresh"))
    npcShop.refreshPrompt();
}

// A 0 from here may be the shop's own price or the sign of an unfilled shop, so it is no proof
// that a repair is free.
uint32_t DialogNeighbours::npcShopFixPrice(const zephrin::Item& item) {
  return filled(npcShop.fixPrice, "npcShop", "the repair price") ? npcShop.fixPrice(item) : 0;
}

// Independent of stallRemovePet: an item slot goes through this member and a pet through the
// other, and either can be filled without the other.
void DialogNeighbours::stallForgetSlot(uint8_t slot) {
  if (filled(stall.forgetSlot, "stall", "the stall forgetting a slot")) stall.forgetSlot(slot);
}

// Also the member by which DeclareNeighbourPoints judges the whole composite box.
bool DialogNeighbours::compositeBoxShown() {
  return filled(compositeBox.shown, "compositeBox", "the composite box's shown state") &&
         compositeBox.shown();
}

// A different member from the one compositeBoxClearAll calls; filling one does not provide the
// other.
void DialogNeighbours::compositeBoxResetOperation() {
  if (filled(compositeBox.resetOperation, "compositeBox", "the composite box's reset"))
    compositeBox.resetOperation();
}

// The reset is not part of this call. A caller that needs a clean box first has to call
// compositeBoxResetOperation before it.
void DialogNeighbours::compositeBoxShowSlot(uint8_t slot) {
  if (filled(compositeBox.showSlot, "compositeBox", "the composite box showing a slot"))
    compositeBox.showSlot(slot);
}

// Here reset and show are one member, so the caller cannot get them in the wrong order, unlike the
// composite box's pair.
void DialogNeighbours::gemRemovalResetAndShowSlot(uint8_t slot) {
  if (filled(gemRemoval.resetAndShowSlot, "gemRemoval", "the gem removal showing a slot"))
    gemRemoval.resetAndShowSlot(slot);
}

// With the member empty, the right side of the && is skipped and the mail counts as not being
// written.
bool DialogNeighbours::mailWritingShown() {
  return filled(mailWriting.shown, "mailWriting", "the mail writing's shown state") &&
         mailWriting.shown();
}

// No amount is handed over; the mail side has to fetch the current money itself, so call this
// after the money has changed.
void DialogNeighbours::mailWritingRefreshMoney() {
  if (filled(mailWriting.refreshAttachmentMoney, "mailWriting", "the mail's attachment money"))
    mailWriting.refreshAttachmentMoney();
}

// Carries no slot or item, so the receiver has to work out for itself what changed.
void DialogNeighbours::refreshEndurance() {
  if (filled(endurance.refresh, "endurance", "the endurance refresh")) endurance.refresh();
}

// As with the other refreshes, the new values must be stored before the call, since none are
// passed along.
void DialogNeighbours::refreshHpMp() {
  if (filled(characterPanel.refreshHpMp, "characterPanel", "the HP and MP refresh"))
    characterPanel.refreshHpMp();
}

void DialogNeighbours::refreshPetSkills() {
  if (filled(petSkills.refreshLists, "petSkills", "the pet skill lists")) petSkills.refreshLists();
}

// The index is not checked here, so a negative one reaches the panel as it is.
void DialogNeighbours::petSkillPanelSetPet(int32_t petIndex) {
  if (filled(petSkills.setPet, "petSkills", "pointing the pet skill panel at a pet"))
    petSkills.setPet(petIndex);
}

// An unfilled panel is shown for no pet, so the answer is false for each index.
bool DialogNeighbours::petSkillPanelShownFor(int32_t petIndex) {
  return filled(petSkills.shownFor, "petSkills", "the pet skill panel's pet (none)") &&
         petSkills.shownFor(petIndex);
}

// The index is a position and not an id: tell the stall while petIndex still means the pet that is
// leaving.
void DialogNeighbours::stallRemovePet(int32_t petIndex) {
  if (filled(stall.removePet, "stall", "the stall's pet goods")) stall.removePet(petIndex);
}

void DialogNeighbours::compositeBoxClearAll() {
  if (filled(compositeBox.clearAll, "compositeBox", "emptying the composite box"))
    compositeBox.clearAll();
}

// The slot is an int32_t here, where compositeBoxShowSlot takes a uint8_t; a value above 255 or
// below 0 arrives unshortened.
void DialogNeighbours::compositeBoxResultItem(int32_t inventorySlot) {
  if (filled(compositeBox.setResultItem, "compositeBox", "the composite box's result item"))
    compositeBox.setResultItem(inventorySlot);
}

// Same shape as compositeBoxResultItem, but the number indexes pets; the compiler would not notice
// the two being swapped.
void DialogNeighbours::compositeBoxResultPet(int32_t petIndex) {
  if (filled(compositeBox.setResultPet, "compositeBox", "the composite box's result pet"))
    compositeBox.setResultPet(petIndex);
}

// The third outcome beside the item and the pet result; it has no argument, as there is nothing to
// point at.
void DialogNeighbours::compositeBoxResultFailed() {
  if (filled(compositeBox.setResultFailed, "compositeBox", "the composite box's failure icon"))
    compositeBox.setResultFailed();
}

void DialogNeighbours::updateManufactureMaterials() {
  if (filled(manufacture.updateMaterials, "manufacture", "the manufacture materials"))
    manufacture.updateMaterials();
}

// Both arguments are uint8_t and are handed on in this order, so a swap at the call would compile
// unnoticed.
void DialogNeighbours::updateDisenchant(uint8_t first, uint8_t second) {
  if (filled(disenchant.updateMaterialAndTool, "disenchant", "the disenchant materials"))
    disenchant.updateMaterialAndTool(first, second);
}

void DialogNeighbours::rebuildTeachLists() {
  if (filled(teachLists.rebuildShown, "teachLists", "the teaching lists"))
    teachLists.rebuildShown();
}

// -1 instead of 0 keeps "nobody counted" apart from a count of zero. A caller that adds the answer
// up or compares it with a needed amount has to look for -1 first.
int32_t DialogNeighbours::countQuestItem(uint32_t itemId, int32_t amount) {
  return filled(questCounting.count, "questCounting", "the quest item counting")
             ? questCounting.count(itemId, amount)
             : -1;
}

void DialogNeighbours::checkQuestTask(int32_t task) {
  if (filled(questCounting.checkTask, "questCounting", "the quest task check"))
    questCounting.checkTask(task);
}

// With the member empty, the skill is refused and show has no effect, since the function that
// would act on it is not reached.
bool DialogNeighbours::canLearnSkill(uint32_t skillId, uint32_t level, bool show) {
  return filled(skill.canLearn, "skill", "the skill learn check (it refuses)") &&
         skill.canLearn(skillId, level, show);
}

// The pointer is not const, so the caller can write through it into the entry. It must be tested
// for null before use, as an unfilled skill part gives null for any index.
zephrin::SkillData* DialogNeighbours::userSkill(uint8_t index) {
  return filled(skill.entry, "skill", "the user's skill entry") ? skill.entry(index) : nullptr;
}

// Takes an equipment position, not an inventory slot, and does not ask npcShopFixPrice; the price
// has to be settled separately.
void DialogNeighbours::npcShopFixEquip(uint32_t position) {
  if (filled(npcShop.fixEquip, "npcShop", "the repair of an equipment position"))
    npcShop.fixEquip(position);
}

// Refusing is the careful side here: with no one to check, an emote item is not reported as
// usable.
bool DialogNeighbours::checkLearnEmote(uint32_t emoteId, bool show) {
  return filled(emote.checkLearn, "emote", "the emote learn check (it refuses)") &&
         emote.checkLearn(emoteId, show);
}

// Since an unfilled book answers false, a card already known is reported as new until the part is
// filled in.
bool DialogNeighbours::mobKnown(uint32_t card) {
  return filled(mobBook.isKnown, "mobBook", "the monster book's card check (none is known)") &&
         mobBook.isKnown(card);
}

// The type comes first and the recipe second; both are uint16_t, so only the order tells them
// apart.
bool DialogNeighbours::recipeLearned(uint16_t type, uint16_t recipe) {
  return filled(profession.isRecipeLearned, "profession", "the learned recipes (none)") &&
         profession.isRecipeLearned(type, recipe);
}

// Returned by value, so the caller's text does not depend on the part staying filled. An empty
// string is the answer while it is not.
std::string DialogNeighbours::professionName(uint16_t type) {
  return filled(profession.name, "profession", "the profession names") ? profession.name(type)
                                                                       : std::string();
}

// The level is a uint16_t here but a uint32_t in canLearnSkill; a larger level kept in the wide
// type would be cut on its way in.
bool DialogNeighbours::hasSkillLevel(uint16_t skillId, uint16_t level) {
  return filled(skill.hasLevel, "skill", "the user's skill levels (none learned)") &&
         skill.hasLevel(skillId, level);
}

// On an unfilled part name is left as the caller had it, so use it only after a true answer or an
// old text may be shown.
bool DialogNeighbours::skillName(uint16_t skillId, std::string& name) {
  return filled(skill.name, "skill", "the skill records (none)") && skill.name(skillId, name);
}

// A level of 0 fails any requirement of 1 or more, so the fallback keeps such requirements unmet.
int32_t DialogNeighbours::professionLevel(uint16_t type) {
  return filled(profession.level, "profession", "the profession levels (0)")
             ? profession.level(type)
             : 0;
}

// 0 looks the same as a full grid: a caller that wants room for a new pet, say one row, is turned
// away.
int32_t DialogNeighbours::freePetRows() {
  return filled(pet.freeRows, "pet", "the pet grid's free rows (none)") ? pet.freeRows() : 0;
}

// The pet is handed over as a whole record, by const reference, so the check needs no lookup by
// index and cannot change the pet through it.
bool DialogNeighbours::petSkillLearned(const client::characters::ClientPetData& entry,
                                       uint16_t skillId, uint16_t level) {
  return filled(pet.isSkillLearned, "pet", "the pets' learned skills (none)") &&
         pet.isSkillLearned(entry, skillId, level);
}

bool DialogNeighbours::questGathers(uint32_t itemId, int32_t held) {
  return filled(questChecks.gathers, "questChecks", "the tasks' gather entries (none)") &&
         questChecks.gathers(itemId, held);
}

// The seven arguments go through in the order they came. Four uint8_t stand side by side (show,
// phase, userKind, targetKind), so a change to the order must be made here, in the member and at
// the callers together, as the compiler would accept a mix-up.
bool DialogNeighbours::questDoCheck(uint32_t value, uint8_t show, uint8_t phase, uint8_t userKind,
                                    uint8_t targetKind, client::characters::CClientCharBase* target,
                                    const zephrin::ItemInfoBase* type) {
  return filled(questChecks.doCheck, "questChecks",
                "the task scripts' condition check (it refuses)") &&
         questChecks.doCheck(value, show, phase, userKind, targetKind, target, type);
}

// Not the same signature as questDoCheck: value is signed, show is a bool, and side, hpScope and
// targetKind are three int32_t in a row.
bool DialogNeighbours::questSkillDoCheck(int32_t value, bool show, int32_t side, int32_t hpScope,
                                         int32_t targetKind,
                                         client::characters::CClientCharBase* target,
                                         int32_t extra) {
  return filled(questChecks.skillDoCheck, "questChecks",
                "the task scripts' skill condition check (it refuses)") &&
         questChecks.skillDoCheck(value, show, side, hpScope, targetKind, target, extra);
}

// The target is a reference, so a caller holding a pointer has to rule out null before calling.
// The two words are both uint32_t, the target's first.
bool DialogNeighbours::userRelationTest(client::characters::CClientCharBase& target,
                                        uint32_t targetWord, uint32_t relationWord) {
  return filled(userRelation.test, "userRelation",
                "the relation test of an item's target (it refuses)") &&
         userRelation.test(target, targetWord, relationWord);
}

void DialogNeighbours::openVipRename(uint8_t slot) {
  if (filled(vipRename.open, "vipRename", "the VIP rename dialog")) vipRename.open(slot);
}

void DialogNeighbours::openBugleChat(uint8_t slot) {
  if (filled(bugleChat.open, "bugleChat", "the bugle chat")) bugleChat.open(slot);
}

void DialogNeighbours::openVipTeleport() {
  if (filled(vipTeleport.open, "vipTeleport", "the VIP teleport dialog")) vipTeleport.open();
}

void DialogNeighbours::openAppearance(uint8_t slot) {
  if (filled(appearance.open, "appearance", "the appearance change")) appearance.open(slot);
}

// The item is passed by reference and not by slot, so it must stay in place until the call
// returns.
void DialogNeighbours::homeUseVip(const zephrin::Item& item) {
  if (filled(clientHome.useVip, "clientHome", "the home's VIP items")) clientHome.useVip(item);
}

// 0 makes a loop over the pets run no turn while the part is empty.
int32_t DialogNeighbours::petCount() {
  return filled(pet.count, "pet", "the pet count (none)") ? pet.count() : 0;
}

void DialogNeighbours::showPetDialog() {
  if (filled(pet.show, "pet", "showing the pet dialog")) pet.show();
}

// valueY comes before valueX, against the usual order, and both are uint32_t: handing them over as
// X, Y compiles and swaps their meaning.
void DialogNeighbours::questDoExe(uint32_t valueY, uint32_t valueX, int32_t flag,
                                  uint8_t targetKind, client::characters::CClientCharBase* target,
                                  uint8_t slot) {
  if (filled(questChecks.doExe, "questChecks", "the quest scripts' item functions"))
    questChecks.doExe(valueY, valueX, flag, targetKind, target, slot);
}

// The test is turned round here: !filled joined with ||, so an empty member answers true and the
// gain goes ahead. With 500 in amount and nothing filled in, the result is true and amount is
// still 500. A filled member gets amount by reference and can change it, so the caller must use
// the value as it stands after the call. Writing this with && like the checks above would stop all
// experience while the part is empty.
bool DialogNeighbours::checkAddExp(uint32_t& amount) {
  return !filled(userProgress.checkAddExp, "userProgress",
                 "the experience store check (it allows)") ||
         userProgress.checkAddExp(amount);
}

// Allows by default for the same reason as checkAddExp, but through its own member: filling one of
// the two leaves the other allowing everything.
bool DialogNeighbours::checkAddSoulExp(uint32_t& amount) {
  return !filled(userProgress.checkAddSoulExp, "userProgress",
                 "the soul experience store check (it allows)") ||
         userProgress.checkAddSoulExp(amount);
}

// Quest dialog: the pet slot handed in.
int32_t DialogNeighbours::questPetSlot(uint32_t petId) {
  // -1 is handed in as the fallback, apart from slot 0, which would point at a pet.
  return answerOr<int32_t>(-1, questPet.slotOf, "questPet", "the pet slot of a task", petId);
}

// Assigning a fresh table empties all the parts at once, including any added later, with no list
// to keep up. The object itself stays where it is, so references taken from Neighbours() remain
// valid and simply see empty members.
void DialogNeighbours::clear() { *this = DialogNeighbours(); }

// The one table of the process, built on the first call, so it can be used from other start-up
// code without regard to the order of static objects. Building it is thread-safe by the language;
// filling and reading it afterwards has no lock here.
DialogNeighbours& Neighbours() {
  static DialogNeighbours table;
  return table;
}

// Gives the kernel one named point for each row, with a test it can run to see whether the part is
// there. It does not fill anything in, and it may run before the parts do.
void DeclareNeighbourPoints() {
  // The test is a plain function pointer, which a lambda without captures turns into; this is what
  // lets the whole table be constexpr.
  struct Row {
    const char* part;
    const char* feature;
    bool (*filled)(const DialogNeighbours& table);
  };
  // A row looks at a single member to stand for its part. The bank's row tests bank.item, so a
  // bank with only setItemTime filled still counts as missing, and one with only item counts as
  // present though setBankItemTime does nothing. The part text should match the one given to
  // filled in the methods above. A new part needs its own row, or no point is declared for it.
  static constexpr Row kRows[] = {
      {"vip", "the buff dialog's VIP records",
       [](const DialogNeighbours& t) { return bool(t.vip.value); }},
      {"bank", "the bank", [](const DialogNeighbours& t) { return bool(t.bank.item); }},
      {"container", "the item container dialog",
       [](const DialogNeighbours& t) { return bool(t.container.setContainerItem); }},
      {"trade", "trade between players",
       [](const DialogNeighbours& t) { return bool(t.trade.shown); }},
      {"npcShop", "the NPC shop", [](const DialogNeighbours& t) { return bool(t.npcShop.shown); }},
      {"stall", "stalls", [](const DialogNeighbours& t) { return bool(t.stall.forgetSlot); }},
      {"compositeBox", "the composite box",
       [](const DialogNeighbours& t) { return bool(t.compositeBox.shown); }},
      {"gemRemoval", "the gem removal",
       [](const DialogNeighbours& t) { return bool(t.gemRemoval.resetAndShowSlot); }},
      {"mailWriting", "the mail writing dialog",
       [](const DialogNeighbours& t) { return bool(t.mailWriting.shown); }},
      {"endurance", "the endurance warning dialog",
       [](const DialogNeighbours& t) { return bool(t.endurance.refresh); }},
      {"petSkills", "the pet skill dialog",
       [](const DialogNeighbours& t) { return bool(t.petSkills.refreshLists); }},
      {"manufacture", "the manufacture dialog",
       [](const DialogNeighbours& t) { return bool(t.manufacture.updateMaterials); }},
      {"disenchant", "the disenchant dialog",
       [](const DialogNeighbours& t) { return bool(t.disenchant.updateMaterialAndTool); }},
      {"teachLists", "the recipe and skill teachers",
       [](const DialogNeighbours& t) { return bool(t.teachLists.rebuildShown); }},
      {"questCounting", "the quest log",
       [](const DialogNeighbours& t) { return bool(t.questCounting.count); }},
      {"skill", "the skill book", [](const DialogNeighbours& t) { return bool(t.skill.canLearn); }},
      {"emote", "the emote dialog",
       [](const DialogNeighbours& t) { return bool(t.emote.checkLearn); }},
      {"chat", "the chat input", [](const DialogNeighbours& t) { return bool(t.chat.haveFocus); }},
      {"mobBook", "the monster book",
       [](const DialogNeighbours& t) { return bool(t.mobBook.isKnown); }},
      {"profession", "the profession dialog",
       [](const DialogNeighbours& t) { return bool(t.profession.isRecipeLearned); }},
      {"userRelation", "the relation test of an item's target character",
       [](const DialogNeighbours& t) { return bool(t.userRelation.test); }},
      {"pet", "the pet dialog", [](const DialogNeighbours& t) { return bool(t.pet.freeRows); }},
      {"questChecks", "the quest log's item checks and scripts",
       [](const DialogNeighbours& t) { return bool(t.questChecks.doCheck); }},
      {"mailReading", "the mail reading dialog",
       [](const DialogNeighbours& t) { return bool(t.mailReading.takeAttachment); }},
      {"salePacket", "the sale packet",
       [](const DialogNeighbours& t) { return bool(t.salePacket.take); }},
      {"gamble", "the gamble dialog",
       [](const DialogNeighbours& t) { return bool(t.gamble.returnEntry); }},
      {"glassBall", "the glass-ball trade",
       [](const DialogNeighbours& t) { return bool(t.glassBall.take); }},
      {"home", "the home storage",
       [](const DialogNeighbours& t) { return bool(t.home.depositItem); }},
      {"vipRename", "the VIP rename dialog",
       [](const DialogNeighbours& t) { return bool(t.vipRename.open); }},
      {"bugleChat", "the bugle chat",
       [](const DialogNeighbours& t) { return bool(t.bugleChat.open); }},
      {"vipTeleport", "the VIP teleport dialog",
       [](const DialogNeighbours& t) { return bool(t.vipTeleport.open); }},
      {"appearance", "the appearance change dialog",
       [](const DialogNeighbours& t) { return bool(t.appearance.open); }},
      {"clientHome", "the player's home",
       [](const DialogNeighbours& t) { return bool(t.clientHome.useVip); }},
      {"characterPanel", "the character panel",
       [](const DialogNeighbours& t) { return bool(t.characterPanel.refreshHpMp); }},
      {"userProgress", "the local player's experience stores",
       [](const DialogNeighbours& t) { return bool(t.userProgress.checkAddExp); }},
      {"chatChannels", "the chat channel settings",
       [](const DialogNeighbours& t) { return bool(t.chatChannels.tabShows); }},
      {"bugleLog", "the bugle log",
       [](const DialogNeighbours& t) { return bool(t.bugleLog.addLine); }},
      {"gameHint", "the GM hints",
       [](const DialogNeighbours& t) { return bool(t.gameHint.showGMHint); }},
      {"itemInfo", "the item information window",
       [](const DialogNeighbours& t) { return bool(t.itemInfo.show); }},
      {"petInfo", "the pet information window",
       [](const DialogNeighbours& t) { return bool(t.petInfo.show); }},
      {"friends", "the friends' temporary list",
       [](const DialogNeighbours& t) { return bool(t.friends.addTempFriend); }},
      {"nameList", "the name list pop-up",
       [](const DialogNeighbours& t) { return bool(t.nameList.clear); }},
      // The NPC dialog's service windows and guild data.
      {"compositeBoxModes", "the composite box's modes",
       [](const DialogNeighbours& t) { return bool(t.compositeBoxModes.switchMode); }},
      {"gemRemovalWindow", "the gem removal window",
       [](const DialogNeighbours& t) { return bool(t.gemRemovalWindow.show); }},
      {"guildData", "the guild data",
       [](const DialogNeighbours& t) { return bool(t.guildData.guildId); }},
      // Quest dialog: the pet slot handed in.
      {"questPet", "the pet dialog's slot of a task's pet",
       [](const DialogNeighbours& t) { return bool(t.questPet.slotOf); }},
      // The pet dialog's side of the player trade.
      {"tradePets", "the pet dialog's pets in a player trade",
       [](const DialogNeighbours& t) { return bool(t.tradePets.has); }},
  };
  for (const Row& row : kRows) {
    // The prefix makes the point's full name, for example "DialogNeighbours.bank" for the second
    // row.
    const std::string name = std::string("DialogNeighbours.") + row.part;
    // Captures the function pointer by value and fetches the table anew at each run, so a part
    // filled after this declaration, or emptied by clear(), is seen as it then stands.
    orvix::kernel::DeclarePoint(name.c_str(), row.feature,
                                [filled = row.filled] { return filled(Neighbours()); });
  }
}

}  // namespace client::dialogs
