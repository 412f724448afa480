// The silent rows of the local player's dialogs: each gives the members'
// neutral result and notes its dialog once.
#include "client/characters/user_dialogs.h"

#include "client/data/absent_part_notes.h"
#include "orvix/kernel/points.h"

namespace client::characters {

// All rows report through one function-local object, built on the first call, so the record of
// what was noted is shared by every UserDialogs instance. The rows in this file pass string
// literals or constants, which stay valid for the whole program.
void noteUnansweredDialog(const char* dialog, const char* operation) {
  static cvdata::AbsentPartNotes notes("GameDialogs");
  notes.note(dialog, operation);
}

namespace {
constexpr const char* kProfessions = "CDlgProfession";
constexpr const char* kQuestLog = "CQuestManage";
constexpr const char* kQuest = "CDlgQuest";
constexpr const char* kEquip = "CDlgEquip";
constexpr const char* kExpBar = "CDlgExpBar";
// The rows gatherTool, findItemByFunc and inventoryItem further down spell this same text out, so
// a change here has to be made there too.
constexpr const char* kInventory = "CDlgItem";
constexpr const char* kShop = "CDlgNPCShop";
constexpr const char* kComposite = "CDlgCompositeBox";
constexpr const char* kPets = "CDlgPet";
constexpr const char* kGuild = "CDlgGuild";
constexpr const char* kFriends = "CDlgFriend";
constexpr const char* kNpcDialog = "CDlgNPC";
constexpr const char* kSkillBook = "CDlgSkillBook";
constexpr const char* kPortrait = "CDlgPortraitUser";
constexpr const char* kBuffIcons = "DlgBuffer";
}  // namespace

// The parameter is unnamed because the answer does not depend on it; the same holds for the other
// rows with arguments. Callers have to test the pointer before reading a record.
const ProfessionRecord* UserDialogs::profession(int32_t) {
  noteUnansweredDialog(kProfessions, "profession");
  return nullptr;
}
int32_t UserDialogs::learnedProfessionCount() {
  noteUnansweredDialog(kProfessions, "learnedProfessionCount");
  return 0;
}
bool UserDialogs::hasProfession(int32_t) {
  noteUnansweredDialog(kProfessions, "hasProfession");
  return false;
}

// The answer is -1 rather than 0, since 0 could be taken for the first entry. It agrees with the
// other quest rows: the count is 0 and currentTask gives null, so a loop over the count never asks
// for a task.
int32_t UserDialogs::findTaskEntry(int32_t) {
  noteUnansweredDialog(kQuestLog, "findTaskEntry");
  return -1;
}
bool UserDialogs::isTaskFinished(int32_t) {
  noteUnansweredDialog(kQuestLog, "isTaskFinished");
  return false;
}
const QuestTaskConditions* UserDialogs::currentTask(int32_t) {
  noteUnansweredDialog(kQuestLog, "currentTask");
  return nullptr;
}
int32_t UserDialogs::currentTaskCount() {
  noteUnansweredDialog(kQuestLog, "currentTaskCount");
  return 0;
}
// Zero here and false from checkTaskTime are returned for every task, timed or not, so neither
// tells a caller that a task exists.
int32_t UserDialogs::taskTimeSpare(int32_t) {
  noteUnansweredDialog(kQuestLog, "taskTimeSpare");
  return 0;
}
bool UserDialogs::checkTaskTime(int32_t) {
  noteUnansweredDialog(kQuestLog, "checkTaskTime");
  return false;
}
void UserDialogs::showTaskList(int32_t) { noteUnansweredDialog(kQuestLog, "showTaskList"); }
int32_t UserDialogs::selectedTaskId() {
  noteUnansweredDialog(kQuestLog, "selectedTaskId");
  return -1;
}
// The noted operation is the text "show", not the method's name. Several rows differ in this way,
// so search for the string when tracing a note back to its row.
void UserDialogs::showQuest(int32_t, int32_t, int32_t, int32_t, bool) {
  noteUnansweredDialog(kQuest, "show");
}
void UserDialogs::sendExecuteTask(int32_t, int32_t, int32_t, int32_t, int32_t) {
  noteUnansweredDialog(kQuest, "sendExecuteTaskMsg");
}

bool UserDialogs::checkTitle(int32_t, bool) {
  noteUnansweredDialog(kEquip, "checkTitle");
  return false;
}
zephrin::Item* UserDialogs::equipItem(int32_t) {
  noteUnansweredDialog(kEquip, "getEquipItem");
  return nullptr;
}
// This is a null pointer, not an array of empty slots, so a caller must test it before indexing.
// equipItem gives null for one slot in the same way.
zephrin::Item* UserDialogs::equipArray() {
  noteUnansweredDialog(kEquip, "getEquipArray");
  return nullptr;
}
// No argument is used and nothing is moved, so false can be read as "the item was not equipped".
bool UserDialogs::equipFromInventory(int32_t, uint8_t) {
  noteUnansweredDialog(kEquip, "OnA2CEquip");
  return false;
}
bool UserDialogs::unequipToInventory(int32_t, uint8_t) {
  noteUnansweredDialog(kEquip, "OnA2CUnequip");
  return false;
}
zephrin::PlayerData* UserDialogs::playerData() {
  noteUnansweredDialog(kEquip, "playerData");
  return nullptr;
}
UserSkillRecord* UserDialogs::skillRecord() {
  noteUnansweredDialog(kEquip, "skillRecord");
  return nullptr;
}
// No length comes with the list, so null is the only sign that there is none.
const uint32_t* UserDialogs::vipList() {
  noteUnansweredDialog(kEquip, "vipList");
  return nullptr;
}
// A fame of 0 from this row cannot be told from a real value of 0; the same goes for reputation.
int32_t UserDialogs::fame() {
  noteUnansweredDialog(kEquip, "fame");
  return 0;
}
int32_t UserDialogs::reputation() {
  noteUnansweredDialog(kEquip, "reputation");
  return 0;
}
void UserDialogs::updateDataPages() { noteUnansweredDialog(kEquip, "updateDataGUI"); }
void UserDialogs::updateData() { noteUnansweredDialog(kEquip, "updateData"); }
void UserDialogs::updateExpProgress(int32_t, int64_t) {
  noteUnansweredDialog(kExpBar, "updateExpProgress");
}

// Here -1 stands for no item, whereas inventoryPage answers 0, which looks like an ordinary page.
int32_t UserDialogs::currentUseItem() {
  noteUnansweredDialog(kInventory, "getCurrentUseItem");
  return -1;
}
int32_t UserDialogs::inventoryPage() {
  noteUnansweredDialog(kInventory, "page");
  return 0;
}
void UserDialogs::useItem(int32_t) { noteUnansweredDialog(kInventory, "useItem"); }
// Every condition counts as not met, whatever its kind and values, so code that acts only on true
// stays inactive.
bool UserDialogs::testCondition(ItemCondition, uint32_t, uint8_t, bool) {
  noteUnansweredDialog(kInventory, "testCondition");
  return false;
}
// The prompt is not written or cleared, so the caller's object keeps what it held before.
// petPrompt behaves the same way.
void UserDialogs::itemPrompt(int32_t, orvix::engine::SuPrompt&) {
  noteUnansweredDialog(kInventory, "getItemPrompt");
}
void UserDialogs::refreshInvImage(int32_t) { noteUnansweredDialog(kInventory, "refreshInvImage"); }
// The amounts are not compared: even checkGold(0, 0) gives false.
bool UserDialogs::checkGold(int32_t, int32_t) {
  noteUnansweredDialog(kInventory, "checkMoneyEnough");
  return false;
}

bool UserDialogs::sellItem(uint8_t) {
  noteUnansweredDialog(kShop, "sellItem");
  return false;
}
void UserDialogs::restoreItem() { noteUnansweredDialog(kShop, "restoreItem"); }
uint32_t UserDialogs::priceToFixAllEquip() {
  noteUnansweredDialog(kShop, "getPriceToFixAllEquip");
  return 0;
}
void UserDialogs::fixAllEquip() { noteUnansweredDialog(kShop, "fixAllEquip"); }
zephrin::Item* UserDialogs::lastSellGood() {
  noteUnansweredDialog(kShop, "getLastSellGood");
  return nullptr;
}
void UserDialogs::fixItem(int32_t) { noteUnansweredDialog(kShop, "fixItem"); }
void UserDialogs::refreshComposite() { noteUnansweredDialog(kComposite, "refresh"); }

ClientPetData* UserDialogs::petEntry(int32_t) {
  noteUnansweredDialog(kPets, "petEntry");
  return nullptr;
}
// The pet index rows answer 127, not -1, so a test for a negative index does not catch it.
// petCount gives 0 and petEntry(127) gives null, which keeps the pet rows consistent with each
// other.
int32_t UserDialogs::petAtPosition(int32_t) {
  noteUnansweredDialog(kPets, "petAtPosition");
  return 127;
}
int32_t UserDialogs::battlePetIndex() {
  noteUnansweredDialog(kPets, "battlePetIndex");
  return 127;
}
int32_t UserDialogs::shownPetIndex() {
  noteUnansweredDialog(kPets, "shownPetIndex");
  return 127;
}
int32_t UserDialogs::selectedPetIndex() {
  noteUnansweredDialog(kPets, "selectedPetIndex");
  return 127;
}
// The index is dropped, not stored: after setBattlePetIndex(2), battlePetIndex still answers 127.
// setShownPetIndex and shownPetIndex behave alike.
void UserDialogs::setBattlePetIndex(int32_t) { noteUnansweredDialog(kPets, "_nBattleLansquenet"); }
void UserDialogs::setShownPetIndex(int32_t) { noteUnansweredDialog(kPets, "_nShowLansquenet"); }
void UserDialogs::clearPetGUI() { noteUnansweredDialog(kPets, "clearGUI"); }
bool UserDialogs::isPetLocked(int32_t) {
  noteUnansweredDialog(kPets, "isPetLocked");
  return false;
}
// No lock is kept, so isPetLocked(3) is still false after lockPet(3, true).
void UserDialogs::lockPet(int32_t, bool) { noteUnansweredDialog(kPets, "lockPet"); }
int32_t UserDialogs::petExtraRoom() {
  noteUnansweredDialog(kPets, "petExtraRoom");
  return 0;
}
bool UserDialogs::battlePetFaithOk(int32_t, int32_t) {
  noteUnansweredDialog(kPets, "isBattlePetFaithOk");
  return false;
}
void UserDialogs::refreshPetCell(int32_t, bool) { noteUnansweredDialog(kPets, "refreshPetCell"); }
void UserDialogs::calPetExtData(int32_t) { noteUnansweredDialog(kPets, "calPetExtData"); }
void UserDialogs::calPetExtDataGUI() { noteUnansweredDialog(kPets, "calPetExtDataGUI"); }
void UserDialogs::updatePortraitPetInfo() { noteUnansweredDialog(kPets, "updatePortraitPetInfo"); }
void UserDialogs::petPrompt(ClientPetData&, orvix::engine::SuPrompt&) {
  noteUnansweredDialog(kPets, "getPetPrompt");
}
void UserDialogs::setPetDialogBusy(bool) { noteUnansweredDialog(kPets, "lockPetDlg"); }

bool UserDialogs::guildJoined() {
  noteUnansweredDialog(kGuild, "isJoinedGuild");
  return false;
}
// Null goes together with false from guildJoined, and both member lookups also give null.
const zephrin::GuildData* UserDialogs::guildData() {
  noteUnansweredDialog(kGuild, "getGuildData");
  return nullptr;
}
const zephrin::GuildMemberData* UserDialogs::guildMember(int32_t) {
  noteUnansweredDialog(kGuild, "getMemberDataByDBID");
  return nullptr;
}
const zephrin::GuildMemberData* UserDialogs::guildMemberByName(const char*) {
  noteUnansweredDialog(kGuild, "getMemberDataByName");
  return nullptr;
}
bool UserDialogs::checkFriendFavor(int32_t, int32_t, int32_t) {
  noteUnansweredDialog(kFriends, "checkFriendFavor");
  return false;
}
// On false the two reference arguments are left unwritten, so a caller must set them beforehand or
// read them only after true.
bool UserDialogs::friendFavour(uint32_t, int32_t&, int32_t&) {
  noteUnansweredDialog(kFriends, "friendFavour");
  return false;
}
bool UserDialogs::npcDialog(int32_t, const char*) {
  noteUnansweredDialog(kNpcDialog, "npcDialog");
  return false;
}
bool UserDialogs::isSkillLearned(int32_t, int32_t) {
  noteUnansweredDialog(kSkillBook, "isSkillLearned");
  return false;
}
// The value -1 goes with false from isSkillLearned; 0 is avoided because it could be read as a
// kind.
int32_t UserDialogs::skillKind(int32_t, int32_t) {
  noteUnansweredDialog(kSkillBook, "skillKind");
  return -1;
}
void UserDialogs::setPortraitBar(bool, int32_t, int32_t) {
  noteUnansweredDialog(kPortrait, "setProgressBar");
}
// Every VipPool value gives the same 0, and the note does not record which pool was asked for.
uint32_t UserDialogs::vipPool(VipPool) {
  noteUnansweredDialog(kBuffIcons, "vipPool");
  return 0;
}

void UserDialogs::refreshEquipLook() {
  noteUnansweredDialog("RefreshEquip", "the worn equipment's look");
}
void UserDialogs::refreshEquipDialog() { noteUnansweredDialog(kEquip, "refreshEquipDialog"); }
void UserDialogs::refreshPetDialog() { noteUnansweredDialog(kPets, "refreshPetDialog"); }
void UserDialogs::refreshSkillBook() { noteUnansweredDialog(kSkillBook, "refreshSkillBook"); }

// The value for "none" is 255 in this row and in findItemByFunc, but -1 in currentUseItem, so the
// results cannot share one test. Passing 255 on to inventoryItem gives null.
int32_t UserDialogs::gatherTool(int32_t) {
  noteUnansweredDialog("CDlgItem", "getBestTool");
  return 255;
}
int32_t UserDialogs::findItemByFunc(int32_t) {
  noteUnansweredDialog("CDlgItem", "findItemByFunc");
  return 255;
}
const zephrin::Item* UserDialogs::inventoryItem(int32_t) {
  noteUnansweredDialog("CDlgItem", "getItem");
  return nullptr;
}
// The braces build a valid empty string, so callers can use the result without a check.
std::string UserDialogs::professionName(int32_t) {
  noteUnansweredDialog("ProfessionDB", "getProfessionName");
  return {};
}
int32_t UserDialogs::petCount() {
  noteUnansweredDialog(kPets, "getPetCount");
  return 0;
}
void UserDialogs::stopMaking() { noteUnansweredDialog("CDlgManufacture", "stopMaking"); }
void UserDialogs::closeWait() { noteUnansweredDialog("DlgWait", "hide"); }
void UserDialogs::setNpcPortrait(CClientCharBase&) {
  noteUnansweredDialog("CDlgNPC", "SetPortrait");
}
void UserDialogs::closeNpcServiceDialogs() {
  noteUnansweredDialog("CGame", "closeNPCServiceDialogs");
}
void UserDialogs::showGambleDialog() { noteUnansweredDialog("DlgGamable", "Show"); }
void UserDialogs::showPropertyText(int32_t, const char*) {
  noteUnansweredDialog(kEquip, "showPropertyText");
}
void UserDialogs::updateEquipProperty(int32_t, int32_t) {
  noteUnansweredDialog(kEquip, "updatePro");
}
// Nothing is stored and the value is not echoed: storeRecordProperty(1, 500) gives 0, not 500.
int64_t UserDialogs::storeRecordProperty(int32_t, int64_t) {
  noteUnansweredDialog(kEquip, "storeRecordProperty");
  return 0;
}
void UserDialogs::refreshPropertyValue(int32_t) {
  noteUnansweredDialog(kEquip, "refreshPropertyValue");
}
void UserDialogs::refreshUserHPMP() { noteUnansweredDialog(kEquip, "refreshUserHPMP"); }
void UserDialogs::storeLevel(int32_t) { noteUnansweredDialog(kEquip, "setLevel"); }
void UserDialogs::setPortraitEPBar(int32_t, int32_t) { noteUnansweredDialog(kPortrait, "setEP"); }
void UserDialogs::setPortraitRageBar(int32_t, int32_t) {
  noteUnansweredDialog(kPortrait, "setRage");
}
void UserDialogs::showPortraitBars(bool, bool) { noteUnansweredDialog(kPortrait, "showBars"); }
void UserDialogs::refreshShownPetDialog() { noteUnansweredDialog(kPets, "refreshShown"); }
// This row and refreshActionBar note the same dialog and operation, so the notes cannot tell which
// of the two was called.
void UserDialogs::refreshStateDialogs() { noteUnansweredDialog("CDlgSpeedBar", "updateAll"); }
void UserDialogs::lockStateCells(bool) { noteUnansweredDialog(kEquip, "lockEquipCells"); }
void UserDialogs::refreshActionBar() { noteUnansweredDialog("CDlgSpeedBar", "updateAll"); }
void UserDialogs::sendPlayerFlags() { noteUnansweredDialog(kEquip, "sendPlayerFlags"); }
void UserDialogs::hideMessageOnUser() { noteUnansweredDialog("DlgMessageOnUser", "hide"); }
void UserDialogs::showPathOnMaps(const std::vector<orvix::math::Vector3f>&) {
  noteUnansweredDialog("CDlgMap", "setPathDots");
}
void UserDialogs::clearPathOnMaps() { noteUnansweredDialog("CDlgMap", "clearPathDots"); }
void UserDialogs::closeBeginnerGuideHint() {
  noteUnansweredDialog("CDlgBeginnerGuideHint", "close");
}
void UserDialogs::setPortraitLevel(int32_t) { noteUnansweredDialog(kPortrait, "setLevel"); }
void UserDialogs::setPortraitName(const char*) { noteUnansweredDialog(kPortrait, "setName"); }
void UserDialogs::refreshPortrait() { noteUnansweredDialog(kPortrait, "refreshPortrait"); }

namespace {
// This is a plain UserDialogs object, so the rows above are exactly what callers get while no
// other dialogs are set.
UserDialogs g_silentDialogs;
// The pointer is borrowed and never deleted here. Whoever set it must call setUserDialogs with
// null before destroying the object. It has no lock, so setting it while another thread reads it
// is a data race.
UserDialogs* g_dialogs = nullptr;
}  // namespace

// The result is never null, so callers can chain a call directly. The choice is made on each call;
// a reference kept across setUserDialogs goes on naming the earlier object.
UserDialogs& userDialogs() { return g_dialogs != nullptr ? *g_dialogs : g_silentDialogs; }
void setUserDialogs(UserDialogs* dialogs) {
  // The pointer changes before the point is marked, so userDialogs() already gives the new object
  // when the mark is made. Passing null brings the silent rows back and marks the point as not
  // filled.
  g_dialogs = dialogs;
  orvix::kernel::MarkPointFilled("UserDialogs", dialogs != nullptr);
}

}  // namespace client::characters
