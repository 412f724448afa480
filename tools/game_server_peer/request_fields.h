#pragma once
// The fields of the client requests that the stand-in decodes for its
// record lines (the skill-use request 1122, the team answer 89, the GM
// command 422 and the
// ability reports of ability_reports.h), as a JSON member.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::testpeer {

// `,"fields":{...}` for a request the stand-in knows that decodes whole
// (an ability report that does not: `,"fields":null`); empty for any
// other message.
std::string requestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The duel answer's fields (277: challenger and answer); empty for any
// other message or one that does not decode whole (duel_script.cpp).
std::string DuelAnswerFields(uint16_t inner, const std::vector<uint8_t>& message);
// The task requests' field (104, 1243, 1244: the task); empty for any
// other message or one that does not decode whole (quest_script.cpp).
std::string QuestRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The execute-task request's fields (423: mode, task, widget, choice, pet
// slot, slots), the contact's (246: NPC, renew) and its end's (254: NPC);
// empty for any other message or one that is not whole (npc_script.cpp).
std::string NpcRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The team head icons' request's fields (1260: player, slot, the target's
// kind and two keys); empty for any other message or one that is not
// whole (head_icon_requests.cpp).
std::string HeadIconRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The maps' bare requests by name (656 "mallOpen", 1355
// "factionPositions", 1357 "factionPositionsEnd"); empty for any other
// message or one with bytes after its id (map_requests.cpp).
std::string MapRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The loudspeaker request's fields (1137: the item slot, the text's length
// with its zero byte and the text's bytes as hex); empty for any other
// message or one whose length byte is not its text's (hint_script.cpp).
std::string BugleRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The title request's field (388: the title, 255 for none); empty for any
// other message or one that is not whole (title_script.cpp).
std::string TitleRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The bank's requests' fields (345: from, to; 346: slot, bank slot, count;
// 347: bank slot, slot); empty for any other message or one that is not
// whole (bank_script.cpp).
std::string BankRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The player trade's requests' fields (175: slot, trade slot; 177: trade
// slot; 179: money; 181: pet; 183: pet slot; 187: confirmed, the slots,
// the pets and the money; 185: confirm; 190: close); empty for any other
// message or one that is not whole (trade_script.cpp).
std::string TradeRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The gift request's fields (351: the target's kind and MPID, the slot,
// the count, the gold and the last byte); empty for any other message or
// one that is not whole (give_requests.cpp).
std::string GiveRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The forget request's field (416: profession), the rename's (213: index,
// the name's bytes as hex) and the pet requests' (201: index; 203, 205:
// index, lansquenet; 547: index, the five values; 1385: index, skill slot,
// inventory slot); empty for any other message or one that is not whole
// (pet_profession_script.cpp).
std::string PetProfessionRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The friend requests' fields (110: mode and id or the name's bytes as
// hex; 117: id; 731: id, answer; 806: id; 801: the name's bytes as hex,
// flag) and the option flags' (593: low, high, argument); empty for any
// other message or one that is not whole (friend_script.cpp).
std::string FriendRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The guild requests' fields (435: the name's bytes as hex; 439: id, or
// the name's bytes as hex; 443: inviter, guild, accept; 448: member; 452:
// kind; 456: member, rank; 461: the text's bytes as hex; 483: rank, the
// name's bytes as hex); empty for any other message or one that is not
// whole (guild_script.cpp).
std::string GuildRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The wedding requests' fields (517, 519, 521: index, guest limit; 523:
// form and the name's bytes as hex or the ids; 527: none); empty for any
// other message or one that is not whole (wedding_script.cpp).
std::string WeddingRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The crafting requests' fields (408: profession, recipe; 409: recipe,
// profession, NPC, rare, gender and the materials' slot and count pairs;
// 419: none) and the teachers' learn requests' (257: index, mode; 259:
// index); empty for any other message or one that is not whole
// (crafting_script.cpp).
std::string CraftingRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The emote requests' fields (1245, 1249: emote), the face and action
// request's (425: face, action) and the hair change's (748: slot, style,
// colour); empty for any other message or one that is not whole
// (emote_script.cpp).
std::string EmoteRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The home requests' fields (922: the form's kind and its zone and
// address, room or the name's bytes as hex; 894: key slot, weeks; 899:
// key slot); empty for any other message or one that is not whole
// (home_script.cpp).
std::string HomeRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The stall requests' fields (506: vendor, stall byte, kind, place; 505,
// 501: none; 498: the title's and the advertisement's bytes as hex and the
// item and pet entries as [price, place, slot]; 509: the advertisement's
// bytes as hex) and the sale requests' (325: seller, item, slot, count,
// price; 332: price, container, slot, place; 333: place); empty for any
// other message or one that is not whole (stall_sale_script.cpp).
std::string StallSaleRequestFields(uint16_t inner, const std::vector<uint8_t>& message);
// The item mall's requests' fields (647: category, page; 657: the cart's
// text, lines of digits only) and the mailbox's (692: none; 693: the
// receiver's, title's and text's bytes as hex, money, payment, postage
// and the attachments' cells; 694, 696, 697: mail; 695: mail, number;
// 698: mail, the receiver's and the title's bytes as hex); empty for any
// other message or one that is not whole
// (mall_mail_script.cpp).
std::string MallMailRequestFields(uint16_t inner, const std::vector<uint8_t>& message);

}  // namespace orvix::testpeer
