// The vehicle and seat tables: the two readers and the lookups.
#include "client/game/vehicle/vehicle_db.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"

namespace cvgame::vehicle {
namespace {

using cvdata::AttributeFloat;
using cvdata::AttributeText;
using cvdata::ReadField;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Single-precision pi carried in double precision, as the tables' angles
// are converted.
constexpr double kPi = 3.1415927410125732;

// The text attribute copied into a name field, cut to the kept length.
void readName(const TiXmlElement& element, char (&field)[zephrin::kVehicleNameSize]) {
  const char* text = element.Attribute("name");
  if (text == nullptr) return;
  std::memset(field, 0, sizeof(field));
  std::strncpy(field, text, kRecordNameLength);
}

void readText(const TiXmlElement& element, const char* name, std::string& field) {
  if (element.Attribute(name) != nullptr) field = AttributeText(element, name);
}

// An integer attribute read as a flag (any value but 0 is set).
void readFlag(const TiXmlElement& element, const char* name, bool& flag) {
  int32_t value = 0;
  if (ReadField(element, name, value)) flag = value != 0;
}

void readRect(const TiXmlElement& element, GuiRect& rect) {
  const char* text = element.Attribute("guirect");
  if (text == nullptr) return;
  int32_t values[4] = {0, 0, 0, 0};
  cvdata::ReadIntegerList(text, values, 4);
  rect = {values[0], values[1], values[2], values[3]};
}

// "%f,%f,%f": the values the text does not supply stay 0; a value that is
// no finite number is 0 too.
void readOffset(const TiXmlElement& element, float (&offset)[3]) {
  const char* text = element.Attribute("cameraoffset");
  if (text == nullptr) return;
  float values[3] = {0.0f, 0.0f, 0.0f};
  std::sscanf(text, "%f,%f,%f", &values[0], &values[1], &values[2]);
  for (int i = 0; i < 3; ++i) offset[i] = std::isfinite(values[i]) ? values[i] : 0.0f;
}

// Integer degrees as radians.
void readAngle(const TiXmlElement& element, const char* name, float& radians) {
  int32_t degrees = 0;
  if (ReadField(element, name, degrees))
    radians = static_cast<float>(static_cast<double>(degrees) * kPi / 180.0);
}

void fillVehicle(const TiXmlElement& element, ClientVehicleInfo& info) {
  readName(element, info._szName);
  ReadField(element, "type", info._cType);
  ReadField(element, "moveaboard", info._cMoveAboard);
  ReadField(element, "jump", info._cJump);
  ReadField(element, "lookid", info._nLookID);
  readFlag(element, "canselect", info._bCanSelect);
  ReadField(element, "factionid", info._nFactionID);
  AttributeFloat(element, "contactdissq", info._fContactDisSq);
  readFlag(element, "showname", info._bShowName);
  readFlag(element, "turntocamera", info._bTurnToCamera);
  readText(element, "guistyle", info._sGuiStyle);
  readRect(element, info._vGuiRect);
}

void fillSeat(const TiXmlElement& element, ClientSeatInfo& seat) {
  readName(element, seat._szName);
  readFlag(element, "drivemove", seat._bDriveMove);
  readFlag(element, "driveturn", seat._bDriveTurn);
  readFlag(element, "changeseat", seat._bChangeSeat);
  readFlag(element, "leavevehicle", seat._bLeaveVehicle);
  readFlag(element, "allowuserskill", seat._bAllowUserSkill);
  for (size_t slot = 0; slot < zephrin::kSeatSkillCount; ++slot) {
    const std::string number = std::to_string(slot + 1);
    // The skill arrays are packed: read into aligned values, then stored.
    uint32_t skill = seat._nSkillID[slot], level = seat._nSkillLv[slot];
    ReadField(element, ("skill" + number).c_str(), skill);
    ReadField(element, ("skilllevel" + number).c_str(), level);
    seat._nSkillID[slot] = skill;
    seat._nSkillLv[slot] = level;
  }
  readFlag(element, "showpanel", seat._bShowPanel);
  readText(element, "attachbone", seat._sAttachBone);
  readText(element, "sitaction", seat._sSitAction);
  readText(element, "guistyle", seat._sGuiStyle);
  readRect(element, seat._vGuiRect);
  readText(element, "turnbone", seat._sTurnBone);
  readAngle(element, "maxyaw", seat._fMaxYaw);
  readAngle(element, "maxpitch", seat._fMaxPitch);
  readFlag(element, "autoturnvehicle", seat._bAutoTurnVehicle);
  readText(element, "camerabone", seat._sCameraBone);
  readOffset(element, seat._vCameraOffset);
  ReadField(element, "effectskillindex", seat._nEffectSkillIndex);
}

// The id attribute when present and at least 0.
bool readId(const TiXmlElement& element, const char* name, int32_t& id) {
  return ReadField(element, name, id) && id >= 0;
}

}  // namespace

ClientSeatInfo* ClientVehicleInfo::getClientSeatInfo(uint8_t seat) const {
  if (seat >= _seats.size()) {
    LogError("[getClientSeatInfo]: cSeatPos<%d> invalid! \r\n", seat);
    return nullptr;
  }
  return _seats[seat];
}

VehicleDB& VehicleDB::instance() {
  static VehicleDB db;
  return db;
}

ClientVehicleInfo* VehicleDB::getVehicleInfo(int32_t id) {
  if (!loaded_) {
    loaded_ = true;
    loadVehicle();
    loadVehicleSeat();
  }
  auto it = vehicles_.find(id);
  return it != vehicles_.end() ? it->second.get() : nullptr;
}

bool VehicleDB::loadVehicle() {
  TiXmlDocument document;
  cvdata::LoadDataXml("vehicle.xml", document, log_);
  return readVehicles(document);
}

bool VehicleDB::loadVehicleSeat() {
  TiXmlDocument document;
  cvdata::LoadDataXml("vehicleseat.xml", document, seatLog_);
  return readSeats(document);
}

bool VehicleDB::readVehicles(const TiXmlDocument& document) {
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) {
    LogInfo("[VehicleDB::loadVehicle]no root item. \n");
    return false;
  }
  for (const TiXmlElement* element = root->FirstChildElement("vehicle"); element != nullptr;
       element = element->NextSiblingElement("vehicle")) {
    int32_t id = 0;
    if (!readId(*element, "id", id)) {
      LogError("[VehicleDB::loadVehicle]: id invalid! \r\n");
      continue;
    }
    auto info = std::make_unique<ClientVehicleInfo>();
    info->_nDBID = id;
    fillVehicle(*element, *info);
    vehicles_[id] = std::move(info);
  }
  return true;
}

bool VehicleDB::readSeats(const TiXmlDocument& document) {
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) {
    LogInfo("[VehicleDB::loadVehicleSeat]no root item. \n");
    return false;
  }
  for (const TiXmlElement* element = root->FirstChildElement("vehicleseat"); element != nullptr;
       element = element->NextSiblingElement("vehicleseat")) {
    int32_t vehicleId = 0;
    if (!readId(*element, "vehicleid", vehicleId)) {
      LogError("[VehicleDB::loadVehicleSeat]: vehicleid invalid! \r\n");
      continue;
    }
    auto vehicle = vehicles_.find(vehicleId);
    if (vehicle == vehicles_.end()) continue;
    auto seat = std::make_unique<ClientSeatInfo>();
    fillSeat(*element, *seat);
    vehicle->second->_seats.push_back(seat.get());
    seats_.push_back(std::move(seat));
  }
  return true;
}

void VehicleDB::reset() {
  loaded_ = false;
  vehicles_.clear();
  seats_.clear();
  log_ = {};
  seatLog_ = {};
}

}  // namespace cvgame::vehicle
