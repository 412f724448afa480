// The vehicle and seat tables: the input split at its first zero byte into
// "vehicle.xml" and "vehicleseat.xml", read from a private folder mounted
// as the data folder. Oracle: reading the same files twice gives equal
// tables; no vehicle holds more seats than the seat file names seat
// elements, nor do all vehicles together; every seat index answers its
// record and the one past the seats none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/game/vehicle/vehicle_db.h"
#include "data_folder_fuzz.h"

namespace {

using cvgame::vehicle::ClientSeatInfo;
using cvgame::vehicle::ClientVehicleInfo;
using cvgame::vehicle::VehicleDB;

// Splits each input into two table files, loads them twice through the shared VehicleDB and aborts
// on any difference. The folder is mounted once per process, and each run overwrites both files in
// it. Since load() resets the database, records are copied into a Snapshot for comparison, while
// the seat counts and lookups are checked on the live tables between the two loads.
FuzzDataFolder& folder() {
  static FuzzDataFolder disk;
  static const bool mounted = disk.mount("/fuzzvehicles");
  if (!mounted) std::abort();
  return disk;
}

bool sameRect(const cvgame::vehicle::GuiRect& a, const cvgame::vehicle::GuiRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The static_cast picks out the zephrin::SeatInfo base, compared as raw bytes, so a field added
// there is covered at once. A field added to ClientSeatInfo itself goes unnoticed until it is
// listed here.
bool sameSeat(const ClientSeatInfo& a, const ClientSeatInfo& b) {
  return std::memcmp(static_cast<const zephrin::SeatInfo*>(&a),
                     static_cast<const zephrin::SeatInfo*>(&b), sizeof(zephrin::SeatInfo)) == 0 &&
         a._bChangeSeat == b._bChangeSeat && a._bLeaveVehicle == b._bLeaveVehicle &&
         a._bShowPanel == b._bShowPanel && a._bAutoTurnVehicle == b._bAutoTurnVehicle &&
         a._sAttachBone == b._sAttachBone && a._sSitAction == b._sSitAction &&
         a._sGuiStyle == b._sGuiStyle && sameRect(a._vGuiRect, b._vGuiRect) &&
         a._sTurnBone == b._sTurnBone && a._sCameraBone == b._sCameraBone &&
         a._fMaxYaw == b._fMaxYaw && a._fMaxPitch == b._fMaxPitch &&
         std::memcmp(a._vCameraOffset, b._vCameraOffset, sizeof(a._vCameraOffset)) == 0 &&
         a._nEffectSkillIndex == b._nEffectSkillIndex;
}

bool sameVehicle(const ClientVehicleInfo& a, const ClientVehicleInfo& b) {
  if (std::memcmp(static_cast<const zephrin::VehicleInfo*>(&a),
                  static_cast<const zephrin::VehicleInfo*>(&b), sizeof(zephrin::VehicleInfo)) != 0)
    return false;
  // The contact distance is compared by its bits, so a NaN read twice from the same text counts as
  // equal, which == would deny.
  if (a._cMoveAboard != b._cMoveAboard || a._cJump != b._cJump || a._nLookID != b._nLookID ||
      a._bCanSelect != b._bCanSelect || a._nFactionID != b._nFactionID ||
      std::memcmp(&a._fContactDisSq, &b._fContactDisSq, sizeof(float)) != 0 ||
      a._bShowName != b._bShowName || a._bTurnToCamera != b._bTurnToCamera ||
      a._sGuiStyle != b._sGuiStyle || !sameRect(a._vGuiRect, b._vGuiRect) ||
      a._seats.size() != b._seats.size())
    return false;
  // The size test above keeps b's index in range. Seats are compared by content, as two loads need
  // not place them at the same addresses.
  for (size_t i = 0; i < a._seats.size(); ++i)
    if (!sameSeat(*a._seats[i], *b._seats[i])) return false;
  return true;
}

// A copy of every record (the seats as values), so that a reset keeps it.
struct Snapshot {
  // The copied records still carry _seats pointers into the tables they came from; only the values
  // in the second map may be read after a reset.
  std::map<int32_t, ClientVehicleInfo> vehicles;
  std::map<int32_t, std::vector<ClientSeatInfo>> seats;
};

Snapshot load() {
  VehicleDB& db = VehicleDB::instance();
  db.reset();
  // The lookup's result is dropped: it stands here to have the tables read after the reset, before
  // vehicles() is walked.
  db.getVehicleInfo(0);
  Snapshot snapshot;
  for (const auto& [id, info] : db.vehicles()) {
    snapshot.vehicles.emplace(id, *info);
    // A vehicle without seats gets no entry in this map.
    for (const ClientSeatInfo* seat : info->_seats) snapshot.seats[id].push_back(*seat);
  }
  return snapshot;
}

bool sameSnapshot(const Snapshot& a, const Snapshot& b) {
  if (a.vehicles.size() != b.vehicles.size() || a.seats.size() != b.seats.size()) return false;
  for (const auto& [id, info] : a.vehicles) {
    auto other = b.vehicles.find(id);
    if (other == b.vehicles.end()) return false;
    ClientVehicleInfo left = info, right = other->second;
    // Both pointer lists are emptied so that sameVehicle never follows pointers from before a
    // reset; the seats are compared from their copies below.
    left._seats.clear();
    right._seats.clear();
    if (!sameVehicle(left, right)) return false;
  }
  for (const auto& [id, seats] : a.seats) {
    auto other = b.seats.find(id);
    if (other == b.seats.end() || other->second.size() != seats.size()) return false;
    for (size_t i = 0; i < seats.size(); ++i)
      if (!sameSeat(seats[i], other->second[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  // Without a zero byte cut is npos, so the whole input becomes the vehicle file and the seat file
  // is empty. Later zero bytes stay in the seat file.
  const std::string_view vehicles = input.substr(0, cut);
  const std::string_view seats =
      cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
  folder().write("vehicle.xml", vehicles);
  folder().write("vehicleseat.xml", seats);

  const Snapshot first = load();
  const size_t seatElements = wordCount(seats, "vehicleseat");
  size_t allSeats = 0;
  for (const auto& [id, info] : VehicleDB::instance().vehicles()) {
    if (info->_seats.size() > seatElements) std::abort();
    allSeats += info->_seats.size();
    // The index is a uint8_t, so 256 would wrap to 0 and answer the first seat; hence both limits
    // of 256.
    for (size_t i = 0; i < info->_seats.size() && i < 256; ++i)
      if (info->getClientSeatInfo(static_cast<uint8_t>(i)) != info->_seats[i]) std::abort();
    if (info->_seats.size() < 256 &&
        info->getClientSeatInfo(static_cast<uint8_t>(info->_seats.size())) != nullptr)
      std::abort();
  }
  // Catches a seat element given to several vehicles: with 3 elements and two vehicles of 2 seats,
  // each passes alone, but 4 > 3 aborts.
  if (allSeats > seatElements) std::abort();
  if (!sameSnapshot(first, load())) std::abort();
  VehicleDB::instance().reset();
  return 0;
}
