// The stand-in's Guild and Wedding scripts: what each sends after the
// first map-loaded request, how each answers the client's requests (only
// when it runs, only to whole requests), and the record fields of those
// requests. Every message decodes whole with the client's decoders and
// encodes back to its bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/guild_messages.h"
#include "client/game/messages/wedding_messages.h"
#include "login_road.h"
#include "request_fields.h"

namespace cvgame::road::test {
namespace {

using msg::Bytes;
using orvix::testpeer::LoginRoadConfig;
using orvix::testpeer::LoginRoadPeer;
using orvix::testpeer::WorldScript;

template <typename Message>
Bytes encoded(const Message& message) {
  Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

template <typename Message>
Message decodedAs(const Bytes& bytes) {
  Message message;
  EXPECT_GE(msg::decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message), 0);
  return message;
}

uint16_t idOf(const Bytes& message) {
  return message.size() < 2 ? 0 : static_cast<uint16_t>(message[0] | message[1] << 8);
}

// Whether a message decodes whole with its family's decoders and encodes
// back to the same bytes.
bool decodesWhole(const Bytes& message) {
  Bytes again;
  int read = 0;
  bool known = false;
  const auto size = static_cast<uint32_t>(message.size());
  const bool taken = msg::reencodeGuild(idOf(message), message.data(), size, again, read, known) ||
                     msg::reencodeWedding(idOf(message), message.data(), size, again, read, known);
  return taken && known && read == static_cast<int>(message.size()) && again == message;
}

LoginRoadConfig running(WorldScript script) {
  LoginRoadConfig config;
  config.worldScripts = {script};
  return config;
}

// The guild the user has just founded, its chairman, then its three
// members shown at once: the user of rank 5 and Ash of rank 4 online,
// Birch of rank 1 offline, each on the user's map. The rank names come
// empty, for the client's own.
TEST(SocialWorldScriptTest, TheGuildScriptFoundsTheGuildThenAddsItsThreeMembers) {
  LoginRoadConfig config = running(WorldScript::Guild);
  config.mapId = 4;
  LoginRoadPeer peer(config);
  const std::vector<Bytes> messages = peer.scriptMessages(WorldScript::Guild);
  ASSERT_EQ(messages.size(), 4u);
  for (const Bytes& message : messages) EXPECT_TRUE(decodesWhole(message));
  ASSERT_EQ(idOf(messages[0]), msg::kGuildData);
  const auto data = decodedAs<msg::GuildDataMessage>(messages[0]);
  EXPECT_EQ(data.reason, msg::GuildDataMessage::kCreated);
  EXPECT_EQ(int32_t{data.guild.nDBID}, 31);  // packed: read by value
  EXPECT_EQ(msg::fieldText(data.guild.name, sizeof data.guild.name), "Sample Guild");
  EXPECT_EQ(int32_t{data.guild.nChairmanDBID}, 42);
  EXPECT_EQ(data.guild.dismissState(), 0);
  for (const auto& name : data.guild.rankName) EXPECT_EQ(name[0], '\0');

  struct Member {
    int32_t id;
    std::string name;
    int rank, online, map, reason;
    bool operator==(const Member&) const = default;
  };
  std::vector<Member> members;
  for (size_t k = 1; k < messages.size(); ++k) {
    ASSERT_EQ(idOf(messages[k]), msg::kGuildAddMember);
    const auto added = decodedAs<msg::GuildAddMember>(messages[k]);
    const zephrin::GuildMemberData& m = added.member;
    members.push_back({m.nDBID, msg::fieldText(m.name, sizeof m.name), m.cRank, m.cOnline, m.wMapID,
                       added.reason});
  }
  EXPECT_EQ(members,
            (std::vector<Member>{
                {42, "Sample", 5, 1, 4, 2}, {51, "Ash", 4, 1, 4, 2}, {52, "Birch", 1, 0, 4, 2}}));
}

// A whole rank change, kick, invitation, announcement or rank name is
// granted with its message; a cut one, or any with the script not
// running, gets nothing, and so do the requests the server answers in
// other ways.
TEST(SocialWorldScriptTest, TheGuildScriptGrantsEachWholeRequest) {
  msg::GuildBack byName;
  byName.targetKind = 1;
  byName.targetName = {.text = "Eve", .terminated = true};
  msg::GuildBack byId;
  byId.targetId = 77;
  msg::GuildAnnounce announce;
  announce.text = {.text = "Gather at noon.", .terminated = true};
  msg::GuildRankName renamed;
  renamed.rank = 1;
  renamed.name = "Squire";
  const struct {
    const char* name;
    Bytes request;
    std::vector<Bytes> answers;
  } cases[] = {
      {"promote",
       encoded(msg::GuildRankRequest{.member = 52, .rank = 2}),
       {encoded(msg::GuildRank{.member = 52, .rank = 2})}},
      {"kick",
       encoded(msg::GuildKickRequest{.member = 51}),
       {encoded(msg::GuildKick{.kicker = 42, .kicked = 51})}},
      {"invite by name", encoded(msg::GuildInviteRequest::byName("Eve")), {encoded(byName)}},
      {"invite by id", encoded(msg::GuildInviteRequest::byId(77)), {encoded(byId)}},
      {"announce",
       encoded(msg::GuildAnnounceRequest{.text = "Gather at noon."}),
       {encoded(announce)}},
      {"rank name",
       encoded(msg::GuildRankNameRequest{.rank = 1, .name = "Squire"}),
       {encoded(renamed)}},
      {"cut promote", {0xC8, 0x01, 52, 0, 0, 0}, {}},
      {"long kick", {0xC0, 0x01, 51, 0, 0, 0, 9}, {}},
      {"leave", encoded(msg::GuildLeaveRequest{}), {}},
      {"create", encoded(msg::GuildCreateRequest::named("New Guild")), {}},
  };
  LoginRoadPeer guild(running(WorldScript::Guild));
  LoginRoadPeer other(running(WorldScript::Friends));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Bytes> answers = guild.scriptAnswers(idOf(c.request), c.request);
    EXPECT_EQ(answers, c.answers);
    for (const Bytes& answer : answers) EXPECT_TRUE(decodesWhole(answer));
    EXPECT_TRUE(other.scriptAnswers(idOf(c.request), c.request).empty());
  }
  // The result of an invitation is code 0, success.
  EXPECT_EQ(decodedAs<msg::GuildBack>(encoded(byName)).code, 0);
}

// The board: the user's wedding with Ash in slot 0 for 100 guests and
// Cole's with Dana in slot 3 for 300, each two hours long, slot i
// starting 2 hours times i after the board's first.
TEST(SocialWorldScriptTest, TheWeddingScriptBooksSlotsZeroAndThree) {
  LoginRoadPeer peer(running(WorldScript::Wedding));
  const std::vector<Bytes> messages = peer.scriptMessages(WorldScript::Wedding);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(decodesWhole(messages[0]));
  ASSERT_EQ(idOf(messages[0]), msg::kWeddingBoard);
  const auto board = decodedAs<msg::WeddingBoard>(messages[0]);
  struct Entry {
    int index;
    uint32_t first, second;
    std::string bridegroom, bride;
    int limit;
    uint32_t start, middle, end;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> got;
  for (const msg::WeddingBoardEntry& e : board.entries)
    got.push_back({e.index, e.slot.firstId, e.slot.secondId,
                   msg::fieldText(e.slot.bridegroom, sizeof e.slot.bridegroom),
                   msg::fieldText(e.slot.bride, sizeof e.slot.bride), e.slot.guestLimit,
                   e.slot.startTime, e.slot.middleTime, e.slot.endTime});
  const uint32_t t = orvix::testpeer::kScriptWeddingStart;
  EXPECT_EQ(
      got, (std::vector<Entry>{{0, 42, 51, "Sample", "Ash", 100, t, t + 3600, t + 7200},
                               {3, 61, 62, "Cole", "Dana", 300, t + 21600, t + 25200, t + 28800}}));
}

// The guest list comes in one last batch of two guests (no gift, a
// middling one); a booking is the user's with Ash at the slot's time
// with the limit asked for, a raised limit and a cancel come back for
// their slot. A slot off the board, a cut request or the script not
// running get nothing.
TEST(SocialWorldScriptTest, TheWeddingScriptAnswersTheListAndEachSlotRequest) {
  msg::WeddingGuests guests;
  guests.last = 1;
  msg::WeddingGuest birch{52, {}, 0}, bree{9, {}, 2};
  msg::setFieldText(birch.name, sizeof birch.name, "Birch");
  msg::setFieldText(bree.name, sizeof bree.name, "Bree");
  guests.guests = {birch, bree};
  msg::WeddingBooked booked;
  booked.index = 5;
  booked.slot.firstId = 42;
  booked.slot.secondId = 51;
  msg::setFieldText(booked.slot.bridegroom, sizeof booked.slot.bridegroom, "Sample");
  msg::setFieldText(booked.slot.bride, sizeof booked.slot.bride, "Ash");
  booked.slot.guestLimit = 250;
  booked.slot.startTime = orvix::testpeer::kScriptWeddingStart + 5 * 7200;
  booked.slot.middleTime = booked.slot.startTime + 3600;
  booked.slot.endTime = booked.slot.startTime + 7200;
  msg::WeddingGuestLimit limit;
  limit.index = 0;
  limit.guestLimit = 400;
  const struct {
    const char* name;
    Bytes request;
    std::vector<Bytes> answers;
  } cases[] = {
      {"guest list", encoded(msg::WeddingGuestListRequest{}), {encoded(guests)}},
      {"book", encoded(msg::WeddingBookRequest{.index = 5, .guestLimit = 250}), {encoded(booked)}},
      {"raise",
       encoded(msg::WeddingRaiseLimitRequest{.index = 0, .guestLimit = 400}),
       {encoded(limit)}},
      {"cancel",
       encoded(msg::WeddingCancelRequest{.index = 3}),
       {encoded(msg::WeddingCancelled{.index = 3})}},
      {"book off the board", encoded(msg::WeddingBookRequest{.index = 12, .guestLimit = 250}), {}},
      {"cancel off the board", encoded(msg::WeddingCancelRequest{.index = 200}), {}},
      {"cut raise", {0x07, 0x02, 0, 0x90}, {}},
      {"long guest list", {0x0F, 0x02, 1}, {}},
      {"invite", encoded(msg::WeddingInviteRequest::byName("Eve")), {}},
  };
  LoginRoadPeer wedding(running(WorldScript::Wedding));
  LoginRoadPeer other(running(WorldScript::Guild));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Bytes> answers = wedding.scriptAnswers(idOf(c.request), c.request);
    EXPECT_EQ(answers, c.answers);
    for (const Bytes& answer : answers) EXPECT_TRUE(decodesWhole(answer));
    EXPECT_TRUE(other.scriptAnswers(idOf(c.request), c.request).empty());
  }
}

// The record fields of the guild's and the wedding's requests; a cut one
// has none.
TEST(SocialWorldScriptTest, TheGuildAndWeddingRequestsAreRecordedByField) {
  const struct {
    const char* name;
    Bytes request;
    const char* fields;
  } cases[] = {
      {"create", encoded(msg::GuildCreateRequest::named("Oak")),
       ",\"fields\":{\"name\":\"4f616b\"}"},
      {"invite by name", encoded(msg::GuildInviteRequest::byName("Eve")),
       ",\"fields\":{\"name\":\"457665\"}"},
      {"invite by id", encoded(msg::GuildInviteRequest::byId(77)), ",\"fields\":{\"id\":77}"},
      {"answer", encoded(msg::GuildInviteAnswer{.inviter = {{43, 1}}, .guildId = 31, .accept = 1}),
       ",\"fields\":{\"inviter\":[43,1],\"guild\":31,\"accept\":1}"},
      {"kick", encoded(msg::GuildKickRequest{.member = 51}), ",\"fields\":{\"member\":51}"},
      {"leave", encoded(msg::GuildLeaveRequest{.kind = 1}), ",\"fields\":{\"kind\":1}"},
      {"promote", encoded(msg::GuildRankRequest{.member = 52, .rank = 2}),
       ",\"fields\":{\"member\":52,\"rank\":2}"},
      {"announce", encoded(msg::GuildAnnounceRequest{.text = "Hi"}),
       ",\"fields\":{\"text\":\"4869\"}"},
      {"rank name", encoded(msg::GuildRankNameRequest{.rank = 3, .name = "Lo"}),
       ",\"fields\":{\"rank\":3,\"name\":\"4c6f\"}"},
      {"book", encoded(msg::WeddingBookRequest{.index = 5, .guestLimit = 250}),
       ",\"fields\":{\"index\":5,\"limit\":250}"},
      {"raise", encoded(msg::WeddingRaiseLimitRequest{.index = 0, .guestLimit = 400}),
       ",\"fields\":{\"index\":0,\"limit\":400}"},
      {"cancel", encoded(msg::WeddingCancelRequest{.index = 3}),
       ",\"fields\":{\"index\":3,\"limit\":0}"},
      {"invite guest by name", encoded(msg::WeddingInviteRequest::byName("Eve")),
       ",\"fields\":{\"form\":1,\"count\":1,\"name\":\"457665\"}"},
      {"invite friends",
       encoded(msg::WeddingInviteRequest::many(msg::WeddingInviteRequest::kFriends, {9, 2})),
       ",\"fields\":{\"form\":3,\"count\":2,\"ids\":[9,2]}"},
      {"guest list", encoded(msg::WeddingGuestListRequest{}), ",\"fields\":{}"},
      {"cut promote", {0xC8, 0x01, 52, 0, 0, 0}, ""},
      {"cut book", {0x05, 0x02, 5, 250}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(orvix::testpeer::requestFields(idOf(c.request), c.request), c.fields);
  }
}

}  // namespace
}  // namespace cvgame::road::test
