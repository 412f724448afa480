// Characters and vehicles leaving the world undo their seat and aboard
// links, so that one coming back under the same id is not found riding.
#include <gtest/gtest.h>

#include "client/game/messages/appear_messages.h"
#include "vehicle_fixture.h"

namespace cvgame::world::test {
namespace {

using client::characters::kNoSeat;

// One way of riding the outer vehicle: on its aboard list when aboard is set, otherwise on seat 0.
// The name becomes the suffix of the generated test's name, so it has to be unique among the rows
// and hold no spaces.
struct LeavingRider {
  const char* name;
  bool isPlayer;
  bool aboard;
};

class GameVehicleLeaveWorldTest : public GameVehicleTest,
                                  public ::testing::WithParamInterface<LeavingRider> {};

TEST_P(GameVehicleLeaveWorldTest, ARiderThatLeavesIsNotFoundOnTheVehicleWhenItComesBack) {
  const LeavingRider& rider = GetParam();
  // Both calls use key 9, so the second character takes the id the first one had, and a link kept
  // by id would now lead to it.
  auto make = [&](const char* name) {
    return rider.isPlayer ? static_cast<CClientCharBase*>(player(name, 9)) : npc(name, 9);
  };
  CClientCharBase* first = make("first");
  if (rider.aboard)
    ASSERT_TRUE(outer_->appendPassengerAboard(first));
  else
    seat(first, outer_, 0);
  if (rider.isPlayer)
    EXPECT_EQ(handle(cvgame::msg::PlayerDisappear{.player = wire(first->MPID)}), 0);
  else
    EXPECT_EQ(handle(cvgame::msg::NpcDisappear{.who = wire(first->MPID)}), 0);
  // The rider's own side of the link is cleared as well as the vehicle's: no carrier id and no
  // seat.
  EXPECT_EQ(first->_mpidVehicle, bxMPID{});
  EXPECT_EQ(first->_cSeatPos, kNoSeat);
  CClientCharBase* again = make("again");
  EXPECT_TRUE(outer_->getSeat(0)->isEmpty());
  EXPECT_TRUE(outer_->aboard().empty());
  EXPECT_EQ(again->getVehicle(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Riders, GameVehicleLeaveWorldTest,
                         ::testing::Values(LeavingRider{"SeatedPlayer", true, false},
                                           LeavingRider{"SeatedNpc", false, false},
                                           LeavingRider{"PlayerAboard", true, true},
                                           LeavingRider{"NpcAboard", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameVehicleTest, AVehicleThatLeavesLetsItsCharactersAboardGo) {
  auto* ann = player("ann", 5);
  ASSERT_TRUE(outer_->appendPassengerAboard(ann));
  cvgame::msg::VehicleDisappear record;
  record.vehicle = wire(outer_->MPID);
  EXPECT_EQ(handle(record), 0);
  EXPECT_EQ(ann->_mpidVehicle, bxMPID{});
  // The new cart gets the id {600, 8} of the vehicle that left, so a carrier id still held by ann
  // would resolve to it.
  EXPECT_EQ(handle(appearance(600)), 0);
  EXPECT_EQ(ann->getVehicle(), nullptr);
}

// SetUp puts the inner vehicle 601 on the outer one's seat 1. The seat has to be free as soon as
// 601 leaves, and stay free when a different object appears under 601.
TEST_F(GameVehicleTest, ASeatedVehicleThatLeavesFreesItsCarriersSeat) {
  cvgame::msg::VehicleDisappear record;
  record.vehicle = wire(inner_->MPID);
  EXPECT_EQ(handle(record), 0);
  EXPECT_TRUE(outer_->getSeat(1)->isEmpty());
  EXPECT_EQ(handle(appearance(601)), 0);
  CClientCharVehicle* back = game_->vehicleOf(bxMPID{601, 8});
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, inner_);
  EXPECT_TRUE(outer_->getSeat(1)->isEmpty());
  EXPECT_EQ(back->getVehicle(), nullptr);
}

}  // namespace
}  // namespace cvgame::world::test
