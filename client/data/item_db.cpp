// The item table: items and gem keys from item.bin or item.xml, item sets,
// titles and item-info colours.
#include "client/data/item_db.h"

#include <tinyxml.h>

#include <cmath>

#include <luabind/luabind.hpp>

#include "client/data/item_record.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvdata {
namespace {

// Loads the item, set, title and colour tables from the data folder when they are first needed and
// answers lookups by id. The first item lookup reads item.bin, or item.xml when that is missing,
// fills the gem keys in the same pass and then reads the colours. Items and sets count as loaded
// once their map holds something, so an empty result is tried again, while titles are tried once.
// Unknown items give a default record; unknown sets and titles give null. The rest builds display
// texts: item names finished by the scripts, paired prompt lines and ratio texts.
void startWithEightBuckets(auto& map) {
  map.max_load_factor(1.0f);
  map.rehash(8);
}

}  // namespace

// Slot i of an array is read from the attributes numbered i + 1, so useCondition[0] comes from
// "condition1".
void ReadItemElement(const TiXmlElement& element, zephrin::ItemInfoClient& info) {
  ReadField(element, "id", info.nID);
  ReadField(element, "nNextLvlId", info._nNextLvlID);
  ReadField(element, "nNextQualityId", info._nNextQualityID);
  ReadField(element, "setid", info._wSetID);
  ReadField(element, "level", info._cLvl);
  ReadField(element, "type", info.nType);
  ReadField(element, "rare", info._cRare);
  ReadField(element, "price", info.price);
  ReadField(element, "price_sold_to_npc", info.priceSoldToNpc);
  ReadField(element, "countorenduremax", info.wCountOrEndureMax);
  ReadField(element, "needoccasion", info.needOccasion);
  ReadField(element, "targetsort", info._nTargetSort);
  ReadField(element, "needtarget", info._wNeedTarget);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    ReadField(element, ("condition" + n).c_str(), info.useCondition[i]);
    ReadField(element, ("conditionvalue" + n).c_str(), info.useConditionValue[i]);
  }
  // Functions in order; the first absent one ends them.
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i + 1);
    // A gap hides what follows it: with func1 and func3 but no func2, func3 is not read.
    if (!ReadField(element, ("func" + n).c_str(), info.functionId[i])) break;
    ReadField(element, ("valuex" + n).c_str(), info.valueX[i]);
    ReadField(element, ("valuey" + n).c_str(), info.valueY[i]);
  }
  ReadField(element, "flag", info.flags);
  ReadField(element, "need_race", info.needRace);
  ReadField(element, "cdid", info.cooldownId);
  ReadField(element, "timeslice", info.timeSlice);
  const char* name = element.Attribute("name");
  // Attribute gives null for an absent attribute, which must not reach a std::string; a nameless
  // item gets the NAME_NULL text instead.
  info.sName = name != nullptr ? name : StringRes::instance().getString("NAME_NULL");
  const char* desc = element.Attribute("desc");
  info.sDesc = desc != nullptr ? desc : "";
  ReadField(element, "icon", info.wIcon);
  ReadField(element, "sound", info.wSoundPick);
  ReadField(element, "show", info.wShow);
}

ItemDBClient& ItemDBClient::instance() {
  static ItemDBClient table;
  return table;
}

ItemDBClient::ItemDBClient() {
  startWithEightBuckets(itemSets_);
  startWithEightBuckets(items_);
}

// A later record with the same id replaces the earlier one.
void ItemDBClient::store(const zephrin::ItemInfoClient& info) { items_[info.nID] = info; }

void ItemDBClient::loadItemsWhenEmpty() {
  if (!items_.empty()) return;
  // The XML is read only when item.bin is missing. A binary file that is too large or ends early
  // still counts as handled, so the two sources are not mixed.
  if (!loadItemInfoBin()) loadItemInfo();
  // The colours are loaded along with the items; getItemInfoColor itself starts no load.
  loadItemInfoColor();
}

// The pointer is never null and belongs to the table.
const zephrin::ItemInfoClient* ItemDBClient::getItemInfo(uint32_t id) {
  loadItemsWhenEmpty();
  const auto found = items_.find(id);
  return found != items_.end() ? &found->second : &default_;
}

const zephrin::ItemInfoClient* ItemDBClient::getItemInfoByKey(uint32_t key) {
  // Must come before the search, because the gem keys are filled by the item load.
  loadItemsWhenEmpty();
  // Only the low 16 bits of the key count: 0x00120034 is looked up as 0x34. An unknown key falls
  // back to item id 0.
  const auto found = gemKeys_.find(key & 0xFFFF);
  return getItemInfo(found != gemKeys_.end() ? found->second : 0);
}

// False means that the file is missing and sends the caller to the XML. A cut file gives true, and
// the items read before the cut stay in use.
bool ItemDBClient::loadItemInfoBin() {
  std::string bytes;
  // Read as bytes: the text mode would drop the CR of a CR LF inside a record.
  const ReadResult read = ReadVirtualFile(DataFilePath("item.bin").c_str(), bytes, binLog_);
  if (read == ReadResult::Missing) return false;
  if (read == ReadResult::TooLarge) return true;  // refused; tried again at the next lookup
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  bool cut = false;
  // Records lie end to end, and each one's decoded size leads to the next. The position moves only
  // after a record is stored, so on a cut it still marks the start of the broken record, which the
  // log line reports.
  while (at < bytes.size()) {
    zephrin::ItemInfoClient info;
    size_t used = 0;
    const ItemRecordRead result = DecodeItemRecord(data + at, bytes.size() - at, info, used);
    // Nothing of this record is used, neither its gem keys nor the item.
    if (result == ItemRecordRead::NoBase) {
      cut = true;
      break;
    }
    // Runs before the check for cut texts, so a record whose texts are cut still registers its gem
    // keys although the item itself is not stored.
    for (int i = 0; i < 8; ++i)
      if (info.functionId[i] == kGemFunction) gemKeys_[info.valueX[i]] = info.nID;
    if (result == ItemRecordRead::CutTexts) {
      cut = true;
      break;
    }
    store(info);
    at += used;
  }
  if (cut) {
    if (binLog_.first("cut"))
      orvix::kernel::LogError(
          "[StreamBuffer::Read] item.bin ends inside the record at byte %zu\r\n", at);
  } else if (!items_.empty()) {
    // Reached only when the file was read to its end and the table holds items; an empty file does
    // not count as a success.
    binLog_.succeeded();
  }
  return true;
}

bool ItemDBClient::loadItemInfo() {
  TiXmlDocument document;
  LoadDataXml("item.xml", document, xmlLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    if (xmlLog_.first("no root"))
      orvix::kernel::LogInfo("[ItemDBClient::loadItemInfo]no root item. \n");
    return false;
  }
  xmlLog_.succeeded();
  for (const TiXmlElement* element = root->FirstChildElement("item"); element != nullptr;
       element = element->NextSiblingElement("item")) {
    zephrin::ItemInfoClient info;
    ReadItemElement(*element, info);
    // A gem function in any of the eight slots makes that slot's valueX a key to this item. If two
    // items share a key, the later one wins.
    for (int i = 0; i < 8; ++i)
      if (info.functionId[i] == kGemFunction) gemKeys_[info.valueX[i]] = info.nID;
    store(info);
  }
  return true;
}

// Returns null for an unknown id, so callers must check, unlike with getItemInfo.
const ItemSetClient* ItemDBClient::getItemSet(uint16_t id) {
  if (itemSets_.empty()) loadItemSet();
  const auto found = itemSets_.find(id);
  return found != itemSets_.end() ? &found->second : nullptr;
}

bool ItemDBClient::loadItemSet() {
  TiXmlDocument document;
  LoadDataXml("ItemSet.xml", document, setLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    if (setLog_.first("no root"))
      orvix::kernel::LogInfo("[ItemDBClient::loadItemSet]no root set. \n");
    return false;
  }
  setLog_.succeeded();
  // Cleared only after the root was found, so a failed load leaves the table as it was.
  itemSets_.clear();
  startWithEightBuckets(itemSets_);
  for (const TiXmlElement* element = root->FirstChildElement("itemset"); element != nullptr;
       element = element->NextSiblingElement("itemset")) {
    ItemSetClient set;
    ReadField(*element, "id", set.id);
    for (int i = 0; i < 4; ++i) {
      // The function attributes start at number 2: slots 0 to 3 are func2 to func5. The first
      // absent one ends the list.
      const std::string n = std::to_string(i + 2);
      if (!ReadField(*element, ("func" + n).c_str(), set.functionId[i])) break;
      ReadField(*element, ("valuex" + n).c_str(), set.valueX[i]);
      ReadField(*element, ("valuey" + n).c_str(), set.valueY[i]);
    }
    if (const char* name = element->Attribute("name")) set.name = name;
    for (int i = 0; i < 5; ++i)
      if (!ReadField(*element, ("item" + std::to_string(i + 1)).c_str(), set.items[i])) break;
    for (int i = 0; i < 5; ++i) {
      const char* effect = element->Attribute(("embed_effect" + std::to_string(i + 1)).c_str());
      if (effect == nullptr) break;
      set.embedEffects[i] = effect;
    }
    itemSets_[set.id] = set;
  }
  return true;
}

const zephrin::TitleInfoClient* ItemDBClient::getTitleInfo(uint32_t id) {
  if (!titlesLoaded_) {
    loadTitleInfo();
    // Set whatever the load returned, so a missing or broken title file is not read again at each
    // lookup.
    titlesLoaded_ = true;
  }
  // Titles are keyed by one byte, so only the low 8 bits of the id count: 261 finds title 5.
  const auto found = titles_.find(static_cast<uint8_t>(id));
  return found != titles_.end() ? &found->second : nullptr;
}

bool ItemDBClient::loadTitleInfo() {
  TiXmlDocument document;
  LoadDataXml("title.xml", document, titleLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    orvix::kernel::LogInfo("[loadTitleInfo::loadItemInfo]no root itme. \n");
    return false;
  }
  for (const TiXmlElement* element = root->FirstChildElement("title"); element != nullptr;
       element = element->NextSiblingElement("title")) {
    zephrin::TitleInfoClient title{};
    // The record is byte-packed: its fields are read into locals first.
    uint8_t id = 0;
    const char* name = element->Attribute("str");
    // A title without an id or a "str" ends the whole load, not just this element; titles before
    // it are kept.
    if (!ReadField(*element, "id", id) || name == nullptr) break;
    title.id = id;
    title.name = name;
    if (const char* info = element->Attribute("info")) title.description = info;
    ReadField(*element, "icon", title.icon);
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      uint16_t function = 0;
      uint32_t x = 0;
      uint32_t y = 0;
      // A gap skips only its own slot, unlike in the item table: with func1 and func3 present,
      // func3 still lands in slot 2.
      if (!ReadField(*element, ("func" + n).c_str(), function)) continue;
      ReadField(*element, ("valuex" + n).c_str(), x);
      ReadField(*element, ("valuey" + n).c_str(), y);
      title.func[i] = function;
      title.valueX[i] = x;
      title.valueY[i] = y;
    }
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i + 1);
      uint8_t kind = 0;
      uint32_t value = 0;
      if (!ReadField(*element, ("condition" + n).c_str(), kind)) continue;
      ReadField(*element, ("conditionvalue" + n).c_str(), value);
      title.condition[i] = kind;
      title.conditionValue[i] = value;
    }
    int32_t time = 0;
    ReadField(*element, "time", time);
    title._nTime = time;
    titles_[title.id] = title;
  }
  return true;
}

bool ItemDBClient::loadItemInfoColor() {
  TiXmlDocument document;
  LoadDataXml("itemInfoColor.xml", document, colourLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    if (colourLog_.first("no root"))
      orvix::kernel::LogInfo("[ItemDBClient::loadItemInfo]no root item. \n");
    return false;
  }
  colourLog_.succeeded();
  // Declared outside the loop, so it is not reset between elements.
  uint32_t current = 0;
  for (const TiXmlElement* element = root->FirstChildElement("itemInfoColor"); element != nullptr;
       element = element->NextSiblingElement("itemInfoColor")) {
    ReadField(*element, "id", current);
    uint64_t colour = 0;
    // Without a readable hex colour the element is passed over, and a colour stored earlier for
    // this id stays.
    if (!AttributeHex(*element, "color", colour)) continue;
    colours_[current] = static_cast<uint32_t>(colour);
    // Low ids are kept in the array as well as in the map; the bound check keeps larger ids from
    // writing past its end.
    if (current < kDirectColours) directColours_[current] = static_cast<uint32_t>(colour);
  }
  return true;
}

uint32_t ItemDBClient::getItemInfoColor(uint32_t id) {
  // Low ids are answered from the array without a search. For the others, an id that is not in the
  // map gives the default colour.
  if (id < kDirectColours) return directColours_[id];
  const auto found = colours_.find(id);
  return found != colours_.end() ? found->second : kDefaultColour;
}

// The result points into a member buffer that the next call overwrites, so keep a copy if it must
// last. A null info is named as the default record.
const char* ItemDBClient::createItemName(const zephrin::ItemInfoClient* info) {
  if (info == nullptr) info = &default_;
  nameBuffer_ = info->sName;
  // Items without an equipment bit keep their plain name and never reach the scripts.
  if ((info->nType & kEquipmentBits) == 0) return nameBuffer_.c_str();
  // One scope on the stack: a script error ends the name where it came.
  orvix::script::ScriptCall("ItemDBClient::createItemName", [&](lua_State* L) {
    PushNamedField(L, LUA_GLOBALSINDEX, "ItemManager");
    if (!lua_istable(L, -1)) return;
    const int items = lua_gettop(L);
    // Calls ItemManager[name] with the arguments when it is a function;
    // false when it is not.
    auto call = [&](const char* name, auto... args) {
      // Drops what the previous call left above the table, so that the table's index stays valid
      // and -1 is the newest value. This also means that a result must be used before the next
      // call.
      lua_settop(L, items);
      PushNamedField(L, items, name);
      if (!lua_isfunction(L, -1)) return false;
      (PushArgument(L, args), ...);
      // Exactly one result is asked for, so after a success there is a value at -1, nil if the
      // function returned nothing.
      if (lua_pcall(L, static_cast<int>(sizeof...(args)), 1, 0) != 0) throw luabind::error(L);
      return true;
    };
    // The answer replaces the name only if it is a real string. The type is checked first because
    // lua_tolstring would also accept a number and turn it into text.
    if (call("getFinalName", nameBuffer_, static_cast<const zephrin::ItemInfoBase*>(info)) &&
        lua_type(L, -1) == LUA_TSTRING) {
      size_t length = 0;
      const char* text = lua_tolstring(L, -1, &length);
      // Copied at once with its length: the characters belong to Lua, and the next call takes the
      // value off the stack.
      nameBuffer_.assign(text, length);
    }
    uint8_t rarity = 0;
    if (call("getItemRareLevel") && lua_type(L, -1) == LUA_TNUMBER) {
      const double level = lua_tonumber(L, -1);
      // Converting a double that does not fit 64 bits is undefined, so NaN, infinities and huge
      // values leave the rarity at 0. The rest keeps its low byte: 258 becomes 2.
      if (std::isfinite(level) && std::fabs(level) < 9.2e18)
        rarity = static_cast<uint8_t>(static_cast<int64_t>(level));
    }
    // Asked even when no level was given, then with rarity 0. The answer is added directly to the
    // name, without a space.
    if (call("getItemRareLevelName", rarity) && lua_type(L, -1) == LUA_TSTRING) {
      size_t length = 0;
      const char* text = lua_tolstring(L, -1, &length);
      nameBuffer_.append(text, length);
    }
  });
  return nameBuffer_.c_str();
}

// Uses up the list: the five texts a, b, c, d, e become the lines "a b", "c d" and "e", and the
// list is empty afterwards. Each line is passed as an argument to "%s", so percent signs in it are
// not read as conversions.
void addPromptLinesInPairs(std::list<std::string>& texts, IPromptLines& prompt) {
  while (texts.size() >= 2) {
    std::string line = texts.front() + " ";
    texts.pop_front();
    line += texts.front();
    texts.pop_front();
    prompt.AddLine("%s", line.c_str());
  }
  if (!texts.empty()) {
    prompt.AddLine("%s", texts.front().c_str());
    texts.pop_front();
  }
}

// Writes the prefix, then a part for each value that is not zero; with both zero only the prefix
// remains. The limit of 255 bytes holds for each part, not for the whole text.
void formatRatioText(std::string& out, const char* prefix, const char* firstFormat, uint32_t first,
                     const char* secondFormat, int32_t second) {
  constexpr size_t kChunk = 255;  // 256 bytes with the zero
  out = prefix != nullptr ? prefix : "";
  std::string chunk;
  if (first != 0) {
    // The first value is a share of 255, rounded down: 128 gives 12800 / 255 = 50. The product is
    // made in 64 bits because it would overflow 32 bits from 42949673 on; the quotient always fits
    // 32 bits again.
    const uint64_t percent = uint64_t{first} * 100 / 255;
    FormatChecked(chunk, kChunk, firstFormat, {static_cast<uint32_t>(percent)});
    out += chunk;
  }
  // The second value is printed unscaled and signed, so a negative one is written too.
  if (second != 0) {
    FormatChecked(chunk, kChunk, secondFormat, {second});
    out += chunk;
  }
}

}  // namespace cvdata
