// The stand-in's Guild script: after the first map-loaded request the
// guild the user has just founded (434, reason 1: the user its chairman,
// its rank names left empty), then its three members (447, reason 2).
// The client's rank change, kick, invitation, announcement and rank name
// requests are answered as a server that grants them all does; every
// guild request is recorded by field.
#include <cstdio>
#include <string>

#include "client/game/messages/guild_messages.h"
#include "encoded_message.h"
#include "login_road.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// Plays a guild server that keeps no guild of its own. guildScriptMessages builds the starting
// guild and members from the script's constants, while guildAnswers makes each reply from the
// request alone, so a rank change or kick is remembered nowhere and later replies don't reflect
// it. GuildRequestFields decodes the same requests separately for the record, and neither function
// depends on the other having run. Names and texts are sent back as text but recorded as hex.
zephrin::GuildMemberData memberRecord(const ScriptGuildMember& scripted, int16_t mapId) {
  zephrin::GuildMemberData member{};
  member.nDBID = scripted.id;
  msg::setFieldText(member.name, sizeof member.name, scripted.name);
  member.cRank = scripted.rank;
  member.cJob = scripted.job;
  member.wLvl = scripted.level;
  member.wMapID = static_cast<uint16_t>(mapId);
  member.cOnline = scripted.online ? 1 : 0;
  return member;
}

// Takes the text by value so that it can be moved into the message. The terminated flag is set for
// both users, the invited name and the announcement.
msg::TrailingText terminatedText(std::string text) {
  return msg::TrailingText{.text = std::move(text), .terminated = true};
}

// Hex keeps quotes, backslashes and bytes that aren't valid text from breaking the JSON string the
// result is put in.
std::string textHex(const std::string& text) { return hexText(Bytes(text.begin(), text.end())); }

}  // namespace

// The guild comes first in the list and the members follow one message each, in the order of
// kScriptGuildMembers; the list has to be sent in this order for the guild to be known before its
// members.
std::vector<Bytes> LoginRoadPeer::guildScriptMessages() const {
  msg::GuildDataMessage data;
  data.guild.nDBID = kScriptGuildId;
  msg::setFieldText(data.guild.name, sizeof data.guild.name, kScriptGuildName);
  data.guild.nChairmanDBID = kScriptGuildChairman;
  msg::setFieldText(data.guild.announce, sizeof data.guild.announce, kScriptGuildAnnounce);
  data.reason = msg::GuildDataMessage::kCreated;
  std::vector<Bytes> messages{encoded(data)};
  for (const ScriptGuildMember& scripted : kScriptGuildMembers) {
    msg::GuildAddMember added;
    added.member = memberRecord(scripted, config_.mapId);
    added.reason = msg::GuildDataMessage::kJoined;
    messages.push_back(encoded(added));
  }
  return messages;
}

// The reply takes its values from the request without comparing them with the scripted members, so
// a rank change for an unknown member is granted as well. A request that doesn't decode gets no
// reply.
std::vector<Bytes> LoginRoadPeer::guildAnswers(uint16_t id, const Bytes& message) const {
  switch (id) {
    case msg::kGuildRankRequest: {
      msg::GuildRankRequest r;
      if (!decoded(message, r)) return {};
      return {encoded(msg::GuildRank{.member = r.member, .rank = r.rank})};
    }
    case msg::kGuildKickRequest: {
      msg::GuildKickRequest r;
      if (!decoded(message, r)) return {};
      // The kicker isn't part of what is read from the request; it is the scripted chairman in
      // each reply.
      return {encoded(msg::GuildKick{.kicker = static_cast<uint32_t>(kScriptGuildChairman),
                                     .kicked = r.member})};
    }
    case msg::kGuildInviteRequest: {
      msg::GuildInviteRequest r;
      if (!decoded(message, r)) return {};
      msg::GuildBack back;
      back.code = 0;
      // The reply names its target the way the request did. targetKind tells which field was
      // filled: 0 for targetId, 1 for targetName.
      if (r.byIdForm()) {
        back.targetKind = 0;
        back.targetId = r.id;
      } else {
        back.targetKind = 1;
        back.targetName = terminatedText(r.nameText());
      }
      return {encoded(back)};
    }
    case msg::kGuildAnnounceRequest: {
      msg::GuildAnnounceRequest r;
      if (!decoded(message, r)) return {};
      msg::GuildAnnounce announce;
      announce.text = terminatedText(r.text);
      return {encoded(announce)};
    }
    case msg::kGuildRankNameRequest: {
      msg::GuildRankNameRequest r;
      if (!decoded(message, r)) return {};
      msg::GuildRankName renamed;
      renamed.rank = r.rank;
      renamed.name = r.name;
      return {encoded(renamed)};
    }
    // Founding a guild, answering an invitation and leaving also end here: GuildRequestFields
    // records them, but they get no reply.
    default: return {};
  }
}

// Gives the part of a JSON record line that follows earlier fields, so it begins with a comma, or
// an empty string for another id or a message that doesn't decode. Numbers are formatted in the
// buffer; names and texts of any length are joined as strings outside it.
std::string GuildRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  char text[160];
  switch (inner) {
    case msg::kGuildCreateRequest: {
      msg::GuildCreateRequest r;
      if (!decoded(message, r)) return {};
      return ",\"fields\":{\"name\":\"" + textHex(r.nameText()) + "\"}";
    }
    case msg::kGuildInviteRequest: {
      msg::GuildInviteRequest r;
      if (!decoded(message, r)) return {};
      // The key shows which form the client used: "id" with a number, or "name" with hex.
      if (r.byIdForm()) {
        std::snprintf(text, sizeof text, ",\"fields\":{\"id\":%u}", r.id);
        return text;
      }
      return ",\"fields\":{\"name\":\"" + textHex(r.nameText()) + "\"}";
    }
    case msg::kGuildInviteAnswer: {
      msg::GuildInviteAnswer r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text,
                    ",\"fields\":{\"inviter\":[%u,%u],\"guild\":%u,\"accept\":%u}",
                    r.inviter.words[0], r.inviter.words[1], r.guildId, r.accept);
      return text;
    }
    case msg::kGuildKickRequest: {
      msg::GuildKickRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"member\":%u}", r.member);
      return text;
    }
    case msg::kGuildLeaveRequest: {
      msg::GuildLeaveRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"kind\":%u}", r.kind);
      return text;
    }
    case msg::kGuildRankRequest: {
      msg::GuildRankRequest r;
      if (!decoded(message, r)) return {};
      std::snprintf(text, sizeof text, ",\"fields\":{\"member\":%u,\"rank\":%u}", r.member, r.rank);
      return text;
    }
    case msg::kGuildAnnounceRequest: {
      msg::GuildAnnounceRequest r;
      if (!decoded(message, r)) return {};
      return ",\"fields\":{\"text\":\"" + textHex(r.text) + "\"}";
    }
    case msg::kGuildRankNameRequest: {
      msg::GuildRankNameRequest r;
      if (!decoded(message, r)) return {};
      // The name's quote is left open here and closed after the hex is added, giving for rank 2
      // {"rank":2,"name":"..."}.
      std::snprintf(text, sizeof text, ",\"fields\":{\"rank\":%u,\"name\":\"", r.rank);
      return text + textHex(r.name) + "\"}";
    }
    default: return {};
  }
}

}  // namespace orvix::testpeer
