// The local player's members that ask the pet dialog about its pet
// entries: the entries by entry and by position, the battle, shown and
// selected positions, locks, the pet grid's free room, the pet number
// against the level's cap, faith and HP/MP checks, the selected pet's
// skills, the pet index list written into a script table, and the dialog's
// redraws. Indexes outside 0..40 give the neutral result, negative ones as
// large ones.
#include <lua.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/characters/client_char_user.h"
#include "client/characters/client_pet_data.h"
#include "client/characters/pet_dialog_script.h"
#include "client/characters/user_dialogs.h"
#include "client/data/mob_db.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "script/script_call.h"

namespace client::characters {
namespace {

using orvix::kernel::LogError;

// A count with all bits set: no limit.
constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
// The pet grid's room: 5 and the extra room, kept between 5 and 20.
constexpr int32_t kPetRoomBase = 5;
constexpr int32_t kPetSkillSlots = 10;

bool isEntry(int32_t index) { return index >= 0 && index < kPetEntries; }

// The entry when it holds a pet.
ClientPetData* occupiedEntry(int32_t entry) {
  if (!isEntry(entry)) return nullptr;
  ClientPetData* pet = userDialogs().petEntry(entry);
  return pet != nullptr && pet->petData._nMobID != 0 ? pet : nullptr;
}
// The entry shown at a position, 127 when none.
int32_t entryAt(int32_t position) {
  if (!isEntry(position)) return kPetIndexNone;
  const int32_t entry = userDialogs().petAtPosition(position);
  return isEntry(entry) ? entry : kPetIndexNone;
}

ClientPetData* petByEntry(CClientCharUser&, int entry) { return occupiedEntry(entry); }
ClientPetData* petBySelectedIndex(CClientCharUser&, int position) {
  return occupiedEntry(entryAt(position));
}
ClientPetData* curPet(CClientCharUser&) {
  return occupiedEntry(entryAt(userDialogs().shownPetIndex()));
}
int petInternalIndex(CClientCharUser&, int position) {
  return isEntry(position) ? entryAt(position) : -1;
}

int32_t petRoom() {
  return std::clamp(kPetRoomBase + userDialogs().petExtraRoom(), kPetRoomBase, kPetGridEntries);
}
int emptyPetGridCount(CClientCharUser&) {
  int32_t empty = 0;
  for (int32_t entry = 0, room = petRoom(); entry < room; ++entry)
    empty += occupiedEntry(entry) == nullptr;
  return empty;
}
bool isPetGridEmptyEnough(CClientCharUser& user, int wanted) {
  return emptyPetGridCount(user) >= wanted;
}
bool hasBattlePet(CClientCharUser&) {
  const int32_t battle = userDialogs().battlePetIndex();
  return battle >= 0 && battle < kPetGridEntries && occupiedEntry(entryAt(battle)) != nullptr;
}
bool battlePetFaithOk(CClientCharUser&, int min, int max) {
  return userDialogs().battlePetFaithOk(min, max);
}
bool showPetFaithOk(CClientCharUser& user, int min, int max) {
  const ClientPetData* pet = curPet(user);
  return pet != nullptr && pet->petData._wFaith >= min && pet->petData._wFaith <= max;
}
int petJoinBattle(CClientCharUser&) { return userDialogs().battlePetIndex(); }
int showPetIndex(CClientCharUser&) { return userDialogs().shownPetIndex(); }
int selectPetIndex(CClientCharUser&) { return userDialogs().selectedPetIndex(); }
bool isBattlePet(CClientCharUser&, int position) {
  return isEntry(position) && position == userDialogs().battlePetIndex();
}
bool isShowPet(CClientCharUser&, int position) {
  return isEntry(position) && position == userDialogs().shownPetIndex();
}
// The position whose entry is the argument; 127 when none.
int petCellIndex(CClientCharUser&, int entry) {
  if (!isEntry(entry)) return kPetIndexNone;
  for (int32_t position = 0; position < kPetEntries; ++position)
    if (entryAt(position) == entry) return position;
  return kPetIndexNone;
}

// A lock of an entry outside 0..40 is refused with its line.
bool lockOfEntry(int32_t entry) {
  if (!isEntry(entry)) {
    LogError("[CClientCharUser::luaIsLockPet]nIndexInternal is invalid \r\n");
    return false;
  }
  return userDialogs().isPetLocked(entry);
}
bool isLockPet(CClientCharUser&, int position) { return lockOfEntry(entryAt(position)); }
bool isLockPetByEntry(CClientCharUser&, int entry) { return lockOfEntry(entry); }
void lockPet(CClientCharUser&, int position, bool locked) {
  const int32_t entry = entryAt(position);
  if (isEntry(entry)) userDialogs().lockPet(entry, locked);
}
bool isVipPet(CClientCharUser&, int position) {
  const ClientPetData* pet = occupiedEntry(entryAt(position));
  return pet != nullptr && cvdata::IsVipPetType(pet->petData._nMobID);
}

// The pets against the cap of the player's level: min -1 asks for a full
// cap, max 0 for at least min, max -1 stands for the cap.
bool checkPetNum(CClientCharUser& user, int min, int max) {
  int32_t count = 0;
  for (int32_t entry = 0; entry < kPetEntries; ++entry) count += occupiedEntry(entry) != nullptr;
  const auto cap =
      static_cast<int64_t>(cvdata::SkillDBClient::instance().getExpInfo(user.getLevel()).petNumber);
  if (min == -1) return count >= cap;
  if (max == 0) return count >= min;
  const int64_t upper = max == -1 ? cap : max;
  return count >= min && count <= upper;
}
// A grid pet whose HP or MP is below its maximum.
bool checkPetHMPNotFull(CClientCharUser&) {
  for (int32_t entry = 0; entry < kPetGridEntries; ++entry) {
    const ClientPetData* pet = occupiedEntry(entry);
    if (pet == nullptr) continue;
    if (pet->petData._nHP < pet->getAttribute("EXTRA", "_nHPMax", 0.0) ||
        pet->petData._nMP < pet->getAttribute("EXTRA", "_nMPMax", 0.0))
      return true;
  }
  return false;
}

// The selected pet's skills: the slots below its open-slot count (byte 77
// of the record, at most 10).
int32_t openSkillSlots(const zephrin::PetData& pet) {
  return std::min<int32_t>(pet.openSkillSlots, kPetSkillSlots);
}
const ClientPetData* selectedPet() {
  return occupiedEntry(entryAt(userDialogs().selectedPetIndex()));
}
int petSelectSkillID(CClientCharUser&, int index) {
  const ClientPetData* pet = selectedPet();
  if (pet == nullptr || index < 0 || index >= openSkillSlots(pet->petData)) return -1;
  return pet->petData.learnedSkillId[index];
}
int petSelectSkillLevel(CClientCharUser&, int index) {
  const ClientPetData* pet = selectedPet();
  if (pet == nullptr || index < 0 || index >= openSkillSlots(pet->petData)) return -1;
  return pet->petData.learnedSkillLevel[index];
}
// Takes the skill in slot 0..9 out of the entry's list: the later slots
// move up until an empty id or slot 9's has moved, and slot 9 is cleared.
void refreshPetSkill(CClientCharUser&, int entry, int slot) {
  ClientPetData* pet = occupiedEntry(entry);
  if (pet == nullptr || slot < 0 || slot >= kPetSkillSlots) return;
  zephrin::PetData& data = pet->petData;
  for (int32_t i = slot; i + 1 < kPetSkillSlots; ++i) {
    data.learnedSkillId[i] = data.learnedSkillId[i + 1];
    data.learnedSkillLevel[i] = data.learnedSkillLevel[i + 1];
    if (data.learnedSkillId[i] == 0) break;
  }
  data.learnedSkillId[kPetSkillSlots - 1] = 0;
  data.learnedSkillLevel[kPetSkillSlots - 1] = 0;
}
// Clears the entry's skill data (28 bytes and the 16-bit field after
// them), then redraws its cell.
void clearPetSkill(CClientCharUser&, int entry) {
  ClientPetData* pet = occupiedEntry(entry);
  if (pet == nullptr) return;
  std::memset(pet->petData.learnedSkillId, 0, 28 + 2);
  userDialogs().refreshPetCell(entry, false);
}
void refreshPetCell(CClientCharUser&, int entry, bool flag) {
  if (isEntry(entry)) userDialogs().refreshPetCell(entry, flag);
}
void calPetExtData(CClientCharUser&, int entry) {
  if (isEntry(entry)) userDialogs().calPetExtData(entry);
}
void calPetExtDataGUI(CClientCharUser&) { userDialogs().calPetExtDataGUI(); }
void updatePortraitPetInfo(CClientCharUser&) { userDialogs().updatePortraitPetInfo(); }
void petPrompt(CClientCharUser&, ClientPetData& pet, orvix::engine::SuPrompt& prompt) {
  userDialogs().petPrompt(pet, prompt);
}
void lockPetDlg(CClientCharUser&) { userDialogs().setPetDialogBusy(true); }
void unLockPetDlg(CClientCharUser&) { userDialogs().setPetDialogBusy(false); }

// Writes the entries of the pet kind into table[1], table[2], ..., never
// the battle pet or the shown pet; with a limit the list ends when it
// holds count entries.
int makePetIndexList(CClientCharUser&, const luabind::object& table, int pet, int count,
                     bool withLocked) {
  if (pet == 0 || count == 0) {
    LogError("[luaMakePetIndexList]: nPetID == 0 or nCount == 0! \r\n");
    return 0;
  }
  const char* label = "luaMakePetIndexList";
  return orvix::script::ScriptCallResult(label, 0, [&](lua_State* L) {
    if (!LuaManager::getInstance()->checkObjType(table, LUA_TTABLE, true, label)) return 0;
    UserDialogs& dialogs = userDialogs();
    const int32_t battle = dialogs.battlePetIndex();
    const int32_t shown = dialogs.shownPetIndex();
    const auto limit = static_cast<uint32_t>(count);
    uint32_t n = 0;
    for (int32_t position = 0; position < kPetEntries; ++position) {
      const int32_t entry = entryAt(position);
      const ClientPetData* data = occupiedEntry(entry);
      if (data == nullptr) continue;
      if (!withLocked && dialogs.isPetLocked(entry)) continue;
      if (data->petData._nMobID != pet || position == battle || position == shown) continue;
      storeProtected(L, table, static_cast<int32_t>(++n), entry);
      if (limit != kNoLimit && n >= limit) break;
    }
    return static_cast<int>(n);
  });
}

// "CDlgPet" until the pet dialog itself is built.
struct PetDialogScript {};

PetDialogBinding& petDialogBinding() {
  static PetDialogBinding binding = nullptr;
  return binding;
}

}  // namespace

ClientPetData* petDialogEntry(int entry) { return occupiedEntry(entry); }
int petDialogBattlePosition() { return userDialogs().battlePetIndex(); }
void setPetDialogBattlePosition(int position) { userDialogs().setBattlePetIndex(position); }
int petDialogShownPosition() { return userDialogs().shownPetIndex(); }
void setPetDialogShownPosition(int position) { userDialogs().setShownPetIndex(position); }
bool clearPetDialogGUI() {
  userDialogs().clearPetGUI();
  return true;
}
ClientPetData* petDialogShown() { return occupiedEntry(userDialogs().shownPetIndex()); }

void setPetDialogBinding(PetDialogBinding binding) { petDialogBinding() = binding; }

void registerPetDialogScript(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerPetDialogScript")) return;
  if (PetDialogBinding binding = petDialogBinding()) {
    binding(L);
    return;
  }
  luabind::class_<PetDialogScript> dialog("CDlgPet");
  luabind::module(L)[addPetDialogMembers<PetDialogScript>(dialog)];
  static PetDialogScript stand;
  luabind::globals(L)["DLG_PET"] = &stand;
}

void addUserPetAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("getPet", &petByEntry)
      .def("getPetDataPtr", &petByEntry)
      .def("getPetData", &petByEntry)
      .def("getPetDataByIndex", &petBySelectedIndex)
      .def("getCurPet", &curPet)
      .def("getPetInternalIndexBySelectedIndex", &petInternalIndex)
      .def("getEmptyPetGridCount", &emptyPetGridCount)
      .def("isPetGridEmptyEnough", &isPetGridEmptyEnough)
      .def("hasBattlePet", &hasBattlePet)
      .def("IsBattlePetFaithOk", &battlePetFaithOk)
      .def("isShowPetFaithOk", &showPetFaithOk)
      .def("getPetJoinBattle", &petJoinBattle)
      .def("getShowPetIndex", &showPetIndex)
      .def("getSelectPetIndex", &selectPetIndex)
      .def("isBattlePet", &isBattlePet)
      .def("isShowPet", &isShowPet)
      .def("getPetCellIndex", &petCellIndex)
      .def("isLockPet", &isLockPet)
      .def("isLockPetByIndexInternal", &isLockPetByEntry)
      .def("lockPet", &lockPet)
      .def("isVipPet", &isVipPet)
      .def("checkPetNum", &checkPetNum)
      .def("checkPetHMPNotFull", &checkPetHMPNotFull)
      .def("getPetSelectSkillID", &petSelectSkillID)
      .def("getPetSelectSkillLevel", &petSelectSkillLevel)
      .def("refreshPetSkill", &refreshPetSkill)
      .def("clearPetSkill", &clearPetSkill)
      .def("refreshPetCell", &refreshPetCell)
      .def("calPetExtData", &calPetExtData)
      .def("calPetExtDataGUI", &calPetExtDataGUI)
      .def("updatePetDataGUI", &calPetExtDataGUI)
      .def("updatePortraitPetInfo", &updatePortraitPetInfo)
      .def("getPetPrompt", &petPrompt)
      .def("lockPetDlg", &lockPetDlg)
      .def("unLockPetDlg", &unLockPetDlg)
      .def("makePetIndexList", &makePetIndexList);
}

}  // namespace client::characters
