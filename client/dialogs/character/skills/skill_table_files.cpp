// The four files of the skill and buff tables: skillbase.bin and
// skillbase.xml, buffinfo.bin and buffinfo.xml. Every length of a binary
// file is checked against the bytes left; a record cut short ends the
// reading with an Error line and the records before it stay.
#include <tinyxml.h>

#include <cstring>

#include "client/data/data_files.h"
#include "client/data/skill_record_bytes.h"
#include "client/dialogs/character/skill_tables.h"
#include "orvix/kernel/logger.h"
#include "skill_xml_file.h"

namespace client::dialogs {
namespace {

// The head of a buffinfo.bin record: the shared record, the icon and the
// two effect positions; five strings follow it.
constexpr size_t kBuffHeadBytes = sizeof(zephrin::BuffInfo) + 4 + 1 + 1;
static_assert(kBuffHeadBytes == 43);
constexpr int kBuffStrings = 5;

uint16_t readU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

uint32_t readU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void logCut(const char* loader, const std::string& path, size_t at) {
  orvix::kernel::LogError("[CDlgSkill::%s] %s ends inside the record at byte %zu\r\n", loader,
                          path.c_str(), at);
}

std::string* buffString(BuffInfoClient& record, int index) {
  std::string* strings[kBuffStrings] = {&record._sName, &record._sDesc, &record._sFx_Init,
                                        &record._sFx_Hold, &record._sSound_Init};
  return strings[index];
}

// The buff record at data, or false when the bytes end inside it (used is
// then left alone).
bool decodeBuff(const uint8_t* data, size_t size, BuffInfoClient& record, size_t& used) {
  if (size < kBuffHeadBytes) return false;
  std::memcpy(static_cast<zephrin::BuffInfo*>(&record), data, sizeof(zephrin::BuffInfo));
  record._nIcon = static_cast<int32_t>(readU32(data + sizeof(zephrin::BuffInfo)));
  record._nFx_Init_Pos = data[kBuffHeadBytes - 2];
  record._nFx_Hold_Pos = data[kBuffHeadBytes - 1];
  size_t at = kBuffHeadBytes;
  for (int index = 0; index < kBuffStrings; ++index) {
    if (size - at < 2) return false;
    const size_t length = readU16(data + at);
    at += 2;
    if (size - at < length) return false;
    buffString(record, index)->assign(reinterpret_cast<const char*>(data + at), length);
    at += length;
  }
  used = at;
  return true;
}

// The file's bytes, or false when it cannot be opened. A file refused for
// its size counts as opened with no bytes (its line is written), so that
// the XML form does not stand in for a binary form that is there.
bool readBinary(const std::string& path, std::string& bytes) {
  cvdata::FileFailureLog log;
  return cvdata::ReadVirtualFile(path.c_str(), bytes, log) != cvdata::ReadResult::Missing;
}

template <class Field>
Field attribute(const TiXmlElement& element, const char* name) {
  return cvdata::FieldOr<Field>(element, name, Field{});
}

void readSkillElement(const TiXmlElement& element, SkillInfoClient& record) {
  record._wID = attribute<uint16_t>(element, "id");
  record._cLevel = attribute<uint8_t>(element, "level");
  record.setName(cvdata::AttributeText(element, "name"));
  record._cType = attribute<uint8_t>(element, "type");
  record._wProperty = attribute<uint16_t>(element, "property");
  record.setResource(attribute<uint16_t>(element, "res"));
  // A requirement's parameter counts only with its kind.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    uint8_t kind = 0;
    if (!cvdata::ReadField(element, ("learnlimit" + n).c_str(), kind)) continue;
    record.setLearnLimit(i, kind, attribute<uint32_t>(element, ("learnlimitpara" + n).c_str()));
  }
  record._cNeedSituation = attribute<uint8_t>(element, "needsituation");
  record._nTargetSort = attribute<uint32_t>(element, "targetsort");
  record._wNeedTarget = attribute<uint32_t>(element, "needtarget");
  record.setNeedWeapon(attribute<uint32_t>(element, "needweapon"));
  record._nUseItem = attribute<int32_t>(element, "useitem");
  record._wUseMP = attribute<uint16_t>(element, "useMP");
  record._wUseRage = attribute<uint16_t>(element, "userage");
  record._nSpeed = attribute<int32_t>(element, "speed");
  record._cRange = attribute<uint8_t>(element, "range");
  record._wRate = attribute<uint16_t>(element, "rate");
  // The XML form has two functions; their values only with the function.
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    uint16_t function = 0;
    if (!cvdata::ReadField(element, ("func" + n).c_str(), function)) continue;
    record.func[i] = function;
    record.valueX[i] = attribute<int32_t>(element, ("valuex" + n).c_str());
    record.valueY[i] = attribute<int32_t>(element, ("valuey" + n).c_str());
  }
  record._nIcon = attribute<int32_t>(element, "icon");
  record._sDesc = cvdata::AttributeText(element, "desc");
}

void readBuffElement(const TiXmlElement& element, BuffInfoClient& record) {
  record._nID = attribute<uint32_t>(element, "id");
  record._cType = attribute<uint8_t>(element, "type");
  record._cLevel = attribute<uint8_t>(element, "level");
  record._cStackMax = attribute<uint8_t>(element, "stack");
  for (int index = 0; index < 3; ++index) {
    const std::string n = std::to_string(index);
    record.func[index] = attribute<uint16_t>(element, ("func" + n).c_str());
    record.valueX[index] = attribute<uint32_t>(element, ("valuex" + n).c_str());
    record.valueY[index] = attribute<uint32_t>(element, ("valuey" + n).c_str());
  }
  record._nIcon = attribute<int32_t>(element, "icon");
  // An effect's position counts only with its name.
  if (element.Attribute("fx_init") != nullptr) {
    record._sFx_Init = cvdata::AttributeText(element, "fx_init");
    record._nFx_Init_Pos = attribute<uint8_t>(element, "fx_init_pos");
  }
  if (element.Attribute("fx_hold") != nullptr) {
    record._sFx_Hold = cvdata::AttributeText(element, "fx_hold");
    record._nFx_Hold_Pos = attribute<uint8_t>(element, "fx_hold_pos");
  }
  record._sName = cvdata::AttributeText(element, "name");
  record._sDesc = cvdata::AttributeText(element, "desc");
  record._sSound_Init = cvdata::AttributeText(element, "sound");
}

// Reads record after record with readOne (data, bytes left, out used) until
// fewer bytes than a record's id are left. A record cut short ends the
// walk with its line; the records before it stay.
template <class ReadOne>
void walkRecords(const std::string& path, const std::string& bytes, size_t idBytes,
                 const char* loader, ReadOne readOne) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  while (bytes.size() - at >= idBytes) {
    size_t used = 0;
    if (!readOne(data + at, bytes.size() - at, used)) {
      logCut(loader, path, at);
      return;
    }
    at += used;
  }
}

}  // namespace

bool SkillTables::loadSkillFromBin(const std::string& path) {
  std::string bytes;
  if (!readBinary(path, bytes)) return false;
  // Fewer bytes than a skill id end the file as its end does.
  walkRecords(path, bytes, sizeof(uint16_t), "loadSkillFromBin",
              [this](const uint8_t* data, size_t size, size_t& used) {
                SkillInfoClient record;
                if (!cvdata::DecodeSkillRecord(data, size, record, used)) return false;
                storeSkill(record);
                return true;
              });
  return true;
}

bool SkillTables::loadSkillFromXml(const std::string& path) {
  TiXmlDocument document;
  const TiXmlElement* root =
      OpenXmlRoot(path, document, "skills", "[loadSkillFromXml]", "[CDlgSkill::LoadSkillBaseInfo]");
  if (root == nullptr) return false;
  for (const TiXmlElement* element = root->FirstChildElement("skill"); element != nullptr;
       element = element->NextSiblingElement("skill")) {
    SkillInfoClient record;
    readSkillElement(*element, record);
    storeSkill(record);
  }
  return true;
}

bool SkillTables::loadBuffInfoFromBin(const std::string& path) {
  std::string bytes;
  if (!readBinary(path, bytes)) return false;
  // Fewer bytes than a buff id end the file as its end does.
  walkRecords(path, bytes, sizeof(uint32_t), "loadBuffInfoFromBin",
              [this](const uint8_t* data, size_t size, size_t& used) {
                BuffInfoClient record;
                if (!decodeBuff(data, size, record, used)) return false;
                storeBuff(record);
                return true;
              });
  return true;
}

bool SkillTables::loadBuffInfoFromXml(const std::string& path) {
  TiXmlDocument document;
  // A file without its root is not logged.
  const TiXmlElement* root = OpenXmlRoot(path, document, "root", "[loadBuffInfoFromXml]", nullptr);
  if (root == nullptr) return false;
  for (const TiXmlElement* element = root->FirstChildElement("buff"); element != nullptr;
       element = element->NextSiblingElement("buff")) {
    BuffInfoClient record;
    readBuffElement(*element, record);
    storeBuff(record);
  }
  return true;
}

}  // namespace client::dialogs
