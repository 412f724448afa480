#pragma once
// A vehicle of the tests: seats of its own making (on the given records,
// or without records), each taking a rider as the vehicle would seat it.
#include <memory>
#include <vector>

#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/client_seat.h"

namespace cvgame::world::test {

class SeatingTestVehicle : public cvgame::vehicle::CClientCharVehicle {
 public:
  explicit SeatingTestVehicle(int32_t = 0) { _nCharType = client::characters::CHARTYPE_VEHICLE; }
  SeatingTestVehicle(const orvix::kernel::bxMPID& id,
                     const std::vector<cvgame::vehicle::ClientSeatInfo*>& records)
      : SeatingTestVehicle() {
    MPID = id;
    for (cvgame::vehicle::ClientSeatInfo* record : records) addSeat(record);
  }
  int32_t getType() override { return 8; }
  cvgame::vehicle::ClientSeat* getSeat(uint8_t index) override {
    return index < own_.size() ? own_[index].get() : nullptr;
  }
  void addSeat(cvgame::vehicle::ClientSeatInfo* record) {
    own_.push_back(std::make_unique<cvgame::vehicle::ClientSeat>(
        record, this, static_cast<uint8_t>(own_.size())));
  }
  // One seat per rider (null: an empty seat).
  void seatAll(const std::vector<client::characters::CClientCharBase*>& riders) {
    for (client::characters::CClientCharBase* rider : riders) {
      addSeat(nullptr);
      if (rider != nullptr) own_.back()->setPassenger(rider);
    }
  }

 private:
  std::vector<std::unique_ptr<cvgame::vehicle::ClientSeat>> own_;
};

}  // namespace cvgame::world::test
