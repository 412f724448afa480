// The item table's client functions.
#include "client/bindings/item_functions.h"

#include <lua.h>

#include <cstdint>
#include <luabind/luabind.hpp>
#include <string>

#include "client/bindings/client_function_groups.h"
#include "client/bindings/script_sender.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "script/lua_manager.h"
#include "zephrin/item.h"

namespace cvbind {
namespace {

using cvdata::ItemDBClient;
using cvdata::StringRes;
using orvix::engine::SuPrompt;

constexpr uint32_t kStackableKinds = 0x000E1000;

ItemDBClient& items() { return ItemDBClient::instance(); }
StringRes& strings() { return StringRes::instance(); }

const zephrin::ItemInfoClient& recordOf(int32_t id) {
  return *items().getItemInfo(static_cast<uint32_t>(id));
}

const zephrin::ItemInfoBase* getItemInfo(int32_t id) { return &recordOf(id); }
const zephrin::ItemInfoBase* getItemInfoByGemId(int32_t key) {
  return items().getItemInfoByKey(static_cast<uint32_t>(key));
}
bool isEquipItem(int32_t id) { return (recordOf(id).nType & ItemDBClient::kEquipmentBits) != 0; }
bool isStackable(int32_t id) { return (recordOf(id).nType & kStackableKinds) != 0; }
bool isHaveFunc(const zephrin::ItemInfoBase* record, int32_t functionId) {
  if (record == nullptr) return false;
  for (uint16_t function : record->functionId)
    if (function == functionId) return true;
  return false;
}
int32_t getItemIconIDByItemID(int32_t id) { return recordOf(id).wIcon; }
uint32_t getRareColor(int32_t rare) {
  return items().getItemInfoColor(static_cast<uint32_t>(rare) + 1u);
}
std::string createItemName(const zephrin::Item* item) {
  if (item == nullptr) return {};
  return items().createItemName(items().getItemInfo(item->nID));
}

// A text answer kept in the function's own buffer until its next call.
const char* kept(std::string& buffer, const std::string& text) {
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
luabind::object getTitleGUIInfo(lua_State* L, int32_t id) {
  luabind::object table = luabind::newtable(L);
  items().luaGetTitleInfo(table, static_cast<uint32_t>(id));
  return table;
}

// The limits hold the rate; a value outside them changes nothing.
void setRateOfSendingItem(int32_t rate) {
  if (rate >= 2 && rate <= 100) mailRates().item = rate;
}
void setRateOfSendingPet(int32_t rate) {
  if (rate >= 2 && rate <= 9999) mailRates().pet = rate;
}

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

}  // namespace

MailRates& mailRates() {
  static MailRates rates;
  return rates;
}

HomeItemIds& homeItemIds() {
  static HomeItemIds ids;
  return ids;
}

bool sendInfoRequest(uint16_t id, int32_t a, int32_t b, int32_t c) {
  uint8_t bytes[11];
  auto put = [&](size_t at, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(0, id, 2);
  put(2, static_cast<uint32_t>(a), 4);
  put(6, static_cast<uint32_t>(b) & 0xFF, 1);
  put(7, static_cast<uint32_t>(c), 4);
  return sendClientMessage(bytes, sizeof bytes);
}

luabind::scope itemFunctions() {
  using luabind::def;
  return def("getItemInfo", &getItemInfo), def("getItemInfoByGemId", &getItemInfoByGemId),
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
         def("requestPetInfo", &requestPetInfo);
}

bool installItemFunctions() {
  static const bool installed = addClientFunctions(FunctionGroup::Second, &itemFunctions);
  return installed;
}

}  // namespace cvbind
