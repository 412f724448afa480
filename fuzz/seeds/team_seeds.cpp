// Seeds of the team messages target: runs of messages (each a 16-bit
// length and its bytes) that make the user's team, fill it, change its
// members' values and settings and end it, and a run about another
// player's team in sight.
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/team_messages.h"
#include "seed_output.h"
#include "zephrin/team_member.h"

namespace orvix::seeds {

namespace {

using cvgame::msg::Bytes;
using cvgame::msg::Mpid;

// Builds two message runs for one target, each encoded in memory and written as a single seed. The
// helpers member and members make the team records, and Run frames each message and joins them in
// the order of the add calls. That order is part of the input, since later messages name a team
// and slots that earlier ones introduced. The runs share no state and use different team ids, {7,
// 1} and {9, 9}.
constexpr const char* kTarget = "fuzz_team_messages";

// A run of messages in the target's input form.
class Run {
 public:
  template <typename Message>
  Run& add(const Message& message) {
    // Encoded into a buffer of its own first, because the length has to go out before the bytes.
    // It is written low byte first: 300 bytes give 0x2C, 0x01. A message over 65535 bytes would
    // lose the upper bits of its length.
    Bytes bytes;
    cvgame::msg::encode(message, bytes);
    out_.push_back(static_cast<uint8_t>(bytes.size() & 0xFF));
    out_.push_back(static_cast<uint8_t>(bytes.size() >> 8));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  const Bytes& bytes() const { return out_; }

 private:
  Bytes out_;
};

zephrin::TeamMember member(const orvix::kernel::bxMPID& tid, uint8_t slot, uint32_t dbid,
                           const orvix::kernel::bxMPID& inSight) {
  zephrin::TeamMember one;
  one._mpidTeam = tid;
  one._cIndex = slot;
  one._nDBID = dbid;
  one._mpidSA = inSight;
  one._nHP = 10;
  one._nHPMax = 100;
  one._nHPRecover = 5;
  return one;
}

cvgame::msg::TeamMembers members(const Mpid& tid, std::vector<zephrin::TeamMember> records) {
  cvgame::msg::TeamMembers m;
  m.tid = tid;
  // Taken from the list so that count and records agree; it is 8 bits wide, so 256 records would
  // give 0.
  m.count = static_cast<uint8_t>(records.size());
  for (const zephrin::TeamMember& record : records) record.encode(m.records);
  return m;
}

}  // namespace

void TeamSeeds() {
  const orvix::kernel::bxMPID ours{7, 1};
  const Mpid tid{{7, 1}};
  cvgame::msg::TeamCreate create;
  create.tid = tid;
  create.creator = Mpid{{1, 1}};
  cvgame::msg::TeamMemberPro hp;
  hp.tid = tid;
  hp.type = 6;
  hp.slot = 1;
  hp.value = {50, 0, 0, 0};
  cvgame::msg::TeamMemberPros pros;
  pros.tid = tid;
  pros.slot = 1;
  pros.count = 2;
  // With the second byte of an entry as its value's length, the nine bytes split into the two that
  // count announces: 8, 4, then 200 0 0 0; and 17, 1, then 1.
  pros.entries = {8, 4, 200, 0, 0, 0, 17, 1, 1};
  cvgame::msg::TeamSetLootMode loot;
  loot.tid = tid;
  loot.value = 1;
  cvgame::msg::TeamChangeCaptain captain;
  captain.tid = tid;
  captain.slot = 1;
  cvgame::msg::TeamKickMember kick;
  kick.tid = tid;
  kick.slot = 1;
  cvgame::msg::TeamDismiss dismiss;
  dismiss.tid = tid;
  // Slot 1 is listed by members before the next messages name it, and dismiss comes last because
  // it ends the team.
  const Run own = Run()
                      .add(create)
                      .add(members(tid, {member(ours, 0, 42, {1, 1}), member(ours, 1, 43, {2, 1})}))
                      .add(hp)
                      .add(pros)
                      .add(loot)
                      .add(captain)
                      .add(kick)
                      .add(dismiss);
  WriteSeed(kTarget, "own-team", own.bytes());

  const orvix::kernel::bxMPID theirs{9, 9};
  const Mpid other{{9, 9}};
  cvgame::msg::TeamInfo info;
  info.tid = other;
  cvgame::msg::TeamAddMember add;
  member(theirs, 0, 44, {3, 1}).encode(add.record);
  // Must follow the encode above, which fills the record being measured.
  add.recordLength = static_cast<uint16_t>(add.record.size());
  cvgame::msg::TeamPlayerTeam joined;
  joined.dbid = 43;
  joined.tid = other;
  joined.slot = 1;
  cvgame::msg::TeamPlayerMemberCount count;
  count.tid = other;
  count.value = 2;
  // {2, 1} is the id the first run gives member 43, who joins slot 1 above.
  cvgame::msg::TeamPlayerLeaveTeam leave;
  leave.character = Mpid{{2, 1}};
  leave.tid = other;
  leave.slot = 1;
  cvgame::msg::TeamPlayerTeamDismiss gone;
  gone.character = Mpid{{3, 1}};
  gone.tid = other;
  const Run seen = Run().add(info).add(add).add(joined).add(count).add(leave).add(gone);
  WriteSeed(kTarget, "team-in-sight", seen.bytes());
}

}  // namespace orvix::seeds
