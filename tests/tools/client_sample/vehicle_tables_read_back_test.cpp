// The sample's vehicle tables and duel texts: vehicle.xml holds the cart
// and vehicleseat.xml its two seats, in the tables' record format (read
// as XML, since their reader lands apart); the cart's figure reads back
// through the character library with the seats' bones; the string table
// holds the duel's texts, with the result's four names, and the
// vehicles' refusals.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cal3d/corebone.h"
#include "cal3d/coremesh.h"
#include "cal3d/coreskeleton.h"
#include "cal3d/coresubmesh.h"
#include "cal3d/loader.h"
#include "client/data/data_files.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "mounted_config.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

// Checks the sample's vehicle data from the served files up: the table records as XML, the cart's
// skeleton, mesh and character description, and the string table's texts. Each test first asserts
// that the sample tree was built, then reads what it needs from that tree. The table test goes
// through records(), which parses a file into document_ and hands out pointers into it, and
// through text() and number(), which read single attributes. Those pointers live only until the
// next records() call replaces the document, so the values of one table must be read before the
// next table is opened.
class SampleVehicleTablesTest : public ::testing::Test {
 protected:
  // The elements under the file's root, each of the name.
  std::vector<const TiXmlElement*> records(const char* file, const char* name) {
    // Stays empty when the parse fails, so a caller has to assert the size before it indexes the
    // result.
    std::vector<const TiXmlElement*> out;
    document_ = std::make_unique<TiXmlDocument>();
    document_->Parse(tree_.served(file).c_str());
    if (document_->Error()) {
      ADD_FAILURE() << file << ": " << document_->ErrorDesc();
      return out;
    }
    const TiXmlElement* root = document_->RootElement();
    EXPECT_STREQ(root->Value(), "root");
    for (const TiXmlElement* one = root->FirstChildElement(); one != nullptr;
         one = one->NextSiblingElement()) {
      // A child of another name is reported but still collected, so it counts towards the size the
      // caller checks.
      EXPECT_STREQ(one->Value(), name);
      out.push_back(one);
    }
    return out;
  }
  static std::string text(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    // Attribute() gives null for an absent attribute, and a std::string cannot be built from null;
    // an absent one therefore reads as empty.
    return value != nullptr ? value : "";
  }
  static int number(const TiXmlElement* element, const char* name) {
    int value = 0;
    // An absent or non-numeric attribute reads as 0, the same as a written 0.
    return element->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
  }

  test::SampleTree tree_;
  // Owns every element that records() returned last.
  std::unique_ptr<TiXmlDocument> document_;
};

TEST_F(SampleVehicleTablesTest, TheCartAndItsTwoSeatsAreInTheTables) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  const std::vector<const TiXmlElement*> vehicles = records("/data/config/vehicle.xml", "vehicle");
  ASSERT_EQ(vehicles.size(), 1u);
  const TiXmlElement* cart = vehicles[0];
  EXPECT_EQ(number(cart, "id"), 500);
  EXPECT_EQ(text(cart, "name"), "Cart");
  EXPECT_EQ(number(cart, "type"), 1);
  EXPECT_EQ(number(cart, "canselect"), 1);
  EXPECT_EQ(number(cart, "contactdissq"), 9);
  EXPECT_EQ(number(cart, "moveaboard"), 2);
  // The look names a figure of charlook.xml.
  const std::string looks = tree_.served("/data/config/charlook.xml");
  // The closing quote is part of the search, so a lookid of 5 would not match a look whose id is
  // 50. The id must also be the look's first attribute.
  EXPECT_NE(looks.find("<look id=\"" + text(cart, "lookid") + "\""), std::string::npos);

  // This call frees the vehicle document, which leaves cart dangling; nothing below may use it.
  const std::vector<const TiXmlElement*> seats =
      records("/data/config/vehicleseat.xml", "vehicleseat");
  // Stops here on another count, since expected has just two entries to index.
  ASSERT_EQ(seats.size(), 2u);
  struct Seat {
    const char* bone;
    int drive;  // drivemove, driveturn, changeseat and leavevehicle alike
  } const expected[] = {{"seat0", 1}, {"seat1", 0}};
  for (size_t i = 0; i < seats.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(number(seats[i], "vehicleid"), 500);
    // Order matters: the first record must be the driving seat on seat0, with all four flags 1,
    // and the second seat1, with all four 0.
    EXPECT_EQ(text(seats[i], "attachbone"), expected[i].bone);
    for (const char* flag : {"drivemove", "driveturn", "changeseat", "leavevehicle"})
      EXPECT_EQ(number(seats[i], flag), expected[i].drive) << flag;
  }
}

// The cart's box is 2 wide, 3 long and 1 high; its seats' bones stand at
// the front and the back, a little above the deck.
TEST_F(SampleVehicleTablesTest, TheCartsFigureCarriesItsSeatsBonesAboveTheDeck) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  // The Cal3D loader opens files by name, so it gets the path on disk instead of the served text.
  const std::string folder = (tree_.data() / "data/char/cart").string();
  CalCoreSkeletonPtr skeleton = CalLoader::loadCoreSkeleton(folder + "/cart.csf");
  ASSERT_TRUE(skeleton);
  ASSERT_EQ(skeleton->getVectorCoreBone().size(), 3u);
  EXPECT_EQ(skeleton->getCoreBone(0)->getName(), "root");
  const int front = skeleton->getCoreBoneId("seat0");
  const int back = skeleton->getCoreBoneId("seat1");
  // An unknown bone name gives a negative id, which must not reach getCoreBone().
  ASSERT_GE(front, 0);
  ASSERT_GE(back, 0);
  for (int seat : {front, back}) {
    EXPECT_EQ(skeleton->getCoreBone(seat)->getParentId(), 0);
    // Translations are relative to the parent, here the root bone. With z up and the deck at 1, a
    // height of 1.2 is 0.2 above it.
    EXPECT_FLOAT_EQ(skeleton->getCoreBone(seat)->getTranslation().z, 1.2f);
  }
  // y runs along the cart: the seats stand 1.5 apart, half of its length of 3.
  EXPECT_FLOAT_EQ(skeleton->getCoreBone(front)->getTranslation().y, 0.75f);
  EXPECT_FLOAT_EQ(skeleton->getCoreBone(back)->getTranslation().y, -0.75f);

  CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(folder + "/cart.cmf");
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->getCoreSubmeshCount(), 1);
  // The bounds start inverted, so the first vertex sets both ends on each axis.
  float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
  for (const CalCoreSubmesh::Vertex& vertex : mesh->getCoreSubmesh(0)->getVectorVertex()) {
    const float at[3] = {vertex.position.x, vertex.position.y, vertex.position.z};
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], at[axis]);
      high[axis] = std::max(high[axis], at[axis]);
    }
  }
  EXPECT_FLOAT_EQ(high[0] - low[0], 2.0f);
  EXPECT_FLOAT_EQ(high[1] - low[1], 3.0f);
  // Width and length are checked as extents only, but the height by its two ends, because the
  // seats' height is measured from the ground at 0.
  EXPECT_FLOAT_EQ(low[2], 0.0f);
  EXPECT_FLOAT_EQ(high[2], 1.0f);

  engine::CoreCharacterSimple core;
  const std::string text = tree_.served("/data/char/cart/cart.charsimple");
  core.setBaseDirectory("/data/char/cart/");
  ASSERT_TRUE(core.readText(text.data(), text.size(), "/data/char/cart/cart.charsimple"));
  const engine::CharShow* show = core.findShow(0);
  ASSERT_NE(show, nullptr);
  ASSERT_EQ(show->meshes.size(), 1u);
  EXPECT_EQ(show->meshes[0], "/data/char/cart/cart.cmf");
  EXPECT_FALSE(tree_.served("/data/char/cart/cart.png").empty());
  EXPECT_FALSE(tree_.served("/data/char/cart/idle.caf").empty());
}

TEST_F(SampleVehicleTablesTest, TheStringTableHoldsTheDuelsAndTheVehiclesTexts) {
  ASSERT_TRUE(tree_.ok()) << tree_.error();
  // load() below takes no path, so the sample's config folder has to be mounted before it and stay
  // so while the table is read.
  const orvix::test::DataConfigMount config(test::ConfigFolder(tree_));
  ASSERT_TRUE(config.mounted());
  // The code page is process-wide state, kept here to be put back at the end.
  const uint32_t codePage = kernel::GetInternalCodePage();
  // 65001 is UTF-8.
  kernel::SetInternalCodePage(65001);
  auto table = std::make_unique<cvdata::StringRes>();
  table->load();
  EXPECT_EQ(cvdata::FormatText(table->getString("STRING_REQUEST_DUEL"), {"Role 43"}),
            "Role 43 challenges you to a duel.");
  const std::string result =
      cvdata::FormatText(table->getString("STRING_DUEL_RESULT"), {"Ann", "Ann", "Bob", "Bob"});
  // A '%' left in the text would mean a placeholder that the four names did not fill.
  EXPECT_EQ(result.find('%'), std::string::npos) << result;
  EXPECT_NE(result.find("Ann"), std::string::npos) << result;
  EXPECT_NE(result.find("Bob"), std::string::npos) << result;
  // Only the presence of these keys is checked, not their wording.
  for (const char* key :
       {"OUT_OF_RANGE", "VEHICLE_ERROR_NO_VEHICLE", "VEHICLE_ERROR_STATE_ERROR",
        "VEHICLE_ERROR_SEAT_FULL", "VEHICLE_ERROR_ENTER_AGAIN", "VEHICLE_ERROR_CANNOT_MOVEABOARD",
        "VEHICLE_ERROR_ABOARD_FULL", "VEHICLE_ERROR_HOSTILE", "VEHICLE_ERROR_COMPETE_SIDE",
        "VEHICLE_ERROR_OUTOFRANGE", "VEHICLE_ERROR_WRONGTIME"})
    EXPECT_NE(table->findEntry(key), nullptr) << key;
  // The checks since the switch are EXPECTs, which do not leave the test on failure, so this line
  // is still reached. An ASSERT among them could skip it and leave later tests on UTF-8.
  kernel::SetInternalCodePage(codePage);
}

}  // namespace
}  // namespace orvix::sample
