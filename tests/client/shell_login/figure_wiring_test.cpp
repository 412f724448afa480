// The screens' figures from the character factory: a role's figure takes
// the record's name, look, look record, equipment block and shown set and
// stands hidden under its group until the list shows it; a class entry's
// figure stands at the entry's place and is picked along the pointer's
// ray; the portrait gets the look's node; a figure the screen lets go
// leaves its group.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "client/characters/display_figure.h"
#include "client/shell/figure_wiring.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"

namespace figure_wiring_tests {

using client::characters::ClientCharFactory;
using client::characters::ClientCharFigure;
using client::characters::ClientCharKind;
using client::characters::DisplayFigure;
using orvix::math::Vector3f;

// A display figure whose looks and pick rays are recorded; it is met 3
// along every ray.
class RecordingFigure : public DisplayFigure {
 public:
  // The list belongs to the fixture, so a test can reach figures that the factory made out of its
  // sight. It has to outlive every figure, because the destructor writes to it too.
  RecordingFigure(ClientCharKind kind, std::vector<RecordingFigure*>* made)
      : DisplayFigure(kind), made_(made) {
    made_->push_back(this);
  }
  ~RecordingFigure() override {
    // The entry is nulled, not erased: the list's size still counts the figures made, and a null
    // entry tells that its figure is gone.
    for (RecordingFigure*& entry : *made_)
      if (entry == this) entry = nullptr;
  }
  // The base's setLook is not called, so the look id is only noted. Look 0 is noted too but
  // reported as failed.
  bool setLook(uint32_t lookId, int32_t) override {
    looks.push_back(lookId);
    return lookId != 0;
  }
  bool checkPositionCollision(const Vector3f& origin, const Vector3f& direction,
                              float& distance) override {
    rays.push_back({origin, direction});
    // A fixed distance, whatever the ray, lets a test tell that the answer came from this figure.
    distance = 3.0f;
    return true;
  }
  std::vector<uint32_t> looks;
  std::vector<std::pair<Vector3f, Vector3f>> rays;

 private:
  std::vector<RecordingFigure*>* made_;
};

class FigureWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerEngineObjectTypes();
    // The maker holds the fixture's address and stays with the factory beyond this call, which is
    // why TearDown has to take it out before the fixture goes.
    ClientCharFactory::setMaker(ClientCharKind::Player, [this](ClientCharKind kind) {
      return std::unique_ptr<ClientCharFigure>(std::make_unique<RecordingFigure>(kind, &made_));
    });
    // The object returned by the call lives until the end of this statement, so group_ is built
    // while it is still held. An object of another class would give null, which the assertion
    // below catches.
    group_ = orvix::utils::AutoRef<orvix::engine::Group>(
        dynamic_cast<orvix::engine::Group*>(q5Kernel_CreateObject("Group").get()));
    ASSERT_NE(group_, nullptr);
  }
  void TearDown() override { ClientCharFactory::setMaker(ClientCharKind::Player, nullptr); }

  std::vector<RecordingFigure*> made_;
  orvix::utils::AutoRef<orvix::engine::Group> group_;
};

TEST_F(FigureWiringTest, ARoleFigureTakesItsRecordAndStandsHiddenUnderItsGroup) {
  cvgame::msg::RoleEntry role;
  std::strcpy(role.record.name, "Sample");
  role.record.roleId = 77;
  role.record.look = 2;
  // The values all differ, so a byte copied to the wrong place shows in the comparison below.
  const uint8_t fields[4] = {3, 4, 5, 6};
  std::memcpy(role.record.lookFields, fields, 4);
  role.record.lookField5 = 7;
  role.record.equipSet = 1;
  role.equip = {9, 8, 7};
  std::unique_ptr<client::shell::RoleFigure> figure =
      client::shell::MakeRoleFigure(role, group_.get());
  ASSERT_NE(figure, nullptr);
  ASSERT_EQ(made_.size(), 1u);
  RecordingFigure& made = *made_[0];
  EXPECT_EQ(made.kind(), ClientCharKind::Player);
  EXPECT_EQ(made.name(), "Sample");
  EXPECT_EQ(made.looks, (std::vector<uint32_t>{2}));
  // 3 to 6 come from lookFields and 7 from lookField5; the last two bytes are expected to be zero.
  const uint8_t record[7] = {3, 4, 5, 6, 7, 0, 0};
  EXPECT_EQ(std::memcmp(made.getLookInfo(), record, 7), 0);
  EXPECT_FALSE(made.modelShown());
  EXPECT_EQ(made.equipData(), (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(made.shownSet(), 1);
  EXPECT_EQ(made.modelVariant(), 0);
  ASSERT_EQ(group_->children().size(), 1u);
  EXPECT_EQ(group_->children()[0].get(), made.node());

  figure->setShown(true);
  EXPECT_TRUE(made.modelShown());
  figure->setDirection(1, 0, 0);
  EXPECT_NEAR(made.direction().x, 1.0f, 1e-5f);
  // This destroys the recording figure as well, so the reference "made" must not be used from here
  // on; the list's entry is checked instead.
  figure.reset();
  EXPECT_TRUE(group_->children().empty());
  EXPECT_EQ(made_[0], nullptr);
}

TEST_F(FigureWiringTest, AClassFigureStandsAtItsPlaceAndIsPickedAlongThePointersRay) {
  client::shell::NewCharClass entry;
  entry.position = {2, 0, 0};
  Vector3f origin{2, 1, 5}, direction{0, 0, -1};
  bool ray = true;
  // The callback captures by reference, so changing "ray" later changes what the same figure is
  // told.
  std::unique_ptr<client::shell::NewCharFigure> figure =
      client::shell::MakeNewCharFigure(entry, group_.get(), [&](Vector3f& o, Vector3f& d) {
        o = origin;
        d = direction;
        return ray;
      });
  ASSERT_NE(figure, nullptr);
  RecordingFigure& made = *made_[0];
  EXPECT_EQ(made.position(), (Vector3f{2, 0, 0}));
  figure->setLook(1);
  EXPECT_EQ(made.looks, (std::vector<uint32_t>{1}));
  float distance = 0;
  EXPECT_TRUE(figure->pickDistance(0, 0, distance));
  // The ray starts at z = 5 and runs along -z, so it would need 5 to reach the figure's z = 0; the
  // 3 is the recording figure's own answer.
  EXPECT_FLOAT_EQ(distance, 3.0f);
  ASSERT_EQ(made.rays.size(), 1u);
  EXPECT_EQ(made.rays[0].first, origin);
  EXPECT_EQ(made.rays[0].second, direction);
  // Without a pointer ray nothing is asked.
  ray = false;
  EXPECT_FALSE(figure->pickDistance(0, 0, distance));
  EXPECT_EQ(made.rays.size(), 1u);
  figure->playAction(3);
  EXPECT_EQ(made.action(), 3);
  figure->setBattleState(1, 0);
  EXPECT_TRUE(made.battleState()[0]);
  // The choice's constant is also the index of its byte in the look record, as the next check
  // reads it.
  figure->applyChoice(client::shell::kChoiceFace, 2, false);
  EXPECT_EQ(made.getLookInfo()[client::shell::kChoiceFace], 2);
  figure->setHighlight(true);
  EXPECT_TRUE(made.highlighted());
  EXPECT_EQ(group_->children().size(), 1u);
  figure.reset();
  EXPECT_TRUE(group_->children().empty());
}

TEST_F(FigureWiringTest, ThePortraitGetsTheNodeOfALookAndNothingWithoutOne) {
  orvix::utils::AutoRef<orvix::engine::Node> node = client::shell::MakePortraitModel(5);
  ASSERT_NE(node, nullptr);
  // One figure was made, and its entry still counts although the figure is already destroyed.
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0], nullptr);  // the figure went, its node stays
  EXPECT_NE(dynamic_cast<orvix::engine::Ntransform*>(node.get()), nullptr);
  // Look 0 is the one the recording figure refuses, and no node comes back for it.
  EXPECT_EQ(client::shell::MakePortraitModel(0), nullptr);
}

}  // namespace figure_wiring_tests
