// The make cycle against recording services: the checks before 408 and
// their hints and boxes, the one locked slot per material, the 409 that
// lists every slot drawn from, the repeats, the cancel, and the refusal
// of a make whose end request could not state its entries.
#include <gtest/gtest.h>

#include "manufacture_fixture.h"
#include "support/capture_appender.h"

namespace client::dialogs::manufacture_test {
namespace {

using Bytes = std::vector<uint8_t>;

// The id is stored low byte first: 0x98, 0x01 is 0x0198, or 408. The message must have at least
// two bytes.
uint16_t idOf(const Bytes& bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

std::vector<uint16_t> ids(const ManufactureFixture& f) {
  std::vector<uint16_t> out;
  for (const Bytes& bytes : f.sent) out.push_back(idOf(bytes));
  return out;
}

// Profession 201 with recipe 1 (five of item 100, one of 101) learnt, a
// forge beside the user, and the materials over four slots.
struct Ready {
  // Declared before work so that the services are installed before work exists and outlast it;
  // work.recipe also points into this fixture's recipe map.
  ManufactureFixture f;
  ManufactureWork work;
  Ready() {
    f.addRecipe(makeRecipe(1, 201, 10, {{100, 5}, {101, 1}}, 9001, 3));
    f.addProfession(201, 50, {1});
    f.npcs[201] = cvgame::msg::Mpid{{0x0A0B0C0D, 0x01020304}};
    f.putSlot(0, 100, 2);
    f.putSlot(1, 101, 4);
    f.putSlot(2, 100, 2);
    f.putSlot(3, 100, 8);
    work.recipe = f.recipe(1, 201);
    work.profession = 201;
    // Comes after the slots are filled, as the count depends on them: item 100 has 2 + 2 + 8 = 12,
    // enough for two makes of five, and item 101 has 4, enough for four, so maxCount is 2.
    work.updateMaxCount();
  }
};

// The count cases differ in what they leave behind: 0 stays as typed, 3 is lowered to the maximum
// of 2 with a box, and -1 becomes 2 without any message. In none of the cases is a slot locked or
// a request sent.
TEST(MakeCycleTest, ChecksBeforeTheStartRequest) {
  struct Case {
    const char* name;
    std::string count;
    bool busy;
    bool moving;
    bool npc;
    std::vector<std::string> shown;
    std::string countAfter;
  } cases[] = {
      {"count 0", "0", false, false, true, {"box MAKE_NEED_MATERIAL"}, "0"},
      {"above maxCount", "3", false, false, true, {"box MAKE_COUNT_EXCEED"}, "2"},
      {"negative", "-1", false, false, true, {}, "2"},
      {"not idle", "1", true, false, true, {"hint MAKE_ERROR_NOT_IDLE"}, "1"},
      {"moving", "1", false, true, true, {"hint MANUFACTURE_IS_MOVING"}, "1"},
      {"no forge near", "1", false, false, false, {"box need forge 201"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ready r;
    ASSERT_EQ(r.work.maxCount, 2);
    r.f.busy = c.busy;
    r.f.moving = c.moving;
    if (!c.npc) r.f.npcs.clear();
    r.work.countText = c.count;
    r.work.sendStartMakeMsg();
    EXPECT_EQ(r.f.shown, c.shown);
    EXPECT_EQ(r.work.countText, c.countAfter);
    EXPECT_TRUE(r.f.sent.empty());
    EXPECT_TRUE(r.f.locks.empty());
    EXPECT_FALSE(r.work.making);
  }
}

// Five of item 100 are drawn as 2 from slot 0, 2 from slot 2 and 1 from slot 3, which completes
// the amount and is locked. Slot 1 alone completes item 101.
TEST(MakeCycleTest, OnlyTheCompletingSlotIsLockedWhileTheEndListsEverySlot) {
  Ready r;
  r.work.sendStartMakeMsg();
  // The start request names the profession before the recipe; the end request below has them the
  // other way round.
  EXPECT_EQ(r.f.sent, (std::vector<Bytes>{{0x98, 0x01, 201, 0, 1, 0}}));
  EXPECT_EQ(r.f.locks, (std::map<int32_t, bool>{{3, true}, {1, true}}));
  EXPECT_TRUE(r.work.making);
  EXPECT_EQ(r.f.states, std::vector<int32_t>{5});
  EXPECT_EQ(r.f.waitsShown, 1);
  r.work.onMakeStart(201, 1, 2000);
  EXPECT_EQ(r.f.waitText, "recipe 1");
  EXPECT_EQ(r.f.waitMs, 2000u);
  ASSERT_TRUE(r.f.waitCompletion);
  // Calling the stored completion stands for the wait running out, and it is what sends the end
  // request.
  r.f.waitCompletion();
  ASSERT_EQ(r.f.sent.size(), 2u);
  // After the two NPC numbers, low byte first, come the entry count 4, the recipe's rare value 3
  // in four bytes and a single byte. Then follow three-byte entries of slot, amount and zero: slot
  // 0 gives 2, slot 2 gives 2, slot 3 gives 1 and slot 1 gives 1.
  const Bytes expected = {0x99, 0x01, 1,    0, 201, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0x04,
                          0x03, 0x02, 0x01, 4, 3,   0, 0,    0,    1,    0,    2,
                          0,    2,    2,    0, 3,   1, 0,    1,    1,    0};
  EXPECT_EQ(r.f.sent[1], expected);
  EXPECT_EQ(r.f.locks, (std::map<int32_t, bool>{{3, false}, {1, false}}));
  EXPECT_TRUE(r.work.lockedSlots.empty());
}

// The start is called once; the second 408 comes from onMakeFinished. The count drops from 2 to 1
// between the rounds and stays at 1 after the last, which ends the work with action 0.
TEST(MakeCycleTest, TwoRepeatsRunTheCycleTwiceThenPlayActionZero) {
  Ready r;
  r.work.countText = "2";
  r.work.sendStartMakeMsg();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    r.work.onMakeStart(201, 1, 2000);
    r.f.waitCompletion();
    r.work.onMakeFinished();
  }
  EXPECT_EQ(ids(r.f), (std::vector<uint16_t>{408, 409, 408, 409}));
  EXPECT_EQ(r.f.actions, std::vector<int32_t>{0});
  EXPECT_EQ(r.work.countText, "1");
  EXPECT_FALSE(r.work.making);
}

TEST(MakeCycleTest, CancelSendsTheZeroEndAndUnlocksOnlyWhileMaking) {
  Ready r;
  r.work.cancelMake();
  EXPECT_TRUE(r.f.sent.empty());
  r.work.sendStartMakeMsg();
  r.work.cancelMake();
  ASSERT_EQ(r.f.sent.size(), 2u);
  // The zero end has the 20 bytes that precede the entries in a full end request, with everything
  // after the id set to zero.
  Bytes zeroEnd(20, 0);
  zeroEnd[0] = 0x99;
  zeroEnd[1] = 0x01;
  EXPECT_EQ(r.f.sent[1], zeroEnd);
  EXPECT_EQ(r.f.locks, (std::map<int32_t, bool>{{3, false}, {1, false}}));
  // The first cancel ended the make, so a second one sends nothing more.
  r.work.cancelMake();
  EXPECT_EQ(r.f.sent.size(), 2u);
}

// An empty inventory still yields a maxCount of 1, so the count check passes and the shortage is
// found later, when the slots are searched. That search reports it with the box and a stop, before
// anything is locked.
TEST(MakeCycleTest, NoMaterialShowsOneAndEndsInCountExceed) {
  ManufactureFixture f;
  f.addRecipe(makeRecipe(2, 202, 10, {{100, 1}}));
  f.addProfession(202, 0, {2});
  ManufactureWork work;
  work.recipe = f.recipe(2, 202);
  // An NPC with an empty id still counts as near, because the fixture goes by the presence of the
  // entry.
  f.npcs[202] = {};
  ASSERT_TRUE(work.updateMaxCount());
  EXPECT_EQ(work.maxCount, 1);
  work.sendStartMakeMsg();
  EXPECT_EQ(f.shown, std::vector<std::string>{"box MAKE_COUNT_EXCEED"});
  EXPECT_EQ(f.stops, 1);
  EXPECT_TRUE(f.sent.empty());
  EXPECT_TRUE(f.locks.empty());
  EXPECT_TRUE(work.lockedSlots.empty());
}

// Three of item 100 come from 2 inside the bundle in slot 0 and 1 from slot 2. The empty bundle in
// slot 1 gets no entry, hence 20 + 2 * 3 = 26 bytes. For type 210 the rare field is all 0xFF
// although the recipe has 2.
TEST(MakeCycleTest, BundlesCountAndTypeTwoTenSendsAnUnratedEnd) {
  ManufactureFixture f;
  f.addRecipe(makeRecipe(4, 210, 10, {{100, 3}}, 9001, 2));
  f.addProfession(210, 0, {4});
  f.npcs[210] = cvgame::msg::Mpid{{5, 6}};
  f.putBundle(0, 100, 2);
  f.putBundle(1, 100, 0);
  f.putSlot(2, 100, 1);
  ManufactureWork work;
  work.recipe = f.recipe(4, 210);
  work.updateMaxCount();
  work.sendStartMakeMsg();
  EXPECT_EQ(f.shown, std::vector<std::string>{});
  EXPECT_EQ(f.locks, (std::map<int32_t, bool>{{2, true}}));
  work.sendEndMakeMsg();
  ASSERT_EQ(f.sent.size(), 2u);
  const Bytes& end = f.sent[1];
  ASSERT_EQ(end.size(), 26u);
  EXPECT_EQ(Bytes(end.begin() + 6, end.begin() + 14), (Bytes{5, 0, 0, 0, 6, 0, 0, 0}));
  EXPECT_EQ(Bytes(end.begin() + 15, end.begin() + 19), Bytes(4, 0xFF));
  EXPECT_EQ(Bytes(end.begin() + 20, end.end()), (Bytes{0, 2, 0, 2, 1, 0}));
}

TEST(MakeCycleTest, AFailedEndSearchKeepsTheLocksUntilTheCancel) {
  Ready r;
  r.work.sendStartMakeMsg();
  // Slots 0 and 2 now hold 4 of the 5 needed, so the search for the end request fails after the
  // start was already sent.
  r.f.slots[3].useCount = 0;
  r.work.sendEndMakeMsg();
  EXPECT_EQ(ids(r.f), std::vector<uint16_t>{408});
  EXPECT_EQ(r.f.stops, 1);
  EXPECT_EQ(r.f.locks[3], true);
  r.work.cancelMake();
  EXPECT_EQ(r.f.locks[3], false);
}

// The materials suffice, but 200 + 100 single items mean 300 entries, and the end request has one
// byte for their number: 300 would be stored as 44. The refusal therefore has to come before the
// 408 and the locks.
TEST(MakeCycleTest, AMakeDrawingFromMoreThan255SlotsIsRefusedBeforeTheStart) {
  ManufactureFixture f;
  f.addRecipe(makeRecipe(3, 202, 10, {{100, 200}, {101, 100}}));
  f.addProfession(202, 0, {3});
  f.npcs[202] = {};
  for (int32_t i = 0; i < 300; ++i) f.putSlot(i, i < 200 ? 100 : 101, 1);
  ManufactureWork work;
  work.recipe = f.recipe(3, 202);
  work.updateMaxCount();
  orvix::test::CaptureAppender log;
  work.sendStartMakeMsg();
  EXPECT_EQ(f.shown, std::vector<std::string>{"box MAKE_COUNT_EXCEED"});
  EXPECT_TRUE(f.sent.empty());
  EXPECT_TRUE(f.locks.empty());
  EXPECT_FALSE(work.making);
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_NE(log.messages()[0].find("300 slots"), std::string::npos);
}

}  // namespace
}  // namespace client::dialogs::manufacture_test
