// The record-line fields of the decoded client requests, read with the
// client's own decoders.
#include "request_fields.h"
#include "shop_answers.h"

#include <cstdio>

#include "ability_reports.h"
#include "action_bar_list.h"
#include "battle_bonus_offer.h"
#include "chat_fields.h"
#include "client/game/messages/gm_messages.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/messages/team_request_messages.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace {

namespace msg = cvgame::msg;

std::string floats(const float (&values)[3]) {
  char text[96];
  std::snprintf(text, sizeof text, "[%g,%g,%g]", static_cast<double>(values[0]),
                static_cast<double>(values[1]), static_cast<double>(values[2]));
  return text;
}

std::string skillUseFields(const msg::SkillUseRequest& r) {
  char text[256];
  std::snprintf(text, sizeof text,
                ",\"fields\":{\"caster\":%u,\"skill\":%u,\"parameter\":%u,\"level\":%u,"
                "\"targetType\":%u,\"target\":[%u,%u],\"a\":%u,\"b\":%u,",
                r.casterKind, r.skillId, r.parameter, r.level, r.targetType, r.target.words[0],
                r.target.words[1], r.valueA, r.valueB);
  return text + ("\"position\":" + floats(r.position) + ",\"facing\":" + floats(r.facing) +
                 ",\"point\":" + floats(r.point) + "}");
}

std::string teamAnswerFields(const msg::TeamAnswer& r) {
  char text[96];
  std::snprintf(text, sizeof text, ",\"fields\":{\"requester\":[%u,%u],\"code\":%u}",
                r.requester.words[0], r.requester.words[1], r.code);
  return text;
}

// The GM command by field: its code, A, B, C, D, the name length and the
// name or text after the header (its bytes as hex).
std::string gmCommandFields(const msg::GmCommand& c) {
  char text[192];
  std::snprintf(text, sizeof text,
                ",\"fields\":{\"code\":%u,\"a\":%d,\"b\":%g,\"c\":%g,\"d\":%g,"
                "\"nameLength\":%u,\"tail\":\"",
                c.code, c.a, static_cast<double>(c.b), static_cast<double>(c.c),
                static_cast<double>(c.d), c.nameLength);
  return text + hexText(c.tail) + "\"}";
}

}  // namespace

std::string requestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  const auto length = static_cast<uint32_t>(message.size());
  if (inner == msg::kSkillUseRequest) {
    msg::SkillUseRequest request;
    if (msg::decode(message.data(), length, request) < 0) return {};
    return skillUseFields(request);
  }
  if (inner == msg::kTeamAnswer) {
    msg::TeamAnswer answer;
    if (msg::decode(message.data(), length, answer) < 0) return {};
    return teamAnswerFields(answer);
  }
  if (inner == msg::kGmCommand) {
    msg::GmCommand command;
    if (msg::decode(message.data(), length, command) < 0) return {};
    return gmCommandFields(command);
  }
  if (std::string chat = ChatRequestFields(inner, message); !chat.empty()) return chat;
  if (std::string duel = DuelAnswerFields(inner, message); !duel.empty()) return duel;
  if (std::string quest = QuestRequestFields(inner, message); !quest.empty()) return quest;
  if (std::string npc = NpcRequestFields(inner, message); !npc.empty()) return npc;
  if (std::string bar = ActionBarRequestFields(inner, message); !bar.empty()) return bar;
  // The team head icons.
  if (std::string icon = HeadIconRequestFields(inner, message); !icon.empty()) return icon;
  // The battle bonus choice.
  if (std::string bonus = BattleBonusChoiceFields(inner, message); !bonus.empty()) return bonus;
  // The maps' mall and faction-position requests.
  if (std::string map = MapRequestFields(inner, message); !map.empty()) return map;
  // The loudspeaker.
  if (std::string bugle = BugleRequestFields(inner, message); !bugle.empty()) return bugle;
  // The title choice.
  if (std::string title = TitleRequestFields(inner, message); !title.empty()) return title;
  // The bank's moves, deposits and withdrawals.
  if (std::string bank = BankRequestFields(inner, message); !bank.empty()) return bank;
  // The player trade's requests.
  if (std::string trade = TradeRequestFields(inner, message); !trade.empty()) return trade;
  // The gift.
  if (std::string give = GiveRequestFields(inner, message); !give.empty()) return give;
  // The NPC shop's pages, purchases, sales, buy-back and repairs.
  if (std::string shop = ShopRequestFields(inner, message); !shop.empty()) return shop;
  // The profession's forget request, the pet's rename and the pet requests.
  if (std::string pet = PetProfessionRequestFields(inner, message); !pet.empty()) return pet;
  // The friend requests and the option flags.
  if (std::string friends = FriendRequestFields(inner, message); !friends.empty()) return friends;
  // The guild's and the wedding's requests.
  if (std::string guild = GuildRequestFields(inner, message); !guild.empty()) return guild;
  if (std::string wedding = WeddingRequestFields(inner, message); !wedding.empty()) return wedding;
  // The making's and the teachers' requests.
  if (std::string craft = CraftingRequestFields(inner, message); !craft.empty()) return craft;
  // The emotes', the faces' and actions' and the hair change's requests.
  if (std::string emote = EmoteRequestFields(inner, message); !emote.empty()) return emote;
  // The home's enter, rent and lock requests.
  if (std::string home = HomeRequestFields(inner, message); !home.empty()) return home;
  // The stalls' and the consignment sale's requests.
  if (std::string stall = StallSaleRequestFields(inner, message); !stall.empty()) return stall;
  // The item mall's page and purchase requests and the mailbox's.
  if (std::string mall = MallMailRequestFields(inner, message); !mall.empty()) return mall;
  return AbilityReportFields(inner, message);
}

}  // namespace orvix::testpeer
