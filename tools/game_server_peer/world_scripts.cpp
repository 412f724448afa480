// The stand-in's world scripts for the other role: its moves and
// abilities, one short fight with the user, its offer to resurrect the
// user, its pet, its trade request, its request to join the user's team,
// and cut messages of each of these
// families; and a cast and timed item uses of the user's own; and which
// script answers a client message.
#include <algorithm>
#include <cstring>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/duel_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_use_messages.h"
#include "client/game/messages/movement_messages.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/messages/player_notice_messages.h"
#include "client/game/messages/resurrection_messages.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/messages/team_request_messages.h"
#include "client/game/messages/trade_messages.h"
#include "encoded_message.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

// Turns each configured world script into the batch of messages it opens with, and routes the
// client's later messages to the scripts that answer them. scriptMessages builds a batch from
// constants and the configuration, or hands over to the script's own method. scriptAnswers asks
// runs which scripts are active and tries them in a fixed order until one gives a reply. Some
// scripts need both halves: the trade begins with a request here and goes on only after the user's
// answer.
constexpr msg::Mpid kOther{{kOtherRole, 1}};
// The user character's MPID: the world entry's user (its role's MPID is
// the connection's).
constexpr msg::Mpid kUser{{42, 1}};
// Stands for the type of both roles wherever a message pairs a type with an MPID, as target,
// chooser, source or entity.
constexpr uint8_t kPlayerType = 1;
constexpr uint32_t kAbility = 2;
constexpr uint16_t kSkill = 7;
// The show and the rename below both use it, so the new name goes to the pet that was shown.
constexpr uint8_t kPetPosition = 3;  // the shown pet

// Takes arrays by reference, so arrays of different lengths do not compile and sizeof covers the
// whole array; with plain pointers it would be the size of a pointer.
template <size_t N>
void copy(float (&to)[N], const float (&from)[N]) {
  std::memcpy(to, from, sizeof to);
}

// The size has to be below the encoded length: resize would otherwise pad the message with zero
// bytes instead of cutting it. The message is taken by value, so the caller's bytes stay whole.
Bytes cut(Bytes message, size_t size) {
  message.resize(size);
  return message;
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::scriptMessages(WorldScript script) const {
  // A reference to the array, not a pointer, because copy has to see the length.
  const float(&at)[3] = config_.otherPosition;
  // Two units further along z than the configured place: for a role at z 10 this is z 12. The move
  // starts at the configured place, and the messages after it that carry a position use this one.
  const float ahead[3] = {at[0], at[1], at[2] + 2.0f};
  const float north[3] = {0.0f, 0.0f, 1.0f};
  switch (script) {
    case WorldScript::Moves: {
      msg::PlayerOtherMove move;
      copy(move.position, at);
      copy(move.direction, north);
      move.player = kOther;
      msg::PlayerPointFix fix;
      copy(fix.position, ahead);
      copy(fix.direction, north);
      fix.player = kOther;
      msg::AbilityUse use;
      use.ability = kAbility;
      copy(use.position, ahead);
      // Aims the ability at config_.position, unlike the role's own positions, which come from
      // otherPosition.
      copy(use.target, config_.position);
      use.player = kOther;
      msg::AbilityUseRun run;
      run.ability = kAbility;
      copy(run.position, ahead);
      copy(run.direction, north);
      run.speed = 3.0f;
      run.player = kOther;
      msg::PlayerTurnToTarget turn;
      turn.player = kOther;
      turn.direction[0] = -1.0f;
      msg::AbilityUseJump jump;
      jump.ability = kAbility;
      copy(jump.position, ahead);
      jump.jump[1] = 1.5f;
      jump.first = 1;
      jump.second = 2;
      jump.player = kOther;
      return {encoded(move), encoded(fix),  encoded(use),
              encoded(run),  encoded(turn), encoded(jump)};
    }
    // The order of the list returned at the end matters twice: the fight's start and end enclose
    // the blows, and CutMessages picks the cast by its index, 2.
    case WorldScript::Battle: {
      msg::TargetSet target;
      target.target = kUser;
      target.targetType = kPlayerType;
      target.chooserKind = kPlayerType;
      target.chooser = kOther;
      msg::SkillCast cast;
      cast.caster = kOther;
      cast.castKind = 1;
      cast.castMs = 500;
      msg::SkillCastEnd end;
      end.caster = kOther;
      end.skillId = kSkill;
      end.level = 1;
      msg::SkillEffect effect;
      effect.targetType = kPlayerType;
      effect.target = kUser;
      // The three records of the one effect message build on each other by copying. The dodge
      // takes type and source from the hit and sets its number to 0; the flash takes all of that
      // from the dodge and changes only the kind. A change to the hit's source therefore reaches
      // all three, while its 12 stays with the hit alone.
      msg::SkillEffect::Record hit;
      hit.kind = 1;
      hit.first = 12;  // the damage
      hit.sourceType = kPlayerType;
      hit.source = kOther;
      effect.records.push_back(hit);
      // The next blow is dodged: kind 151, no damage.
      msg::SkillEffect::Record dodge = hit;
      dodge.kind = 151;
      dodge.first = 0;
      effect.records.push_back(dodge);
      // The blow's flash on the user's figure: kind 16, the normal hit
      // tint, with no number of its own.
      msg::SkillEffect::Record flash = dodge;
      flash.kind = 16;
      effect.records.push_back(flash);
      msg::BattleInfo info;
      // Repeats the 12 of the hit record above; the two are separate literals, so a new damage
      // value has to be set in both places.
      info.rest = {kPlayerType, 12, 0, 0, 0};
      msg::EntityState state;
      state.entityType = kPlayerType;
      state.who = kOther;
      state.state = 1;
      return {encoded(target), encoded(msg::BattleStart{.entityType = kPlayerType, .who = kOther}),
              encoded(cast),   encoded(end),
              encoded(effect), encoded(info),
              encoded(state),  encoded(msg::BattleEnd{.entityType = kPlayerType, .who = kOther})};
    }
    case WorldScript::Resurrection: return {encoded(msg::ResurrectByOther{.offering = kOther})};
    case WorldScript::Pets: {
      msg::PetShow show;
      show.position = kPetPosition;
      show.owner = kOther;
      show.monsterId = 3001;
      msg::setFieldText(show.name, sizeof show.name, "Pup");
      show.offset[2] = 1.5f;  // beside its owner, 1.5 along z
      msg::PetMove move;
      move.owner = kOther;
      move.offset[2] = 1.0f;
      move.mode = 1;
      msg::PetNameChange rename;
      rename.owner = kOther;
      rename.position = kPetPosition;
      rename.name = "Rex";
      // The cancel comes last, since the move and the rename are about the pet while it is shown.
      return {encoded(show), encoded(move), encoded(rename),
              encoded(msg::PetShowCancel{.owner = kOther})};
    }
    // Here the user is the caster, and the end message also carries the user origin, which the
    // other role's cast in Battle does not set. Cast and end go out in one batch, with castMs only
    // telling the client the duration.
    case WorldScript::UserCast: {
      msg::SkillCast cast;
      cast.caster = kUser;
      cast.castKind = 1;
      cast.castMs = kUserCastMs;
      msg::SkillCastEnd end;
      end.caster = kUser;
      end.origin = msg::SkillCastEnd::kOriginUser;
      end.skillId = kSkill;
      end.level = 1;
      return {encoded(cast), encoded(end)};
    }
    // Sends the end of the use along with its start. The ItemUse script below differs in that it
    // sends the start alone and waits for the client.
    case WorldScript::UserItemUse: {
      msg::ItemUse use;
      use.user = kUser;
      use.useMs = kUserCastMs;
      return {encoded(use), encoded(msg::ItemUseEnd{.user = kUser})};
    }
    // Only the request goes out now; the trade's start follows in scriptAnswers once the user
    // accepts.
    case WorldScript::Trade: return {encoded(msg::TradeRequest{.requester = kOther})};
    case WorldScript::Team: return {encoded(msg::TeamRequest{.requester = kOther})};
    case WorldScript::Duel: return duelScriptMessages();
    case WorldScript::Vehicle: return vehicleScriptMessages();
    // The stall's shown set follows the role's detail, not the map.
    case WorldScript::Stall: return {};
    case WorldScript::Rankings: return rankingScriptMessages();
    case WorldScript::Notices: return noticesScriptMessages();
    case WorldScript::Quests: return questScriptMessages();
    case WorldScript::Npc: return {npcScriptAppear()};
    case WorldScript::Titles: return titlesScriptMessages();
    case WorldScript::Bank: return bankScriptMessages();
    // The role is there already when the others appear.
    case WorldScript::Give:
      // When the configuration already makes the others appear, or the showcase is on, a second
      // appearance would repeat the role, so the batch is empty; otherwise the script brings the
      // role in itself.
      return config_.othersAppear || config_.showcase ? std::vector<Bytes>{}
                                                      : std::vector<Bytes>{otherAppear()};
    case WorldScript::Shop: return shopAnswers_.opening();
    case WorldScript::PetsAndProfessions: return petsAndProfessionsMessages();
    case WorldScript::Friends: return friendsScriptMessages();
    case WorldScript::Guild: return guildScriptMessages();
    case WorldScript::Wedding: return weddingScriptMessages();
    case WorldScript::Crafting: return craftingScriptMessages();
    case WorldScript::Emotes: return emotesScriptMessages();
    case WorldScript::Home: return homeScriptMessages();
    case WorldScript::MallAndMail: return mallAndMailMessages();
    case WorldScript::StallGoods: return stallGoodsMessages();
    case WorldScript::Sale: return saleScriptMessages();
    // Two messages for the same player: the entry with id 21 goes ahead in a message of its own,
    // and ids 16 and 17 follow together.
    case WorldScript::LevelUp: {
      msg::PlayerPropertyInteger level;
      level.player = kUser;
      level.entries = {{.id = 21, .value = 2}};
      msg::PlayerPropertyInteger values;
      values.player = kUser;
      values.entries = {{.id = 16, .value = 12}, {.id = 17, .value = 14}};
      return {encoded(level), encoded(values)};
    }
    // The matching end is sent by the last branch of scriptAnswers, after the client reports the
    // use complete.
    case WorldScript::ItemUse: {
      msg::ItemUse use;
      use.user = kUser;
      use.useMs = kUserCastMs;
      return {encoded(use)};
    }
    case WorldScript::GameViewInput: return gameViewInputAppear();
    case WorldScript::Contact: return {contactAppear()};
    case WorldScript::Chat: return chatScriptMessages();
    case WorldScript::ChatBan: return chatBanMessages();
    case WorldScript::Skills: {
      msg::SkillList list;
      for (const ScriptSkill& skill : kListedSkills) {
        // The braces zero the record, so the fields not set below go out as zero rather than as
        // stray memory.
        zephrin::SkillData record{};
        record._cPos = skill.slot;
        record._wSkillID = skill.skill;
        record._cLevel = skill.level;
        list.records.push_back(record);
      }
      return {encoded(list)};
    }
    case WorldScript::CutMessages: {
      // The whole move after the cut ones takes the role 2 along z, so
      // that a client that still reads its messages shows it moved.
      msg::PlayerOtherMove step;
      copy(step.position, ahead);
      copy(step.direction, north);
      step.player = kOther;
      // Builds the other scripts' batches afresh and cuts one message of each, chosen by index:
      // the move, the cast, the resurrection offer and the pet's show. Reordering one of those
      // lists changes which message is cut here. None of these scripts leads back to this case, so
      // the recursion is one level deep.
      return {cut(scriptMessages(WorldScript::Moves)[0], 30),
              cut(scriptMessages(WorldScript::Battle)[2], 20),
              cut(scriptMessages(WorldScript::Resurrection)[0], 8),
              cut(scriptMessages(WorldScript::Pets)[0], 60), encoded(step)};
    }
  }
  // Every case above returns, so this is reached only by a value without a case.
  return {};
}

// A linear search of the configured list. The order of that list does not affect who answers
// first; the order of the checks in scriptAnswers does.
bool LoginRoadPeer::runs(WorldScript script) const {
  return std::find(config_.worldScripts.begin(), config_.worldScripts.end(), script) !=
         config_.worldScripts.end();
}

// Two kinds of branch are mixed here. Scripts that get the id along with the message may return an
// empty list, and the search then goes on to the next script; branches that test one id themselves
// mostly return at once, even with nothing. A new script that handles an id already used above it
// gets that message only if the earlier one leaves it unanswered.
std::vector<Bytes> LoginRoadPeer::scriptAnswers(uint16_t id, const Bytes& message) const {
  const auto* data = message.data();
  const auto size = static_cast<uint32_t>(message.size());
  if (id == msg::kTradeAnswer && runs(WorldScript::Trade)) {
    msg::TradeAnswer answer;
    // An answer that does not decode, or that names a requester other than the role that asked,
    // ends the search with no reply.
    if (msg::decode(data, size, answer) < 0 || answer.requester != kOther) return {};
    // Only 1 starts the trade. Any other answer falls through to the checks below, where
    // tradeAnswers has no branch for this id.
    if (answer.answer == 1) return tradeStartMessages();
  }
  if (runs(WorldScript::Trade)) {
    std::vector<Bytes> answers = tradeAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  // The reply is returned as it is, so an empty one also ends the search for this message.
  if (id == msg::kTeamAnswer && runs(WorldScript::Team)) return teamAnswerReplies(message);
  // With the duel, the cart moves once the user has answered it.
  if (id == msg::kDuelAnswer && runs(WorldScript::Vehicle) && runs(WorldScript::Duel))
    return {cartMove()};
  // The pattern used by most scripts from here on: ask, return a reply if there is one, else go
  // on. With several of them active, the one checked first wins an id that both would answer.
  if (runs(WorldScript::Crafting)) {
    std::vector<Bytes> answers = craftingAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::Emotes)) {
    std::vector<Bytes> answers = emotesAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::Home)) {
    std::vector<Bytes> answers = homeAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::MallAndMail)) {
    std::vector<Bytes> answers = mallAndMailAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::StallGoods)) {
    std::vector<Bytes> answers = stallGoodsAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::Sale)) {
    std::vector<Bytes> answers = saleAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  // The contact script records the user's contact and answers nothing.
  if (id == msg::kNpcConversation && runs(WorldScript::Contact)) return {};
  // The handler gets no id, so the test has to be made here; its result is final, unlike that of
  // the Bank check below.
  if (id == kExecuteTaskRequest && runs(WorldScript::Npc)) return npcExecuteAnswers(message);
  if (id == msg::kTitleSelectRequest && runs(WorldScript::Titles)) return titleAnswers(message);
  if (runs(WorldScript::Bank)) {
    std::vector<Bytes> answers = bankAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::PetsAndProfessions)) {
    std::vector<Bytes> answers = petsAndProfessionsAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::GameViewInput)) {
    std::vector<Bytes> answers = gameViewInputAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::Guild)) {
    std::vector<Bytes> answers = guildAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  if (runs(WorldScript::Wedding)) {
    std::vector<Bytes> answers = weddingAnswers(id, message);
    if (!answers.empty()) return answers;
  }
  // Completes the ItemUse script: the end goes out only after the client's own report decodes. A
  // report that does not decode falls to the empty list below, and the use gets no end.
  if (id == msg::kItemUseComplete && runs(WorldScript::ItemUse)) {
    msg::ItemUseComplete complete;
    if (msg::decode(data, size, complete) >= 0) return {encoded(msg::ItemUseEnd{.user = kUser})};
  }
  return {};
}

}  // namespace orvix::testpeer
