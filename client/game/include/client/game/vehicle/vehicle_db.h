#pragma once
// The vehicle and seat tables: "vehicle.xml" (one record per vehicle kind)
// and "vehicleseat.xml" (one record per seat, in file order under its
// vehicle), read from the configuration folder on the first lookup, once
// per run. The records live until the program ends; vehicles and seats
// keep pointers to them. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "zephrin/vehicle_records.h"

class TiXmlDocument;

namespace cvgame::vehicle {

// The most characters of a name that the tables keep.
inline constexpr size_t kRecordNameLength = 30;

struct GuiRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// A seat record; every value 0 or empty before loading.
struct ClientSeatInfo : zephrin::SeatInfo {
  bool _bChangeSeat = false;
  bool _bLeaveVehicle = false;
  bool _bShowPanel = false;
  bool _bAutoTurnVehicle = false;
  std::string _sAttachBone;
  std::string _sSitAction;
  std::string _sGuiStyle;
  GuiRect _vGuiRect;
  std::string _sTurnBone;
  std::string _sCameraBone;
  float _fMaxYaw = 0.0f;    // radians
  float _fMaxPitch = 0.0f;  // radians
  float _vCameraOffset[3] = {0.0f, 0.0f, 0.0f};
  int32_t _nEffectSkillIndex = 0;
};

// A vehicle record with its seats in file order; every value 0 or empty
// before loading.
struct ClientVehicleInfo : zephrin::VehicleInfo {
  uint8_t _cMoveAboard = 0;  // 255: unlimited
  uint8_t _cJump = 0;
  int32_t _nLookID = 0;
  bool _bCanSelect = false;
  int32_t _nFactionID = 0;
  float _fContactDisSq = 0.0f;
  bool _bShowName = false;
  bool _bTurnToCamera = false;
  std::string _sGuiStyle;
  GuiRect _vGuiRect;
  std::vector<ClientSeatInfo*> _seats;  // owned by VehicleDB

  // The seat record of the index; null (with an Error line) beyond the
  // seats.
  ClientSeatInfo* getClientSeatInfo(uint8_t seat) const;
};

class VehicleDB {
 public:
  static VehicleDB& instance();

  // The record of the vehicle id; the tables are read on the first call
  // (and not again, also when reading failed). Null for an unknown id.
  ClientVehicleInfo* getVehicleInfo(int32_t id);
  // The two readers; false when the file has no "root".
  bool loadVehicle();
  bool loadVehicleSeat();

  // Forgets every record and the loaded mark, so that the next lookup
  // reads the tables again (tests and the data reload).
  void reset();

  // The readers over parsed documents (the fuzz target's way in); false
  // without "root".
  bool readVehicles(const TiXmlDocument& document);
  bool readSeats(const TiXmlDocument& document);
  const std::map<int32_t, std::unique_ptr<ClientVehicleInfo>>& vehicles() const {
    return vehicles_;
  }

 private:
  bool loaded_ = false;
  cvdata::FileFailureLog log_;
  cvdata::FileFailureLog seatLog_;
  std::map<int32_t, std::unique_ptr<ClientVehicleInfo>> vehicles_;
  std::vector<std::unique_ptr<ClientSeatInfo>> seats_;
};

// Registers the script classes "ClientVehicleInfo" and "SeatInfo" (after
// the game-logic library's own).
void registerVehicleRecordScripts();

}  // namespace cvgame::vehicle
