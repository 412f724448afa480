// The profession table: its ordered block, the file reader and the
// profession types' actions.
#include "client/dialogs/character/profession_db.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"
#include "sorted_insert.h"

namespace client::dialogs {
namespace {

// Loads profession.xml into a block of records sorted by subid and then id, and answers lookups by
// binary search. getInstance creates and loads the table at first use; load hands each skill
// element to setProfessionInfo, which checks it and inserts the record. insert and find share one
// ordering, which must stay the same for both or lookups would miss records that are present.
constexpr char kMissingPairLine[] = "[ProfessionDB::GetProfessionInfo] 专业技能索引不存在\r\n";

std::unique_ptr<ProfessionDB>& instanceSlot() {
  static std::unique_ptr<ProfessionDB> instance;
  return instance;
}

// True when (id, subid) of a sorts before b's.
bool sortsBefore(uint32_t id, int32_t subid, const ProfessionInfo& b) {
  // The subid weighs first: id 9 with subid 1 sorts before id 2 with subid 2.
  return subid < b.subid || (subid == b.subid && id < b.id);
}

// Copies at most size - 1 bytes of text, not splitting a UTF-8 sequence.
void copyName(char* field, size_t size, const char* text) {
  size_t length = std::strlen(text);
  if (length > size - 1) {
    // With size 8 and three characters of 3 bytes each, the length starts at 7, which falls inside
    // the third character. The loop steps back to 6, the start of that character, so two whole
    // ones are copied.
    length = size - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  // Zeroing the whole field supplies the terminator, as at most size - 1 bytes are copied over it.
  std::memset(field, 0, size);
  std::memcpy(field, text, length);
}

}  // namespace

ProfessionDB& ProfessionDB::getInstance() {
  std::unique_ptr<ProfessionDB>& instance = instanceSlot();
  // The file is read just once, whatever load returns; a later attempt takes reloadInstance.
  if (instance == nullptr) {
    instance = std::make_unique<ProfessionDB>();
    instance->load();
  }
  return *instance;
}

// Destroys the old table first, so references and record pointers obtained earlier must be fetched
// again.
ProfessionDB& ProfessionDB::reloadInstance() {
  instanceSlot().reset();
  return getInstance();
}

int32_t ProfessionDB::find(uint32_t id, int32_t subid) const {
  int32_t low = 0;
  // An empty table starts with high at -1, so the loop is skipped and the result is -1.
  int32_t high = count_ - 1;
  while (low <= high) {
    const int32_t middle = (low + high) / 2;
    const ProfessionInfo& probe = records_[middle];
    if (probe.id == id && probe.subid == subid) return middle;
    if (sortsBefore(id, subid, probe))
      high = middle - 1;
    else
      low = middle + 1;
  }
  return -1;
}

int32_t ProfessionDB::insert(const ProfessionInfo& record, bool keepExisting) {
  return SortedInsert(
      records_, count_, kCapacity, record, keepExisting,
      [](const ProfessionInfo& a, const ProfessionInfo& b) {
        return a.id == b.id && a.subid == b.subid;
      },
      [](const ProfessionInfo& a, const ProfessionInfo& b) {
        return sortsBefore(a.id, a.subid, b);
      });
}

const ProfessionInfo* ProfessionDB::GetProfessionInfo(uint32_t id, int32_t subid) const {
  const int32_t index = find(id, subid);
  if (index < 0) {
    // Passed through "%s" so that the text is not itself read as a format.
    orvix::kernel::LogError("%s", kMissingPairLine);
    return nullptr;
  }
  // Points into the table's own block, so a caller that keeps the data across an insert or a
  // reload should copy it.
  return &records_[index];
}

const char* ProfessionDB::getProfessionName(uint32_t id, int32_t subid) const {
  const ProfessionInfo* record = GetProfessionInfo(id, subid);
  // A missing pair still gives printable text, not null; the lookup has logged it by then.
  return record != nullptr ? record->name : "Unknow Profession";
}

int32_t ProfessionDB::getAction(uint16_t professionType) {
  switch (professionType) {
    case 101: return 22;
    case 104: return 23;
    case 107: return 25;
    case 4:
    case 201:
    case 204:
    case 210:
    case 213: return 27;
    default:
      orvix::kernel::LogError("[ProfessionDB::getAction] 找不到专业技能%d\r\n", professionType);
      // An unknown type is logged and gets the same action as type 101.
      return 22;
  }
}

// id, subid and name are required. An element lacking one is logged and skipped, and load goes on
// with the next.
void ProfessionDB::setProfessionInfo(const TiXmlElement& element) {
  ProfessionInfo record;
  const char* id = element.Attribute("id");
  const char* subid = element.Attribute("subid");
  const char* name = element.Attribute("name");
  if (id == nullptr) {
    orvix::kernel::LogError(
        "[ProfessionDB::setProfessionInfo]: profession.xml专业技能ID读入错误\r\n");
    return;
  }
  if (subid == nullptr) {
    orvix::kernel::LogError(
        "[ProfessionDB::setProfessionInfo]: profession.xml专业技能subID读入错误\r\n");
    return;
  }
  if (name == nullptr) {
    orvix::kernel::LogError(
        "[ProfessionDB::setProfessionInfo]: profession.xml专业技能name读入错误\r\n");
    return;
  }
  record.id = static_cast<uint32_t>(std::atoi(id));
  record.subid = std::atoi(subid);
  copyName(record.name, sizeof record.name, name);
  const char* icon = element.Attribute("icon");
  const char* toolmodel = element.Attribute("toolmodel");
  record.icon = icon != nullptr ? static_cast<uint32_t>(std::atoi(icon)) : 0;
  // The optional attributes have different defaults: icon 0, toolmodel 1.
  record.toolmodel = toolmodel != nullptr ? static_cast<uint32_t>(std::atoi(toolmodel)) : 1;
  insert(record, false);
}

bool ProfessionDB::load() {
  static cvdata::FileFailureLog failures;
  TiXmlDocument document;
  cvdata::LoadDataXml("profession.xml", document, failures);
  const TiXmlElement* root = document.FirstChildElement("profession");
  // A document into which nothing was read has no root either and ends here.
  if (root == nullptr) {
    orvix::kernel::LogInfo("[ProfessionDB::load] profession.xml has no root <profession>\r\n");
    return false;
  }
  for (const TiXmlElement* skill = root->FirstChildElement("skill"); skill != nullptr;
       skill = skill->NextSiblingElement("skill"))
    setProfessionInfo(*skill);
  // True says that the root was found, even if it held no skill or some were skipped.
  return true;
}

}  // namespace client::dialogs
