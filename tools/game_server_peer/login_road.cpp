// The stand-in's side of the login road.
#include "login_road.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ability_reports.h"
#include "action_bar_list.h"
#include "battle_bonus_offer.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/messages/network_delay_messages.h"
#include "client/game/messages/player_notice_messages.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/messages/trade_messages.h"
#include "client/game/net/scrambler.h"
#include "encoded_message.h"
#include "home_items.h"
#include "inventory_items.h"
#include "orvix/kernel/md5.h"
#include "portrait_bars.h"
#include "request_fields.h"
#include "zephrin/game_records.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

// Returns the 16 raw bytes, not hex text, because the login check compares them directly with the
// password field of the request.
Bytes passwordDigest(const std::string& password) {
  orvix::kernel::MD5Context context;
  orvix::kernel::MD5Init(&context);
  orvix::kernel::MD5Update(&context, password.data(), password.size());
  Bytes digest(16);
  orvix::kernel::MD5Final(digest.data(), &context);
  return digest;
}

namespace {

// The death (1153) and soul-release (1155) messages: the id and the
// milliseconds of their count-downs.
constexpr uint16_t kUserDead = 1153, kReleaseSoulRequest = 1154, kReleaseSoul = 1155;
// The leave request and the cut-line message that starts the client's
// count-down: the id, the seconds, 0 (not the fatigue cut-off).
constexpr uint16_t kLeaveRequest = 1195, kStartCutline = 1326;

// Builds six bytes, each number low byte first: id 1153 (0x0481) with 5000 ms (0x1388) becomes 81
// 04 88 13 00 00.
Bytes countDown(uint16_t id, uint32_t ms) {
  return {static_cast<uint8_t>(id),       static_cast<uint8_t>(id >> 8),
          static_cast<uint8_t>(ms),       static_cast<uint8_t>(ms >> 8),
          static_cast<uint8_t>(ms >> 16), static_cast<uint8_t>(ms >> 24)};
}

}  // namespace

// Two lower-case digits for each byte, with the leading zero kept and nothing between them: the
// bytes 10 and 255 give "0aff". No bytes give an empty string.
std::string hexText(const Bytes& bytes) {
  std::string text;
  char two[3];
  for (uint8_t byte : bytes) {
    std::snprintf(two, sizeof two, "%02x", byte);
    text += two;
  }
  return text;
}

// The body reads config_ and not the parameter, which has been moved from by then.
LoginRoadPeer::LoginRoadPeer(LoginRoadConfig config) : config_(std::move(config)) {
  // The codec runs on the script state of the thread that makes the peer.
  if (config_.showcase || runs(WorldScript::PetsAndProfessions) ||
      triggers(WorldScript::PetsAndProfessions))
    petExtension_ = PetExtensionStream();
}

// Notes any role the message gives before sending it, so a relay that comes back can be checked
// against it. Without encryption the packet holds the bare message; with it, two header bytes come
// first and the message behind them is scrambled.
bool LoginRoadPeer::sendMessage(const Bytes& message) {
  noteRoleGiven(message);
  if (!config_.encrypt)
    return peer_.sendChunks(makePacket(static_cast<uint32_t>(message.size()), message));
  // The header goes into scramble() and also travels in the frame as it is, since the reading side
  // needs it to undo the scrambling, as step() does for the client's frames.
  const uint16_t header = cvgame::net::frameHeader(random_.next(0));
  Bytes frame{static_cast<uint8_t>(header), static_cast<uint8_t>(header >> 8)};
  frame.insert(frame.end(), message.begin(), message.end());
  // Starts behind the two header bytes, which have to stay readable.
  cvgame::net::scramble(frame.data() + 2, static_cast<uint32_t>(message.size()), header,
                        sendCounter, sendValue);
  // Goes up once for each scrambled frame, after its use. A frame that skipped this, or counted
  // twice, would put all later ones out of step with the reader.
  ++sendCounter;
  return peer_.sendChunks(makePacket(static_cast<uint32_t>(frame.size()), frame));
}

namespace {

// Where the role MPID lies in a world entry and in a role update.
constexpr size_t kEntryRoleAt = 10, kUpdateRoleAt = 2;

// Reads two 32-bit words, low byte first: 2A 00 00 00 02 00 00 00 gives (42,2). There is no length
// check here, so the caller must make sure that eight bytes follow the offset.
msg::Mpid mpidAt(const Bytes& message, size_t at) {
  msg::Mpid mpid;
  for (size_t word = 0; word < 2; ++word)
    for (size_t byte = 0; byte < 4; ++byte)
      mpid.words[word] |= static_cast<uint32_t>(message[at + 4 * word + byte]) << (8 * byte);
  return mpid;
}

}  // namespace

// Works on the bytes as they leave, after sendAnswer() has cut or padded them, so it notes only a
// role that the client can really read. A world entry needs at least 10 + 8 = 18 bytes to count.
void LoginRoadPeer::noteRoleGiven(const Bytes& message) {
  uint16_t id = 0;
  if (!msg::messageId(message.data(), static_cast<uint32_t>(message.size()), id)) return;
  // 0 stands for a message that gives no role. It can't clash with a real offset, as both lie
  // behind the id at the front.
  const size_t at = id == msg::kPlayerLogin  ? kEntryRoleAt
                    : id == msg::kUpdateRole ? kUpdateRoleAt
                                             : 0;
  if (at == 0 || message.size() < at + 8) return;
  // Earlier roles are kept, because checkRelayRole() accepts each role given so far.
  rolesGiven_.push_back(mpidAt(message, at));
}

// A relay may still name an earlier role while a later one is on its way
// to the client, so any role given so far is right; role 0, or one never
// given, means the client did not take the world entry's.
void LoginRoadPeer::checkRelayRole(const msg::Relay& relay, uint16_t inner) {
  if (std::find(rolesGiven_.begin(), rolesGiven_.end(), relay.role) != rolesGiven_.end()) return;
  char line[160];
  if (rolesGiven_.empty()) {
    std::snprintf(line, sizeof line,
                  "the relay of message %u names role (%u,%u) before any world entry", inner,
                  relay.role.words[0], relay.role.words[1]);
  } else {
    // The text names the latest role as the one expected, though an earlier one would have passed
    // as well.
    const msg::Mpid& given = rolesGiven_.back();
    std::snprintf(line, sizeof line,
                  "the relay of message %u names role (%u,%u), not the role given (%u,%u)", inner,
                  relay.role.words[0], relay.role.words[1], given.words[0], given.words[1]);
  }
  // The mismatch is only noted: handle() goes on to answer the relayed message.
  problems_.push_back(line);
}

// Changes both directions at once. Call it after sending the message that carries the seed, or
// that message would itself be scrambled with a value the client doesn't have yet.
void LoginRoadPeer::takeSeed(uint32_t seed) { sendValue = receiveValue = seed; }

// Sending changes at once, but receiving waits for the next keep-alive, since messages the client
// scrambled with the old value may still be on their way. The keep-alive case of answer() makes
// the change.
void LoginRoadPeer::takeGatewaySeed(uint32_t seed) {
  sendValue = seed;
  pendingReceiveSeed = seed;
  hasPendingReceiveSeed = true;
}

// Each configured slot gets a role derived from its number: slot 0 is "Sample" with id 42 at level
// 1, slot 3 is "Role 3" with id 45 at level 4. No configured slots give a list without roles.
Bytes LoginRoadPeer::roleList() const {
  msg::RoleList list;
  list.loginWords[0] = 0x1001;
  list.loginWords[1] = 0x2002;
  list.fatigueState = 2;  // shows no fatigue box
  // The same seed that the caller passes to takeSeed() once the list is sent.
  list.seed = config_.loginSeed;
  list.serverTime = kRoleListServerTime;
  list.token = config_.token;
  list.serverIndex = 1;
  for (const uint8_t slot : config_.roleSlots) {
    msg::RoleEntry role;
    role.record.slot = slot;
    msg::setFieldText(role.record.name, sizeof role.record.name,
                      slot == 0 ? std::string("Sample") : "Role " + std::to_string(slot));
    role.record.roleId = 42u + slot;
    role.record.race = 1;
    role.record.job = 1;
    role.record.look = config_.look;
    role.record.level = static_cast<int16_t>(slot + 1);
    role.record.mapId = config_.mapId;
    // The size comes from the record's field, so config_.position must be at least that long.
    std::memcpy(role.record.position, config_.position, sizeof role.record.position);
    list.roles.push_back(role);
  }
  return encoded(list);
}

namespace {
// These are masks, not bit numbers, so they can be combined: bits 3 and 5 together make 8 + 32 =
// 40.
constexpr uint32_t kShowOwnName = 1u << 3;
// Bit 19 of the option flags' second word: the beginner guide by itself.
constexpr uint32_t kAutoShowGuide = 1u << 19;
constexpr uint32_t kShowOtherNames = 1u << 5;
}  // namespace

// The user (42,1) and the role (42,2) are fixed. The user's id is repeated in the run speed
// message and in the inventory answers, so a change here has to be made there too. The role is
// what noteRoleGiven() reads back from the encoded entry.
Bytes LoginRoadPeer::worldEntry(uint8_t kind, int16_t mapId) const {
  msg::PlayerLogin entry;
  entry.user = {{42, 1}};
  entry.role = {{42, 2}};
  entry.kind = kind;
  // Offsets count from the start of the entry, not of the user record, which begins at byte 19:
  // the home id at the record's byte 383 is therefore written at 19 + 383 = 402.
  entry.setRecordU32(19, 42);
  // The role's name in its record, as the role list names slot 0's role.
  const std::string_view name = "Sample";
  for (size_t k = 0; k < name.size(); ++k)
    entry.setRecordU8(25 + static_cast<uint32_t>(k), static_cast<uint8_t>(name[k]));
  // Its level and experience: level 3 with 250 of the 1000 the sample's
  // experience table gives that level.
  entry.setRecordU16(msg::PlayerLogin::kRecordOffset + offsetof(zephrin::PlayerData, Level), 3);
  entry.setRecordU32(msg::PlayerLogin::kRecordOffset + offsetof(zephrin::PlayerData, dwExp), 250);
  entry.setRecordU8(75, config_.look);
  // The user portrait's class (its MP bar).
  entry.setRecordU8(57, static_cast<uint8_t>(kUserClass));
  // A mapId of 0 means the configured map; the re-entry passes a map of its own.
  entry.setRecordU16(228, static_cast<uint16_t>(mapId != 0 ? mapId : config_.mapId));
  // Three floats of four bytes each, at 234, 238 and 242.
  for (int i = 0; i < 3; ++i) entry.setRecordF32(234 + 4 * i, config_.position[i]);
  entry.setRecordU32(294, 1);  // not the first entry
  // With the home script the user stands in its home's map instance, as
  // the home record names it.
  if (runs(WorldScript::Home) || triggers(WorldScript::Home))
    entry.setRecordU32(kWorldEntryHomeIdOffset, kHomeMapInstance);
  // The user wears no title (the Titles script gives it some).
  entry.setRecordU8(msg::PlayerLogin::kRecordOffset + offsetof(zephrin::PlayerData, cTitle), 255);
  // The option word: the user's own name (bit 3) and the others' names
  // (bit 5) show.
  entry.setRecordU32(
      msg::PlayerLogin::kRecordOffset + offsetof(zephrin::PlayerData, nOptionFlagsLow),
      kShowOwnName | kShowOtherNames);
  // With the hints, the beginner guide offers its topics by itself (bit 19
  // of the second word).
  if (config_.hints)
    entry.setRecordU32(
        msg::PlayerLogin::kRecordOffset + offsetof(zephrin::PlayerData, nOptionFlagsHigh),
        kAutoShowGuide);
  entry.setRecordU32(
      msg::PlayerLogin::kRecordOffset + offsetof(zephrin::PlayerData, dwGMPermission),
      config_.gmWord);
  entry.classExtension.clear();
  return encoded(entry);
}

// Reads one frame, undoes its scrambling and hands the message to handle(). False means that no
// frame was read. A frame that can't be understood still returns true and sets unreadable_, so a
// caller has to look at that flag as well.
bool LoginRoadPeer::step(int timeoutMs) {
  std::vector<Frame> frames;
  if (!peer_.readFrames(1, &frames, timeoutMs)) return false;
  Bytes message = frames[0].payload;
  if (config_.encrypt) {
    if (message.size() < 2) {
      unreadable_ = true;
      return true;
    }
    const uint16_t header = static_cast<uint16_t>(message[0] | message[1] << 8);
    // A frame whose header is not keyed is read with 0 for both counter and value and leaves
    // receiveCounter alone. With the counter at 5, a keyed, an unkeyed and a keyed frame are read
    // with 5, 0 and 6.
    const bool keyed = cvgame::net::headerKeyed(header);
    cvgame::net::descramble(message.data() + 2, static_cast<uint32_t>(message.size() - 2), header,
                            keyed ? receiveCounter : 0, keyed ? receiveValue : 0);
    if (keyed) ++receiveCounter;
    // The header is dropped because handle() expects the message to begin with its id.
    message.erase(message.begin(), message.begin() + 2);
  }
  handle(message);
  return true;
}

// The condition is tested before each step, so one that already holds reads nothing. The timeout
// applies to each frame and not to the whole call, which can last longer while frames keep coming.
// tick() runs after each step, before the condition is tested again.
bool LoginRoadPeer::serve(const std::function<bool()>& done, int timeoutMs) {
  while (!done()) {
    if (!step(timeoutMs)) return false;
    tick();
  }
  return true;
}

// Keeps the message twice: as bytes in received_ and as a line of JSON in records_. The hex text
// is appended as a string outside the fixed buffer, so a long message isn't cut. What
// requestFields() adds brings its own leading comma, as the Home requests' fields do, so the line
// is closed only here.
void LoginRoadPeer::record(uint16_t id, uint16_t inner, const Bytes& message) {
  received_.push_back({id, inner, message});
  checkReceived(inner, message);
  char line[96];
  std::snprintf(line, sizeof line, "{\"id\":%u,\"inner\":%u,\"size\":%zu,\"hex\":\"", id, inner,
                message.size());
  records_.push_back(line + hexText(message) + "\"" + requestFields(inner, message) + "}");
}

// Takes off an envelope or a relay, if there is one, so answer() works on the inner id and bytes
// however the client sent them. The record keeps the outer id beside the inner one.
void LoginRoadPeer::handle(const Bytes& message) {
  uint16_t id = 0;
  if (!msg::messageId(message.data(), static_cast<uint32_t>(message.size()), id)) {
    unreadable_ = true;
    return;
  }
  if (msg::isEnvelopeId(id)) {
    msg::Envelope envelope;
    // On success id is overwritten with the inner message's id, which is why the outer one is
    // taken from envelope.id below.
    if (!decoded(message, envelope) ||
        !msg::messageId(envelope.data.data(), static_cast<uint32_t>(envelope.data.size()), id)) {
      unreadable_ = true;
      return;
    }
    record(envelope.id, id, envelope.data);
    answer(id, envelope.data);
    return;
  }
  if (id == msg::kRelay) {
    msg::Relay relay;
    uint16_t inner = 0;
    if (!decoded(message, relay) ||
        !msg::messageId(relay.inner.data(), static_cast<uint32_t>(relay.inner.size()), inner)) {
      unreadable_ = true;
      return;
    }
    record(id, inner, relay.inner);
    // Runs after the message is recorded and before it is answered; a wrong role stops neither.
    checkRelayRole(relay, inner);
    answer(inner, relay.inner);
    return;
  }
  // A message without a wrapper is recorded with the same id as outer and inner.
  record(id, id, message);
  answer(id, message);
}

// Lets the configuration shorten or lengthen answers. The two id bytes are kept whatever the cut:
// a message of 10 bytes with a cut of 3 and a pad of 1 goes out with 7 of its bytes and one zero,
// while a cut of 20 leaves the 2 id bytes before padding.
bool LoginRoadPeer::sendAnswer(Bytes message) {
  // The cut is added on the right side first, so the subtraction runs only when it can't go below
  // zero.
  const size_t keep = message.size() > 2 + config_.cutAnswers ? message.size() - config_.cutAnswers
                                                              : std::min<size_t>(message.size(), 2);
  message.resize(keep);
  message.resize(message.size() + config_.padAnswers, 0);
  return sendMessage(message);
}

// When it returns true the connection is closing, and the caller must return without answering. In
// answer(), stage 2 is the login, 3 the request to enter the world and 4 a loaded map.
bool LoginRoadPeer::closesAt(int stage) {
  if (config_.closeStage != stage) return false;
  peer_.closeGraceful();
  return true;
}

// Sends the extras in the order they are configured, an id listed twice going out twice. Ids
// without a branch here are passed over.
void LoginRoadPeer::sendWorldExtras() {
  for (uint16_t id : config_.worldExtras) {
    if (id == msg::kPlayerSelect) {
      sendAnswer(encoded(msg::PlayerSelect{.account = {{42, 1}}}));
    } else if (id == msg::kTeleport) {
      msg::Teleport teleport;
      teleport.mapId = static_cast<uint32_t>(config_.mapId);
      std::memcpy(teleport.position, config_.position, sizeof teleport.position);
      sendAnswer(encoded(teleport));
    } else if (id == msg::kMaxLevel) {
      sendAnswer(encoded(msg::MaxLevel{.level = config_.maxLevel}));
    } else if (id == msg::kUpdateAccount) {
      sendAnswer(encoded(msg::UpdateAccount{.account = {{42, 2}}}));
    } else if (id == msg::kUpdateRole) {
      // Gives the role (42,3) in place of the world entry's (42,2). noteRoleGiven() adds it to the
      // list, so relays may name either from here on.
      sendAnswer(encoded(msg::UpdateRole{.role = {{42, 3}}}));
    } else if (id == msg::kPlayerInfo) {
      msg::PlayerInfo info;
      msg::setFieldText(info.name, sizeof info.name, "Other");
      info.classCode = 100000000u + 12u * 10000u;
      info.sex = 2;
      info.level = 9;
      info.mapId = static_cast<uint16_t>(config_.mapId);
      sendAnswer(encoded(info));
    } else if (id == msg::kPlayerErrorNotice) {
      sendAnswer(encoded(msg::PlayerErrorNotice{.code = config_.errorCode}));
    } else if (id == msg::kRenameResult) {
      sendAnswer(encoded(msg::RenameResult{.result = 0x20}));
    }
  }
}

// The client can ask for the role's detail more than once, and each such request leads here, so
// the flag keeps the question to a single time.
void LoginRoadPeer::askTrade() {
  if (tradeAsked_) return;
  tradeAsked_ = true;
  for (const Bytes& ask : scriptMessages(WorldScript::Trade)) sendAnswer(ask);
}

// Has a flag of its own, so with both scripts running the trade and the team question are each
// asked once.
void LoginRoadPeer::askTeam() {
  if (teamAsked_) return;
  teamAsked_ = true;
  for (const Bytes& ask : scriptMessages(WorldScript::Team)) sendAnswer(ask);
}

// Picks the reply by the inner id. In the cases that decode their request first, one that doesn't
// decode gets no reply and changes nothing.
void LoginRoadPeer::answer(uint16_t id, const Bytes& message) {
  const auto* data = message.data();
  const auto size = static_cast<uint32_t>(message.size());
  switch (id) {
    case msg::kLogin: {
      msg::Login login;
      // Decoding comes first, so a login that can't be read is dropped without closing the
      // connection at stage 2.
      if (msg::decode(data, size, login) < 0 || closesAt(2)) return;
      const Bytes digest = passwordDigest(config_.password);
      // Account, password digest and version must all match, except that a configured version of 0
      // accepts any.
      const bool good = msg::fieldText(login.account, sizeof login.account) == config_.account &&
                        std::memcmp(login.password, digest.data(), digest.size()) == 0 &&
                        (config_.version == 0 || login.version == config_.version);
      // Bad credentials are refused with code 6 whatever the script, so the branches below see
      // only good logins. The LoginError script refuses a good login too, with the configured
      // code.
      if (!good || config_.script == LoginScript::LoginError) {
        sendAnswer(encoded(msg::LoginError{.code = good ? config_.errorCode : 6}));
      } else if (config_.script == LoginScript::Guard) {
        // The Guard script splits the login in two: the role list is held back until the right
        // guard answer arrives.
        msg::GuardPassword guard;
        msg::setFieldText(guard.challenge, sizeof guard.challenge, "A1");
        guard.seed = config_.loginSeed;
        guard.token = config_.token;
        sendAnswer(encoded(guard));
        takeSeed(config_.loginSeed);
      } else if (config_.script == LoginScript::CloseAfterLogin) {
        peer_.closeGraceful();
      } else {
        sendAnswer(roleList());
        // Follows the list, which tells the client the seed and so has to go out under the old
        // value.
        takeSeed(config_.loginSeed);
      }
      return;
    }
    case msg::kGuardAnswer: {
      msg::GuardAnswer guard;
      if (msg::decode(data, size, guard) < 0) return;
      if (msg::fieldText(guard.answer, sizeof guard.answer) == config_.guardAnswer) {
        sendAnswer(roleList());
        takeSeed(config_.loginSeed);
      } else {
        // A wrong answer changes no state here, so the client may try again.
        sendAnswer(encoded(msg::GuardWrong{}));
      }
      return;
    }
    case msg::kEnterWorld:
      if (closesAt(3)) return;
      if (config_.script == LoginScript::PlayerError) {
        sendAnswer(encoded(msg::PlayerError{.unread = {}, .code = config_.errorCode}));
      } else if (config_.script == LoginScript::GatewayError) {
        sendAnswer(encoded(msg::GatewayError{.code = config_.errorCode}));
      } else {
        // The entry goes first, as what follows adds to the world it opens: the bars, the
        // gateway's seed, the extras and last the action bar list.
        sendAnswer(worldEntry());
        // The user portrait's bars.
        if (config_.userBars) sendAnswer(userBarsMessage());
        if (config_.gatewaySeed != 0) {
          sendAnswer(encoded(msg::GatewayConnect{.seed = config_.gatewaySeed, .tick = 1}));
          // The gateway message itself still goes out under the old value. The extras and the
          // action bar list after it are scrambled with the new one.
          takeGatewaySeed(config_.gatewaySeed);
        }
        sendWorldExtras();
        if (config_.actionBars) sendAnswer(SampleActionBarList());
      }
      return;
    case msg::kMapLoaded:
      // A teleport or a re-entry can bring this request again, so the sends below that carry a
      // flag happen only once for each peer. Each flag is set before its messages go out.
      if (closesAt(4)) return;
      if (config_.userRunSpeed != 0 && !speedSent_) {
        // The user's run speed (property 46), as a server gives a role its
        // speed once it is in a map.
        speedSent_ = true;
        msg::EntityProInteger speed;
        speed.entityType = 1;
        // The same user id that the world entry gives.
        speed.who = {{42, 1}};
        speed.records.push_back({.id = 46, .value = config_.userRunSpeed});
        sendAnswer(encoded(speed));
      }
      if (config_.teleportMapId != 0 && !teleported_) {
        teleported_ = true;
        msg::Teleport teleport;
        teleport.mapId = config_.teleportMapId;
        teleport.kind = config_.teleportKind;
        std::memcpy(teleport.position, config_.position, sizeof teleport.position);
        sendAnswer(encoded(teleport));
      }
      if (config_.reentryMapId != 0 && !reentered_) {
        reentered_ = true;
        // Sends a whole world entry again with another map. Its role is still (42,2), so relays
        // stay valid across the re-entry.
        sendAnswer(worldEntry(msg::PlayerLogin::kReentry, config_.reentryMapId));
      }
      if (config_.inventory && !inventorySent_) {
        inventorySent_ = true;
        // Under the Shop script the worn sword arrives with endurance 0.
        for (const Bytes& items : SampleInventoryMessages(runs(WorldScript::Shop)))
          sendAnswer(items);
      }
      if (config_.othersAppear && !othersShown_) {
        othersShown_ = true;
        sendAnswer(otherAppear());
        // The NPC appears only together with the other role, and only when an id is configured for
        // it.
        if (config_.npcId != 0) sendAnswer(npcAppear());
      }
      showShowcase();
      // The battle bonus offer.
      if (config_.battleBonus != 0 && !battleBonusSent_) {
        battleBonusSent_ = true;
        sendAnswer(BattleBonusOffer(config_.battleBonus));
      }
      if (config_.vipData && !vipDataSent_) {
        vipDataSent_ = true;
        sendAnswer(SampleVipData());
      }
      if (config_.hints && !hintSent_) {
        hintSent_ = true;
        sendAnswer(SampleHintNotice());
      }
      // Scripts run in their configured order, followed by the skills, quests and friends. Team
      // and Duel are held back like Trade, and their questions go out with the role's detail.
      // Without the Trade script, the item use is sent here with the rest.
      if (!scriptsSent_) {
        scriptsSent_ = true;
        // The trade's question names the role: it waits for the role's
        // detail; an item use with it waits for the user's answer.
        for (const WorldScript script : config_.worldScripts)
          if (script != WorldScript::Trade && script != WorldScript::Team &&
              script != WorldScript::Duel &&
              !(script == WorldScript::ItemUse && runs(WorldScript::Trade)))
            for (const Bytes& message : scriptMessages(script)) sendAnswer(message);
        startSkills();
        startQuests();
        startFriends();
      }
      // Comes last, so the count-down follows everything else this request brings.
      if (config_.deathMs != 0 && !died_) {
        died_ = true;
        sendAnswer(countDown(kUserDead, config_.deathMs));
      }
      return;
    case msg::kRequestAppearDetail: {
      msg::RequestAppearDetail request;
      // Only kOtherRole has a detail to give, and only while a setting or script that uses that
      // role is on. A request for another id gets no answer.
      if ((config_.othersAppear || config_.showcase || runs(WorldScript::Give) ||
           runs(WorldScript::Emotes) || runs(WorldScript::StallGoods) || runs(WorldScript::Sale)) &&
          msg::decode(data, size, request) >= 0 && request.databaseId == kOtherRole) {
        const bool trades = runs(WorldScript::Trade);
        const bool teams = runs(WorldScript::Team);
        const bool duels = runs(WorldScript::Duel);
        // The trade's, the team's and the duel's questions name the role,
        // and the fight shows its name over its head: its detail carries
        // the name.
        // A question on cue names the role too: its detail comes before.
        const bool named = trades || teams || duels || runs(WorldScript::Battle) ||
                           runs(WorldScript::Give) || runs(WorldScript::Emotes) ||
                           triggers(WorldScript::Give) || triggers(WorldScript::Trade) ||
                           triggers(WorldScript::Team) || triggers(WorldScript::Duel) ||
                           runs(WorldScript::StallGoods) || runs(WorldScript::Sale) ||
                           triggers(WorldScript::StallGoods) || triggers(WorldScript::Sale);
        // Goes out before the questions below, which rely on the name it carries.
        sendAnswer(named ? otherDetail(kOtherRoleName) : otherDetail());
        if (trades) askTrade();
        if (teams) askTeam();
        if (duels) askDuel();
        // The stall messages have no flag here, so they go out with each request for the detail.
        if (runs(WorldScript::Stall))
          for (const Bytes& message : stallScriptMessages()) sendAnswer(message);
      }
      return;
    }
    case kReleaseSoulRequest:
      // Without a configured death there is no soul to release, so the request stays unanswered.
      if (config_.deathMs != 0) sendAnswer(countDown(kReleaseSoul, config_.soulMs));
      return;
    case kLeaveRequest:
      // The seconds take a single byte: a count-down of 10 is sent as 2E 05 0A 00. With 0
      // configured, the client's leave request gets no answer.
      if (config_.leaveSeconds != 0)
        sendAnswer({static_cast<uint8_t>(kStartCutline & 0xFF),
                    static_cast<uint8_t>(kStartCutline >> 8), config_.leaveSeconds, 0});
      return;
    case msg::kCreateRole: {
      msg::CreateRole create;
      if (msg::decode(data, size, create) < 0) return;
      msg::CreateRoleResult result;
      // The slot is given both in the result and in its record. Nothing is stored, so a role list
      // sent later still shows only the configured slots.
      result.slot = create.slot;
      result.record.slot = create.slot;
      std::memcpy(result.record.name, create.name, sizeof create.name);
      // Counts from 100, where the listed roles count from 42: a role created in slot 2 gets id
      // 102, while a listed one there has 44.
      result.record.roleId = 100u + create.slot;
      result.record.race = create.race;
      result.record.job = create.classBit;
      result.record.look = config_.look;
      result.record.mapId = config_.mapId;
      sendAnswer(encoded(result));
      return;
    }
    case msg::kDeleteRole: {
      msg::DeleteRole remove;
      if (msg::decode(data, size, remove) < 0) return;
      // Confirms the deletion for whatever slot was named, without checking that it holds a role.
      sendAnswer(encoded(msg::DeleteRoleResult{.slot = remove.slot}));
      return;
    }
    case msg::kKeepAlive: {
      msg::KeepAlive alive;
      if (msg::decode(data, size, alive) < 0) return;
      lastToken_ = alive.token;
      ++keepAlives_;
      // The client's own tick is sent back beside three fixed times, so the values the client
      // shows can be foretold.
      if (config_.delayCheck)
        sendAnswer(encoded(msg::NetworkDelayCheck{
            .tick = alive.tick, .serverRoundTrip = 7, .serverFrame = 16, .gatewayFrame = 33}));
      // This keep-alive was itself read with the old value; the frames after it are read with the
      // gateway's seed. Without a waiting seed nothing changes.
      if (hasPendingReceiveSeed) {
        receiveValue = pendingReceiveSeed;
        hasPendingReceiveSeed = false;
      }
      return;
    }
    case msg::kRegionByPosition: {
      msg::RegionByPosition region;
      if (msg::decode(data, size, region) < 0) return;
      // Confirms the region the client worked out for itself; the position is not looked up here.
      sendAnswer(encoded(msg::ChangeRegion{.unread = {}, .regionIndex = region.regionIndex}));
      return;
    }
    // Messages without a case of their own are offered to the inventory, the shop and the scripts
    // in turn, and the replies go out in that order. The inventory's side returns nothing for ids
    // it doesn't know, so no check of the id is needed first.
    default:
      // The user's item uses and equipping, with the inventory given.
      if (config_.inventory)
        for (const Bytes& reply : inventoryAnswers_.answer(id, message)) sendAnswer(reply);
      // The shop's pages, purchases, sales, buy-back and repairs.
      if (runs(WorldScript::Shop))
        for (const Bytes& reply : shopAnswers_.answer(id, message)) sendAnswer(reply);
      // Recorded, and answered only by a world script that waits for it.
      for (const Bytes& reply : scriptAnswers(id, message)) sendAnswer(reply);
      // With the trade, the item use starts once the user has answered.
      if (id == msg::kTradeAnswer && runs(WorldScript::Trade) && runs(WorldScript::ItemUse))
        for (const Bytes& use : scriptMessages(WorldScript::ItemUse)) sendAnswer(use);
      return;
  }
}

}  // namespace orvix::testpeer
