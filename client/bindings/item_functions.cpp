// The item table's client functions.
#include "client/bindings/item_functions.h"

#include <lua.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <luabind/luabind.hpp>
#include <set>
#include <string>
#include <vector>

#include "client/bindings/client_function_groups.h"
#include "client/bindings/script_sender.h"
#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/kernel/logger.h"
#include "platform/web_address.h"
#include "script/lua_manager.h"
#include "zephrin/formula_manager.h"
#include "zephrin/game_records.h"
#include "zephrin/item.h"

namespace cvbind {
namespace {

using cvdata::ItemDBClient;
using cvdata::StringRes;
using orvix::engine::SuPrompt;

// Four separate bits (12, 17, 18 and 19); isStackable tests them together, so a record with any
// one of them counts. A type of 0x00020000 passes, while 0x00010000 does not.
constexpr uint32_t kStackableKinds = 0x000E1000;
// A single bit, 27. getItemUseCount refuses every item whose type lacks it, since only these items
// are summed by remaining uses.
constexpr uint32_t kUseCountKind = 0x08000000;

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

ItemDBClient& items() { return ItemDBClient::instance(); }
StringRes& strings() { return StringRes::instance(); }

// Shared lookup of the id-based functions below. The script's signed id is reinterpreted as
// unsigned, so -1 asks for 4294967295. The result refers to the table's own record and no copy is
// made here, which is why getItemInfo can hand its address to scripts.
const zephrin::ItemInfoClient& recordOf(int32_t id) {
  return *items().getItemInfo(static_cast<uint32_t>(id));
}

const zephrin::ItemInfoBase* getItemInfo(int32_t id) { return &recordOf(id); }
const zephrin::ItemInfoBase* getItemInfoByGemId(int32_t key) {
  return items().getItemInfoByKey(static_cast<uint32_t>(key));
}
bool isEquipItem(int32_t id) { return (recordOf(id).nType & ItemDBClient::kEquipmentBits) != 0; }
bool isStackable(int32_t id) { return (recordOf(id).nType & kStackableKinds) != 0; }
// Each 16-bit entry is widened to int for the comparison, so a functionId that is negative or
// above 65535 matches nothing. A null record, which a script passes as nil, has no functions.
bool isHaveFunc(const zephrin::ItemInfoBase* record, int32_t functionId) {
  if (record == nullptr) return false;
  for (uint16_t function : record->functionId)
    if (function == functionId) return true;
  return false;
}
int32_t getItemIconIDByItemID(int32_t id) { return recordOf(id).wIcon; }
// The colour table is asked one place above the rarity. The addition is unsigned, so it wraps
// instead of overflowing: rarity 0 asks for 1, rarity 3 for 4, and rarity -1 for 0.
uint32_t getRareColor(int32_t rare) {
  return items().getItemInfoColor(static_cast<uint32_t>(rare) + 1u);
}
// The name is built from the table record of the item's id alone; the item's other data plays no
// part. It returns a string by value, so unlike the text functions below it needs no kept buffer.
std::string createItemName(const zephrin::Item* item) {
  if (item == nullptr) return {};
  return items().createItemName(items().getItemInfo(item->nID));
}

// A text answer kept in the function's own buffer until its next call.
const char* kept(std::string& buffer, const std::string& text) {
  // The buffer must be a static of the calling function: the returned pointer refers to its
  // storage and has to outlive that call. The next call of the same function overwrites the text,
  // so native callers must copy it first.
  buffer = text;
  return buffer.c_str();
}

const char* getConditionString(uint8_t kind, uint32_t value) {
  static std::string buffer;
  std::string text;
  items().getConditionString(text, kind, value, false, "", "");
  return kept(buffer, text);
}
const char* makeGoldString(int32_t amount) {
  static std::string buffer;
  std::string text;
  strings().getMoneyString(amount, text, 14);
  return kept(buffer, text);
}
const char* makeTokenString(int32_t amount) {
  static std::string buffer;
  std::string text;
  strings().getTokenMoneyString(amount, text, 14);
  return kept(buffer, text);
}
const char* makeChineseNumber(int32_t n) {
  static std::string buffer;
  std::string text;
  strings().getNumberInWords(n, text);
  return kept(buffer, text);
}
// No buffer is used here or in the time, race, sex and job texts: the pointer comes straight from
// the data library, and its lifetime is decided there.
const char* getPropertyString(uint16_t property) {
  return cvdata::ItemID::getPropertyString(property, false);
}
const char* time2String(uint32_t seconds) {
  return strings().getTimeString(static_cast<int32_t>(seconds));
}
const char* getRaceString(uint32_t mask) {
  return strings().getRaceString(static_cast<int32_t>(mask));
}
const char* getSexString(uint32_t sex) { return strings().getSexString(static_cast<uint8_t>(sex)); }
const char* getJobString(uint32_t mask) {
  return strings().getJobString(static_cast<int32_t>(mask));
}

// The prompt is wrapped in a line adapter that lives only for this call and through which the item
// table writes its lines. The other tooltip functions work the same way. A null prompt gives false
// before any record is looked up.
bool createItemPromptBase(int32_t id, SuPrompt* prompt) {
  if (prompt == nullptr) return false;
  cvdata::SuPromptLines lines(*prompt);
  return items().createItemPromptBase(&recordOf(id), &lines, nullptr, nullptr, 0, -1);
}
void createItemPrompt(const zephrin::Item* item, SuPrompt* prompt) {
  if (prompt == nullptr) return;
  cvdata::SuPromptLines lines(*prompt);
  items().createItemPrompt(item, &lines, 0, nullptr, 0);
}
// Taking the prompt by reference makes luabind reject nil as a script error, whereas the pointer
// forms accept nil and return quietly.
void createItemPromptWithProduct(int32_t id, SuPrompt& prompt) {
  cvdata::SuPromptLines lines(prompt);
  items().createItemPromptWithProduct(&recordOf(id), &lines);
}
void createItemPromptCommon(int32_t id, SuPrompt* prompt) {
  if (prompt == nullptr) return;
  cvdata::SuPromptLines lines(*prompt);
  items().createCommonItemPrompt(static_cast<uint32_t>(id), &lines);
}

// The title's name, nil for an id without a title.
luabind::object getTitleStr(lua_State* L, int32_t id) {
  const char* name = items().getTitleName(static_cast<uint32_t>(id));
  return name != nullptr ? luabind::object(L, name) : luabind::object();
}
// The script always receives a table, created here before the lookup fills it, so it can index the
// result without a nil test.
luabind::object getTitleGUIInfo(lua_State* L, int32_t id) {
  luabind::object table = luabind::newtable(L);
  items().luaGetTitleInfo(table, static_cast<uint32_t>(id));
  return table;
}

// The point's answer, or the neutral one with one Info line per name and
// run.
template <class Result, class Answer, class... Args>
Result ask(const Answer& answer, const char* name, Result neutral, Args... args) {
  // Result is deduced from the neutral value, so that argument fixes the type the feature's answer
  // is converted to. This is why callers spell out a typed null pointer or std::string() where a
  // bare nullptr or "" would deduce the wrong type.
  if (answer) return answer(args...);
  static std::set<std::string> told;
  // insert reports true only for a name not yet in the set, which limits the log to one line even
  // when a script asks every frame. The point itself is tested on each call, so a feature filled
  // in later takes effect at once.
  if (told.insert(name).second)
    LogInfo("[ItemScriptPoints]no feature yet: %s answers its neutral result\r\n", name);
  return neutral;
}

// The counterpart of ask for points without a result, since a void answer has no neutral value to
// return.
template <class Answer, class... Args>
void tell(const Answer& answer, const char* name, Args... args) {
  if (answer) {
    answer(args...);
    return;
  }
  // An empty function is passed on purpose: it forces ask into its unanswered branch, which writes
  // the Info line. The returned 0 is dropped. All calls from here share one set of names, so each
  // point needs a name of its own.
  ask(std::function<int()>(), name, 0);
}

ItemScriptPoints& points() { return itemScriptPoints(); }

int32_t getItemCount(uint32_t id) { return ask(points().getItemCount, "getItemCount", 0, id); }
int32_t getConditionItemCount(uint32_t id, int32_t kind, int32_t value) {
  return ask(points().getConditionItemCount, "getConditionItemCount", 0, id, kind, value);
}
int32_t invRoomCount() { return ask(points().getInvRoomCount, "getInvRoomCount", 0); }
// Nil for a slot of 150 or above, or at or past the room.
zephrin::Item* getInvItem(uint8_t slot) {
  // The fixed limit is tested first, so slots from 150 up never ask for the room. With a room of
  // 30, slot 29 is looked up and slot 30 is null. While no feature reports the room it is 0, and
  // every slot is null.
  if (slot >= 150 || slot >= invRoomCount()) return nullptr;
  return ask(points().getInvItem, "getInvItem", static_cast<zephrin::Item*>(nullptr), slot);
}
// The slot goes to the feature as given, without the limit and room tests of getInvItem.
bool isInvItemLocked(uint8_t slot) {
  return ask(points().isInvItemLocked, "isInvItemLocked", false, slot);
}
void setInvItemIsLock(uint8_t slot, bool locked) {
  tell(points().setInvItemIsLock, "setInvItemIsLock", slot, locked);
}
void doDropItem(uint8_t slot) { tell(points().dropItem, "dropItem", slot); }

// The remaining uses of an item id over the inventory's slots, locked
// slots only when asked.
int32_t getItemUseCount(uint32_t id, bool includeLocked) {
  if (id == 0) {
    LogError("[luaGetItemUseCount]: nItemID == 0! \r\n");
    return 0;
  }
  // The kind is checked on the table record before the inventory is walked, so an id of the wrong
  // kind is logged and answers 0 even when the player holds none.
  const uint32_t type = items().getItemInfo(id)->nType;
  if ((type & kUseCountKind) == 0) {
    LogError("[luaGetItemUseCount]: type(%d) is not ITEM_USE_NUMBER! \r\n", type);
    return 0;
  }
  // Summed in 64 bits so that many stacks cannot overflow the total; the return line then caps it
  // at INT32_MAX.
  int64_t uses = 0;
  const int32_t room = invRoomCount();
  // The bound of 150 also keeps the slot within uint8_t, so the casts below lose nothing.
  for (int32_t slot = 0; slot < room && slot < 150; ++slot) {
    const zephrin::Item* item = getInvItem(static_cast<uint8_t>(slot));
    if (item == nullptr || item->nID != id) continue;
    // The lock is asked only for slots that already match the id, which spares a call into the
    // inventory feature for every other slot.
    if (!includeLocked && isInvItemLocked(static_cast<uint8_t>(slot))) continue;
    uses += item->numberOfUses();
  }
  return uses > INT32_MAX ? INT32_MAX : static_cast<int32_t>(uses);
}

bool findEquip(uint32_t id, int32_t a, int32_t b) {
  return ask(points().findEquipRareLevel, "findEquipRareLevel", false, id, a, b);
}
// The answer comes from the data library's item-text world, not from ItemScriptPoints, and is
// asked with a null record because only kind and value are known here. The third argument is
// accepted from scripts but has no effect.
bool testUserCondition(uint8_t kind, uint32_t value, bool /*flag*/) {
  return ask(cvdata::GetItemTextWorld().testCondition, "testCondition", false, kind, value,
             static_cast<const zephrin::ItemInfoClient*>(nullptr));
}
// Ids outside 0..255 are not titles.
void setTitleInLua(int32_t id) {
  if (id < 0 || id > 255) return;
  tell(points().selectTitle, "selectTitle", id);
}
void updataEquipData() { tell(points().refreshUserHPMP, "refreshUserHPMP", 1); }
void showItemInfo(zephrin::Item* item) { tell(points().showItemInfo, "showItemInfo", item); }
void setManufactureShow(int32_t profession, int32_t subType) {
  tell(points().setManufactureProfession, "setManufactureProfession", profession, subType);
}
void setManufactureStop() { tell(points().bringManufactureToFront, "bringManufactureToFront"); }
// While no home feature is present the comparison is against 0, so every id except 0 answers
// false. The second argument is ignored.
bool isPlayerHome(int32_t id, int32_t /*unused*/) {
  return id == ask(points().homeId, "homeId", 0);
}

// The client forms of the records, for the scripts' classes "ItemInfoClient"
// and "ItemSetClient".
const zephrin::ItemInfoClient* getItemInfoClient(int32_t id) { return &recordOf(id); }
// Set ids are 16 bits wide: the cast keeps only the low half, so callers must pass 0 to 65535. An
// id of 65537 would look up set 1.
const cvdata::ItemSetClient* getItemSetClient(int32_t id) {
  return items().getItemSet(static_cast<uint16_t>(id));
}
void createItemPrompt4Buy(const zephrin::ItemInfoClient* record, SuPrompt* prompt) {
  if (record == nullptr || prompt == nullptr) return;
  cvdata::SuPromptLines lines(*prompt);
  items().createBuyItemPrompt(record, &lines, 0, 0, 0);
}
void createItemPrompt4Sell(const zephrin::ItemInfoClient* record, SuPrompt* prompt, int32_t count) {
  if (record == nullptr || prompt == nullptr) return;
  cvdata::SuPromptLines lines(*prompt);
  items().createReciptPrompt(record, &lines, count);
}

const zephrin::TitleInfo* getTitleInfo(int32_t id) {
  return items().getTitleInfo(static_cast<uint32_t>(id));
}
void showCompareEquipPrompt(int32_t id) {
  tell(points().compareEquip, "compareEquip", static_cast<uint32_t>(id), -1);
}
const char* makePriceString(int32_t a, int32_t b) {
  static std::string buffer;
  return kept(buffer, ask(points().makePriceString, "makePriceString", std::string(), a, b));
}
bool checkEquipMatch(int32_t flag, int32_t equipSlot, int32_t materialSlot) {
  return ask(points().checkEquipMatch, "checkEquipMatch", false, flag, equipSlot, materialSlot);
}
bool modeCheck(int32_t mode, int32_t first, int32_t second, int32_t value) {
  return ask(points().modeCheck, "modeCheck", false, mode, first, second, value);
}

// The item mall's recharge page; without the mall the string table's
// "MALL_RECHARGE_URL", opened by the desktop only when it is a web address.
void requestMallRecharge() {
  // A filled mall point takes over completely; the string table is consulted only without one.
  if (points().openMallRecharge) {
    points().openMallRecharge();
    return;
  }
  cvdata::StringResEntry* entry = strings().findEntry("MALL_RECHARGE_URL");
  if (entry == nullptr) return;
  // xdg-open also accepts file paths and other schemes, so the table's text is tested before it
  // becomes an argument. A refused text is logged and no process is started.
  if (!platform::IsOpenableWebAddress(entry->text)) {
    LogError("[requestMallRecharge] the recharge address is not a web address: not opened\r\n");
    return;
  }
  ask(points().startProcess, "startProcess", false,
      std::vector<std::string>{"xdg-open", entry->text});
}

// The script's rate as a whole number that fits; anything else as 0.
int32_t wholeRate(const luabind::object& value) {
  // The type must be a real Lua number: the string "5" gives 0 although Lua could convert it.
  if (luabind::type(value) != LUA_TNUMBER) return 0;
  const double number = luabind::object_cast<double>(value);
  // The range is tested before the cast because converting a double that does not fit into int32_t
  // is undefined. So 12 stays 12 and -3 stays -3, while 2.5, NaN and 3000000000 all become 0.
  if (!std::isfinite(number) || number != std::floor(number) || number < INT32_MIN ||
      number > INT32_MAX)
    return 0;
  return static_cast<int32_t>(number);
}
// Taking a luabind::object lets a value of any type reach wholeRate; an int32_t parameter would
// make a wrong type fail as a script error instead.
void setRateOfSendingItem(const luabind::object& rate) {
  tell(points().setMailItemRate, "setMailItemRate", wholeRate(rate));
}
void setRateOfSendingPet(const luabind::object& rate) {
  tell(points().setMailPetRate, "setMailPetRate", wholeRate(rate));
}

// Accepts 1 to INT32_MAX - 1. The setters ignore anything else without a log line, and the
// previous id stays in force.
bool homeItemIdAccepted(int32_t id) { return id >= 1 && id != INT32_MAX; }
int32_t getHomeDormPayItemId() { return homeItemIds().dormPay; }
int32_t getHomeApartmentItemId() { return homeItemIds().apartment; }
void setHomeDormPayItemId(int32_t id) {
  if (homeItemIdAccepted(id)) homeItemIds().dormPay = id;
}
void setHomeApartmentItemId(int32_t id) {
  if (homeItemIdAccepted(id)) homeItemIds().apartment = id;
}
bool checkShowHomeDebt() { return false; }

void requestItemInfo(int32_t a, int32_t b, int32_t c) {
  sendInfoRequest(kItemInfoRequest, a, b, c);
}
void requestPetInfo(int32_t a, int32_t b, int32_t c) { sendInfoRequest(kPetInfoRequest, a, b, c); }

// The first parameter is the script object itself, which lets a free function serve as the class's
// "show" method. It carries no state and is not read.
void showManufacture(const ManufactureDialogScript&, int32_t recipeKey, int32_t type) {
  tell(points().showManufacture, "showManufacture", recipeKey, type);
}

}  // namespace

luabind::scope manufactureDialogScope() {
  return luabind::class_<ManufactureDialogScript>("CDlgManufacture").def("show", &showManufacture);
}

int32_t calcCompositeGold(int32_t slot, int32_t mode) {
  // Checked before the cast to uint8_t, which would otherwise turn slot 256 into slot 0.
  // getInvItem then applies the tighter limits of 150 and the room.
  if (slot < 0 || slot > 255) return 0;
  const zephrin::Item* item = getInvItem(static_cast<uint8_t>(slot));
  if (item == nullptr || item->nID == 0) return 0;
  const zephrin::ItemInfoClient& record = recordOf(static_cast<int32_t>(item->nID));
  int32_t made = 0, filled = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    // A hole value of 0 means not made, 1 made but empty, and above 1 filled, so a filled hole
    // counts in both sums. Holes of 0, 1, 57 and 0 give made 2 and filled 1: mode 1 then uses a
    // count of 3, mode 2 a count of 2.
    made += item->hole(i) != 0 ? 1 : 0;
    filled += item->hole(i) > 1 ? 1 : 0;
  }
  int32_t formula = 0;
  double count = 0;
  switch (mode) {
    case 0:
    case 11:
      formula = 18;
      // Here the middle argument is the rarity as stored, without the added 1 of the two hole
      // modes.
      count = record._cRare;
      break;
    case 1:
      formula = 20;
      count = 1 + made;
      break;
    case 2:
      formula = 22;
      count = 1 + filled;
      break;
    default: return 0;
  }
  // Starts at 0 so that the price is 0 if the formula writes no result; the return value of
  // getResult is not consulted. The argument order is fixed for all three formulas: level, count,
  // next level id.
  double cost = 0;
  const double arguments[3] = {static_cast<double>(record._cLvl), count,
                               static_cast<double>(record._nNextLvlID)};
  double* const results[1] = {&cost};
  zephrin::FormulaManager::getInstance().getResult(formula, arguments, results);
  return compositeGoldOf(cost);
}

int32_t compositeGoldOf(double cost) {
  // Must come before the clamp: std::clamp would hand a NaN through to the cast, and would turn an
  // infinity into a limit price instead of 0.
  if (!std::isfinite(cost)) return 0;
  // Clamping first keeps the cast defined. A cost of 1234.9 becomes 1234, and 3000000000 becomes
  // 2147483647.
  return static_cast<int32_t>(std::clamp(cost, -2147483648.0, 2147483647.0));
}

// One object for the whole process, so an id set by a script is also what native callers read.
// Nothing here puts the defaults back.
HomeItemIds& homeItemIds() {
  static HomeItemIds ids;
  return ids;
}

bool sendInfoRequest(uint16_t id, int32_t a, int32_t b, int32_t c) {
  uint8_t bytes[11];
  // Writes the low bytes of a value, lowest first, by shifting, so the layout does not depend on
  // the machine's byte order. Id 1138 (0x0472) becomes 72 04.
  auto put = [&](size_t at, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(0, id, 2);
  put(2, static_cast<uint32_t>(a), 4);
  // Only the low byte of b travels: 300 is sent as 44. The offsets 0, 2, 6 and 7 leave no padding,
  // which copying a plain struct would introduce.
  put(6, static_cast<uint32_t>(b) & 0xFF, 1);
  put(7, static_cast<uint32_t>(c), 4);
  return sendClientMessage(bytes, sizeof bytes);
}

// Created on first use, so an owner may fill its points at any moment, even during static
// initialisation of another source file.
ItemScriptPoints& itemScriptPoints() {
  static ItemScriptPoints answers;
  return answers;
}

// These four give native code the same checks, neutral answers and Info lines as the script
// functions.
int32_t inventoryRoom() { return invRoomCount(); }
zephrin::Item* inventorySlot(uint8_t slot) { return getInvItem(slot); }
bool inventorySlotLocked(uint8_t slot) { return isInvItemLocked(slot); }
void setInventorySlotLocked(uint8_t slot, bool locked) { setInvItemIsLock(slot, locked); }

luabind::scope itemFunctions() {
  using luabind::def;
  // The comma operator of luabind::scope chains the entries into one scope in the written order.
  // The lua_State parameter of the title functions is supplied by luabind, so scripts pass only
  // the id. "getTitleStrByID" and "getTitleStr" are two names for one function.
  return def("GetItemCount", &getItemCount), def("GetConditionItemCount", &getConditionItemCount),
         // One argument: the plain count.
         def("GetConditionItemCount", &getItemCount), def("GetItemUseCount", &getItemUseCount),
         def("getInvItem", &getInvItem), def("setInvItemIsLock", &setInvItemIsLock),
         def("doDropItem", &doDropItem), def("FindEquip", &findEquip),
         def("testUserCondition", &testUserCondition), def("setTitleInLua", &setTitleInLua),
         def("updataEquipData", &updataEquipData), def("showItemInfo", &showItemInfo),
         def("SetManufactureShow", &setManufactureShow),
         def("SetManufactureStop", &setManufactureStop), def("isPlayerHome", &isPlayerHome),
         def("getItemInfo", &getItemInfo), def("getItemInfoByGemId", &getItemInfoByGemId),
         def("isEquipItem", &isEquipItem), def("isStackable", &isStackable),
         def("isHaveFunc", &isHaveFunc), def("getItemIconIDByItemID", &getItemIconIDByItemID),
         def("getRareColor", &getRareColor), def("createItemName", &createItemName),
         def("getConditionString", &getConditionString), def("makeGoldString", &makeGoldString),
         def("makeTokenString", &makeTokenString), def("makeChineseNumber", &makeChineseNumber),
         def("getPropertyString", &getPropertyString), def("Time2String", &time2String),
         def("getRaceString", &getRaceString), def("getSexString", &getSexString),
         def("getJobString", &getJobString), def("createItemPromptBase", &createItemPromptBase),
         def("createItemPrompt", &createItemPrompt),
         def("createItemPromptWithProduct", &createItemPromptWithProduct),
         def("createItemPromptCommon", &createItemPromptCommon),
         def("getTitleStrByID", &getTitleStr), def("getTitleStr", &getTitleStr),
         def("getTitleGUIInfo", &getTitleGUIInfo),
         def("SetRateOfSendingItem", &setRateOfSendingItem),
         def("SetRateOfSendingPet", &setRateOfSendingPet),
         def("getHomeDormPayItemId", &getHomeDormPayItemId),
         def("getHomeApartmentItemId", &getHomeApartmentItemId),
         def("setHomeDormPayItemId", &setHomeDormPayItemId),
         def("setHomeApartmentItemId", &setHomeApartmentItemId),
         def("checkShowHomeDebt", &checkShowHomeDebt), def("requestItemInfo", &requestItemInfo),
         def("requestPetInfo", &requestPetInfo), def("requestMallRecharge", &requestMallRecharge),
         def("GetItemInfoClient", &getItemInfoClient), def("GetItemSetClient", &getItemSetClient),
         def("createItemPrompt4Buy", &createItemPrompt4Buy),
         def("createItemPrompt4Sell", &createItemPrompt4Sell), def("getTitleInfo", &getTitleInfo),
         def("showCompareEquipPrompt", &showCompareEquipPrompt),
         def("makePriceString", &makePriceString), def("calcCompositeGold", &calcCompositeGold),
         def("checkEquipMatch", &checkEquipMatch), def("modeCheck", &modeCheck);
}

bool installItemFunctions() {
  // The static initialiser runs once, so repeated calls do not add the entry again, which would
  // write an Error line. Later calls return the first result, including a false one, without
  // another attempt.
  static const bool installed = addClientFunctions(FunctionGroup::Second, &itemFunctions);
  return installed;
}

}  // namespace cvbind
