// The vehicle and seat tables read from XML written to a private data
// folder: the records' fields, the skipped elements, the seats' order and
// the lazy, single read.
#include "client/game/vehicle/vehicle_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "support/capture_appender.h"
#include "support/data_config_mount.h"
#include "support/temp_dir.h"

namespace {

using cvgame::vehicle::ClientSeatInfo;
using cvgame::vehicle::ClientVehicleInfo;
using cvgame::vehicle::VehicleDB;

// Gives each test a private data folder and an empty vehicle table. The table is a single shared
// instance, so it is reset before the test, to drop what was read earlier, and after it, so that
// nothing read from the folder outlives it.
class VehicleTableFixture : public ::testing::Test {
 protected:
  VehicleTableFixture() : mount_(folder_.path().string()) { VehicleDB::instance().reset(); }
  ~VehicleTableFixture() override { VehicleDB::instance().reset(); }

  // Wraps the body in the root element and replaces an earlier file of that name. The tables are
  // read on the first lookup, so a file has to be written before it, or be followed by a reset.
  void write(const char* name, const std::string& body) const {
    std::ofstream out(folder_.path() / name, std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\"?>\n<root>\n" << body << "</root>\n";
  }

  // Counts the captured messages that contain the text, so a test can ask for exactly one line and
  // not merely for its presence.
  size_t linesWith(const std::string& text) const {
    const auto lines = log_.messages();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  // The order of these members matters: the mount is built from the folder's path, so the folder
  // must be constructed first and destroyed after it.
  orvix::test::TempDir folder_;
  orvix::test::DataConfigMount mount_;
  orvix::test::CaptureAppender log_;
};

TEST_F(VehicleTableFixture, AVehicleRecordTakesItsAttributes) {
  // Some values are odd on purpose: 257 does not fit the type's byte and keeps 257 - 256 = 1,
  // canselect='2' still reads as true, and guirect gives two of its four numbers.
  write("vehicle.xml",
        "<vehicle id='500' name='Cart' type='257' moveaboard='255' jump='1' lookid='5' "
        "canselect='2' factionid='7' contactdissq='9.5' showname='1' turntocamera='0' "
        "guistyle='wood' guirect='1,2' />\n");
  write("vehicleseat.xml", "");
  ClientVehicleInfo* info = VehicleDB::instance().getVehicleInfo(500);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->_nDBID, 500);
  EXPECT_EQ(zephrin::vehicleName(*info), "Cart");
  EXPECT_EQ(info->_cType, 1);  // the low byte of 257
  EXPECT_EQ(info->_cMoveAboard, 255);
  EXPECT_EQ(info->_cJump, 1);
  EXPECT_EQ(info->_nLookID, 5);
  EXPECT_TRUE(info->_bCanSelect);
  EXPECT_EQ(info->_nFactionID, 7);
  EXPECT_FLOAT_EQ(info->_fContactDisSq, 9.5f);
  EXPECT_TRUE(info->_bShowName);
  EXPECT_FALSE(info->_bTurnToCamera);
  EXPECT_EQ(info->_sGuiStyle, "wood");
  EXPECT_EQ(info->_vGuiRect.x, 1);
  EXPECT_EQ(info->_vGuiRect.y, 2);
  EXPECT_EQ(info->_vGuiRect.width, 0);
  EXPECT_EQ(info->_vGuiRect.height, 0);
  EXPECT_EQ(int32_t{info->_nRaceID}, 0);  // a packed field, read by value
  EXPECT_TRUE(info->_seats.empty());
}

TEST_F(VehicleTableFixture, ALongNameKeepsItsFirstThirtyCharacters) {
  // Forty characters are ten more than a name keeps. The same cut is checked for the vehicle and
  // for its seat.
  const std::string name(40, 'n');
  write("vehicle.xml", "<vehicle id='1' name='" + name + "' />\n");
  write("vehicleseat.xml", "<vehicleseat vehicleid='1' name='" + name + "' />\n");
  ClientVehicleInfo* info = VehicleDB::instance().getVehicleInfo(1);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(zephrin::vehicleName(*info), name.substr(0, 30));
  ASSERT_EQ(info->_seats.size(), 1u);
  EXPECT_EQ(zephrin::seatName(*info->_seats[0]), name.substr(0, 30));
}

TEST_F(VehicleTableFixture, ASeatRecordTakesItsAttributes) {
  write("vehicle.xml", "<vehicle id='3' />\n");
  write("vehicleseat.xml",
        "<vehicleseat vehicleid='3' name='gun' drivemove='1' driveturn='1' changeseat='1' "
        "leavevehicle='1' allowuserskill='1' skill1='100' skilllevel1='2' skill8='800' "
        "skilllevel8='9' showpanel='1' attachbone='seat0' sitaction='sit' guistyle='g' "
        "guirect='1,2,3,4' turnbone='turret' maxyaw='90' maxpitch='-45' autoturnvehicle='1' "
        "camerabone='cam' cameraoffset='1.5,-2' effectskillindex='4' />\n");
  ClientVehicleInfo* info = VehicleDB::instance().getVehicleInfo(3);
  ASSERT_NE(info, nullptr);
  const ClientSeatInfo* seat = info->getClientSeatInfo(0);
  ASSERT_NE(seat, nullptr);
  EXPECT_EQ(zephrin::seatName(*seat), "gun");
  EXPECT_TRUE(seat->_bDriveMove && seat->_bDriveTurn && seat->_bChangeSeat);
  EXPECT_TRUE(seat->_bLeaveVehicle && seat->_bAllowUserSkill && seat->_bShowPanel);
  // The attributes count the skills from 1 and the accessors from 0, so skill1 is index 0 and
  // skill8 is index 7.
  EXPECT_EQ(zephrin::seatSkillId(*seat, 0), 100u);
  EXPECT_EQ(zephrin::seatSkillLevel(*seat, 0), 2u);
  EXPECT_EQ(zephrin::seatSkillId(*seat, 7), 800u);
  EXPECT_EQ(zephrin::seatSkillLevel(*seat, 7), 9u);
  // Index 3 would be skill4, which the element does not give, so its id is 0.
  EXPECT_EQ(zephrin::seatSkillId(*seat, 3), 0u);
  EXPECT_EQ(seat->_sAttachBone, "seat0");
  EXPECT_EQ(seat->_sSitAction, "sit");
  EXPECT_EQ(seat->_sGuiStyle, "g");
  EXPECT_EQ(seat->_vGuiRect.height, 4);
  EXPECT_EQ(seat->_sTurnBone, "turret");
  // The file gives angles in degrees and the record holds radians: 90 becomes pi / 2, about
  // 1.5708, and -45 becomes -pi / 4, about -0.7854.
  EXPECT_NEAR(seat->_fMaxYaw, 1.5707964f, 1e-6f);
  EXPECT_NEAR(seat->_fMaxPitch, -0.7853982f, 1e-6f);
  EXPECT_TRUE(seat->_bAutoTurnVehicle);
  EXPECT_EQ(seat->_sCameraBone, "cam");
  EXPECT_FLOAT_EQ(seat->_vCameraOffset[0], 1.5f);
  EXPECT_FLOAT_EQ(seat->_vCameraOffset[1], -2.0f);
  // The offset was given two numbers, and the missing third one reads as 0.
  EXPECT_FLOAT_EQ(seat->_vCameraOffset[2], 0.0f);
  EXPECT_EQ(seat->_nEffectSkillIndex, 4);
}

TEST_F(VehicleTableFixture, InterleavedSeatsKeepTheFileOrderOfTheirVehicle) {
  write("vehicle.xml", "<vehicle id='1' />\n<vehicle id='2' />\n");
  write("vehicleseat.xml",
        "<vehicleseat vehicleid='1' name='a' />\n<vehicleseat vehicleid='2' name='b' />\n"
        "<vehicleseat vehicleid='9' name='lost' />\n<vehicleseat vehicleid='1' name='c' />\n");
  ClientVehicleInfo* first = VehicleDB::instance().getVehicleInfo(1);
  ClientVehicleInfo* second = VehicleDB::instance().getVehicleInfo(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A seat's index is its place among its own vehicle's records, not in the file: "c" is the
  // fourth element but seat 1 of vehicle 1. Reordering the elements of one vehicle would renumber
  // its seats.
  ASSERT_EQ(first->_seats.size(), 2u);
  EXPECT_EQ(zephrin::seatName(*first->_seats[0]), "a");
  EXPECT_EQ(zephrin::seatName(*first->_seats[1]), "c");
  ASSERT_EQ(second->_seats.size(), 1u);
  EXPECT_EQ(zephrin::seatName(*second->_seats[0]), "b");
  // The seat that names vehicle 9 joins nothing and does not bring a vehicle 9 into being.
  EXPECT_EQ(VehicleDB::instance().getVehicleInfo(9), nullptr);
}

TEST_F(VehicleTableFixture, TwelveSeatRecordsAllJoinTheirVehicle) {
  write("vehicle.xml", "<vehicle id='4' type='1' />\n");
  std::string seats;
  for (int i = 0; i < 12; ++i) seats += "<vehicleseat vehicleid='4' />\n";
  write("vehicleseat.xml", seats);
  ClientVehicleInfo* info = VehicleDB::instance().getVehicleInfo(4);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->_seats.size(), 12u);  // the vehicle character keeps at most ten
}

// One case holds the bodies of both files, the log line expected exactly once, and the id of the
// valid vehicle that must still be read. The name becomes part of the test's name.
struct InvalidIdCase {
  const char* name;
  const char* vehicles;
  const char* seats;
  const char* line;
  int32_t kept;
};

class VehicleTableInvalidIds : public VehicleTableFixture,
                               public ::testing::WithParamInterface<InvalidIdCase> {};

TEST_P(VehicleTableInvalidIds, AreSkippedWithOneLineAndTheNextElementIsRead) {
  write("vehicle.xml", GetParam().vehicles);
  write("vehicleseat.xml", GetParam().seats);
  ClientVehicleInfo* info = VehicleDB::instance().getVehicleInfo(GetParam().kept);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(linesWith(GetParam().line), 1u);
  // The valid vehicle has exactly one seat in every case, so the skipped element neither stopped
  // the reading nor added a seat of its own.
  EXPECT_EQ(info->_seats.size(), 1u);
}

// An absent id is treated like a negative one, for vehicles and seats alike. The names must stay
// unique and free of spaces, as GoogleTest builds the test names from them.
INSTANTIATE_TEST_SUITE_P(
    Cases, VehicleTableInvalidIds,
    ::testing::Values(InvalidIdCase{"NegativeVehicleId", "<vehicle id='-1' /><vehicle id='2' />",
                                    "<vehicleseat vehicleid='2' />",
                                    "[VehicleDB::loadVehicle]: id invalid!", 2},
                      InvalidIdCase{"AbsentVehicleId", "<vehicle name='x' /><vehicle id='2' />",
                                    "<vehicleseat vehicleid='2' />",
                                    "[VehicleDB::loadVehicle]: id invalid!", 2},
                      InvalidIdCase{"NegativeSeatVehicleId", "<vehicle id='2' />",
                                    "<vehicleseat vehicleid='-1' /><vehicleseat vehicleid='2' />",
                                    "[VehicleDB::loadVehicleSeat]: vehicleid invalid!", 2},
                      InvalidIdCase{"AbsentSeatVehicleId", "<vehicle id='2' />",
                                    "<vehicleseat /><vehicleseat vehicleid='2' />",
                                    "[VehicleDB::loadVehicleSeat]: vehicleid invalid!", 2}),
    [](const ::testing::TestParamInfo<InvalidIdCase>& info) { return info.param.name; });

TEST_F(VehicleTableFixture, ALaterRecordWithTheSameIdTakesThePlace) {
  // Both elements have the id 2, and the lookup gives the one that comes later in the file.
  write("vehicle.xml", "<vehicle id='2' name='old' /><vehicle id='2' name='new' />");
  write("vehicleseat.xml", "");
  ClientVehicleInfo* info = VehicleDB::instance().getVehicleInfo(2);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(zephrin::vehicleName(*info), "new");
}

TEST_F(VehicleTableFixture, MissingFilesAreReadOnceAndLeaveTheTablesEmpty) {
  // This first lookup sets off the reading of both files, and each missing one logs its own line.
  EXPECT_EQ(VehicleDB::instance().getVehicleInfo(1), nullptr);
  EXPECT_EQ(linesWith("[VehicleDB::loadVehicle]no root item."), 1u);
  EXPECT_EQ(linesWith("[VehicleDB::loadVehicleSeat]no root item."), 1u);
  // Written after the failed read: not read again until the tables reset.
  write("vehicle.xml", "<vehicle id='1' />");
  EXPECT_EQ(VehicleDB::instance().getVehicleInfo(1), nullptr);
  // The count is still two, one line per file from the first attempt. A second read would have
  // added to it.
  EXPECT_EQ(linesWith("no root item."), 2u);
  VehicleDB::instance().reset();
  EXPECT_NE(VehicleDB::instance().getVehicleInfo(1), nullptr);
}

TEST_F(VehicleTableFixture, ASeatIndexBeyondTheSeatsGivesNoneWithALine) {
  write("vehicle.xml", "<vehicle id='1' />");
  write("vehicleseat.xml", "<vehicleseat vehicleid='1' />");
  ClientVehicleInfo* info = VehicleDB::instance().getVehicleInfo(1);
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->getClientSeatInfo(0), nullptr);
  // With one seat the valid index is 0. Index 1 gives null and one line, and the successful lookup
  // before it logs no such line.
  EXPECT_EQ(info->getClientSeatInfo(1), nullptr);
  EXPECT_EQ(linesWith("[getClientSeatInfo]: cSeatPos<1> invalid!"), 1u);
}

}  // namespace
