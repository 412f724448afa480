// The vehicle messages in any sequence on the headless game object with
// vehicles nested two deep (vehicle 600:8 carries 601:8 on its seat 1, a
// player 20:1 sits on 601's seat 0, the user 1:1 on 600's seat 0). Each
// step is a pick byte (one of the 23 vehicle, seat and motion messages),
// a length byte pair and that many bytes after the id. After every step no
// vehicle is its own ancestor, every seat's occupant is found or the seat
// reads empty, and a refused message changed no map; at the end every
// vehicle is removed and the removal ends. Reads stay within the message
// under ASan.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/client_seat.h"
#include "client/game/vehicle/vehicle_db.h"
#include "game_fuzz_world.h"

namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using cvgame::vehicle::CClientCharVehicle;
using cvgame::vehicle::ClientSeat;
using orvix::kernel::bxMPID;

constexpr std::array<uint16_t, 23> kVehicleIds = {1197, 1198, 1202, 1203, 1204, 1205, 1206, 1207,
                                                  1208, 1209, 1210, 1211, 1284, 1295, 1296, 1297,
                                                  1298, 1318, 1319, 1320, 1321, 1353, 1400};

void fail(const char* what) {
  std::fprintf(stderr, "vehicle invariant broken: %s\n", what);
  std::abort();
}

// A vehicle with three seats of its own, without records.
class FuzzVehicle : public CClientCharVehicle {
 public:
  explicit FuzzVehicle(uint32_t key) {
    MPID = bxMPID{key, 8};
    _nCharType = client::characters::CHARTYPE_VEHICLE;
    for (uint8_t i = 0; i < 3; ++i)
      seats_.push_back(std::make_unique<ClientSeat>(nullptr, this, i));
  }
  int32_t getType() override { return 8; }
  ClientSeat* getSeat(uint8_t index) override {
    return index < seats_.size() ? seats_[index].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<ClientSeat>> seats_;
};

void sit(CClientCharBase* rider, CClientCharVehicle* vehicle, uint8_t index) {
  vehicle->getSeat(index)->setPassenger(rider);
  rider->_mpidVehicle = vehicle->MPID;
  rider->_cSeatPos = index;
}

cvgame::vehicle::ClientVehicleInfo& cartRecord() {
  static cvgame::vehicle::ClientVehicleInfo record;
  return record;
}

void populate(cvgame::world::CGame& game) {
  client::view::SetGameStage(client::view::GAMESTAGE_GAME);
  game.setVehicleRecords([](int32_t id) { return id == 500 ? &cartRecord() : nullptr; });
  auto* user = new CClientCharUser(0);
  user->MPID = bxMPID{1, 1};
  game.setUser(user);
  auto* rider = new CClientCharPlayer(0);
  rider->MPID = bxMPID{20, 1};
  game.addPlayer(rider);
  auto* outer = new FuzzVehicle(600);
  auto* inner = new FuzzVehicle(601);
  game.addVehicle(outer);
  game.addVehicle(inner);
  sit(inner, outer, 1);
  sit(rider, inner, 0);
  sit(user, outer, 0);
}

void check(cvgame::world::CGame& game) {
  for (const auto& [id, character] : game.m_mapVehicle) {
    // No chain of vehicles comes back to where it started.
    CClientCharBase* link = character->getVehicle();
    for (int depth = 0; link != nullptr && depth <= cvgame::vehicle::kMaxVehicleDepth; ++depth) {
      if (link == character) fail("a vehicle rides itself");
      link = link->getVehicle();
    }
    auto* vehicle = dynamic_cast<CClientCharVehicle*>(character);
    if (vehicle == nullptr) continue;
    for (uint8_t index = 0; index < cvgame::vehicle::kMaxVehicleSeats; ++index) {
      ClientSeat* seat = vehicle->getSeat(index);
      if (seat == nullptr) break;
      CClientCharBase* occupant = seat->getPassenger();
      if (seat->isEmpty() != (occupant == nullptr)) fail("a seat neither empty nor taken");
      if (occupant != nullptr && game.LookupChar(static_cast<uint8_t>(seat->passengerType()),
                                                 seat->passengerId()) != occupant)
        fail("a seat's occupant that the game does not find");
    }
  }
}

struct Maps {
  std::vector<bxMPID> vehicles, players, npcs;
  explicit Maps(const cvgame::world::CGame& game) {
    for (const auto& [id, v] : game.m_mapVehicle) vehicles.push_back(id);
    for (const auto& [id, p] : game.m_mapPlayer) players.push_back(id);
    for (const auto& [id, n] : game.m_mapNPC) npcs.push_back(id);
  }
  bool operator==(const Maps&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameFuzzWorld world;
  cvgame::world::CGame& game = world.reset();
  populate(game);
  size_t at = 0;
  while (at + 3 <= size) {
    const uint16_t id = kVehicleIds[data[at] % kVehicleIds.size()];
    size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8) % 1024;
    at += 3;
    if (length > size - at) length = size - at;
    // An exact copy, so that ASan sees a read past the length.
    auto message = std::make_unique<uint8_t[]>(length + 2);
    message[0] = static_cast<uint8_t>(id & 0xFF);
    message[1] = static_cast<uint8_t>(id >> 8);
    std::copy(data + at, data + at + length, message.get() + 2);
    at += length;
    const Maps before(game);
    const int answer =
        game.handleMessage(id, nullptr, message.get(), static_cast<uint32_t>(length + 2));
    if (answer == -1 && !(Maps(game) == before)) fail("a refused message changed a map");
    check(game);
  }
  std::vector<bxMPID> left;
  for (const auto& [id, v] : game.m_mapVehicle) left.push_back(id);
  for (const bxMPID& id : left) game.removeVehicle(id);
  if (!game.m_mapVehicle.empty()) fail("a vehicle left after its removal");
  return 0;
}
