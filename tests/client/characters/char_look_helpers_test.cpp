// The look and model helpers of a character: the look record shown
// through the actor's look calls (each byte tested against its list), the
// record as the scripts pass it, the hair style's icon, the head position
// between head item and hair, the next action, the parent node, the model
// held and the walk over the model parts.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "client/characters/model_effect_callback.h"
#include "kind_points_fixture.h"
#include "orvix/engine/character/action.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "support/char_look_writer.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using orvix::engine::Character;
using orvix::engine::Group;
using orvix::engine::Node;
using orvix::utils::AutoRef;
using Lines = std::vector<std::string>;
using Record = std::array<uint8_t, 7>;
using Writer = orvix::test::CharLookWriter;

// The look of a head item is its id plus 200.
class LookPoints : public RecordingKindPoints {
 public:
  int32_t itemLook(uint32_t id) override { return static_cast<int32_t>(id) + 200; }
};

// Look 1 has two hair styles (shown as 11 and 12, icons 21 and 22), two
// hair colours, one skin and one eye colour and two heads (31, 32); look 2
// has no choices.
class LookHelpersTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    client::characters::setCharKindPoints(&lookPoints_);
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(
        Writer()
            .look({{"id", "1"}})
            .look({{"id", "2"}})
            .detail(1, Writer::option("hairstyle", {{"show", "11"}, {"icon", "21"}}) +
                           Writer::option("hairstyle", {{"show", "12"}, {"icon", "22"}}) +
                           Writer::option("haircolor", {{"r", "0.25"}}) +
                           Writer::option("haircolor", {{"r", "0.5"}}) +
                           Writer::option("skincolor", {{"g", "0.75"}}) +
                           Writer::option("eyecolor", {{"b", "0.125"}}) +
                           Writer::option("head", {{"show", "31"}}) +
                           Writer::option("head", {{"show", "32"}}))
            .text()));
  }
  void TearDown() override {
    EXPECT_TRUE(run("c = nil"));
    character_.reset();
    client::characters::ResetCharModelConfigForTest();
    KindTest::TearDown();
  }

  // A new character of the look (0: none) whose actor records its look
  // calls, known to the scripts as "c".
  CClientCharBase& fresh(uint32_t look) {
    character_.reset();
    character_ = std::make_unique<CClientCharBase>(0);
    character_->_pModelConfig = look != 0 ? client::characters::GetModelConfig(look) : nullptr;
    define(*character_,
           "function A:equip(position, id) rec('equip', position, id) return true end\n"
           "function A:setHead(id) rec('head', id) end\n"
           "function A:setHairColor(c) rec('hair', c.x) end\n"
           "function A:setSkinColor(c) rec('skin', c.y) end\n"
           "function A:setEyeColor(c) rec('eye', c.z) end");
    luabind::globals(L)["c"] = luabind::object(L, character_.get());
    EXPECT_TRUE(run("calls = {}"));
    // What the making wrote (the collision world's first line in a
    // process) is not the look's.
    log_.clear();
    return *character_;
  }
  Record stored() const {
    Record out{};
    std::copy(std::begin(character_->_lookInfo), std::end(character_->_lookInfo), out.begin());
    return out;
  }

  LookPoints lookPoints_;
  std::unique_ptr<CClientCharBase> character_;
};

TEST_F(LookHelpersTest, TheRecordShowsEachByteThatItsListHas) {
  struct Case {
    const char* name;
    uint32_t look;
    Record record;
    Lines calls;
  };
  const Case cases[] = {
      {"every byte in its list",
       1,
       {1, 1, 0, 0, 1, 5, 6},
       {"head 32", "equip 0 12", "hair 0.5", "skin 0.75", "eye 0.125"}},
      // The hair style's byte is kept but equips nothing.
      {"a hair style beyond the list",
       1,
       {2, 0, 0, 0, 0, 0, 0},
       {"head 31", "hair 0.25", "skin 0.75", "eye 0.125"}},
      {"colours and head beyond their lists", 1, {0, 2, 1, 1, 2, 0, 0}, {"equip 0 11"}},
      {"every byte beyond", 1, {255, 255, 255, 255, 255, 255, 255}, {}},
      {"a look without choices", 2, {0, 0, 0, 0, 0, 0, 0}, {}},
      {"no look", 0, {1, 1, 0, 0, 1, 7, 8}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t record[7];
    std::copy(c.record.begin(), c.record.end(), record);
    fresh(c.look).setLookInfo(record);
    EXPECT_EQ(stored(), c.record);
    EXPECT_EQ(calls(), c.calls);
  }
  // The character's own record shown again.
  CClientCharBase& again = fresh(1);
  again._lookInfo[0] = 1;
  again.setLookInfo(again._lookInfo);
  EXPECT_EQ(stored(), (Record{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(calls(), (Lines{"head 31", "equip 0 12", "hair 0.25", "skin 0.75", "eye 0.125"}));
  EXPECT_EQ(lineCount(), 0);
}

// Bytes 0 to 3 in the first word, 4 to 6 in the second, lowest first;
// any words a script passes choose only what the lists hold.
TEST_F(LookHelpersTest, ScriptsPassTheRecordAsTwoWords) {
  fresh(1);
  ASSERT_TRUE(run("c:setLookInfo(0x00000101, 0x00060501)"));
  EXPECT_EQ(stored(), (Record{1, 1, 0, 0, 1, 5, 6}));
  EXPECT_EQ(calls(), (Lines{"head 32", "equip 0 12", "hair 0.5", "skin 0.75", "eye 0.125"}));
  EXPECT_EQ(value<int>("c:getHairStyleIcon()"), 22);
  for (const char* words : {"4294967295, 4294967295", "-1, -1"}) {
    SCOPED_TRACE(words);
    fresh(1);
    ASSERT_TRUE(run(std::string("c:setLookInfo(") + words + ")"));
    EXPECT_EQ(stored(), (Record{255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(calls(), Lines{});
    EXPECT_EQ(value<int>("c:getHairStyleIcon()"), 0);
  }
}

TEST_F(LookHelpersTest, TheHairStyleIconIsTheChosenStyles) {
  struct Case {
    uint32_t look;
    uint8_t style;
    int32_t icon;
  };
  const Case cases[] = {{1, 0, 21}, {1, 1, 22}, {1, 2, 0}, {1, 255, 0}, {2, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.look) + "/" + std::to_string(c.style));
    CClientCharBase& character = fresh(c.look);
    character._lookInfo[0] = c.style;
    EXPECT_EQ(character.getHairStyleIcon(), c.icon);
  }
}

// The component that the head position shows after each change.
TEST_F(LookHelpersTest, TheHeadPositionShowsTheHeadItemOrTheHairStyle) {
  CClientCharBase& c = fresh(1);
  c._lookInfo[0] = 1;
  ASSERT_EQ(c._bShowHeadEquip, 1);
  c._anAvataComponent[0] = 5;
  // The value held: nothing.
  c.setShowHeadEquip(1);
  EXPECT_EQ(c._anAvataComponent[0], 5);
  // Clear: the hair style.
  c.setShowHeadEquip(0);
  EXPECT_EQ(c._anAvataComponent[0], 12);
  // Set with an empty head position: the hair style too.
  c._anAvataComponent[0] = 5;
  c.setShowHeadEquip(1);
  EXPECT_EQ(c._anAvataComponent[0], 12);
  // Set with a head item: the item's look.
  c.setShowHeadEquip(0);
  c._aEquip[0].nID = 500;
  c.setShowHeadEquip(1);
  EXPECT_EQ(c._anAvataComponent[0], 700);
  // A hair style beyond the list, or no look, shows nothing.
  c._aEquip[0].nID = 0;
  c._lookInfo[0] = 9;
  c.setShowHeadEquip(0);
  EXPECT_EQ(c._anAvataComponent[0], 700);
  c._pModelConfig = nullptr;
  c._lookInfo[0] = 0;
  c.setShowHeadEquip(1);
  EXPECT_EQ(c._anAvataComponent[0], 700);
  EXPECT_EQ(c._bShowHeadEquip, 1);
}

// (animation, seconds elapsed) -> the next action 7 or -1; the animation
// runs for its time and at its end.
TEST_F(LookHelpersTest, TheNextActionCountsWhileTheAnimationRuns) {
  orvix::engine::Action animation;
  animation.time = 1.0f;
  struct Case {
    const orvix::engine::Action* animation;
    float elapsed;
    int32_t next;
  };
  const Case cases[] = {{nullptr, 0.0f, -1},
                        {&animation, 0.0f, 7},
                        {&animation, 0.5f, 7},
                        {&animation, 1.0f, 7},
                        {&animation, 1.5f, -1}};
  CClientCharBase& c = fresh(0);
  c._nNextAction = 7;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.elapsed);
    c._pActionAnim = k.animation;
    c._fActionElapsed = k.elapsed;
    EXPECT_EQ(c.getNextAction(), k.next);
  }
  c._pActionAnim = nullptr;
}

bool hangsIn(const AutoRef<Group>& parent, const CClientCharBase& c) {
  for (const auto& child : parent->children())
    if (child.get() == c._transform.get()) return true;
  return false;
}

// A shown transform moves from parent to parent; a hidden one does not
// hang anywhere until it is shown; the same parent again does nothing.
TEST_F(LookHelpersTest, AShownTransformMovesBetweenParents) {
  AutoRef<Group> first(q5Kernel_CreateObject("Group")), second(q5Kernel_CreateObject("Group"));
  CClientCharBase& c = fresh(0);
  c._transform = AutoRef<orvix::engine::Ntransform>(q5Kernel_CreateObject("Ntransform"));
  ASSERT_TRUE(first && second && c._transform);
  c.setParentNode(first.get());
  EXPECT_TRUE(hangsIn(first, c));
  c.setParentNode(first.get());
  EXPECT_EQ(first->children().size(), 1u);
  c.setParentNode(second.get());
  EXPECT_FALSE(hangsIn(first, c));
  EXPECT_TRUE(hangsIn(second, c));
  // Hidden: only the parent is kept, and showing hangs it there.
  c.setVisible(false);
  c.setParentNode(first.get());
  EXPECT_FALSE(hangsIn(first, c));
  EXPECT_FALSE(hangsIn(second, c));
  EXPECT_EQ(c._parentNode.get(), first.get());
  c.setVisible(true);
  EXPECT_TRUE(hangsIn(first, c));
  // No parent: taken out.
  c.setParentNode(nullptr);
  EXPECT_FALSE(hangsIn(first, c));
  EXPECT_EQ(c._parentNode, nullptr);
  // Without a transform only the parent is kept.
  c._transform = nullptr;
  c.setParentNode(second.get());
  EXPECT_EQ(c._parentNode.get(), second.get());
  EXPECT_TRUE(second->children().empty());
  c._parentNode = nullptr;
}

TEST_F(LookHelpersTest, TheModelHeldIsReplacedAndLetGo) {
  CClientCharBase& c = fresh(0);
  AutoRef<Character> model(q5Kernel_CreateObject("ActorTestFigure", nullptr));
  ASSERT_TRUE(model);
  c.setModel(model.get());
  EXPECT_EQ(c._model.get(), model.get());
  c.setModel(model.get());
  EXPECT_EQ(c._model.get(), model.get());
  c.setModel(nullptr);
  EXPECT_EQ(c._model, nullptr);
  // From the scripts: a model, then none.
  luabind::globals(L)["probe"] = model.get();
  ASSERT_TRUE(run("c:SetModel(probe)"));
  EXPECT_EQ(c._model.get(), model.get());
  ASSERT_TRUE(run("c:SetModel(nil)"));
  EXPECT_EQ(c._model, nullptr);
  // Anything else is refused and leaves the model as it was.
  ASSERT_TRUE(run("c:SetModel(probe)"));
  EXPECT_FALSE(run("c:SetModel(3)"));
  EXPECT_EQ(c._model.get(), model.get());
  c.setModel(nullptr);
  EXPECT_TRUE(run("probe = nil"));
  EXPECT_EQ(linesWith("is not there yet"), 0);
}

// The leaves of the nodes get the callback, groups are descended into and
// keep none themselves; detaching takes it off again.
TEST_F(LookHelpersTest, TheModelPartsAreTheLeavesBelowTheNodes) {
  const auto leaf = [] { return AutoRef<Node>(q5Kernel_CreateObject("ActorTestFigure", nullptr)); };
  AutoRef<Node> a = leaf(), b = leaf(), deep = leaf();
  AutoRef<Group> outer(q5Kernel_CreateObject("Group")), inner(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(a && b && deep && outer && inner);
  ASSERT_TRUE(inner->append(deep));
  ASSERT_TRUE(outer->append(b));
  ASSERT_TRUE(outer->append(AutoRef<Node>(inner.get())));
  const std::vector<AutoRef<Node>> nodes = {a, AutoRef<Node>(outer.get()), nullptr};
  client::characters::RenderCallbackModelEffect tint("looks_probe_tint");
  const auto holders = [&] {
    std::string out;
    const std::vector<const Node*> all = {a.get(), b.get(), deep.get(), outer.get(), inner.get()};
    for (const Node* node : all)
      out += node->findRenderCallback("looks_probe_tint") != nullptr ? '1' : '0';
    return out;
  };
  CClientCharBase::visitModelParts(nodes, nullptr, true);
  EXPECT_EQ(holders(), "00000");
  CClientCharBase::visitModelParts(nodes, &tint, true);
  EXPECT_EQ(holders(), "11100");
  CClientCharBase::visitModelParts(nodes, &tint, false);
  EXPECT_EQ(holders(), "00000");
}

}  // namespace
}  // namespace cvchars::test
