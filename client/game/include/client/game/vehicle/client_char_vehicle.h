#pragma once
// CClientCharVehicle, the client's kind of character for a vehicle that
// others ride: its record, its seats (at most 10) with their passengers,
// the characters standing aboard, the seat skills, the attribute record
// from the server and the requests that let the local player drive it from
// a seat. Vehicles may sit in the seats of other vehicles; the outermost
// one is the root. The vehicle never owns its passengers. Main thread
// only.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "client/characters/client_char_base.h"
#include "client/game/vehicle/client_seat.h"
#include "orvix/kernel/bx_mpid.h"
#include "zephrin/vehicle_records.h"

namespace client::characters {
class CClientCharPlayer;
}

namespace cvgame::vehicle {

struct ClientVehicleInfo;

// The most seats a vehicle has, and the deepest chain of vehicles in
// vehicles that the walks over seats follow.
inline constexpr uint8_t kMaxVehicleSeats = 10;
inline constexpr int kMaxVehicleDepth = 16;

class CClientCharVehicle : public client::characters::CClientCharBase {
 public:
  CClientCharVehicle();
  ~CClientCharVehicle() override;

  // Takes the record: jump flag, movement type and the seats.
  void initialize(ClientVehicleInfo* info);
  ClientVehicleInfo* getVehicleInfo() const { return info_; }

  // The seats by index (null beyond them).
  uint8_t getSeatCount() const { return static_cast<uint8_t>(seats_.size()); }
  ClientSeat* getSeat(uint8_t index) override;
  ClientSeat* findPassengerSeat(const client::characters::CClientCharBase* passenger);

  // Passengers on seats; each logs its own refusals and answers false.
  bool appendPassenger(client::characters::CClientCharBase* passenger, uint8_t seat);
  bool removePassenger(client::characters::CClientCharBase* passenger, bool jumpDown);
  bool changePassengerSeat(client::characters::CClientCharBase* passenger, uint8_t seat);
  void removeAllPassengers(bool place);
  // Characters standing aboard.
  bool appendPassengerAboard(client::characters::CClientCharBase* passenger);
  bool removePassengerAboard(client::characters::CClientCharBase* passenger);
  void removeAllPassengersAboard();
  const std::set<client::characters::CClientCharBase*>& aboard() const { return aboard_; }
  bool isAboardFull(bool showHint);

  // A free seat here or in a vehicle seated here.
  bool hasFreeSeat();
  // The first player on the seats, depth-first through seated vehicles.
  client::characters::CClientCharPlayer* getFirstPlayerPassenger();
  // The vehicle tool bar's HP bars, when the local player rides this
  // vehicle's root.
  void refreshToolbarHP();
  // Whether the local player's vehicle is this one.
  bool isUserRiding();
  bool isUserVehicle() { return isUserRiding(); }

  // The record's flags and values.
  bool canMoveAboard() const;
  bool canSelect() const;
  float getContactDisSq() const;
  bool isShowName() const;

  // The attribute record from the server.
  const zephrin::VehicleAttribute& getAttribute() const { return attribute_; }
  void setAttribute(const zephrin::VehicleAttribute& attribute) { attribute_ = attribute; }

  // The seat from which the vehicle last used an ability (set by the
  // game's ability messages) and the seat of the last movement command.
  uint8_t actingSeat() const { return actingSeat_; }
  void setActingSeat(uint8_t seat) { actingSeat_ = seat; }
  uint8_t drivingSeat() const { return drivingSeat_; }
  void setDrivingSeat(uint8_t seat) { drivingSeat_ = seat; }

  // Sends 1322 with the seats whose passengers' locations are due.
  void sendPassengerLocations();

  // The script class "CClientCharVehicle", then "ClientSeat",
  // "ClientVehicleInfo" and "SeatInfo".
  static void registerScript();

  // Script property: the seat whose skill is being used (255: none).
  uint8_t _cSeatUsingSkill = 255;

 private:
  ClientVehicleInfo* info_ = nullptr;
  zephrin::VehicleAttribute attribute_;
  std::vector<std::unique_ptr<ClientSeat>> seats_;
  std::set<client::characters::CClientCharBase*> aboard_;
  uint8_t drivingSeat_ = 255;
  uint8_t actingSeat_ = 255;
};

}  // namespace cvgame::vehicle
