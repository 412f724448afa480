// Bone transforms in the engine's axes, against the skeleton's own bones,
// and the entries of the "bind" attribute.
#include "orvix/engine/character/character_bones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cal3d/bone.h"
#include "cal3d/coremodel.h"
#include "cal3d/model.h"
#include "cal3d/skeleton.h"
#include "figure_files.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;

// The point p (library axes) moved by the bone, in engine axes, the way the
// library moves it: rotation, then translation.
std::array<float, 3> LibraryMove(const CalQuaternion& q, const CalVector& t, CalVector p) {
  // The point comes in by value, so the caller's copy stays as it was. The return swaps the axes:
  // a moved point (1, 2, 3) comes back as (1, 3, -2).
  p *= q;
  p += t;
  return {p.x, p.z, -p.y};
}

// Makes the same move with the matrix under test, for a point given in library axes. Both helpers
// return engine axes, so their results can be compared component by component.
std::array<float, 3> MatrixMove(const BoneMatrix& m, const CalVector& p) {
  const float e[3] = {p.x, p.z, -p.y};  // the point in engine axes
  std::array<float, 3> out{};
  // Row r starts at m[r * 4] and ends with its translation, which therefore sits at 3, 7 and 11.
  // The fourth row takes no part in moving a point.
  for (int r = 0; r < 3; ++r)
    out[r] = m[r * 4] * e[0] + m[r * 4 + 1] * e[1] + m[r * 4 + 2] * e[2] + m[r * 4 + 3];
  return out;
}

TEST(CharacterBones, TranslationGoesToEngineAxes) {
  const BoneMatrix m = BoneTransformMatrix(CalQuaternion(0, 0, 0, 1), CalVector(1, 2, 3));
  // The rotation is the identity, so (1, 2, 3) only changes axes: x stays, the library's z becomes
  // y and its negated y becomes z, giving (1, 3, -2). The extra parentheses keep the commas in the
  // braces from splitting the macro's arguments.
  EXPECT_EQ((std::array<float, 4>{m[3], m[7], m[11], m[15]}), (std::array<float, 4>{1, 3, -2, 1}));
  EXPECT_EQ(m[0], 1.0f);
  EXPECT_EQ(m[5], 1.0f);
  EXPECT_EQ(m[10], 1.0f);
}

// Every bone of the posed figure moves points as the library does.
TEST(CharacterBones, MatricesMovePointsAsTheLibraryDoes) {
  CalCoreModel core("figure");
  core.setCoreSkeleton(BuildFigureSkeleton());
  // Turn the arm's bones so that the rotations are not trivial.
  core.getCoreSkeleton()->getCoreBone(2)->setRotation(Cal3dTurn(0.7f, 0, 1, 0));
  core.getCoreSkeleton()->getCoreBone(3)->setRotation(Cal3dTurn(-0.4f, 1, 0, 0));
  core.getCoreSkeleton()->getCoreBone(4)->setRotation(Cal3dTurn(1.1f, 0, 0, 1));
  CalModel model(&core);
  // Combines each bone's own turn with those of its parents. The absolute rotations and
  // translations read in the loop depend on it.
  model.getSkeleton()->calculateState();
  // The origin checks the translation alone, the other two points bring in the rotation as well.
  const CalVector points[] = {CalVector(0, 0, 0), CalVector(1, 0, 0), CalVector(0.2f, -0.5f, 0.9f)};
  for (CalBone* bone : model.getSkeleton()->getVectorBone()) {
    const CalQuaternion q = bone->getRotationAbsolute();
    const CalVector t = bone->getTranslationAbsolute();
    const BoneMatrix m = BoneTransformMatrix(q, t);
    for (const CalVector& p : points) {
      const auto expected = LibraryMove(q, t, p);
      const auto got = MatrixMove(m, p);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], expected[k], 1e-5f) << bone->getCoreBone()->getName() << " " << k;
    }
  }
}

// The bone ends at the first colon, so "back:c:/x.y" keeps "c:/x.y" as its file. The extension
// starts at the last dot, so "a.b/hat.charsimple" gives "charsimple", and the class name is "N"
// plus the extension. An empty bone or extension still parses: ":file." gives "" and "N". Without
// an extension the bone is already filled in, but file and class name stay empty.
TEST(CharacterBones, BindEntries) {
  struct Case {
    const char* text;
    BoneBindParse result;
    const char* bone;
    const char* file;
    const char* className;
  };
  // clang-format off
  const Case cases[] = {
      {"hand:/items/sword.keyframe", BoneBindParse::kOk, "hand", "/items/sword.keyframe", "Nkeyframe"},
      {"head:a.b/hat.charsimple", BoneBindParse::kOk, "head", "a.b/hat.charsimple", "Ncharsimple"},
      {"back:c:/x.y", BoneBindParse::kOk, "back", "c:/x.y", "Ny"},
      {":file.", BoneBindParse::kOk, "", "file.", "N"},
      {"hand/sword.keyframe", BoneBindParse::kNoColon, "", "", ""},
      {"hand:/items/sword", BoneBindParse::kNoExtension, "hand", "", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CaptureAppender log;
    BoneBindEntry entry;
    EXPECT_EQ(ParseBoneBind(c.text, entry), c.result);
    EXPECT_EQ(entry.bone, c.bone);
    EXPECT_EQ(entry.file, c.file);
    EXPECT_EQ(entry.className, c.className);
    // The line must appear exactly when the parse fails. The appender and the entry are made anew
    // for each case, so nothing from an earlier case can satisfy the check.
    EXPECT_EQ(log.contains(std::string("Invalid BoneBind ") + c.text + "\r\n"),
              c.result != BoneBindParse::kOk);
  }
}

// A figure model whose upper arm is turned, and nodes to carry.
class BoneBindsTest : public ::testing::Test {
 protected:
  // The arm is turned on the core skeleton before the model's state is calculated, so the hand
  // already has its moved place when a test starts. The engine's types are registered before the
  // first "Group" is created by name.
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerEngineObjectTypes();
    core_.setCoreSkeleton(BuildFigureSkeleton());
    core_.getCoreSkeleton()->getCoreBone(2)->setRotation(Cal3dTurn(0.7f, 0, 1, 0));
    model_ = std::make_unique<CalModel>(&core_);
    model_->getSkeleton()->calculateState();
    owner_ = orvix::utils::AutoRef<Node>(q5Kernel_CreateObject("Group"));
    ASSERT_TRUE(owner_);
  }
  static orvix::utils::AutoRef<Node> newNode() {
    return orvix::utils::AutoRef<Node>(q5Kernel_CreateObject("Group"));
  }

  // The model keeps a pointer to the core. Members are destroyed in reverse order, so the core
  // must be declared first to outlive the model.
  CalCoreModel core_{"figure"};
  std::unique_ptr<CalModel> model_;
  orvix::utils::AutoRef<Node> owner_;
};

TEST_F(BoneBindsTest, NodesOnOneBoneShareABindNodeThatFollowsTheBone) {
  BoneBinds binds(*owner_);
  auto sword = newNode();
  auto torch = newNode();
  // An empty bone name or a null node is refused at once. An unknown bone is accepted here, since
  // the name can only be checked when a model is at hand.
  EXPECT_FALSE(binds.attach("", sword.get()));
  EXPECT_FALSE(binds.attach("hand", nullptr));
  EXPECT_TRUE(binds.attach("hand", sword.get()));
  EXPECT_TRUE(binds.attach("hand", torch.get()));
  EXPECT_TRUE(binds.attach("tail", torch.get()));  // no such bone: dropped
  EXPECT_EQ(binds.getEquipment(model_.get(), "hand"), nullptr) << "waits for the update";
  binds.update(nullptr);
  EXPECT_EQ(binds.pendingCount(), 3u) << "kept until there is a model";

  // With a model the three requests are carried out: sword and torch share one bind node and the
  // one for "tail" goes, which leaves a single bind.
  binds.update(model_.get());
  EXPECT_EQ(binds.pendingCount(), 0u);
  ASSERT_EQ(binds.binds().size(), 1u);
  Ntransform* hand = binds.getEquipment(model_.get(), "hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->children().size(), 2u);
  EXPECT_EQ(binds.getEquipment(model_.get(), "tail"), nullptr);
  EXPECT_EQ(binds.getEquipment(nullptr, "hand"), nullptr);

  // The bind node holds the bone's transform.
  BoneMatrix bone{};
  ASSERT_TRUE(GetBoneTransform(model_.get(), "hand", bone));
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(hand->getMatrix()[i], bone[i]) << i;
  EXPECT_NE(bone[3], 0.0f) << "the turned arm moves the hand";

  // The bind node lives as long as it has a child. Taking off the sword keeps the same node,
  // taking off the torch as well removes it.
  binds.detach("hand", sword.get());
  binds.update(model_.get());
  EXPECT_EQ(binds.getEquipment(model_.get(), "hand"), hand) << "the torch stays";
  binds.detach("hand", torch.get());
  binds.detach("head", torch.get());  // no bind node: dropped
  binds.update(model_.get());
  EXPECT_EQ(binds.getEquipment(model_.get(), "hand"), nullptr);
  EXPECT_TRUE(binds.binds().empty());

  // Attached and detached before one update: nothing remains.
  binds.attach("head", sword.get());
  binds.detach("head", sword.get());
  binds.update(model_.get());
  EXPECT_TRUE(binds.binds().empty());
}

TEST_F(BoneBindsTest, BindAttributeLoadsAndReplacesItsNodes) {
  BoneBinds binds(*owner_);
  CaptureAppender log;
  // Of the five entries two do not parse and one names a class that cannot be created. The other
  // two, for hand and head, are left pending until the update.
  binds.applyBindAttribute(nullptr,
                           {"hand:/a/sword.transform", "nocolon", "head:hat",
                            "spine:/b/x.nosuchclass", "head:/a/hat.transform"},
                           "/a");
  EXPECT_TRUE(log.contains("Invalid BoneBind nocolon\r\n"));
  EXPECT_TRUE(log.contains("Invalid BoneBind head:hat\r\n"));
  EXPECT_TRUE(log.contains("Invalid BoneBind spine:/b/x.nosuchclass, load failed.\r\n"));
  EXPECT_EQ(binds.pendingCount(), 2u);
  binds.update(model_.get());
  Ntransform* hand = binds.getEquipment(model_.get(), "hand");
  ASSERT_NE(hand, nullptr);
  ASSERT_EQ(hand->children().size(), 1u);
  // Kept to compare addresses after the second list has been applied; it is not dereferenced after
  // that.
  const Node* first = hand->children()[0].get();
  EXPECT_STREQ(first->GetClassName(), "Ntransform");
  ASSERT_NE(binds.getEquipment(model_.get(), "head"), nullptr);

  // A new list detaches the earlier nodes before attaching its own.
  binds.applyBindAttribute(nullptr, {"hand:/c/other.transform"}, "/c");
  // The second list names only the hand, so the head loses its single node and with it the bind
  // node.
  binds.update(model_.get());
  hand = binds.getEquipment(model_.get(), "hand");
  ASSERT_NE(hand, nullptr);
  ASSERT_EQ(hand->children().size(), 1u);
  EXPECT_NE(hand->children()[0].get(), first);
  EXPECT_EQ(binds.getEquipment(model_.get(), "head"), nullptr);
}

TEST_F(BoneBindsTest, BoneTransformsNeedAModelAndABone) {
  BoneMatrix matrix{};
  // A value that no bone transform gives here, so an output left alone can be told from one
  // written to. The root's success then overwrites it.
  matrix.fill(7.0f);
  EXPECT_FALSE(GetBoneTransform(nullptr, "hand", matrix));
  EXPECT_FALSE(GetBoneTransform(model_.get(), "tail", matrix));
  EXPECT_EQ(matrix[0], 7.0f) << "left unchanged";
  ASSERT_TRUE(GetBoneTransform(model_.get(), "root", matrix));
  EXPECT_EQ(matrix[15], 1.0f);
}

}  // namespace
}  // namespace orvix::test
