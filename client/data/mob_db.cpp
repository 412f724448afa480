// The monster tables and the experience table.
#include "client/data/mob_db.h"

#include <tinyxml.h>

#include <cstring>

#include "orvix/kernel/logger.h"

namespace cvdata {
namespace {

// Attributes go into the (possibly byte-packed) fields through a local.
using cvdata::FieldOr;

// The smaller id goes into the upper half, so the order of the arguments doesn't matter: (7, 3)
// and (3, 7) both give 3 above 7. Casting to 32 unsigned bits first keeps the sign of a negative
// id from spreading into the other half.
uint64_t pairKey(int32_t a, int32_t b) {
  const auto low = static_cast<uint32_t>(a < b ? a : b);
  const auto high = static_cast<uint32_t>(a < b ? b : a);
  return (uint64_t{low} << 32) | high;
}

}  // namespace

// The limit counts bytes, not characters, and a null name becomes an empty one. The result can be
// a few bytes shorter than the limit when the last character doesn't fit whole.
std::string CutMobName(const char* name) {
  std::string text = name != nullptr ? name : "";
  if (text.size() <= CMobDB::kMaxNameBytes) return text;
  // text[end] is the first byte to be dropped. If it begins a character, nothing is split and the
  // loop below doesn't run.
  size_t end = CMobDB::kMaxNameBytes;
  // Back over continuation bytes to the start of the character that the
  // cut would split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// An unknown mobId is answered from the default record. A negative one becomes a huge unsigned
// value and ends there too.
bool IsVipPetType(int32_t mobId) {
  return CMobDB::instance().getMobInfo(static_cast<uint32_t>(mobId)).Rare == kVipPetRare;
}

uint16_t PetCarryLevel(int32_t mobId) {
  return CMobDB::instance().getMobInfo(static_cast<uint32_t>(mobId)).wCarryLevel;
}

CMobDB& CMobDB::instance() {
  static CMobDB table;
  return table;
}

CMobDB::CMobDB() {
  // The cast limits the zeroing to the plain base part; what MobInfoClient adds to it keeps the
  // state its own constructor gave it.
  std::memset(static_cast<zephrin::MobBaseInfo*>(&default_), 0, sizeof(zephrin::MobBaseInfo));
}

// Fills both mobs_ and bookIndex_ in one pass. If the document has no root element both stay as
// they were, so a lookup on an empty table tries the file again.
void CMobDB::loadMobs() {
  TiXmlDocument document;
  LoadDataXml("mob.xml", document, mobLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    if (mobLog_.first("no root"))
      orvix::kernel::LogInfo("[ItemDBClient::loadItemInfo]no root item. \n");
    return;
  }
  mobLog_.succeeded();
  default_ = MobInfoClient{};
  for (const TiXmlElement* element = root->FirstChildElement("mobbase"); element != nullptr;
       element = element->NextSiblingElement("mobbase")) {
    MobInfoClient mob{};
    mob.ID = FieldOr<uint16_t>(*element, "id", 0);
    mob.lookId = FieldOr<uint32_t>(*element, "lookat", 0);
    const std::string name = CutMobName(element->Attribute("name"));
    // Copies the terminating zero as well. CutMobName bounds the length, so mob.name has to have
    // room for kMaxNameBytes plus one.
    std::memcpy(mob.name, name.c_str(), name.size() + 1);
    mob.Type = FieldOr<uint8_t>(*element, "type", 0);
    mob.subType = FieldOr<uint8_t>(*element, "subtype", 0);
    mob.Race = FieldOr<uint16_t>(*element, "race", 0);
    mob.Job = FieldOr<uint32_t>(*element, "job", 0);
    mob.learnSkill = FieldOr<uint8_t>(*element, "learnskill", 0);
    mob.Rare = FieldOr<uint16_t>(*element, "rare", 0);
    int64_t bookId = 0;
    const bool hasBook = AttributeInteger(*element, "bookid", bookId);
    // 65535 marks a monster without a book entry. A value that is present keeps its low 16 bits,
    // so 65537 becomes 1 and -1 also becomes 65535.
    mob.BookID = hasBook ? static_cast<uint16_t>(static_cast<uint64_t>(bookId)) : 65535;
    mob.wCarryLevel = FieldOr<uint16_t>(*element, "carrylevel", 0);
    mob.icon = FieldOr<uint16_t>(*element, "icon", 0);
    mob.strRank = FieldOr<uint8_t>(*element, "strrank", 0);
    mob.vitRank = FieldOr<uint8_t>(*element, "vitrank", 0);
    mob.agiRank = FieldOr<uint8_t>(*element, "agirank", 0);
    mob.intRank = FieldOr<uint8_t>(*element, "intrank", 0);
    mob.staRank = FieldOr<uint8_t>(*element, "starank", 1);
    mob.desc = AttributeText(*element, "desc");
    // Only monsters of type 1 with a bookid that isn't negative can be found by book. When two
    // share a book id, the later element takes the index entry; a repeated monster id likewise
    // replaces the earlier record.
    if (hasBook && bookId >= 0 && mob.Type == 1) bookIndex_[mob.BookID] = mob.ID;
    mobs_[mob.ID] = mob;
  }
}

// Loads the table on first use and returns a valid reference in every case, with default_ standing
// for an unknown id. Callers that must tell the two apart can't do it by a null test.
const MobInfoClient& CMobDB::getMobInfo(uint32_t id) {
  if (mobs_.empty()) loadMobs();
  // Without this test the cast below would turn 65537 into 1 and return another monster's record.
  if (id > 0xFFFF) return default_;
  const auto found = mobs_.find(static_cast<uint16_t>(id));
  return found != mobs_.end() ? found->second : default_;
}

// Goes from book id to monster id and then through getMobInfo. Unlike that method, it returns null
// when the book id has no entry.
const MobInfoClient* CMobDB::getMobInfoByBookId(uint32_t bookId) {
  if (bookIndex_.empty()) loadMobs();
  const auto found = bookIndex_.find(static_cast<uint16_t>(bookId));
  return found != bookIndex_.end() ? &getMobInfo(found->second) : nullptr;
}

int32_t CMobDB::getBookCount() {
  if (bookIndex_.empty()) loadMobs();
  return static_cast<int32_t>(bookIndex_.size());
}

void CMobDB::loadLogBook() {
  TiXmlDocument document;
  LoadDataXml("logBook.xml", document, logBookLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    if (logBookLog_.first("no root"))
      orvix::kernel::LogInfo("[CMobDB::getBookPoint]no root item. \n");
    return;
  }
  logBookLog_.succeeded();
  // One record reused for every element: the map id and the rectangle
  // numbers an element lacks stay from the previous one.
  LogBookEntry entry;
  for (const TiXmlElement* element = root->FirstChildElement("log"); element != nullptr;
       element = element->NextSiblingElement("log")) {
    int32_t id = 0;
    ReadField(*element, "id", id);
    entry.quest1 = FieldOr<uint16_t>(*element, "questID1", 0);
    const uint8_t condition = FieldOr<uint8_t>(*element, "condition1", 0);
    // Conditions other than 1, 2 and 3 are stored as 0.
    entry.condition1 = condition >= 1 && condition <= 3 ? condition : 0;
    entry.quest2 = FieldOr<uint16_t>(*element, "questID2", 0);
    // The flag doesn't come from the file; each loaded entry starts with it at zero.
    entry.flag = 0;
    entry.placeName = AttributeText(*element, "placename");
    entry.godSaid = AttributeText(*element, "godSaid");
    entry.geography = AttributeText(*element, "geography");
    entry.climate = AttributeText(*element, "climate");
    entry.species = AttributeText(*element, "species");
    entry.boss = AttributeText(*element, "boss");
    entry.image = AttributeText(*element, "image");
    if (const char* rect = element->Attribute("image_rect"))
      ReadIntegerList(rect, entry.imageRect, 4);
    ReadField(*element, "nmapid", entry.mapId);
    // Stores a copy, so changing the reused record for the next element leaves this one alone. A
    // repeated id replaces the earlier entry.
    logs_[id] = entry;
  }
}

// Returns null for an unknown id and writes an error line on each such call, so it is a poor way
// to probe for ids; findBookPoint misses silently.
const LogBookEntry* CMobDB::getBookPoint(int32_t id) {
  if (logs_.empty()) loadLogBook();
  const auto found = logs_.find(id);
  if (found != logs_.end()) return &found->second;
  orvix::kernel::LogError("CLevelRes::getBookPoint]Can't find book log %d \r\n", id);
  return nullptr;
}

// Returns the first entry that match accepts, in the order of the map. The pointer is not const,
// so what a caller writes through it changes the table that getBookPoint reads.
LogBookEntry* CMobDB::findBookPoint(
    const std::function<bool(int32_t id, const LogBookEntry&)>& match) {
  if (logs_.empty()) loadLogBook();
  for (auto& [id, entry] : logs_)
    if (match(id, entry)) return &entry;
  return nullptr;
}

void CMobDB::loadPetCompound() {
  TiXmlDocument document;
  LoadDataXml("petCompound.xml", document, petLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    if (petLog_.first("no root"))
      orvix::kernel::LogInfo("[CMobDB::loadPetCompoundInfo]no root item. \n");
    return;
  }
  petLog_.succeeded();
  for (const TiXmlElement* element = root->FirstChildElement("entry"); element != nullptr;
       element = element->NextSiblingElement("entry"))
    petPairs_.insert(
        pairKey(FieldOr<int32_t>(*element, "pet1", 0), FieldOr<int32_t>(*element, "pet2", 0)));
}

// Both the stored and the queried pair go through pairKey, so petA and petB may come in either
// order.
bool CMobDB::isPetCompoundPair(int32_t petA, int32_t petB) {
  if (petPairs_.empty()) loadPetCompound();
  return petPairs_.count(pairKey(petA, petB)) != 0;
}

SkillDBClient& SkillDBClient::instance() {
  static SkillDBClient table;
  return table;
}

void SkillDBClient::loadExpInfo() {
  TiXmlDocument document;
  LoadDataXml("exp.xml", document, expLog_);
  const TiXmlElement* root = RootOf(document);
  if (root == nullptr) {
    orvix::kernel::LogInfo("[ItemDBClient::loadItemInfo]no root itme. \n");
    return;
  }
  for (const TiXmlElement* element = root->FirstChildElement("expinfo"); element != nullptr;
       element = element->NextSiblingElement("expinfo")) {
    int64_t level = 0;
    AttributeInteger(*element, "level", level);
    // level becomes an array index below. It is tested as a 64-bit number, so an oversized value
    // can't wrap into the valid range; such rows are skipped and the rest still load.
    if (level < 0 || level >= kLevels) continue;
    zephrin::ExpInfo row{};
    row.level = static_cast<uint32_t>(level);
    row._nExp = FieldOr<uint32_t>(*element, "exp", 0);
    row.petNumber = FieldOr<uint32_t>(*element, "petnum", 0);
    rows_[level] = row;
  }
}

const zephrin::ExpInfo& SkillDBClient::getExpInfo(int32_t level) {
  if (!loaded_) {
    // Set before loading, so exp.xml is tried once only, even when it has no root. The other
    // tables here try again for as long as they are empty.
    loaded_ = true;
    loadExpInfo();
  }
  // Levels outside 0 to 255 get the fallback row, so 300 and -1 give the same answer. rows_ must
  // have at least 256 rows for this.
  return rows_[level >= 0 && level <= 255 ? level : kFallbackLevel];
}

}  // namespace cvdata
