// The team head icons: the captain's request and the server's change, the
// local change without a team, one icon per character, the dialog's
// showing and clicks, the configuration and the refused messages.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "client/game/messages/team_head_icon_messages.h"
#include "team_head_icon_fixture.h"

namespace hud_tests {
namespace {

using client::hud::DlgTeamHeadIcon;
using zephrin::HeadIconTarget;

// Equal to the fixture's monster in kind and id, so the world can resolve it to that character.
HeadIconTarget monsterTarget() { return HeadIconTarget(2, orvix::kernel::bxMPID{7, 3}); }

TEST(HeadIconTargetWire, RoundTripsNineLittleEndianBytes) {
  uint8_t wire[9];
  // After the kind byte the id's second word is written before its first, each low byte first.
  HeadIconTarget(2, orvix::kernel::bxMPID{0x11223344, 0x55667788}).write(wire);
  const uint8_t expected[9] = {2, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
  EXPECT_TRUE(std::equal(wire, wire + 9, expected));
  EXPECT_EQ(HeadIconTarget::read(wire),
            HeadIconTarget(2, orvix::kernel::bxMPID{0x11223344, 0x55667788}));
  // A player is named by database id alone: it fills the first four bytes after the kind, and the
  // last four are zero.
  HeadIconTarget(1, 0xA1B2C3D4u).write(wire);
  const uint8_t player[9] = {1, 0xD4, 0xC3, 0xB2, 0xA1, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(wire, wire + 9, player));
  // A player's target whose last word came non-zero is written back as it
  // came, and still names its player.
  const uint8_t padded[9] = {1, 0x00, 0x62, 0x90, 0x00, 0x00, 0xA2, 0xE8, 0x01};
  // Bytes 00 62 90 00 give the database id 0x00906200. Equality between player targets ignores the
  // last word, yet write() must keep it.
  const HeadIconTarget read = HeadIconTarget::read(padded);
  EXPECT_EQ(read.dbid(), 0x00906200u);
  EXPECT_EQ(read, HeadIconTarget(1, 0x00906200u));
  read.write(wire);
  EXPECT_TRUE(std::equal(wire, wire + 9, padded));
}

TEST_F(HeadIconTest, CaptainsIconOnAnNpcAsksTheServerAndChangesNothingUntilItsAnswer) {
  world.team = &team;
  world.captain = true;
  icons().setHeadIcon(3, monsterTarget(), true);
  ASSERT_EQ(world.sent.size(), 1u);
  const std::vector<uint8_t>& request = world.sent[0];
  // The target's nine bytes start at offset 15, right after the slot at 14, and end the message:
  // 15 + 9 = 24.
  ASSERT_EQ(request.size(), 24u);
  EXPECT_EQ(request[0] | request[1] << 8, 1260);
  EXPECT_EQ(request[2] | request[3] << 8, 500);  // the local player's database id
  EXPECT_EQ(request[14], 3);
  EXPECT_EQ(HeadIconTarget::read(&request[15]), monsterTarget());
  // Sending the request must leave both the slot and the monster untouched; -1 means no icon.
  EXPECT_EQ(icons().slots()[3], HeadIconTarget());
  EXPECT_EQ(monster->icon(), -1);

  // The answer updates three places that have to agree: the dialog's slot, the team record and the
  // icon on the character.
  const std::vector<uint8_t> answer = change(3, monsterTarget());
  icons().onSetTeamHeadIcon(answer.data(), static_cast<uint32_t>(answer.size()));
  EXPECT_EQ(icons().slots()[3], monsterTarget());
  EXPECT_EQ(team._headIconTargets[3], monsterTarget());
  EXPECT_EQ(monster->icon(), 103);
}

TEST_F(HeadIconTest, AMemberWhoIsNotCaptainGetsTheHintAndSendsNothing) {
  world.team = &team;
  // The team is set but captain stays false, which is what makes the local player a plain member.
  icons().setHeadIcon(3, monsterTarget(), true);
  EXPECT_TRUE(world.sent.empty());
  EXPECT_EQ(world.hints, std::vector<std::string>{"CANNT_SET_HEAD_ICON"});
}

TEST_F(HeadIconTest, WithoutATeamTheChangeIsLocalAndACharacterCarriesOneIcon) {
  icons().setHeadIcon(3, monsterTarget(), true);
  EXPECT_TRUE(world.sent.empty());
  EXPECT_EQ(icons().slots()[3], monsterTarget());
  EXPECT_EQ(monster->icon(), 103);
  // Giving the same target to slot 5 has to empty slot 3 first held by it, and the monster's icon
  // goes from 103 to 105.
  icons().setHeadIcon(5, monsterTarget(), true);
  EXPECT_EQ(icons().slots()[3], HeadIconTarget());
  EXPECT_EQ(icons().slots()[5], monsterTarget());
  EXPECT_EQ(monster->icon(), 105);
}

TEST_F(HeadIconTest, AllSlotsAtOnceAndACharacterComingIntoSight) {
  client::hud::HeadIconSlots slots{};
  slots[2] = HeadIconTarget(1, 600u);
  // No character in the world has this id, so the slot keeps the target without an icon being
  // shown anywhere.
  slots[6] = HeadIconTarget(2, orvix::kernel::bxMPID{9, 9});  // out of sight
  icons().setAllSlots(slots);
  EXPECT_EQ(other->icon(), 102);
  // Never added to the world's table: applyToChar() finds slot 6 from the character's own kind and
  // id.
  TestChar later(2, 0, orvix::kernel::bxMPID{9, 9});
  icons().applyToChar(&later);
  EXPECT_EQ(later.icon(), 106);
  // Empty slots also take the icon off the character that carried it.
  icons().setAllSlots({});
  EXPECT_EQ(other->icon(), -1);
  // Null must be accepted without a crash.
  icons().applyToChar(nullptr);
}

TEST_F(HeadIconTest, ShowRefusesWithoutATargetAndChecksTheTargetsBox) {
  icons().Show(true, false);
  EXPECT_FALSE(DlgTeamHeadIcon::isShow());
  // The icon is given before the dialog is shown, so Show() has to find slot 4 from the local
  // player's target.
  icons().setHeadIcon(4, monsterTarget(), true);
  local->target = monster.get();
  icons().Show(true, false);
  ASSERT_TRUE(DlgTeamHeadIcon::isShow());
  EXPECT_EQ(icons().selectedIndex(), 4);
  for (int slot = 0; slot < 8; ++slot)
    EXPECT_EQ(icons().iconBox(slot)->isChecked(), slot == 4) << slot;
}

TEST_F(HeadIconTest, BoxClicksGiveTakeAndTheNoButtonOnlyHidesWithoutAnIcon) {
  local->target = monster.get();
  icons().Show(true, false);
  // A click that the dialog handles returns 2; giving the icon also hides the dialog.
  EXPECT_EQ(click(icons(), icons().iconBox(1)), 2);
  EXPECT_EQ(icons().slots()[1], monsterTarget());
  EXPECT_FALSE(DlgTeamHeadIcon::isShow());
  // Showing it again selects box 1 from the monster's current icon, and that selection turns the
  // next click on it into a removal.
  icons().Show(true, false);
  EXPECT_EQ(click(icons(), icons().iconBox(1)), 2);  // the selected box empties the slot
  EXPECT_EQ(icons().slots()[1], HeadIconTarget());
  EXPECT_EQ(monster->icon(), -1);
  // The monster has no icon by now, so the no button has nothing to take away.
  icons().Show(true, false);
  EXPECT_EQ(click(icons(), icons().noButton()), 2);
  EXPECT_FALSE(DlgTeamHeadIcon::isShow());
  EXPECT_EQ(icons().findTargetIndex(monsterTarget()), -1);
}

TEST_F(HeadIconTest, RefusedChangesLeaveEverySlot) {
  // A filled slot 0 gives the comparison something to lose: a refused message that cleared the
  // slots would show up.
  icons().setHeadIcon(0, HeadIconTarget(1, 600u), true);
  const client::hud::HeadIconSlots before = icons().slots();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each case breaks one thing only: slot 8 is one past the last, and kind 9 comes with the
  // monster's real id.
  std::vector<Case> cases = {
      {"slot 8", change(8, monsterTarget())},
      {"kind 9", change(1, HeadIconTarget(9, orvix::kernel::bxMPID{7, 3}))},
  };
  // The valid length is 12; one byte less and one byte more are both refused, with slot and target
  // still valid.
  std::vector<uint8_t> shortMessage = change(1, monsterTarget());
  shortMessage.pop_back();
  cases.push_back({"11 bytes", shortMessage});
  std::vector<uint8_t> longMessage = change(1, monsterTarget());
  longMessage.push_back(0);
  cases.push_back({"13 bytes", longMessage});
  for (const Case& c : cases) {
    // Counted anew for each case, so every refusal has to add exactly one Error line. The return
    // value is 0 even then.
    const size_t errors = log.errorMessages().size();
    EXPECT_EQ(icons().onSetTeamHeadIcon(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), 0);
    EXPECT_EQ(icons().slots(), before) << c.what;
    EXPECT_EQ(log.errorMessages().size(), errors + 1) << c.what;
  }
  EXPECT_EQ(other->icon(), 100);
}

TEST_F(HeadIconTest, KnownKindsChangeTheSlot) {
  for (uint8_t kind : {0, 1, 2}) {
    // Kind 1 needs a database id, the others an object id. No character of kind 0 exists here, so
    // the slot is filled without one being found.
    const HeadIconTarget target =
        kind == 1 ? HeadIconTarget(1, 600u) : HeadIconTarget(kind, orvix::kernel::bxMPID{7, 3});
    const std::vector<uint8_t> bytes = change(2, target);
    icons().onSetTeamHeadIcon(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_EQ(icons().slots()[2], target) << int(kind);
  }
}

TEST_F(HeadIconTest, ConfigurationSkipsBadIdsAndTheLaterValueWins) {
  TiXmlDocument document;
  document.Parse(
      "<root><headicon id=\"2\" value=\"5\"/><headicon id=\"2\" value=\"9\"/>"
      "<headicon id=\"8\" value=\"1\"/><headicon value=\"3\"/></root>");
  const auto values = client::hud::HeadIconValuesOf(document);
  EXPECT_EQ(values[2], 9);
  // The entry without an id must not fall into slot 0, which would then read 3.
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(errorLines({"[DlgTeamHeadIcon::loadConfig] - n_id = 8"}), 1);
  // These two read the fixture's own configuration file, not the document above; an index past the
  // last slot gives 0.
  EXPECT_EQ(icons().getIconValue(7), 107);
  EXPECT_EQ(icons().getIconValue(8), 0);
}

}  // namespace
}  // namespace hud_tests
