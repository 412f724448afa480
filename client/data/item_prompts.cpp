// The tooltip variants around the common body: an instance's own part and
// whole tooltip, the sell, sale, purchase and type tooltips, recipe texts
// and the title prompts, and the sell value of an instance.
#include <cmath>
#include <cstring>
#include <list>
#include <string>

#include <luabind/luabind.hpp>

#include "client/data/item_db.h"
#include "client/data/item_texts.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "item_text_world.h"
#include "script_calls.h"
#include "tooltip_lines.h"
#include "zephrin/formula_manager.h"
#include "zephrin/item.h"
#include "zephrin/profession.h"

namespace cvdata {
namespace {

using namespace tooltip;

constexpr uint32_t kUnidentifiedColour = 0xFF0000FF;
constexpr int32_t kSellFormula = 26;
constexpr const char* kWithProduct = "[ItemDBClient::createItemPromptWithProduct]";
// Also the label under which createItemPromptPersonal and addRecipeText have the extra data made,
// not just the tooltip it names.
constexpr const char* kSellTooltip = "ItemDBClient::createReciptPrompt";
constexpr const char* kScoreLabel = "g_getEquipScoreStr";
constexpr const char* kMultiply = "\xC3\x97 %d";  // "× %d"

bool isEquipment(const zephrin::ItemInfoClient& record) {
  return (record.nType & ItemDBClient::kEquipmentBits) != 0;
}

// An amount that a money or time text shows, held to the signed range.
int32_t heldAmount(int64_t amount) {
  // Held at the limits and not wrapped, so a large amount never turns negative in a text:
  // 3000000000 shows as 2147483647.
  if (amount > INT32_MAX) return INT32_MAX;
  if (amount < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(amount);
}

std::string timeText(int64_t seconds) {
  return StringRes::instance().getTimeString(heldAmount(seconds));
}

// Has the scripts hold the extra data of an item type for the argument-
// less "ItemManager" calls.
template <class... Args>
void makeItemExtra(const char* label, Args... args) {
  // The held data is state shared with the scripts. Callers build the tooltip right after this
  // call and then use world::clearItemExtraPrompt, so that one type's data does not colour the
  // next tooltip.
  orvix::script::ScriptCallResult(label, false, [&](lua_State* L) -> bool {
    return CallDottedOnStack(L, "ItemManager.MakeItemExtraNeedByID", args...);
  });
}

// The same for the product tooltip, with the table and function checked
// under their labels.
template <class... Args>
void makeCheckedItemExtra(Args... args) {
  // Built once for each list of argument types, as the statics belong to the template's instance.
  static const std::string table = std::string(kWithProduct) + " - ItemManager";
  static const std::string function = table + ".MakeItemExtraNeedByID";
  orvix::script::ScriptCallResult(function.c_str(), false, [&](lua_State* L) -> bool {
    if (!PushTableFunction(L, "ItemManager", "MakeItemExtraNeedByID", table.c_str(),
                           function.c_str()))
      return false;
    (PushArgument(L, args), ...);
    // The comma fold pushes the arguments from left to right, so their number is exactly the
    // pack's size. No results are asked for; on failure luabind::error is thrown with the state
    // that holds the message.
    if (lua_pcall(L, static_cast<int>(sizeof...(Args)), 0, 0) != 0) throw luabind::error(L);
    return true;
  });
}

// With an instance the script scores that item; without one it is called with no argument. If it
// gives no answer, neither the colour nor a line is written.
void equipScoreLine(Lines& lines, const zephrin::Item* instance) {
  std::string score;
  const bool answered =
      instance != nullptr
          ? CallDottedText("ItemManager.getEquipScoreStr", kScoreLabel, score, instance)
          : CallDottedText("ItemManager.getEquipScoreStr", kScoreLabel, score);
  if (!answered) return;
  lines.colour(kPromptDefaultColour);
  lines.line(score);
}

// Frozen, the time left as it stands; otherwise what remains on the
// server clock. A positive time counts in real time, a negative one in
// online time; keys 26/27 frozen, 28/29 running.
void timeLines(Lines& lines, const zephrin::Item& instance, ItemDBClient& table) {
  const int32_t time = instance.nTime;
  const bool frozen = instance.bFreeze;
  const int64_t shown = frozen ? int64_t{time} : int64_t{instance.getTimeRemain()};
  // A time of 0 stands for an item without a limit, and nothing left on the clock also writes no
  // lines.
  if (time == 0 || shown == 0) return;
  const bool daily = time > 0;
  static const char* const keys[2][2] = {
      {"STRING_ITEM_REMAIN_TIME_ONLINE", "STRING_ITEM_REMAIN_TIME_DAILY"},
      {"STRING_ITEM_FREEZE_TIME_ONLINE", "STRING_ITEM_FREEZE_TIME_DAILY"}};
  lines.empties(2);
  // Daily is one below online in each pair: a running daily time gives 29 - 1 = 28, a frozen
  // online one 27 - 0 = 27.
  lines.colour(table.getItemInfoColor((frozen ? 27 : 29) - (daily ? 1 : 0)));
  // The two flags serve as indexes, frozen for the row and daily for the column, so the order of
  // the key table must match them.
  lines.keyLine(keys[frozen][daily], {timeText(shown)});
}

// The non-empty function texts of a title, in order.
std::list<std::string> titleFunctionTexts(const zephrin::TitleInfoClient& title) {
  std::list<std::string> texts;
  // The first function id of 0 ends the list, so a slot behind a gap is not read.
  for (int k = 0; k < 3 && title.func[k] != 0; ++k) {
    std::string text;
    // A title has no item behind it, hence the null instance and the zero quality, rarity and flow
    // value. Function kinds that need an instance come back empty and are dropped below.
    ItemDB::getFuncString(text, title.func[k], title.valueX[k], title.valueY[k], nullptr, 0, 0, 0,
                          false);
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

}  // namespace

// Equipment with an instance is priced by a formula over its wear; other types, and a bare type
// without an instance, give the price in the record. The result is for one item, so stacks are
// multiplied by the caller.
int32_t getItemSellValue(const zephrin::Item* instance, const zephrin::ItemInfoClient* record) {
  if (record == nullptr) return 0;
  const double price = static_cast<double>(record->priceSoldToNpc);
  if (instance == nullptr || (record->nType & ItemDBClient::kEquipmentBits) == 0)
    return heldAmount(record->priceSoldToNpc);
  // Starts as the record's price, so that price stands if the formula writes no result.
  double value = price;
  // The formula takes its arguments by position: price, the instance's present count or endurance,
  // then its present endurance limit.
  const double arguments[] = {price, static_cast<double>(instance->wCountOrEndure),
                              static_cast<double>(instance->wCurrEndureMax)};
  double* const results[] = {&value};
  zephrin::FormulaManager::getInstance().getResult(kSellFormula, arguments, results);
  // Must come before the comparisons: a NaN fails both of them and would reach the cast, which is
  // undefined for it. The plain price is used instead.
  if (!std::isfinite(value)) value = price;
  if (value <= 0.0) return 0;
  // The upper limit is tested before the cast because converting a double beyond the int32 range
  // is undefined. What remains is cut to a whole number: 12.9 gives 12.
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Builds the whole tooltip of an instance: common body, personal part, then the stall price. False
// means that nothing was written; a stall price of 0 leaves out the last part and still returns
// true.
bool ItemDBClient::createItemPrompt(const zephrin::Item* instance, IPromptLines* prompt,
                                    uint32_t stallPrice, const WornItems* worn, uint32_t count) {
  if (instance == nullptr || prompt == nullptr || instance->nID == 0) return false;
  const zephrin::ItemInfoClient* record = getItemInfo(instance->nID);
  createItemPromptBase(record, prompt, instance, worn, 0, -1);
  createItemPromptPersonal(instance, record, prompt, static_cast<uint16_t>(count));
  if (stallPrice == 0) return true;
  Lines lines(*prompt);
  // Key 25 marks a price above the player's money; a price equal to it can still be paid and keeps
  // key 21.
  lines.colour(getItemInfoColor(stallPrice > world::playerMoney() ? 25 : 21));
  const std::string money = moneyText(heldAmount(stallPrice));
  lines.empty();
  if ((record->nType & kStackable) != 0) {
    // Only the low 16 bits of count matter here, and 0 means the instance's own count.
    const uint16_t n =
        (count & 0xFFFF) != 0 ? static_cast<uint16_t>(count) : instance->wCountOrEndure;
    // A count given by the caller uses the stack form even for 1, while a lone item with count 0
    // falls through to the plain price. The money is shown as passed in and is not multiplied by
    // n.
    if (count != 0 || n >= 2) {
      lines.keyLine("STRING_STALLITEM_PRICE_STACK", {n, money});
      return true;
    }
  }
  lines.keyLine("STRING_STALLITEM_PRICE", {money});
  return true;
}

// Adds the lines that depend on this one item. pendingProduct_ ties it to addRecipeText: that
// method leaves a recipe's product there, and this one shows the product and sets it back to -1,
// the mark for none.
void ItemDBClient::createItemPromptPersonal(const zephrin::Item* instance,
                                            const zephrin::ItemInfoClient* record,
                                            IPromptLines* prompt, uint16_t count) {
  if (instance == nullptr || record == nullptr || prompt == nullptr || instance->nID == 0) return;
  Lines lines(*prompt);
  // The name may fill its array without a closing zero, so the length is bounded by the array's
  // size.
  const std::string signature(instance->name, strnlen(instance->name, sizeof instance->name));
  if (!signature.empty()) {
    lines.empties(2);
    lines.colour(getItemInfoColor(22));
    lines.keyLine(world::canBeSigned(*instance) ? "STRING_ITEM_SIGN" : "STRING_ITEM_CREATOR",
                  {signature});
  }
  const bool equipment = isEquipment(*record);
  if (equipment) {
    // Starts as true, and the line needs both an answer and a "no" from the script. A failed call
    // therefore does not mark the item as unidentified.
    bool identified = true;
    if (CallDottedBool("ItemManager.getItemIdentify", kPersonal, identified) && !identified) {
      lines.colour(kUnidentifiedColour);
      lines.keyTextLine("ITEM_UNIDENTIFY");
    }
  }
  // The condition is tested again on each turn, and the reset at the end of the body stops the
  // loop. At most one product is shown, even if several slots hold the recipe function.
  for (int i = 0; i < 8 && pendingProduct_ != -1; ++i) {
    if (record->functionId[i] != kRecipeFunction) continue;
    const zephrin::ItemInfoClient* product = getItemInfo(static_cast<uint32_t>(pendingProduct_));
    // Asked before makeItemExtra, because that call gives the scripts the product's data in place
    // of what they hold now.
    const int32_t rarity = itemManagerNumber("getItemRareLevel");
    makeItemExtra(kSellTooltip, product->nID, rarity);
    lines.empties(4);
    createItemPromptBase(product, prompt, nullptr, nullptr, 0, rarity);
    world::clearItemExtraPrompt();
    pendingProduct_ = -1;
  }
  if (equipment) {
    lines.colour(kPromptDefaultColour);
    lines.keyLine("ITEM_LEVEL", {record->_cLvl});
    equipScoreLine(lines, instance);
  }
  if (record->priceSoldToNpc != 0) {
    const bool stackable = (record->nType & kStackable) != 0;
    // A count of 0 means the instance's own. For 1000 pieces at 3000000 each the total of
    // 3000000000 is held at 2147483647.
    const uint16_t n = count != 0 ? count : instance->wCountOrEndure;
    // A stack's total is worked in 64 bits and held, as money texts are.
    const int32_t total = stackable ? heldAmount(int64_t{n} * record->priceSoldToNpc)
                                    : getItemSellValue(instance, record);
    lines.empties(2);
    lines.colour(getItemInfoColor(world::shopPriceColourKey(21)));
    const std::string money = moneyText(total);
    // A type with the stackable bit but a limit of 1 uses the form without a number.
    if (stackable && record->wCountOrEndureMax > 1)
      lines.keyLine("STRING_ITEM_SELLPRICE_N", {n, money});
    else
      lines.keyLine("STRING_ITEM_SELLPRICE", {money});
  }
  timeLines(lines, *instance, *this);
  std::string luck;
  int kind = LUA_TNONE;
  callScriptText("ItemManager", "getItemLuckPeople",
                 "[ItemDBClient::createItemPromptPersonal] - ItemManager",
                 "[ItemDBClient::createItemPromptPersonal] - ItemManager.getItemLuckPeople",
                 kPersonal, luck, kind);
  // The text stays empty when the script has nothing to say, and then no line is written.
  if (!luck.empty()) lines.keyLine("STRING_LUCK_PEOPLE", {luck});
}

// The tooltip of a bare item type. With no instance there is no wear to reckon with, so the sell
// price is the record's own.
void ItemDBClient::createReciptPrompt(const zephrin::ItemInfoClient* record, IPromptLines* prompt,
                                      int32_t rarity) {
  if (record == nullptr || prompt == nullptr || record->nID == 0) return;
  Lines lines(*prompt);
  // The extra data must be in place before the common body is built and is cleared straight after
  // it.
  makeItemExtra(kSellTooltip, record->nID);
  createItemPromptBase(record, prompt, nullptr, nullptr, 0, rarity);
  world::clearItemExtraPrompt();
  if (isEquipment(*record)) equipScoreLine(lines, nullptr);
  if (record->priceSoldToNpc == 0) return;
  lines.empty();
  lines.colour(getItemInfoColor(21));
  lines.keyLine("STRING_ITEM_SELLPRICE", {moneyText(heldAmount(record->priceSoldToNpc))});
}

void ItemDBClient::createSaleItemPrompt(const SaleItemEntry* entry, IPromptLines* prompt) {
  if (entry == nullptr || prompt == nullptr || entry->item.nID == 0) return;
  Lines lines(*prompt);
  const zephrin::ItemInfoClient* record = getItemInfo(entry->item.nID);
  createItemPromptBase(record, prompt, &entry->item, nullptr, 0, -1);
  lines.empty();
  createItemPromptPersonal(&entry->item, record, prompt, 0);
  // Containers are left out. For each recipe slot, valueX is the profession and valueY the recipe
  // id. The flags keep the present colour, which overrides colouring by skill, and leave out the
  // product's tooltip.
  if ((record->nType & kContainer) == 0)
    for (int i = 0; i < 8; ++i)
      if (record->functionId[i] == kRecipeFunction)
        addRecipeText(static_cast<int32_t>(record->valueX[i]),
                      static_cast<uint16_t>(record->valueY[i]), prompt, true, true, false);
  // The same rule as for stall prices: a price equal to the player's money still counts as
  // payable.
  lines.colour(getItemInfoColor(entry->price <= world::playerMoney() ? 21 : 25));
  lines.keyLine("STRING_SALEITEM_PRICE", {moneyText(heldAmount(entry->price))});
}

// Builds a type's tooltip and, if a recipe left its product in pendingProduct_, the product's
// tooltip below it. False comes back before any extra data is made, so the clearing at the end
// matches every path that made some.
bool ItemDBClient::createItemPromptWithProduct(const zephrin::ItemInfoClient* record,
                                               IPromptLines* prompt) {
  if (record == nullptr || prompt == nullptr || record->nID == 0) return false;
  makeCheckedItemExtra(record->nID);
  createItemPromptBase(record, prompt, nullptr, nullptr, 0, -1);
  if (pendingProduct_ != -1) {
    static const std::string rareLabel =
        std::string(kWithProduct) + " - ItemManager.getItemRareLevel";
    // -1 is the value that the other tooltip calls pass when no rarity is given.
    int32_t rarity = -1;
    CallDottedNumber("ItemManager.getItemRareLevel", rareLabel.c_str(), rarity);
    // Copied before the second body is built, so the id used for the script data and for the
    // record is the same.
    const uint32_t product = static_cast<uint32_t>(pendingProduct_);
    makeCheckedItemExtra(product, rarity);
    createItemPromptBase(getItemInfo(product), prompt, nullptr, nullptr, 0, -1);
    // Reset only after the product's own tooltip, so a product left pending while that one was
    // built is dropped too and cannot show up in a later tooltip.
    pendingProduct_ = -1;
  }
  world::clearItemExtraPrompt();
  return true;
}

bool ItemDBClient::createBuyItemPrompt(const zephrin::ItemInfoClient* record, IPromptLines* prompt,
                                       int32_t /*ignored*/, int32_t timeLimit, int32_t priceLines) {
  if (!createItemPromptWithProduct(record, prompt)) return false;
  Lines lines(*prompt);
  // The sign tells the kind of limit, as with an item's own time: positive for real time, negative
  // for online time. A limit of 0 adds no line.
  if (timeLimit >= 1) {
    lines.colour(getItemInfoColor(23));
    lines.keyLine("STRING_ITEM_TIME_LIMITE", {timeText(timeLimit)});
  } else if (timeLimit < 0) {
    lines.colour(getItemInfoColor(24));
    // Widened before the sign is turned, since negating -2147483648 in 32 bits overflows. The
    // 64-bit result 2147483648 is then held at 2147483647.
    lines.keyLine("STRING_ITEM_TIME_LIMITE_online", {timeText(-int64_t{timeLimit})});
  }
  // Writes just a blank line. priceLines is tested for being non-zero and its size is not used.
  if (priceLines != 0 || record->price != 0) lines.empty();
  return true;
}

bool ItemDBClient::createCommonItemPrompt(uint32_t id, IPromptLines* prompt) {
  const zephrin::ItemInfoClient* record = getItemInfo(id);
  // Also the null check for an unknown id: it returns false for a null record, so the record can
  // be read below.
  if (!createItemPromptWithProduct(record, prompt)) return false;
  if (record->price != 0) Lines(*prompt).empty();
  if (isEquipment(*record)) world::addEquipComparePrompt(id, -1, *prompt);
  return true;
}

// Writes the materials and the product of one recipe and leaves the product in pendingProduct_. An
// unknown recipe or a null prompt returns early and leaves the pending value as it was.
void ItemDBClient::addRecipeText(int32_t professionType, uint16_t recipeId, IPromptLines* prompt,
                                 bool colourBySkill, bool keepColour, bool withProduct) {
  if (prompt == nullptr) return;
  // The key holds the profession in the upper and the recipe id in the lower 16 bits: profession 2
  // with recipe 5 is 0x00020005.
  const ManufactureRecipeInfo* recipe =
      getManufactureRecipeByKey(static_cast<uint32_t>(professionType) << 16 | recipeId);
  if (recipe == nullptr) return;
  Lines lines(*prompt);
  if (!keepColour) {
    uint32_t colour = kPromptDefaultColour;
    if (colourBySkill) {
      const auto type = static_cast<uint32_t>(professionType);
      // How many levels the player stands above the recipe, whose experience value is first turned
      // into a level of the same profession.
      const int64_t d =
          int64_t{world::professionLevel(type)} - zephrin::Profession::exp2Level(type, recipe->exp);
      // Differences of 0, 1 and 2 have their own colours. All others share the last one, including
      // negative ones, where the player is below the recipe's level: level 5 against 4 gives
      // 0xFFFF00FF, 3 against 4 gives 0x888888FF.
      colour = d == 0 ? 0xFF8800FF : d == 1 ? 0xFFFF00FF : d == 2 ? 0x00FF00FF : 0x888888FF;
    }
    lines.colour(colour);
  }
  std::string materials = keyText("RECIPE_MATERIAL");
  // The first material id of 0 ends the list, so later entries are not read.
  for (int i = 0; i < 6 && recipe->materials[i] != 0; ++i) {
    if (i > 0) materials += keyText("DIVISION_SYMBOL");
    if (i == 3) materials += "\n         ";  // the fourth material starts a new line
    materials += getItemInfo(recipe->materials[i])->sName;
    materials += FormatText(kMultiply, {recipe->materialCounts[i]});
  }
  lines.line(materials);
  int products = 0;
  for (uint32_t product : recipe->products) products += product != 0 ? 1 : 0;
  // The third product is the one named; the others only count.
  const uint32_t named = recipe->products[2];
  std::string product = keyText("RECIPE_PRODUCT") + getItemInfo(named)->sName;
  if (products > 1) product += keyText("RECIPE_PRODUCT_MORE");
  lines.line(product);
  // Set even when the product's tooltip is built below. createItemPromptPersonal and
  // createItemPromptWithProduct are the ones that use the value up and put -1 back.
  pendingProduct_ = static_cast<int32_t>(named);
  if (!withProduct) return;
  makeItemExtra(kSellTooltip, named);
  lines.empties(4);
  // The cast keeps the rarity within 0 to 255, so the body never takes it for the -1 of an unset
  // rarity.
  createItemPromptBase(getItemInfo(named), prompt, nullptr, nullptr, 0,
                       static_cast<uint8_t>(recipe->rare));
  world::clearItemExtraPrompt();
}

// Builds a title's tooltip: name, function texts in pairs, the two conditions and the script's
// time text. An unknown title or a null prompt gives false with nothing written.
bool ItemDBClient::createTitlePrompt(uint32_t titleId, IPromptLines* prompt) {
  const zephrin::TitleInfoClient* title = getTitleInfo(titleId);
  if (title == nullptr || prompt == nullptr) return false;
  Lines lines(*prompt);
  lines.line(title->name);
  std::list<std::string> texts = titleFunctionTexts(*title);
  addPromptLinesInPairs(texts, *prompt);
  for (int k = 0; k < 2; ++k) {
    // Key 12 is for a condition that is met, 13 for one that is not. The colour is set even if the
    // condition has no text; the next turn sets its own.
    lines.colour(getItemInfoColor(
        world::testCondition(title->condition[k], title->conditionValue[k], nullptr) ? 12 : 13));
    std::string text;
    getConditionString(text, title->condition[k], title->conditionValue[k], false, "", "");
    if (!text.empty()) lines.line(text);
  }
  // Without a running script state the time line is left out, and the tooltip still counts as
  // built.
  if (LuaManager::getInstance()->getCurrentState() != nullptr) {
    std::string time;
    if (CallDottedText("Buffer.getTitleTime", "cDlgListboxTitle::createPromptInfo", time, titleId))
      lines.line(time);
  }
  return true;
}

// Fills the caller's table with the same content as createTitlePrompt, but as fields for the
// scripts to lay out. A wrong argument type or an unknown title leaves the table untouched.
void ItemDBClient::luaGetTitleInfo(const luabind::object& table, uint32_t titleId) {
  if (!LuaManager::getInstance()->checkObjType(
          table, LUA_TTABLE, true, "[ItemDBClient::luaGetTitleInfo]: luabind::object& objTable"))
    return;
  const zephrin::TitleInfoClient* title = getTitleInfo(titleId);
  if (title == nullptr) return;
  lua_State* L = table.interpreter();
  std::string property;
  // Each text ends with a line break, the last one too. A title without functions still gets the
  // field, as an empty string.
  for (const std::string& text : titleFunctionTexts(*title)) property += text + "\n";
  table["property"] = property;
  for (int k = 0; k < 2; ++k) {
    // Each condition gets a table of its own, stored under 1 and 2 as Lua lists count from one.
    // bCanUse is set in both, while sCondition is nil when there is no text.
    luabind::object condition = luabind::newtable(L);
    condition["bCanUse"] =
        world::testCondition(title->condition[k], title->conditionValue[k], nullptr);
    std::string text;
    getConditionString(text, title->condition[k], title->conditionValue[k], false, "", "");
    if (!text.empty()) condition["sCondition"] = text;
    table[k + 1] = condition;
  }
  // Left out when empty, so scripts read nil and not an empty string.
  if (!title->description.empty()) table["info"] = title->description;
}

}  // namespace cvdata
