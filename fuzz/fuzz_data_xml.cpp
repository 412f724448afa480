// The XML readers of the data tables (the string table, title names, items,
// item sets, titles, item-info colours, recipes, monsters, experience,
// log book, pet pairs), the reader chosen by the first byte,
// the rest being the file's text, read from a private folder mounted in the
// virtual file system. Oracle: reading the same text twice gives equal
// tables, and a key or id that the text does not hold answers the default
// (the missing-key text, null).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "client/data/data_files.h"
#include "client/data/item_db.h"
#include "client/data/item_record.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "data_folder_fuzz.h"

namespace {

FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

void writeFile(const char* name, const uint8_t* data, size_t size) {
  folder().write(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

bool sameEntries(const cvdata::StringRes& a, const cvdata::StringRes& b) {
  if (a.entries().size() != b.entries().size()) return false;
  auto other = b.entries().begin();
  for (const auto& [key, entry] : a.entries()) {
    const cvdata::StringResEntry& same = (other++)->second;
    if (other == b.entries().begin() || key != std::prev(other)->first || entry.text != same.text ||
        entry.flags != same.flags || entry.colour != same.colour || entry.hasRect != same.hasRect ||
        entry.style != same.style ||
        std::memcmp(entry.rect.values, same.rect.values, sizeof entry.rect.values) != 0 ||
        entry.fadeIn != same.fadeIn || entry.showTime != same.showTime)
      return false;
  }
  return true;
}

void stringTable(const uint8_t* data, size_t size) {
  writeFile("stringres.xml", data, size);
  cvdata::StringRes first;
  cvdata::StringRes second;
  first.load();
  second.load();
  if (!sameEntries(first, second)) std::abort();
  const std::string absent =
      "\x01"
      "absent";
  if (std::string(first.getString(absent.c_str())) != "Can't find string: " + absent) std::abort();
  for (const auto& [key, entry] : first.entries())
    if (entry.wideText.size() != 0 || first.getString(key.c_str()) != entry.text.c_str())
      std::abort();
}

void titleNames(const uint8_t* data, size_t size) {
  writeFile("title.xml", data, size);
  cvdata::StringRes first;
  cvdata::StringRes second;
  first.loadTitles();
  second.loadTitles();
  if (first.titleNames() != second.titleNames()) std::abort();
  for (uint32_t id = 0; id < 65536; id += 257)
    if (first.titleNames().count(static_cast<uint16_t>(id)) == 0 &&
        first.getTitleString(static_cast<uint16_t>(id)) != nullptr)
      std::abort();
}

std::string encodedItems(const cvdata::ItemDBClient& table) {
  std::map<uint32_t, std::string> byId;
  for (const auto& [id, info] : table.items())
    if (!cvdata::EncodeItemRecord(info, byId[id])) std::abort();
  std::string all;
  for (const auto& [id, bytes] : byId) all += bytes;
  return all;
}

void itemTables(const uint8_t* data, size_t size, int which) {
  static const char* const kNames[] = {"item.xml", "ItemSet.xml", "title.xml", "itemInfoColor.xml",
                                       "ManufactureRecipe.xml"};
  writeFile(kNames[which], data, size);
  cvdata::ItemDBClient first;
  cvdata::ItemDBClient second;
  for (cvdata::ItemDBClient* table : {&first, &second}) {
    switch (which) {
      case 0: table->loadItemInfo(); break;
      case 1: table->loadItemSet(); break;
      case 2: table->loadTitleInfo(); break;
      case 3: table->loadItemInfoColor(); break;
      default: table->loadManufactureRecipe();
    }
  }
  if (encodedItems(first) != encodedItems(second) || first.gemKeys() != second.gemKeys() ||
      first.colours() != second.colours() || first.titles().size() != second.titles().size() ||
      first.itemSets().size() != second.itemSets().size() ||
      first.recipes().size() != second.recipes().size())
    std::abort();
  for (const auto& [key, recipe] : first.recipes()) {
    std::string a;
    std::string b;
    cvdata::EncodeRecipeRecord(recipe, a);
    cvdata::EncodeRecipeRecord(second.recipes().at(key), b);
    if (a != b || key != recipe.key()) std::abort();
  }
  if (first.recipes().count(0xFFFFFFFFu) == 0 && !first.recipes().empty() &&
      first.getManufactureRecipeByKey(0xFFFFFFFFu) != nullptr)
    std::abort();
  for (const auto& [id, set] : first.itemSets()) {
    const cvdata::ItemSetClient& other = second.itemSets().at(id);
    if (set.name != other.name || std::memcmp(set.items, other.items, sizeof set.items) != 0 ||
        std::memcmp(set.functionId, other.functionId, sizeof set.functionId) != 0)
      std::abort();
  }
  for (const auto& [id, title] : first.titles()) {
    const zephrin::TitleInfoClient& other = second.titles().at(id);
    if (title.name != other.name || title.description != other.description ||
        title.icon != other.icon || title._nTime != other._nTime)
      std::abort();
  }
  for (uint32_t id = 1; id < 70000; id += 997) {
    if (first.colours().count(id) == 0 &&
        first.getItemInfoColor(id) != cvdata::ItemDBClient::kDefaultColour)
      std::abort();
    if (first.itemSets().count(static_cast<uint16_t>(id)) == 0 && first.itemSets().size() != 0 &&
        first.getItemSet(static_cast<uint16_t>(id)) != nullptr)
      std::abort();
  }
}

void mobTables(const uint8_t* data, size_t size, int which) {
  static const char* const kNames[] = {"mob.xml", "exp.xml", "logBook.xml", "petCompound.xml"};
  writeFile(kNames[which], data, size);
  if (which == 1) {
    cvdata::SkillDBClient first;
    cvdata::SkillDBClient second;
    for (int level = -1; level <= 257; ++level)
      if (std::memcmp(&first.getExpInfo(level), &second.getExpInfo(level),
                      sizeof(zephrin::ExpInfo)) != 0)
        std::abort();
    return;
  }
  cvdata::CMobDB first;
  cvdata::CMobDB second;
  for (cvdata::CMobDB* table : {&first, &second}) {
    table->loadMobs();
    table->loadLogBook();
    table->loadPetCompound();
  }
  if (first.mobs().size() != second.mobs().size() || first.logs().size() != second.logs().size() ||
      first.bookIndex() != second.bookIndex())
    std::abort();
  for (const auto& [id, mob] : first.mobs()) {
    const cvdata::MobInfoClient& other = second.mobs().at(id);
    if (std::memcmp(static_cast<const zephrin::MobBaseInfo*>(&mob),
                    static_cast<const zephrin::MobBaseInfo*>(&other),
                    sizeof(zephrin::MobBaseInfo)) != 0 ||
        mob.desc != other.desc || std::strlen(mob.name) > cvdata::CMobDB::kMaxNameBytes)
      std::abort();
  }
  for (const auto& [id, entry] : first.logs()) {
    const cvdata::LogBookEntry& other = second.logs().at(id);
    if (entry.mapId != other.mapId || entry.placeName != other.placeName ||
        std::memcmp(entry.imageRect, other.imageRect, sizeof entry.imageRect) != 0 ||
        entry.condition1 > 3)
      std::abort();
  }
  for (uint32_t id = 0; id < 65536; id += 4099)
    if (first.mobs().count(static_cast<uint16_t>(id)) == 0 && !first.mobs().empty() &&
        first.getMobInfo(id).ID != 0)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool mounted = folder().mount("/fuzzdata");
  if (!mounted || size == 0) return 0;
  switch (data[0] % 11) {
    case 0: stringTable(data + 1, size - 1); break;
    case 1: titleNames(data + 1, size - 1); break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: itemTables(data + 1, size - 1, data[0] % 11 - 2); break;
    default: mobTables(data + 1, size - 1, data[0] % 11 - 7);
  }
  return 0;
}
