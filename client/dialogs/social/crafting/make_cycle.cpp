// The make cycle: the checks and locks before 408, the bar on 410, the
// slots drawn from in 409 when the bar ends, the repeats after each
// result and the cancel (409 with zeros after the id).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/data/recipe.h"
#include "client/dialogs/social/crafting/manufacture_work.h"
#include "manufacture_calls.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using namespace manufacture;
using cvgame::msg::MakeMaterial;
using cvgame::msg::Mpid;

namespace {

// Runs one make at a time and repeats it until the requested count is used up. sendStartMakeMsg
// validates, plans the slots, locks some of them and sends the begin message; onMakeStart then
// starts a wait whose completion calls sendEndMakeMsg, and onMakeFinished counts down and starts
// over. These steps share recipe, makeCount, lockedSlots and making, so each relies on what the
// earlier one left there. Slots are drawn once to check the start and again for the end message,
// which carries the second draw.
constexpr uint32_t kBundleFlag = 0x2000000;
constexpr int32_t kWaitManufacture = 1;
constexpr uint16_t kFirstNpcType = 201;
constexpr uint16_t kLastNpcType = 213;
constexpr uint16_t kUnratedType = 210;

// Both ends are included, so type 210 needs an NPC as well as having its own rarity rule in
// sendEndMakeMsg.
bool needsNpc(uint16_t type) { return type >= kFirstNpcType && type <= kLastNpcType; }

template <class Message>
void sendMessage(const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  run(services().send, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace

// The key itself is the fallback text, so a box still says something when no text service is
// installed.
void ManufactureWork::messageBox(const char* key) const {
  run(services().messageBox, answer(services().text, std::string(key), key));
}

// The looked-up text is the format and the NPC's name its argument. snprintf cuts the result to
// 255 characters and the terminator.
void ManufactureWork::needNpcBox(uint16_t type) const {
  char line[256];
  std::snprintf(line, sizeof(line), answer(services().text, std::string(), "MAKE_NEED_NPC").c_str(),
                answer(services().makeNpcName, std::string(), type).c_str());
  run(services().messageBox, std::string(line));
}

// Clears npc first, so a type outside the NPC range succeeds with a zero id. For a type in the
// range, a missing service counts as failure.
bool ManufactureWork::craftingNpc(uint16_t type, Mpid& npc) const {
  npc = Mpid{};
  if (!needsNpc(type)) return true;
  return answer(services().craftingNpc, false, type, npc);
}

// Takes from slots in index order until the need is met. With a need of 5 and slots holding 3 and
// 4, it appends entries of 3 and 2, and completing becomes the second slot's index. On failure
// completing stays -1, but the entries already appended remain, so callers drop the whole list.
bool ManufactureWork::drawMaterial(uint32_t item, int32_t need, std::vector<MakeMaterial>& entries,
                                   int32_t& completing) const {
  completing = -1;
  int32_t still = need;
  const int32_t room = answer(services().inventoryRoom, 0);
  for (int32_t index = 0; index < room && still > 0; ++index) {
    const MakeSlot slot = answer(services().slot, MakeSlot{}, index);
    int32_t usable = 0;
    // A slot counts either as the item itself or as a bundle of it, and each kind has its own
    // count field.
    if (slot.itemId == item && slot.itemId != 0) {
      usable = slot.useCount;
    } else if (slot.bundle && slot.bundledId == item && slot.bundledCount > 0) {
      usable = slot.bundledCount;
    }
    if (usable <= 0) continue;
    const int32_t taken = usable < still ? usable : still;
    entries.push_back({static_cast<uint8_t>(index), static_cast<uint16_t>(taken)});
    still -= taken;
    if (still == 0) completing = index;
  }
  return still == 0;
}

void ManufactureWork::sendStartMakeMsg() {
  if (!answer(services().hasUser, false)) return;
  if (recipe == nullptr) {
    countText = "1";
    return;
  }
  if (answer(services().userBusy, false)) {
    run(services().showHint, "MAKE_ERROR_NOT_IDLE");
    return;
  }
  if (answer(services().userMoving, false)) {
    run(services().showHint, "MANUFACTURE_IS_MOVING");
    return;
  }
  // atoi gives 0 for an empty field or for text that doesn't start with a number, so both end in
  // the same message as a typed zero.
  const int32_t count = std::atoi(countText.c_str());
  if (count == 0) {
    messageBox("MAKE_NEED_MATERIAL");
    return;
  }
  // An excessive count is corrected but not started: 8 with a maximum of 5 puts 5 in the field and
  // returns, so the user has to press again. A negative count is replaced by the maximum without a
  // message.
  if (count > maxCount || count < 0) {
    if (count > maxCount) messageBox("MAKE_COUNT_EXCEED");
    countText = std::to_string(maxCount);
    return;
  }
  // From here makeCount holds the makes still to do, including this one; onMakeFinished lowers it.
  makeCount = count;
  run(services().unMount);
  if (answer(services().profession, static_cast<const zephrin::ProfessionRecord*>(nullptr),
             recipe->professionType) == nullptr) {
    orvix::kernel::LogInfo("[CDlgManufacture::sendStartMakeMsg] !pPro\r\n");
    return;
  }
  Mpid npc;
  if (!craftingNpc(recipe->professionType, npc)) {
    needNpcBox(recipe->professionType);
    return;
  }
  std::vector<MakeMaterial> entries;
  lockedSlots.clear();
  for (int32_t i = 0; i < 6; ++i) {
    if (recipe->materials[i] == 0 || recipe->materialCounts[i] == 0) continue;
    int32_t completing = -1;
    if (!drawMaterial(recipe->materials[i], recipe->materialCounts[i], entries, completing)) {
      messageBox("MAKE_COUNT_EXCEED");
      run(services().stopWork);
      lockedSlots.clear();
      return;
    }
    // Only the slot that completes a material is kept for locking, one for each material row in
    // use.
    lockedSlots.push_back(completing);
  }
  // The end request states its entries in one byte: a make drawing from
  // more slots could never be ended, so it is not started.
  if (entries.size() > cvgame::msg::MakeEnd::kMostEntries) {
    orvix::kernel::LogError(
        "[CDlgManufacture::sendStartMakeMsg] recipe %d draws from %d slots, more than %d\r\n",
        static_cast<int>(recipe->id), static_cast<int>(entries.size()),
        static_cast<int>(cvgame::msg::MakeEnd::kMostEntries));
    messageBox("MAKE_COUNT_EXCEED");
    lockedSlots.clear();
    return;
  }
  // Locking waits until every material has been drawn and the entry limit checked, so the failing
  // returns above have locked nothing in this pass.
  for (const int32_t slot : lockedSlots) run(services().lockSlot, slot, true);
  sendMessage(cvgame::msg::MakeBegin{.profession = recipe->professionType, .recipe = recipe->id});
  making = true;
  run(services().setUserState, kMakeState);
  run(services().showWait);
  if (needsNpc(recipe->professionType)) run(services().faceTo, npc);
}

// The name shown comes from the type and id passed in, while the completion works on the recipe
// member. The callback captures this, so the object must still exist when the wait ends.
void ManufactureWork::onMakeStart(uint16_t type, uint16_t recipeId, uint32_t ms) {
  const cvdata::ManufactureRecipeInfo* info =
      answer(services().recipe, static_cast<const cvdata::ManufactureRecipeInfo*>(nullptr),
             recipeId, type);
  if (info == nullptr) return;
  run(services().startWait, kWaitManufacture, static_cast<int32_t>(type), info->name, ms,
      std::function<void()>([this] { sendEndMakeMsg(); }));
}

void ManufactureWork::sendEndMakeMsg() {
  if (recipe == nullptr) {
    orvix::kernel::LogInfo("[CDlgManufacture::sendEndMakeMsg]找不到要操作的配方\r\n");
    run(services().stopWork);
    return;
  }
  cvgame::msg::MakeEnd end;
  end.recipe = recipe->id;
  end.profession = recipe->professionType;
  const cvdata::ManufactureRecipeInfo* keyed =
      answer(services().recipeByKey, static_cast<const cvdata::ManufactureRecipeInfo*>(nullptr),
             recipe->key());
  // Type 210 sends all bits set as its rarity. Other types take it from the record found by key,
  // or 0 when that lookup finds none.
  end.rare = recipe->professionType == kUnratedType ? 0xFFFFFFFFu
             : keyed != nullptr                     ? keyed->rare
                                                    : 0u;
  end.gender = answer(services().genderChoice, uint8_t{0});
  if (!craftingNpc(recipe->professionType, end.npc)) {
    needNpcBox(recipe->professionType);
    run(services().stopWork);
    return;
  }
  for (int32_t i = 0; i < 6; ++i) {
    if (recipe->materials[i] == 0 || recipe->materialCounts[i] == 0) continue;
    int32_t completing = -1;
    // The materials are drawn afresh, because slot contents may have changed during the wait.
    // Entries of all materials share one list, so the limit is tested against the running total.
    if (!drawMaterial(recipe->materials[i], recipe->materialCounts[i], end.materials, completing) ||
        end.materials.size() > cvgame::msg::MakeEnd::kMostEntries) {
      messageBox("MAKE_COUNT_EXCEED");
      run(services().stopWork);
      return;
    }
  }
  // The locks are released and forgotten before the message goes out, so a later cancelMake has no
  // slots to unlock a second time.
  for (const int32_t slot : lockedSlots) run(services().lockSlot, slot, false);
  lockedSlots.clear();
  sendMessage(end);
}

// Counts off the finished make and starts the next one. After the first of 3 makes, makeCount is
// 2, the text becomes "2" and sendStartMakeMsg runs all its checks again.
void ManufactureWork::onMakeFinished() {
  makeCount -= 1;
  making = false;
  if (makeCount > maxCount) makeCount = maxCount;
  if (makeCount >= 1) {
    // The text must be set before the restart, since sendStartMakeMsg reads its count from
    // countText and not from makeCount.
    countText = std::to_string(makeCount);
    sendStartMakeMsg();
    return;
  }
  countText = makeCount != 0 ? std::to_string(makeCount) : "1";
  run(services().setUserAction, 0);
}

// The making flag makes a second cancel, or one with nothing under way, do nothing.
void ManufactureWork::cancelMake() {
  if (!making) return;
  making = false;
  for (const int32_t slot : lockedSlots) run(services().lockSlot, slot, false);
  lockedSlots.clear();
  sendMessage(cvgame::msg::MakeEnd{});
}

}  // namespace client::dialogs
