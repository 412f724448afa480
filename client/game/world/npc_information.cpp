// The NPC-information table read from "npc.xml".
#include "client/game/world/npc_information.h"

#include <tinyxml.h>

#include <cmath>
#include <string>

#include "client/data/data_files.h"
#include "client/data/string_res.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/number_text.h"
#include "orvix/kernel/xml_text.h"

namespace cvgame::world {

using orvix::kernel::LogInfo;

namespace {

// Reads NPC rows from XML into a table keyed by NPC id and reports each stored row to a callback.
// LoadNpcInformation() reads and parses the file, then ReadNpcInformation() walks the RECORD
// elements and has recordOf() build each record. A placed flag travels beside the record:
// coordinate() clears it for an unusable position, and the callback receives it. Such a row is
// stored all the same.
int32_t integer(const TiXmlElement& row, const char* name) {
  return cvdata::FieldOr<int32_t>(row, name, 0);
}
float real(const TiXmlElement& row, const char* name) {
  float value = 0.0f;
  cvdata::AttributeFloat(row, name, value);
  return value;
}

// A coordinate of the row (0 when missing); one that is no finite number
// reads as 0 with its Info line, and the row loses its place.
float coordinate(const TiXmlElement& row, const char* name, int32_t id, bool& placed) {
  const char* text = row.Attribute(name);
  // A missing coordinate leaves placed as it is, so the row keeps its place at 0.
  if (text == nullptr) return 0.0f;
  const float value = orvix::kernel::ParseFloatText(text);
  // Turns away infinities as well as NaN.
  if (std::isfinite(value)) return value;
  LogInfo("[CGame::addNpcToDotMap]NPC %d: %s is no finite number, the NPC gets no dot.\n", id,
          name);
  placed = false;
  return 0.0f;
}

zephrin::NPC_In_Map recordOf(const TiXmlElement& row, bool& placed) {
  zephrin::NPC_In_Map record;
  record.nNPCType = integer(row, "NPC_TYPE_ID");
  // Read before the coordinates, whose log lines name the NPC by this id.
  record.nNPCID = integer(row, "NPC_ID");
  if (const char* name = row.Attribute("FNAME"); name != nullptr) {
    record.sName = name;
  } else {
    const char* missing = cvdata::StringRes::instance().getString("NAME_NULL");
    // A std::string must not be built from a null pointer, so a missing fallback text becomes an
    // empty name.
    record.sName = missing != nullptr ? missing : "";
  }
  record.nMapID = integer(row, "MAP_ID");
  // Set once before the three coordinates; each can clear it and none sets it again.
  placed = true;
  record.fPosX = coordinate(row, "X", record.nNPCID, placed);
  record.fPosZ = coordinate(row, "Z", record.nNPCID, placed);
  record.fPosY = coordinate(row, "Y", record.nNPCID, placed);
  record.fDirection = real(row, "DIRECTION");
  record.nBodyID = integer(row, "BODY_ID");
  record.nDescType = integer(row, "DESCTYPE");
  record.nFlag = integer(row, "FLAG");
  record.nNPCLevel = integer(row, "NPCLEVEL");
  record.nContactDis = integer(row, "CONTACTDIS");
  record.nValue1 = integer(row, "VALUE1");
  record.nValue2 = integer(row, "VALUE2");
  record.fBodyWidth = real(row, "BODY_WIDTH");
  return record;
}

}  // namespace

bool ReadNpcInformation(const TiXmlDocument& document, NpcInformation& table,
                        const NpcRowSeen& seen) {
  const TiXmlElement* root = document.FirstChildElement("RECORDS");
  if (root == nullptr) {
    LogInfo("[CGame::addNpcToDotMap]no root item. \n");
    return false;
  }
  for (const TiXmlElement* row = root->FirstChildElement("RECORD"); row != nullptr;
       row = row->NextSiblingElement("RECORD")) {
    bool placed = true;
    zephrin::NPC_In_Map record = recordOf(*row, placed);
    const int32_t id = record.nNPCID;
    // A later row with the same id replaces the earlier one, and rows without NPC_ID share id 0.
    // The table is not emptied first, so entries from before remain unless overwritten.
    zephrin::NPC_In_Map& stored = table[id] = std::move(record);
    if (seen) seen(stored, placed);
  }
  return true;
}

bool IsGatheringOrCraftingType(int32_t npcType) {
  // Exact matches, not ranges: 101 is accepted, 102 is not.
  for (const int32_t node : {101, 104, 107, 201, 204, 210, 213})
    if (npcType == node) return true;
  return false;
}

bool LoadNpcInformation(NpcInformation& table, const NpcRowSeen& seen) {
  static cvdata::FileFailureLog failures;
  const std::string path = cvdata::DataDirectory() + "npc.xml";
  std::string bytes;
  // A failed read returns before the table is touched.
  if (cvdata::ReadDataFile("npc.xml", bytes, failures) != cvdata::ReadResult::Read) {
    LogInfo("[CGame::addNpcToDotMap]Create failed, open %s failed\n", path.c_str());
    return false;
  }
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, bytes, path.c_str());
  // A parse error is logged but does not end the load. The rows that did parse are still read, and
  // false comes back if there is no RECORDS root.
  if (document.Error() && !orvix::kernel::XmlTextRefused(document))
    LogInfo("[LoadXML]%s: %s, line: %d, col: %d\r\n", path.c_str(), document.ErrorDesc(),
            document.ErrorRow(), document.ErrorCol());
  return ReadNpcInformation(document, table, seen);
}

}  // namespace cvgame::world
