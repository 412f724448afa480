// The XML readers of the data tables (the string table, title names, items,
// item sets, titles, item-info colours, recipes, monsters, experience,
// log book, pet pairs, the skill book's stage tables, the chat's channel
// colours and emoticons), the reader chosen by the first byte,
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
#include <vector>

#include "client/data/data_files.h"
#include "client/data/item_db.h"
#include "client/data/item_record.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/skill_stages.h"
#include "client/dialogs/social/channel_colors.h"
#include "client/dialogs/social/chat_faces.h"
#include "data_folder_fuzz.h"

namespace {

// The folder object is built on the first call and lives until the process exits, so the mount
// made once at the entry point and the files written for later inputs all refer to the same
// folder.
FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  return disk;
}

// The view carries its length, so zero bytes inside the input reach the file too, and a size of 0
// writes empty content.
void writeFile(const char* name, const uint8_t* data, size_t size) {
  folder().write(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

// Walks both tables in step, so equal entries also have to come in the same order. The size test
// has to stay first: it keeps the second iterator from running past the end of b.
bool sameEntries(const cvdata::StringRes& a, const cvdata::StringRes& b) {
  if (a.entries().size() != b.entries().size()) return false;
  auto other = b.entries().begin();
  for (const auto& [key, entry] : a.entries()) {
    // Takes the entry of b and moves on in one step, which is why the key below is read through
    // std::prev(other).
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

// Loads the same file into two separate tables. They have to match entry for entry before the
// lookups below are tried on the first one.
void stringTable(const uint8_t* data, size_t size) {
  writeFile("stringres.xml", data, size);
  cvdata::StringRes first;
  cvdata::StringRes second;
  first.load();
  second.load();
  if (!sameEntries(first, second)) std::abort();
  // The key starts with a control character that XML 1.0 does not allow, so a well-formed file
  // cannot define it. The literal is split because a and b are hex digits: written in one piece,
  // the escape would read as \x01ab.
  const std::string absent =
      "\x01"
      "absent";
  if (std::string(first.getString(absent.c_str())) != "Can't find string: " + absent) std::abort();
  // Loading and narrow lookups alone must leave wideText empty, and getString has to lead from
  // each loaded key back to its own text.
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
  // Probes 256 ids from 0 to 65535, both included, since 255 * 257 = 65535. The counter is 32 bits
  // wide because a 16-bit one would wrap before reaching 65536 and never end the loop.
  for (uint32_t id = 0; id < 65536; id += 257)
    if (first.titleNames().count(static_cast<uint16_t>(id)) == 0 &&
        first.getTitleString(static_cast<uint16_t>(id)) != nullptr)
      std::abort();
}

// Turns the items into one byte string that can be compared with ==. Going through an ordered map
// sorts the records by id, so the iteration order of the table itself has no effect on the result.
std::string encodedItems(const cvdata::ItemDBClient& table) {
  std::map<uint32_t, std::string> byId;
  // byId[id] creates the empty string that the encoder fills. An item that was read but cannot be
  // encoded is a failure in itself.
  for (const auto& [id, info] : table.items())
    if (!cvdata::EncodeItemRecord(info, byId[id])) std::abort();
  std::string all;
  for (const auto& [id, bytes] : byId) all += bytes;
  return all;
}

// The value of which runs from 0 to 4 and picks both the file name and the loader, so kNames and
// the switch must keep the same order. For example, which 2 writes title.xml and calls
// loadTitleInfo.
void itemTables(const uint8_t* data, size_t size, int which) {
  static const char* const kNames[] = {"item.xml", "ItemSet.xml", "title.xml", "itemInfoColor.xml",
                                       "ManufactureRecipe.xml"};
  writeFile(kNames[which], data, size);
  cvdata::ItemDBClient first;
  cvdata::ItemDBClient second;
  // Each table runs only the chosen loader, and nothing is written between the two, so both read
  // the same text.
  for (cvdata::ItemDBClient* table : {&first, &second}) {
    switch (which) {
      case 0: table->loadItemInfo(); break;
      case 1: table->loadItemSet(); break;
      case 2: table->loadTitleInfo(); break;
      case 3: table->loadItemInfoColor(); break;
      default: table->loadManufactureRecipe();
    }
  }
  // The sizes are compared before the loops below look up each key of first with at(). Equal sizes
  // and no missing key together mean equal key sets; at() throws on a missing key, which ends the
  // run as an abort would.
  if (encodedItems(first) != encodedItems(second) || first.gemKeys() != second.gemKeys() ||
      first.colours() != second.colours() || first.titles().size() != second.titles().size() ||
      first.itemSets().size() != second.itemSets().size() ||
      first.recipes().size() != second.recipes().size())
    std::abort();
  // Recipes are compared by their encoded bytes, and the key a recipe is stored under must be the
  // one it computes for itself.
  for (const auto& [key, recipe] : first.recipes()) {
    std::string a;
    std::string b;
    cvdata::EncodeRecipeRecord(recipe, a);
    cvdata::EncodeRecipeRecord(second.recipes().at(key), b);
    if (a != b || key != recipe.key()) std::abort();
  }
  // The largest 32-bit key serves as the missing one, unless the file defines it. An empty table
  // is left out of this check.
  if (first.recipes().count(0xFFFFFFFFu) == 0 && !first.recipes().empty() &&
      first.getManufactureRecipeByKey(0xFFFFFFFFu) != nullptr)
    std::abort();
  for (const auto& [id, set] : first.itemSets()) {
    const cvdata::ItemSetClient& other = second.itemSets().at(id);
    // The arrays are compared whole, so slots that the file does not fill must also hold the same
    // bytes after both loads.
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
  // The ids run past 65535 on purpose for the 32-bit colour keys. For item sets the cast wraps
  // them, so 65803 asks for set 267; count and getItemSet use the same cast and therefore speak of
  // the same set.
  for (uint32_t id = 1; id < 70000; id += 997) {
    if (first.colours().count(id) == 0 &&
        first.getItemInfoColor(id) != cvdata::ItemDBClient::kDefaultColour)
      std::abort();
    if (first.itemSets().count(static_cast<uint16_t>(id)) == 0 && first.itemSets().size() != 0 &&
        first.getItemSet(static_cast<uint16_t>(id)) != nullptr)
      std::abort();
  }
}

// Here which runs from 0 to 3. Value 1, the experience table, belongs to SkillDBClient and returns
// early; the others go through CMobDB.
void mobTables(const uint8_t* data, size_t size, int which) {
  static const char* const kNames[] = {"mob.xml", "exp.xml", "logBook.xml", "petCompound.xml"};
  writeFile(kNames[which], data, size);
  if (which == 1) {
    cvdata::SkillDBClient first;
    cvdata::SkillDBClient second;
    // Starts below zero and ends past 255, so levels at and beyond both ends must also give the
    // same bytes from both tables. No loader is called here; getExpInfo is the only way in.
    for (int level = -1; level <= 257; ++level)
      if (std::memcmp(&first.getExpInfo(level), &second.getExpInfo(level),
                      sizeof(zephrin::ExpInfo)) != 0)
        std::abort();
    return;
  }
  cvdata::CMobDB first;
  cvdata::CMobDB second;
  // All three loaders run although only one file was written for this input. The other two see
  // whatever the folder holds under their names, which is the same for both tables.
  for (cvdata::CMobDB* table : {&first, &second}) {
    table->loadMobs();
    table->loadLogBook();
    table->loadPetCompound();
  }
  if (first.mobs().size() != second.mobs().size() || first.logs().size() != second.logs().size() ||
      first.bookIndex() != second.bookIndex())
    std::abort();
  // Only the MobBaseInfo part is compared as raw bytes; the casts limit memcmp to that base. The
  // description is compared by value, and the name must end within kMaxNameBytes.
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
  // getMobInfo answers with a record rather than a pointer, so a missing mob shows as ID 0. The
  // step gives 16 probes, from 0 to 61485.
  for (uint32_t id = 0; id < 65536; id += 4099)
    if (first.mobs().count(static_cast<uint16_t>(id)) == 0 && !first.mobs().empty() &&
        first.getMobInfo(id).ID != 0)
      std::abort();
}

// Checks equality and valid codes in one answer: two identical stages whose effect has target 17
// still give false, so the callers abort on bad codes as well as on differences.
bool sameStage(const client::dialogs::SkillStage& a, const client::dialogs::SkillStage& b) {
  if (a.function != b.function || a.parameter != b.parameter || a.duration != b.duration ||
      a.speed != b.speed || a.result != b.result || a.limit != b.limit ||
      a.affectedAction != b.affectedAction || a.dieMode != b.dieMode || a.flag != b.flag ||
      a.count != b.count || a.effects.size() != b.effects.size())
    return false;
  for (size_t i = 0; i < a.effects.size(); ++i) {
    const client::dialogs::SkillStageEffect& x = a.effects[i];
    const client::dialogs::SkillStageEffect& y = b.effects[i];
    if (x.target != y.target || x.position != y.position || x.start != y.start ||
        x.duration != y.duration || x.name != y.name || x.target > 16)
      return false;
  }
  // Codes come from the keyword tables only: 8 to 10 have no keyword.
  return (a.function <= 7 || (a.function >= 11 && a.function <= 20)) && a.limit <= 7;
}

// A modification's speed is an integer when it is given, -1 when not.
bool sameMod(const client::dialogs::SkillStageMod& a, const client::dialogs::SkillStageMod& b) {
  using client::dialogs::kStageSpeed;
  // The cast drops a fraction, so 2.0 passes while 2.5 becomes 2 and fails.
  const bool speedRight =
      (a.present & kStageSpeed) != 0 ? a.speed == static_cast<int32_t>(a.speed) : a.speed == -1.0f;
  // Only a needs the range tests, because b has been found equal by then. The present flags must
  // fit in eight bits.
  return sameStage(a, b) && a.index == b.index && a.present == b.present &&
         a.operation == b.operation && a.present < 256 && a.operation <= 3 && speedRight;
}

// Unlike the other loaders here, load takes a full path, which has to begin with the mount point
// used at the entry point. A failed load must leave both maps empty.
void skillStages(const uint8_t* data, size_t size) {
  writeFile("skillres.xml", data, size);
  client::dialogs::SkillStageTables first;
  client::dialogs::SkillStageTables second;
  const bool loaded = first.load("/fuzzdata/skillres.xml");
  if (second.load("/fuzzdata/skillres.xml") != loaded ||
      first.turns().size() != second.turns().size() ||
      first.resources().size() != second.resources().size() ||
      (!loaded && (!first.turns().empty() || !first.resources().empty())))
    std::abort();
  for (const auto& [id, turn] : first.turns()) {
    const client::dialogs::SkillTurn& other = second.turns().at(id);
    if (turn.id != id || turn.name != other.name || turn.stages.size() != other.stages.size())
      std::abort();
    for (size_t i = 0; i < turn.stages.size(); ++i)
      if (!sameStage(turn.stages[i], other.stages[i])) std::abort();
  }
  for (const auto& [id, resource] : first.resources()) {
    const client::dialogs::SkillResMod& other = second.resources().at(id);
    if (resource.id != id) std::abort();
    // A slot that is not present must hold no stages, and the stage counts are matched before the
    // loop indexes both lists.
    for (int slot = 0; slot < 2; ++slot) {
      const client::dialogs::SkillTurnMods& a = resource.slots[slot];
      const client::dialogs::SkillTurnMods& b = other.slots[slot];
      if (a.turn != b.turn || a.present != b.present || a.stages.size() != b.stages.size() ||
          (!a.present && !a.stages.empty()))
        std::abort();
      for (size_t i = 0; i < a.stages.size(); ++i)
        if (!sameMod(a.stages[i], b.stages[i])) std::abort();
    }
  }
}

}  // namespace

bool sameColour(const client::dialogs::ChannelColor& a, const client::dialogs::ChannelColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Two reads agree; an unloaded table, and any id outside 0..11, is white.
void channelColours(const uint8_t* data, size_t size) {
  writeFile("channelcolor.xml", data, size);
  client::dialogs::ChannelColorTable first;
  client::dialogs::ChannelColorTable second;
  if (first.load() != second.load() || first.loaded() != second.loaded()) std::abort();
  const client::dialogs::ChannelColor white;
  // Goes one id beyond each end of the table, -1 and kChannels, to reach the fallback colour.
  for (int32_t id = -1; id <= client::dialogs::ChannelColorTable::kChannels; ++id) {
    const client::dialogs::ChannelColor colour = first.color(id);
    if (!sameColour(colour, second.color(id))) std::abort();
    const bool inTable =
        first.loaded() && id >= 0 && id < client::dialogs::ChannelColorTable::kChannels;
    if (!inTable && !sameColour(colour, white)) std::abort();
    // A channel of a loaded table is either opaque or has alpha 0; no value between is accepted.
    if (inTable && colour.alpha != 255 && colour.alpha != 0) std::abort();
  }
}

// Two reads agree field by field.
void faces(const uint8_t* data, size_t size) {
  writeFile("face.xml", data, size);
  const std::vector<client::dialogs::FaceInfo> first = client::dialogs::ReadFaceFile();
  const std::vector<client::dialogs::FaceInfo> second = client::dialogs::ReadFaceFile();
  if (first.size() != second.size()) std::abort();
  for (size_t i = 0; i < first.size(); ++i) {
    const client::dialogs::FaceInfo& a = first[i];
    const client::dialogs::FaceInfo& b = second[i];
    // sizeof a.uv covers the coordinates only while uv is a fixed-size array; with a std::vector
    // it would measure the vector object instead.
    if (a.code != b.code || a.file != b.file || a.iconId != b.iconId || a.width != b.width ||
        a.height != b.height || std::memcmp(a.uv.data(), b.uv.data(), sizeof a.uv) != 0)
      std::abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The mount is tried once, on the first input. If it fails, later inputs return at once as well.
  static const bool mounted = folder().mount("/fuzzdata");
  if (!mounted || size == 0) return 0;
  // The divisor must match the number of readers. A first byte of 16 gives reader 2, item.xml; an
  // input of one byte gives its reader an empty file.
  const int reader = data[0] % 14;
  switch (reader) {
    case 0: stringTable(data + 1, size - 1); break;
    case 1: titleNames(data + 1, size - 1); break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: itemTables(data + 1, size - 1, reader - 2); break;
    case 11: skillStages(data + 1, size - 1); break;
    case 12: channelColours(data + 1, size - 1); break;
    case 13: faces(data + 1, size - 1); break;
    // Takes readers 7 to 10 as 0 to 3. A new reader number needs its own case, or it would index
    // past the names in mobTables.
    default: mobTables(data + 1, size - 1, reader - 7);
  }
  return 0;
}
