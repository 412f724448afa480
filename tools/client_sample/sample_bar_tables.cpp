// The sample's skills and items in both forms of their tables.
#include "sample_bar_tables.h"

#include <iterator>

#include "client/data/item_record.h"
#include "client/data/skill_record_bytes.h"
#include "crafting_items.h"
#include "home_items.h"
#include "inventory_items.h"
#include "sample_home_icons.h"
#include "sample_skill_book.h"
#include "shop_goods.h"

namespace orvix::sample {

namespace {

// Copies every byte of the text, zero bytes included, so one helper serves both the XML and the
// binary records.
void appendText(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Starts with a space, so calls can be chained straight after an element's name. The value goes in
// as it is, without escaping: a quote, an ampersand or an angle bracket in a name or description
// would break the table's XML.
std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// Builds the binary form's row. A field set here has its counterpart among the attributes
// writeSkills puts in the XML, so a change to one belongs in the other as well. Only function slot
// 0 is filled; the other slots keep the record's own defaults.
cvdata::SkillInfoClient skillRecord(const SampleSkill& skill) {
  cvdata::SkillInfoClient record;
  record._wID = skill.id;
  record._cLevel = kSampleSkillLevel;
  record.setName(skill.name);
  record._cType = skill.type;
  record._cNeedSituation = kSampleSkillSituation;
  record._wUseMP = skill.mpCost;
  record.func[0] = skill.function;
  record.valueX[0] = skill.functionX;
  record._nIcon = skill.icon;
  record._sDesc = skill.desc;
  return record;
}

// The binary counterpart of the item element in writeItems, which spreads the same fields over
// useAttributes, functionAttributes and priceAttributes. Both function slots and the whole use are
// copied even when they are zero, where the XML leaves zeros out.
zephrin::ItemInfoClient itemRecord(const SampleItem& item) {
  zephrin::ItemInfoClient record;
  record.nID = item.id;
  record._cLvl = 1;
  record.nType = item.type;
  record.wCountOrEndureMax = item.stack;
  record.sName = item.name;
  record.sDesc = item.desc;
  record.wIcon = item.icon;
  record.wShow = item.show;
  record.needOccasion = item.use.needOccasion;
  record._nTargetSort = item.use.targetSort;
  record.useCondition[0] = item.use.condition;
  record.useConditionValue[0] = item.use.conditionValue;
  record.functionId[0] = item.functions[0];
  record.functionId[1] = item.functions[1];
  record.flags = item.flags;
  // An item without a shop price keeps the record's default prices and its own flags. The
  // tradeable flag is or-ed in after the plain assignment above, so a flag the item already
  // carries survives; priceAttributes must reach the same sum.
  if (const orvix::testpeer::ShopPrice* price = orvix::testpeer::ShopPriceOf(item.id)) {
    record.price = price->price;
    record.priceSoldToNpc = price->soldToShop;
    record.flags |= orvix::testpeer::kTradeableFlag;
  }
  return record;
}

// Writes the sample's own skills first and the skill book's after them, in either form. Only the
// binary branch can fail, when the encoder refuses a record.
bool writeSkills(bool binary, Bytes& bytes) {
  if (binary) {
    // Records gather in a string of their own and reach the caller's bytes only once all are
    // encoded, so a refusal halfway leaves those bytes as they were.
    std::string out;
    for (const SampleSkill& skill : SampleSkills())
      if (!cvdata::EncodeSkillRecord(skillRecord(skill), out)) return false;
    for (const cvdata::SkillInfoClient& record : SampleBookSkills())
      if (!cvdata::EncodeSkillRecord(record, out)) return false;
    appendText(bytes, out);
    return true;
  }
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!-- The sample's skills, written by the generator with skillbase.bin. -->\n<skills>\n";
  for (const SampleSkill& skill : SampleSkills()) {
    xml += "  <skill" + attribute("id", std::to_string(skill.id)) +
           attribute("level", std::to_string(kSampleSkillLevel)) + attribute("name", skill.name) +
           attribute("type", std::to_string(skill.type)) +
           attribute("needsituation", std::to_string(kSampleSkillSituation)) +
           attribute("useMP", std::to_string(skill.mpCost));
    // A skill without a function gets none of the three attributes. Flame, with function 16 and
    // value 20, yields func1="16" valuex1="20" valuey1="0"; Mend, with function 0, goes straight
    // on to its icon.
    if (skill.function != 0)
      xml += attribute("func1", std::to_string(skill.function)) +
             attribute("valuex1", std::to_string(skill.functionX)) + attribute("valuey1", "0");
    xml += attribute("icon", std::to_string(skill.icon)) + attribute("desc", skill.desc) + "/>\n";
  }
  // The book's rows must go in before the closing tag, as they share the one skills element.
  appendText(bytes, xml + SampleBookSkillsXml() + "</skills>\n");
  return true;
}

// The functions given (their values 0).
std::string functionAttributes(const SampleItem& item) {
  std::string out;
  // Stops at the first empty slot, so a second function is written only behind a first. Functions
  // {7, 0} give func1, valuex1 and valuey1 and nothing numbered 2. The attribute numbers count
  // from 1, the array from 0.
  for (int i = 0; i < 2 && item.functions[i] != 0; ++i) {
    const std::string n = std::to_string(i + 1);
    // The joined name is a temporary, which lives to the end of this statement; attribute copies
    // it into its result before then.
    out += attribute(("func" + n).c_str(), std::to_string(item.functions[i])) +
           attribute(("valuex" + n).c_str(), "0") + attribute(("valuey" + n).c_str(), "0");
  }
  return out;
}

// The shop's prices of an item the shop sells or buys, and the item's
// flags with the tradeable flag of those.
std::string priceAttributes(const SampleItem& item) {
  const orvix::testpeer::ShopPrice* price = orvix::testpeer::ShopPriceOf(item.id);
  // Worked out apart from the price, because an item the shop doesn't deal in may still have flags
  // of its own, as the home keys do.
  const uint32_t flags = item.flags | (price != nullptr ? orvix::testpeer::kTradeableFlag : 0);
  std::string out;
  if (price != nullptr)
    out = attribute("price", std::to_string(price->price)) +
          attribute("price_sold_to_npc", std::to_string(price->soldToShop));
  if (flags != 0) out += attribute("flag", std::to_string(flags));
  return out;
}

// The use fields that differ from the table's defaults.
std::string useAttributes(const SampleItemUse& use) {
  // Numbers come out in decimal: the potion's use {0x20, 3, 1, 1} becomes targetsort="32"
  // needoccasion="3" condition1="1" conditionvalue1="1". A condition value counts only together
  // with a condition, so it is dropped when the kind is 0.
  std::string out;
  if (use.targetSort != 0) out += attribute("targetsort", std::to_string(use.targetSort));
  if (use.needOccasion != 0) out += attribute("needoccasion", std::to_string(use.needOccasion));
  if (use.condition != 0)
    out += attribute("condition1", std::to_string(use.condition)) +
           attribute("conditionvalue1", std::to_string(use.conditionValue));
  return out;
}

bool writeItems(bool binary, Bytes& bytes) {
  // A copy, since the other lists are appended to it and the shared table must stay unchanged.
  // Both forms then walk this one list, which gives them the same items in the same order. A new
  // list of items has to be appended here to reach either table.
  std::vector<SampleItem> all = SampleItems();
  // Calling the function twice is sound because both calls return the same static vector; two
  // separate copies would give iterators that don't belong together.
  all.insert(all.end(), SampleInventoryItems().begin(), SampleInventoryItems().end());
  all.insert(all.end(), SampleWornItems().begin(), SampleWornItems().end());
  all.insert(all.end(), SampleStorageItems().begin(), SampleStorageItems().end());
  all.insert(all.end(), SampleCraftItems().begin(), SampleCraftItems().end());
  all.insert(all.end(), SampleHomeItems().begin(), SampleHomeItems().end());
  if (binary) {
    // As with the skills, nothing is appended unless every item encodes.
    std::string out;
    for (const SampleItem& item : all)
      if (!cvdata::EncodeItemRecord(itemRecord(item), out)) return false;
    appendText(bytes, out);
    return true;
  }
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!-- The sample's items, written by the generator with item.bin. -->\n<root>\n";
  // The choice on the look needs its parentheses, as the conditional operator binds more loosely
  // than the plus signs around it. Without a look the attribute is left out.
  for (const SampleItem& item : all)
    xml += "  <item" + attribute("id", std::to_string(item.id)) + attribute("name", item.name) +
           attribute("type", std::to_string(item.type)) + attribute("level", "1") +
           attribute("countorenduremax", std::to_string(item.stack)) +
           attribute("icon", std::to_string(item.icon)) + attribute("desc", item.desc) +
           useAttributes(item.use) + functionAttributes(item) + priceAttributes(item) +
           (item.show != 0 ? attribute("show", std::to_string(item.show)) : std::string()) + "/>\n";
  appendText(bytes, xml + "</root>\n");
  return true;
}

// The one word: "xml" or "bin".
bool form(const ManifestEntry& entry, bool& binary, std::string& error) {
  // Anything but exactly one known word is refused, a missing or an extra one too; the caller's
  // flag is then left untouched.
  if (entry.arguments.size() == 1 && (entry.arguments[0] == "xml" || entry.arguments[0] == "bin")) {
    binary = entry.arguments[0] == "bin";
    return true;
  }
  error = "the table wants its form, xml or bin";
  return false;
}

bool makeSkills(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  bool binary = false;
  // The word is checked first, and a wrong one ends the call before any byte is written.
  return form(entry, binary, error) && writeSkills(binary, bytes);
}

bool makeItems(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  bool binary = false;
  return form(entry, binary, error) && writeItems(binary, bytes);
}

}  // namespace

// Texts are plain: no character that XML would escape.
const std::vector<SampleSkill>& SampleSkills() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The values follow SampleSkill's field order, with no names to catch a swap: Flame is type 1,
  // costs 5, has function 16 with value 20 and icon 101.
  static const std::vector<SampleSkill> skills = {
      {1001, "Flame", 1, 5, 16, 20, 101, "A burst of fire at the target."},
      {1002, "Frost", 1, 5, 17, 15, 102, "A shard of ice at the target."},
      {1003, "Mend", 2, 8, 0, 0, 103, "Heals the caster a little."},
      {1004, "Arrow", 1, 0, 16, 10, 104, "A shot from afar."},
  };
  return skills;
}

const std::vector<SampleItem>& SampleItems() {
  // Each row gives the first five fields only: id, name, stack, icon and description. The type and
  // everything after it come from SampleItem's defaults.
  static const std::vector<SampleItem> items = {
      {5001, "Red Flask", 20, 201, "Restores some strength."},
      {5002, "Supply Box", 5, 202, "A box of supplies."},
      {5003, "Star Charm", 1, 203, "A charm that shines."},
      {5004, "Map Scroll", 1, 204, "Shows the way."},
  };
  return items;
}

const std::vector<SampleItem>& SampleInventoryItems() {
  using namespace orvix::testpeer;
  // Takes id, name, maximum and type word from the peer's own kind, so the tables can't drift from
  // it; only the icon, text, use and function are chosen here.
  auto of = [](const InventoryItemType& type, uint16_t icon, const char* desc,
               SampleItemUse use = {}, uint16_t function = 0) {
    return SampleItem{.id = type.id,
                      .name = type.name,
                      .stack = type.maximum,
                      .icon = icon,
                      .desc = desc,
                      .type = type.typeWord,
                      .use = use,
                      .functions = {function, 0}};
  };
  static const std::vector<SampleItem> items = {
      of(kSwordType, 205, "A plain blade."),
      of(kHelmType, 206, "An iron cap."),
      of(kPotionType, 207, "Restores a little health.", kSamplePotionUse),
      of(kTimedType, 208, "Its sand runs out in a day."),
      of(kOldSwordType, 209, "A worn blade, still sharp."),
      of(kBugleType, 210, "Calls one line to every player.", {}, kBugleFunction),
  };
  return items;
}

const std::vector<SampleItem>& SampleWornItems() {
  using namespace orvix::testpeer;
  // The hat shares icon 206 with the helm of the inventory items, and is the one row in these
  // lists that sets a look.
  static const std::vector<SampleItem> items = {
      {.id = kHatType.id,
       .name = kHatType.name,
       .stack = kHatType.maximum,
       .icon = 206,
       .desc = "A hat with a bright cap.",
       .type = kHatType.typeWord,
       .show = kHatLook},
  };
  return items;
}

const std::vector<SampleItem>& SampleStorageItems() {
  using namespace orvix::testpeer;
  // Fish and basket carry the same function id in their first slot. The basket's second slot holds
  // its room, a quantity that still goes out as func2.
  static const std::vector<SampleItem> items = {
      {.id = kFishType.id,
       .name = kFishType.name,
       .stack = kFishType.maximum,
       .icon = 201,
       .desc = "A silver fish from the lake.",
       .type = kFishType.typeWord,
       .functions = {kBasketFunction, 0}},
      {.id = kBasketType.id,
       .name = kBasketType.name,
       .stack = kBasketType.maximum,
       .icon = 202,
       .desc = "Keeps the fish you catch.",
       .type = kBasketType.typeWord,
       .functions = {kBasketFunction, kBasketRoom}},
  };
  return items;
}

const std::vector<SampleItem>& SampleCraftItems() {
  using namespace orvix::testpeer;
  static const char* const kMaterialDescs[] = {
      "Ore to melt for iron.",    "Fuel for the forge.",      "Wood for a gun's stock.",
      "Binds a grip or a sling.", "Holds the lock together.", "Keeps the barrel clean.",
  };
  static const char* const kProductDescs[] = {
      "A long gun of wood and iron.",
      "Shot cast from ore.",
      "A short gun for one hand.",
      "A gun for the master smith.",
  };
  // Descriptions are matched to kinds by position. These checks catch a differing count, not a
  // differing order, so a kind moved in its list needs its text moved too.
  static_assert(std::size(kMaterialDescs) == std::size(kCraftMaterials));
  static_assert(std::size(kProductDescs) == std::size(kCraftProducts));
  // The lambda runs once, on the first call. It can use the description arrays without a capture
  // because they are static.
  static const std::vector<SampleItem> items = [] {
    std::vector<SampleItem> out;
    auto of = [](const InventoryItemType& type, uint16_t icon, const char* desc) {
      return SampleItem{.id = type.id,
                        .name = type.name,
                        .stack = type.maximum,
                        .icon = icon,
                        .desc = desc,
                        .type = type.typeWord};
    };
    uint16_t icon = kFirstMaterialIcon;
    size_t index = 0;
    for (const InventoryItemType& type : kCraftMaterials)
      out.push_back(of(type, icon++, kMaterialDescs[index++]));
    // Both counters start again for the products. Were the index left at 6 after the six
    // materials, it would read beyond the four product texts.
    icon = kFirstProductIcon;
    index = 0;
    for (const InventoryItemType& type : kCraftProducts)
      out.push_back(of(type, icon++, kProductDescs[index++]));
    return out;
  }();
  return items;
}

const std::vector<SampleItem>& SampleHomeItems() {
  using namespace orvix::testpeer;
  static const char* const kKeyDescs[] = {
      "Opens your home and lets you pay its rent.",
      "A copy that opens the home it was cut for.",
      "Says whose home it is.",
      "A chief key with a gilded bow.",
      "A spare key with a gilded bow.",
  };
  static_assert(std::size(kKeyDescs) == std::size(kHomeKeyTypes));
  static const std::vector<SampleItem> items = [] {
    std::vector<SampleItem> out;
    // Runs on through both loops without a reset: the five keys take 6401 to 6405 and the two pay
    // items 6406 and 6407.
    uint16_t icon = kFirstHomeIcon;
    size_t index = 0;
    for (const HomeKeyType& key : kHomeKeyTypes)
      out.push_back({.id = key.type.id,
                     .name = key.type.name,
                     .stack = key.type.maximum,
                     .icon = icon++,
                     .desc = kKeyDescs[index++],
                     .type = key.type.typeWord,
                     .flags = key.functionFlag});
    // The loop goes over copies in a temporary list, so the text is picked by comparing ids; an
    // address would never match the original kind.
    for (const InventoryItemType& pay : {kDormPayType, kApartmentPayType})
      out.push_back({.id = pay.id,
                     .name = pay.name,
                     .stack = pay.maximum,
                     .icon = icon++,
                     .desc = pay.id == kDormPayType.id ? "Pays a week of a dorm's rent."
                                                       : "Pays a week of an apartment's rent.",
                     .type = pay.typeWord});
    return out;
  }();
  return items;
}

// The first word of each row is the maker's name, and the function beside it receives the entry
// whose arguments form checks. The skill book adds its own makers last.
void AddBarTableMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"skills", &makeSkills});
  rows.push_back({"items", &makeItems});
  AddSkillBookMakers(rows);
}

}  // namespace orvix::sample
