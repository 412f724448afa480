// The summon and teleport chains in their orders: the state, the friend,
// the map's flag, the scripts and the privilege, each stop with its hint
// or silence, the confirmation asked with its pair, or the request sent at
// once with the button disabled; and the requests' bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "friend_summon_fixture.h"

namespace client::dialogs::friends_test {
namespace {

using Trace = std::vector<std::string>;

// Drives FriendSummon through the summon and teleport chains and compares the whole trace, so a
// question asked too early, too late or once too often fails the case. The hooks, the port's
// hints, the button disabler and the sent requests all append to port.calls, which gives one
// common order. A case names only what differs from the defaults: Nine online at position 2, map
// flag 1, no privilege, a script that wants the confirmation and a callback that allows. The last
// two tests read the request bytes in port.sent instead.
struct ChainCase {
  const char* what;
  int32_t position = kNineAt;
  bool user = true;
  int32_t stateAnswer = 0;
  int32_t mapFlag = 1;
  bool privilege = false;
  bool needed = true;
  bool scripts = true;
  bool allows = true;
  Trace trace;
};

class FriendSummonChainTest : public FriendSummonTest {
 protected:
  // Sets each knob anew from the case, so nothing carries over from the run before, and returns a
  // copy of the trace that the next clear cannot touch.
  Trace run(const ChainCase& c, bool teleport) {
    port.calls.clear();
    // The privilege is bit 35 of the port's switches; the other bits stay 0.
    port.switches = c.privilege ? kFreeSummon : 0;
    hooks.hasUser = c.user;
    hooks.stateAnswer = c.stateAnswer;
    // Both flags get the same value; the trace shows which of the two a chain asked.
    hooks.summonFlag = hooks.teleportFlag = c.mapFlag;
    hooks.needed = c.needed;
    hooks.scripts = c.scripts;
    hooks.allows = c.allows;
    if (teleport)
      summon.teleportToFriend(c.position);
    else
      summon.summonFriVIP(c.position);
    return port.calls;
  }
};

const std::string kSummonCallBack = "CallBack.canSummonFriend CDlgSoce_Friend::summonFriVIP";
const std::string kTeleportCallBack =
    "CallBack.canTeleportFriend CDlgSoce_Friend::teleportToFriend";
// 1000 is the player's own id and 9 the friend's, in the order the hook receives them.
const std::string kAskNine = "checkFriendSummon 1000 9";

TEST_F(FriendSummonChainTest, TheSummonAsksInItsOrder) {
  // Position -1 stops before the state is asked, while position 7 stops after it. State answer 1
  // refuses and 2 lets the chain go on. The privilege skips the script's question but not the
  // callback. The callback is asked only on the way to an immediate send, so the trace that ends
  // in a box has none. The button is disabled before the request goes out.
  const ChainCase cases[] = {
      {.what = "no position", .position = -1, .trace = {}},
      {.what = "no local player", .user = false, .trace = {"state 1"}},
      {.what = "the state answers 1",
       .stateAnswer = 1,
       .trace = {"state 1", "hint SUMMON_FRIEND_ON_ERROR_STATE"}},
      {.what = "no friend there", .position = 7, .trace = {"state 1"}},
      {.what = "offline before the map flag",
       .position = kFiveAt,
       .mapFlag = 0,
       .trace = {"state 1", "hint FRIEND_NOT_ONLINE"}},
      {.what = "map flag 0 even with the privilege",
       .mapFlag = 0,
       .privilege = true,
       .trace = {"state 1", "summon flag", "hint CM_NOFRIENDSCALL"}},
      {.what = "privilege and the callback's yes: at once",
       .stateAnswer = 2,
       .privilege = true,
       .trace = {"state 1", "summon flag", kSummonCallBack, "disable friend.button.summon",
                 "send 806 9"}},
      {.what = "privilege without a script state",
       .privilege = true,
       .scripts = false,
       .trace = {"state 1", "summon flag", "disable friend.button.summon", "send 806 9"}},
      {.what = "privilege and the callback's no",
       .privilege = true,
       .allows = false,
       .trace = {"state 1", "summon flag", kSummonCallBack}},
      {.what = "no privilege: the confirmation with the id",
       .trace = {"state 1", "summon flag", kAskNine, "box 9 ''"}},
      {.what = "no privilege, the script waives the confirmation",
       .needed = false,
       .trace = {"state 1", "summon flag", kAskNine, kSummonCallBack,
                 "disable friend.button.summon", "send 806 9"}},
      {.what = "the callback vetoes after the waiver",
       .needed = false,
       .allows = false,
       .trace = {"state 1", "summon flag", kAskNine, kSummonCallBack}},
  };
  // EXPECT lets the later cases run after a mismatch, and the case's text names the one that
  // failed.
  for (const ChainCase& c : cases) EXPECT_EQ(run(c, false), c.trace) << c.what;
}

TEST_F(FriendSummonChainTest, TheTeleportAsksInItsOrder) {
  // The questions shared by the cases that get past the online check; 30 is Nine's map from the
  // fixture's list.
  const Trace head = {"state 11", "checkCanTeleport 30", "teleport flag"};
  // Works on a copy of head, so the cases do not add to each other's traces.
  auto after = [&](Trace tail) {
    Trace trace = head;
    trace.insert(trace.end(), tail.begin(), tail.end());
    return trace;
  };
  // Unlike the summon, the callback comes before the confirmation here, and the privilege does not
  // spare the script's question, only the box. Without a script state the callback is left out,
  // but checkFriendSummon is still asked. The box carries id 0 and the name, where the summon's
  // box carries the id and an empty name.
  const ChainCase cases[] = {
      {.what = "no position", .position = -1, .trace = {}},
      {.what = "no local player", .user = false, .trace = {"state 11"}},
      {.what = "the state answers 1",
       .stateAnswer = 1,
       .trace = {"state 11", "hint TELEPORT_FRIEND_ON_ERROR_STATE"}},
      {.what = "no friend there", .position = 7, .trace = {"state 11"}},
      {.what = "offline before the map flag",
       .position = kFiveAt,
       .mapFlag = 0,
       .trace = {"state 11", "hint FRIEND_NOT_ONLINE"}},
      {.what = "map flag 0",
       .mapFlag = 0,
       .privilege = true,
       .trace = after({"hint CM_NOFRIENDS_TELEPORT"})},
      {.what = "the callback's no before the confirmation",
       .privilege = true,
       .allows = false,
       .trace = after({kTeleportCallBack})},
      {.what = "privilege: the script is still asked, then at once",
       .privilege = true,
       .trace =
           after({kTeleportCallBack, kAskNine, "disable friend.button.teleport", "send 801 Nine"})},
      {.what = "no privilege: the confirmation with the name",
       .trace = after({kTeleportCallBack, kAskNine, "box 0 'Nine'"})},
      {.what = "no privilege, the script waives it",
       .needed = false,
       .trace =
           after({kTeleportCallBack, kAskNine, "disable friend.button.teleport", "send 801 Nine"})},
      {.what = "without a script state no callback",
       .scripts = false,
       .trace = after({kAskNine, "box 0 'Nine'"})},
  };
  for (const ChainCase& c : cases) EXPECT_EQ(run(c, true), c.trace) << c.what;
}

// Deleting 9 leaves 2 at position 0 and 5 at position 1. The default position 2 then stops
// silently after the state question, while position 0 still reaches Two.
TEST_F(FriendSummonChainTest, ARemovedFriendIsNoLongerSummoned) {
  ASSERT_EQ(deliver(deleteMessage(9)), 0);
  EXPECT_EQ(run({.what = "gone", .trace = {}}, false), Trace({"state 1"}))
      << "position 2 is past the two left";
  EXPECT_EQ(run({.what = "first", .position = kTwoAt, .privilege = true, .trace = {}}, false),
            Trace({"state 1", "summon flag", kSummonCallBack, "disable friend.button.summon",
                   "send 806 2"}));
}

// The request's bytes: 806 is the id alone, 801 the name in 31 bytes and
// the byte 1.
TEST_F(FriendSummonTest, TheRequestsCarryTheIdOrTheName) {
  // A nonzero id decides for 806 even when a name is given; the name counts only with id 0, and
  // with neither nothing is sent and the answer is false.
  struct Case {
    uint32_t id;
    std::string name;
    std::vector<uint8_t> head;  // the bytes from offset 0 the case pins
    size_t length;              // 0: nothing sent
    std::string nameField;      // offsets 2..32 of 801, zeros after the text
  };
  const std::string thirtyOne(31, 'n');
  const std::string thirtyTwo(32, 'm');
  // 30 bytes and a two-byte character: the character does not fit.
  const std::string split = std::string(30, 'a') + "\xc3\xa9";
  // The message id comes low byte first: 0x26 0x03 is 806 and 0x21 0x03 is 801. The id 0x01020304
  // likewise goes out as 4, 3, 2, 1. A 801 has 2 + 31 + 1 = 34 bytes, so 32 letters are cut to 31,
  // and the split name is cut to 30 rather than ending in half a character.
  const Case cases[] = {
      {9, "", {0x26, 0x03, 9, 0, 0, 0}, 6, ""},
      {0x01020304, "Nine", {0x26, 0x03, 4, 3, 2, 1}, 6, ""},
      {0, "Nine", {0x21, 0x03, 'N', 'i', 'n', 'e', 0}, 34, "Nine"},
      {0, thirtyOne, {0x21, 0x03, 'n'}, 34, thirtyOne},
      {0, thirtyTwo, {0x21, 0x03, 'm'}, 34, std::string(31, 'm')},
      {0, split, {0x21, 0x03, 'a'}, 34, std::string(30, 'a')},
      {0, "", {}, 0, ""},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the size check below counts this call's request alone.
    port.sent.clear();
    EXPECT_EQ(sendSummonOrTeleport(port, c.id, c.name), c.length != 0) << c.name;
    if (c.length == 0) {
      EXPECT_TRUE(port.sent.empty());
      continue;
    }
    ASSERT_EQ(port.sent.size(), 1u);
    const msg::Bytes& bytes = port.sent[0];
    ASSERT_EQ(bytes.size(), c.length) << c.name;
    EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), bytes.begin())) << c.name;
    // The six-byte 806 ends after the id and has no name field to compare.
    if (c.length != 34) continue;
    // Laying the text over 31 zero bytes makes the comparison cover the padding too: "Nine" must
    // be followed by 27 zeros.
    std::string field(31, '\0');
    std::memcpy(field.data(), c.nameField.data(), c.nameField.size());
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 33), field) << c.name;
    EXPECT_EQ(bytes[33], 1) << c.name;
  }
}

// A 31-byte stored name goes as stored, filling offsets 2 to 32.
TEST_F(FriendSummonTest, AThirtyOneByteNameFillsTheField) {
  const std::string name(31, 'q');
  // The message holds only friend 9, yet position 2 is used below, so the test relies on the list
  // renaming 9 in place and keeping 2 and 5.
  ASSERT_EQ(deliver(listMessage({{9, name, true}})), 0);
  // Waives the box, so that the teleport request is sent at once.
  hooks.needed = false;
  summon.teleportToFriend(kNineAt);
  ASSERT_EQ(port.sent.size(), 1u);
  const msg::Bytes& bytes = port.sent[0];
  ASSERT_EQ(bytes.size(), 34u);
  // With 31 letters the field has no closing zero; the byte 1 follows the last letter directly.
  EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 33), name);
  EXPECT_EQ(bytes[33], 1);
}

}  // namespace
}  // namespace client::dialogs::friends_test
