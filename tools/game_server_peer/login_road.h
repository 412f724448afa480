#pragma once
// The game-server stand-in on the login road: it accepts one client on
// 127.0.0.1, descrambles and unwraps every frame the client sends, records
// it as a JSON line, and answers as the servers do: the role list after a
// good login, the world entry after the enter request, the creation and
// deletion results, the region answer in the world, and, asked for, the
// user's equipment, inventory and money after the first map-loaded request
// (inventory_items.h) and the answers to its uses and equipping
// (inventory_answers.h). Scripts make it answer
// with errors, close in a given stage, or send cut or padded answers. It shares the
// client's scrambler and message codec and follows the seed and token rule
// of docs/game-protocol.md. Every wait is bounded.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/login_messages.h"
#include "client/game/messages/quest_messages.h"
#include "game_server_peer.h"
#include "inventory_answers.h"
#include "orvix/kernel/random.h"
#include "shop_answers.h"
#include "showcase.h"
#include "zephrin/game_records.h"

namespace orvix::testpeer {

using cvgame::msg::Bytes;

// The other role that the appearance road shows: its role id (the
// database id of its appearance) and its MPID's first word.
inline constexpr uint32_t kOtherRole = 43;
// Its name in the role list (slot 1), which the trade script's detail
// pack gives it in the world.
inline constexpr const char* kOtherRoleName = "Role 1";

// The team that the team script makes once the user accepted the other
// role's request: its id, its members' hit and mana point maximums, the
// other role's hit points (in its record and in its update) and its team
// line.
inline constexpr cvgame::msg::Mpid kTeamScriptTeam{{7, 1}};
inline constexpr int32_t kTeamScriptHpMax = 120;
inline constexpr int32_t kTeamScriptMpMax = 80;
inline constexpr int32_t kTeamScriptOtherHp = 95;
inline constexpr const char* kTeamScriptLine = "Glad to join.";

// How the stand-in answers the login.
enum class LoginScript {
  Accept,        // the role list
  LoginError,    // 7 with the result code
  Guard,         // 953; the role list after a right answer, 1014 after a wrong one
  PlayerError,   // 13 with the result code after the enter request
  GatewayError,  // 1046 with the result code after the enter request
  CloseAfterLogin,
};

// The world messages that a script sends for the other role, after the
// first map-loaded request (and the others in view).
enum class WorldScript {
  Moves,               // 285, 286, 1120, 1144, 1179, 1283
  Battle,              // 1126, 1151, 224, 772, 225, 260, 1150, 1152: one short fight with the user
  Resurrection,        // 1157: the other role offers; the client's answer (1158) is recorded
  Pets,                // 207, 215, 211, 206 for the other role's pet
  CutMessages,         // one cut message of each family above, then a whole 285 2 along z
  UserCast,            // 224 and 772 of a cast of the user's own, kUserCastMs long
  UserItemUse,         // 316 and 774 of a timed item use of the user's own, kUserCastMs long
  Trade,               // the other role's detail carries its name, and once it went the role asks
                       // to trade (172; with othersAppear or showcase); an accepting 173 gets 174,
                       // the role's sword (176) and 500 coins (180); the user's 175, 177, 179
                       // and 187 are echoed as 176, 178, 180 and 188, 185 gets 186 for both
                       // sides and 191, 190 gets 191 (trade_script.cpp)
  ItemUse,             // 316 of the user's own, kUserCastMs long (with Trade: once the user
                       // answered the trade); its 773 gets 774
  GameViewInput,       // 243 for the herb node and the monster (game_view_input.cpp); the
                       // client's contact with the herb (246) gets the user's gathering
                       // (398), and its gathering request (400) the gathering's stop (402)
  Skills,              // 220 (skill_script.cpp), and kSkillLearnDelayMs later by the clock
                       // two 386; the client's action-bar set requests (241) are checked
  Team,                // the other role's detail carries its name, and once it went the role asks
                       // to join the user's team (88; with othersAppear or showcase); the client's
                       // answer (89) is recorded by field; an accepting one (44) gets the team
                       // (team_script.cpp): 1082, 1098, 1099, 1100 and 1136
  Chat,                // 232 from the other role on channels 0 and 4 and its line linking the
                       // sword, 603 from NPC 1001 (talk group 1) and the user's roll (1300)
                       // (chat_script.cpp)
  ChatBan,             // 549 of kChatBanMinutes: the user may not speak
  Duel,                // the other role's detail carries its name, and once it went the role
                       // (within 10 of the user) challenges the user to a duel (276 of kind 4;
                       // with othersAppear or showcase); the client's answer (277) is recorded
                       // by field (duel_script.cpp)
  Vehicle,             // 1197 for the sample's cart beside the spawn point with the other role on
                       // its back seat, 1203 seating the user on its front seat, the five vehicle
                       // ability messages for the user's own seat, and 1207 moving the cart 2
                       // along z (after the client's duel answer with Duel, else at once); the
                       // client's seat reports are recorded (vehicle_script.cpp)
  Stall,               // the other role keeps a stall: its detail carries the stall's name
                       // (kStallName) in state 10 and, with show-through bit 17 of its switch
                       // word, its hat (kHatType) at the head position; after the detail 340
                       // shows its fashion set (1), whose head position is empty; the stall's
                       // end (502) is a test's to post (stall_script.cpp)
  Rankings,            // 1232: a weapon ranking chart of two entries (ranking_script.cpp)
  Contact,             // 243 for the banker (kBankerNpc, at the herb node's place of
                       // GameViewInput); the client's contact
                       // requests (246, 254, 400, 503, 1175, 1199), battlefield reports (1355,
                       // 1357) and SMS settings (779-791) are recorded, and 246 gets no answer
  LevelUp,             // 380 for the user: its level 2 (property 21), then its properties 16
                       // and 17 (the scripts' "_wStr" and "_wVit")
  Notices,             // 795 in two fragments (15,384 and 100 payload bytes) of a table of
                       // type kNoticeScriptType whose first text has kNoticeScriptText bytes,
                       // 1323 of the user's script buff kNoticeBuffId, 699 with kNewMails
                       // new mails, then 1310 asking whether to keep the saved instance; the
                       // client's answer (1311) is recorded (notices_script.cpp)
  Quests,              // 106 with task 3 finished, 100 with tasks 1 and 2, 1242 tracking task 1;
                       // kQuestUpdateDelayMs later 102 (task 2 at count 4), kQuestDeleteDelayMs
                       // later 103 (task 1 completed); the client's 104, 1243 and 1244 are
                       // checked and recorded by field (quest_script.cpp)
  Npc,                 // 243 for the sample's NPC 1001 beside the user; the client's execute-task
                       // request (423) gets 424 (result 1) and 102 with its task; 423, 246 and
                       // 254 are recorded by field (npc_script.cpp)
  Titles,              // 430 for each of kScriptTitles, then 389 with the user wearing
                       // kScriptWornTitle; the client's title request (388) gets 389 with the
                       // title it names, and is recorded by field (title_script.cpp)
  Bank,                // 308 with kBankStackCount fish at bank slot kBankStackSlot and a sword at
                       // kBankSwordSlot; the client's 345, 346 and 347 get 348, 349 and 350 and
                       // are recorded by field (bank_script.cpp)
  Give,                // 282 for the other role where it appears, unless it is in view already;
                       // its detail carries its name, so that the give dialog names it; the
                       // client's gift (351) is recorded by field (give_requests.cpp)
  Shop,                // 1396 opening the VIP shop on list kShopListId (shop_goods.h) with repair;
                       // the user's worn sword comes broken; the client's 1397, 249, 250, 251,
                       // 321 and 343 get 252, 310 and 357, 319 and 357, 310, 322 and 344 and are
                       // recorded by field (shop_answers.h)
  PetsAndProfessions,  // 194 with kScriptPets, the first with kScriptPetSkills, and an
                       // extension list of one entry (PetExtensionStream), then 392 with
                       // kScriptProfessions; the client's 416 gets 417, and for one of
                       // kScriptPets 203 gets 204 and 207, 205 207 (206 for no pet), 213
                       // 211, 201 202 and 547 1160; 416, 213 and the pet requests 201,
                       // 203, 205, 547 and 1385 are recorded by field
                       // (pet_profession_script.cpp)
  Friends,             // 109 with kScriptFriends (friend_script.cpp); kFriendOnlineDelayMs
                       // later 124 bringing the offline friend online, kFriendRequestDelayMs
                       // later 730 from kFriendRequester; the friend requests (110, 117, 731,
                       // 806, 801) and the option flags (593) are recorded by field
  Guild,               // 434 making the user the chairman of kScriptGuildName (reason 1), then
                       // 447 for each of kScriptGuildMembers (reason 2); the client's 456,
                       // 448, 439, 461 and 483 get 459, 451, 685 (code 0), 464 and 486, and the
                       // guild requests (435 to 483) are recorded by field (guild_script.cpp)
  Wedding,             // 516 with the user's and Ash's booking in slot 0 and another couple's
                       // in slot 3 (kScriptWeddings); the client's 527 gets 524 with
                       // kScriptGuests, 517, 519 and 521 get 518, 520 and 522, and the
                       // wedding requests (517 to 527) are recorded by field
                       // (wedding_script.cpp)
  Crafting,            // 392 with kCraftProfession and its two recipes, 243 for the work bench
                       // and the recipe teacher, 305 with kCraftMaterials (crafting_items.h);
                       // the client's 408 gets 410 (kCraftMakeMs), 409 gets 407 (success), a
                       // contact (246) with the teacher gets 258 with kRecipeTeacherOffer, and
                       // 408, 409, 257, 259 and 419 are recorded by field (crafting_script.cpp)
  Emotes,              // 282 for the other role (unless it is in view already), its line on
                       // channel 0 (232, kEmoteScriptLine) and 1246 for each of
                       // kScriptEmotes (emote_items.h); the client's 1249 gets 1250 for the
                       // user with its emote, 425 gets 426 for the user with kScriptFace and
                       // kScriptAction, and 1245, 1249, 425 and 748 are recorded by field
                       // (emote_script.cpp)
  StallGoods,          // the other role in view with its named detail (in state 10 with
                       // kStallScriptTitle), 500 opening its stall under that title and 504 with
                       // its contents (kStallScriptGoods, stall_sale_items.h); the client's 506
                       // for goods still on it gets 507 to the buyer and 310 with the item in the
                       // next of kStallBoughtSlots, 505 nothing; both are recorded by field
                       // (stall_sale_script.cpp)
  Sale,                // the other role in view with its named detail and 331 for each of
                       // kSaleScriptOffers put into its sale packet; the client's 325 for one of
                       // them gets 330, 332 and 333 the user's 331, 498 the user's 500 and 501
                       // the user's 502, each recorded by field (stall_sale_script.cpp)
  Home,                // 1350 with the user's home (home_items.h), 845 with its zone, 933 with
                       // a second sword in its item slot 0 and 837, then 305 with the home's
                       // chief key and the dorm pay items, and 1330 with another player's
                       // purchase of a home; the world entry names the home's map
                       // instance; the client's 894 gets 893 (kHomePaidWeeks), and 922, 894
                       // and 899 are recorded by field (home_script.cpp)
  MallAndMail,         // 700 with the guide's unread mail and a read system mail, then 654
                       // with kMallScriptPoints and kMallScriptBonus (mall_mail_items.h); the
                       // client's 647 for category 0, page 0 gets 650 with kMallScriptGoods,
                       // 694 for either mail 702, 695 703 and 657 30 (kMallBoughtCode); 647,
                       // 657 and the mail requests (692 to 698) are recorded by field
                       // (mall_mail_script.cpp)
};

// The PetsAndProfessions script's pets (index, monster, name, level,
// faith), the first one's skills and the unique id of the first (the
// second's follows it).
struct ScriptPet {
  uint8_t index;
  uint32_t mobId;
  const char* name;
  uint8_t level;
  uint16_t faith;
};
inline constexpr ScriptPet kScriptPets[] = {{0, 3105, "Sample Cat", 5, 950},
                                            {1, 3106, "", 12, 420}};
inline constexpr uint32_t kScriptPetFirstUid = 9001;
struct ScriptPetSkill {
  uint16_t skill;
  uint8_t level;
};
inline constexpr ScriptPetSkill kScriptPetSkills[] = {{1, 1}, {2, 2}};
// Its professions: mining with recipe 1, and guns.
struct ScriptProfession {
  uint16_t type;
  uint32_t exp, expLimit;
  uint32_t recipe;  // 0: none
};
inline constexpr ScriptProfession kScriptProfessions[] = {{101, 30, 100, 1}, {201, 250, 1000, 0}};
// The pets' extension list that follows the records in 194: a length
// word and the script table codec's encoding of one entry, {pet index,
// star level}, for the first pet; empty when the codec fails.
inline constexpr int32_t kScriptPetStarLevel = 3;
Bytes PetExtensionStream();
// A pet record of the user's pet list with plain values by its level.
zephrin::PetData ScriptPetRecord(const ScriptPet& pet, uint32_t uid);

// The Friends script's friends in the list's order: their database id,
// name, class bits, level, sex (1 male), friendship towards them and
// whether they are online; the one offline comes online later, and then a
// player who is no friend asks to become one.
struct ScriptFriend {
  int32_t id;
  const char* name;
  uint8_t job;
  uint8_t level;
  uint8_t sex;
  uint16_t favour;
  bool online;
};
inline constexpr ScriptFriend kScriptFriends[] = {
    {5, "Ash", 1, 7, 1, 20, false}, {9, "Bree", 2, 12, 2, 35, true}, {2, "Cole", 1, 9, 1, 5, true}};
inline constexpr int32_t kFriendComingOnline = 5;
inline constexpr uint32_t kFriendRequesterId = 77;
inline constexpr const char* kFriendRequester = "Dee";
inline constexpr uint64_t kFriendOnlineDelayMs = 2000, kFriendRequestDelayMs = 4000;

// The Guild script's guild and its members in the order they are sent:
// database id, name, rank, class bits, level and whether online. The user
// (role 42) is its chairman.
struct ScriptGuildMember {
  int32_t id;
  const char* name;
  uint8_t rank;
  uint8_t job;
  uint16_t level;
  bool online;
};
inline constexpr int32_t kScriptGuildId = 31;
inline constexpr const char* kScriptGuildName = "Sample Guild";
inline constexpr const char* kScriptGuildAnnounce = "Meet at the well at dusk.";
inline constexpr int32_t kScriptGuildChairman = 42;
inline constexpr ScriptGuildMember kScriptGuildMembers[] = {
    {42, "Sample", 5, 1, 1, true}, {51, "Ash", 4, 1, 7, true}, {52, "Birch", 1, 2, 9, false}};

// The Wedding script's board: the slots booked (index, the partners'
// database ids and names, the guest limit); the others are free. Slot i
// starts kScriptWeddingStart + 2 hours times i. The guest list of the
// user's wedding: database id, name, gift kind.
struct ScriptWedding {
  uint8_t index;
  uint32_t firstId, secondId;
  const char* bridegroom;
  const char* bride;
  uint16_t guestLimit;
};
inline constexpr ScriptWedding kScriptWeddings[] = {{0, 42, 51, "Sample", "Ash", 100},
                                                    {3, 61, 62, "Cole", "Dana", 300}};
// 2026-01-01 10:00 UTC.
inline constexpr uint32_t kScriptWeddingStart = 1767261600;
struct ScriptGuest {
  uint32_t id;
  const char* name;
  uint8_t gift;
};
inline constexpr ScriptGuest kScriptGuests[] = {{52, "Birch", 0}, {9, "Bree", 2}};

// The Titles script's titles gained, and the one worn.
inline constexpr uint8_t kScriptTitles[] = {3, 5};
inline constexpr uint8_t kScriptWornTitle = 3;

// The Trade script's offer of the other role: a sword from its slot 6 at
// trade slot 0, and its money; a user's trade slot not offered.
inline constexpr uint8_t kPartnerItemSlot = 6;
inline constexpr uint8_t kPartnerTradeSlot = 0;
inline constexpr uint32_t kPartnerTradeMoney = 500;
inline constexpr uint8_t kNoTradeSlot = 255;
// The Bank script's bank: a stack of fish and a sword, at their slots.
inline constexpr uint8_t kBankStackSlot = 0;
inline constexpr uint16_t kBankStackCount = 30;
inline constexpr uint8_t kBankSwordSlot = 5;

// The Notices script's number of new mails.
inline constexpr int32_t kNewMails = 3;
// The Notices script's script message: its type, the whole payload's
// bytes and its first text's length; and the user's script buff.
inline constexpr uint16_t kNoticeScriptType = 7;
inline constexpr uint32_t kNoticeScriptBytes = 15484;
inline constexpr uint16_t kNoticeScriptText = 15000;
inline constexpr int32_t kNoticeBuffId = 501;
inline constexpr uint8_t kNoticeBuffStack = 2;

// The name of the Stall script's stall.
inline constexpr const char* kStallName = "Sample stall";

// The Skills script: the user's learned skills of the list (slot, skill,
// level) and the two skills learned later, and how much later.
struct ScriptSkill {
  uint8_t slot;
  uint16_t skill;
  uint8_t level;
};
inline constexpr ScriptSkill kListedSkills[] = {{0, 1, 1}, {1, 2, 2}, {5, 3, 1}};
inline constexpr ScriptSkill kLearnedLater[] = {{1, 2, 3}, {2, 4, 1}};
inline constexpr uint64_t kSkillLearnDelayMs = 3000;

// The Quests script: task 1 needs one of the sample's swords; task 2 needs
// kQuestKills kills of monster kQuestMonster (kQuestKillsFirst done, then
// kQuestKillsLater), with a time limit kQuestTimeLimitS after the role
// list's server time; task 3 is finished. The update and the deletion
// come by the stand-in's clock after the first messages.
inline constexpr uint16_t kQuestSword = 1, kQuestWolves = 2, kQuestFinished = 3;
inline constexpr uint32_t kQuestMonster = 7;
inline constexpr uint8_t kQuestKills = 5, kQuestKillsFirst = 3, kQuestKillsLater = 4;
inline constexpr int32_t kQuestTimeLimitS = 600;
inline constexpr uint64_t kQuestUpdateDelayMs = 3000, kQuestDeleteDelayMs = 6000;
// A task record whose first condition needs one of the sample's swords,
// none held yet (quest_script.cpp).
cvgame::msg::TaskRecordBytes SwordTaskRecord(uint16_t task);

// The Npc script's NPC: the sample's 1001 (NPC type 13), this far along x
// from the user's spawn point.
inline constexpr cvgame::msg::Mpid kDialogNpc{{1001, 2}};
inline constexpr uint32_t kDialogNpcId = 1001;
inline constexpr float kDialogNpcOffset = 1.5f;

// The game view's input script: the herb node (NPC id 1002, a herb of
// type 104 in the sample's npc.xml) and the monster (1003, type 211, rank
// 5), the monster's corpse and loot bag, the two items of its loot, and
// the user's gathering of the herb.
inline constexpr cvgame::msg::Mpid kHerbNpc{{1002, 2}}, kMonsterNpc{{1003, 2}};
inline constexpr cvgame::msg::Mpid kMonsterCorpse{{1003, 6}}, kMonsterLootBag{{1003, 9}};
inline constexpr uint32_t kHerbNpcId = 1002, kMonsterNpcId = 1003;
inline constexpr uint32_t kLootItems[2] = {1001, 1002};
inline constexpr uint8_t kGatherKind = 1;
inline constexpr uint16_t kGatherMs = 1500;
// The Chat script: the other role's two lines and its linked line, the NPC that speaks (not in
// view) with its talk group and the database id that rolls (the user's);
// the ChatBan script's minutes.
inline constexpr const char* kChatNearbyLine = "Hello from the road.";
inline constexpr const char* kChatWorldLine = "Hello, world.";
inline constexpr cvgame::msg::Mpid kChatNpc{{1001, 2}};
// The contact script's banker (npc.xml's 1004, NPC type 3).
inline constexpr cvgame::msg::Mpid kBankerNpc{{1004, 2}};
inline constexpr uint32_t kBankerNpcId = 1004;
inline constexpr uint32_t kChatNpcId = 1001, kChatTalkGroup = 1;
inline constexpr uint32_t kChatRollerDatabaseId = 42;
inline constexpr uint32_t kChatBanMinutes = 1;
// The other role's line with a link: the sample's sword, of rarity 2
// (the sample's colour 3, 40c0ff), linked at the line's end.
inline constexpr const char* kChatLinkLine = "look at ";
inline constexpr uint16_t kChatLinkPosition = 8;
inline constexpr uint8_t kChatLinkRarity = 2;
// Where the herb stands (3 along x from the spawn point) and the monster
// (3 along z).
void GameViewInputPlaces(const float (&spawn)[3], float (&herb)[3], float (&monster)[3]);

// How long the user's cast of the UserCast script and its item use of the
// UserItemUse script take.
inline constexpr uint32_t kUserCastMs = 3000;

struct LoginRoadConfig {
  std::string account = "sample";
  std::string password = "sample";  // the digest of this is expected
  uint32_t version = 0;             // 0 accepts any version
  bool encrypt = false;
  LoginScript script = LoginScript::Accept;
  uint32_t errorCode = 6;
  std::string guardAnswer = "123";
  uint32_t loginSeed = 0x5EED0001;
  uint32_t token = 0x70C0FFEE;
  uint32_t gatewaySeed = 0;  // non-zero: 82 with this seed follows the world entry
  int16_t mapId = 1;
  uint8_t look = 1;
  // The slots of the role list's roles: slot 0 is "Sample" (role 42),
  // any other slot s is "Role s" (role 42 + s, level s + 1).
  std::vector<uint8_t> roleSlots{0};
  float position[3] = {10.0f, 0.0f, 10.0f};
  // The game stage in which the stand-in closes the connection instead of
  // answering: 2 on the login message, 3 on the enter request, 4 on the
  // map-loaded request in the world; 0 never.
  int closeStage = 0;
  // Sent after the world entry (and 82), in this order: any of 41 (the
  // account's selection), 280 (a teleport to the map and position), 1386
  // (the level cap), 1033 and 1315 (the account's and the role's MPIDs),
  // 765 (an information card on the map), 30 (an error notice with the
  // result code) and 822 (a rename accepted).
  std::vector<uint16_t> worldExtras;
  // Non-zero: after the first map-loaded request, a teleport (280) of this
  // kind to this map, at the same position.
  uint32_t teleportMapId = 0;
  uint8_t teleportKind = 0;
  // Non-zero: after the first map-loaded request, a world entry (29) of
  // kind 5 (the user kept) to this map, at the same position.
  int16_t reentryMapId = 0;
  // Non-zero: after the first map-loaded request, the death message
  // (1153) with this many milliseconds until the soul is released; every
  // soul-release request (1154) is then answered by the soul-release
  // message (1155) with soulMs.
  uint32_t deathMs = 0;
  uint32_t soulMs = 60000;
  // Non-zero: every leave request (1195) is answered by the cut-line
  // message (1326) with this many seconds until the client leaves.
  uint8_t leaveSeconds = 0;
  // Every answer loses this many bytes at its end (its id stays), or
  // gains this many zero bytes.
  uint32_t cutAnswers = 0;
  uint32_t padAnswers = 0;
  uint8_t maxLevel = 60;
  // After the world entry (and 82 and the extras): the list of the role's
  // action-bar entries (240, action_bar_list.h).
  bool actionBars = false;
  // Right after the world entry: the user's HP and MP with their maxima
  // (380, portrait_bars.h), which the entry's record does not carry.
  bool userBars = false;
  // After the first map-loaded request: the role of slot 1 ("Role 1",
  // role 43) comes into view at otherPosition (282 with stamps 1 and 1)
  // and, with npcId not 0, the NPC of that id at npcPosition (243). The
  // client's detail request (1328) for that role is answered with its
  // detail pack (1327); its equipment request (1329) is recorded only.
  bool othersAppear = false;
  float otherPosition[3] = {12.0f, 0.0f, 8.0f};
  // The user's run speed in hundredths of a unit a second (property 46),
  // sent once after the first map load; 0 sends none.
  uint32_t userRunSpeed = 0;
  uint32_t npcId = 0;
  float npcPosition[3] = {14.0f, 0.0f, 13.0f};
  // After the first map-loaded request: the user's pet list with the
  // shown pet, and the showcase's others around
  // the spawn point (showcase.h) instead of otherPosition and npcId; the
  // other role walks its loop by the clock, and its detail request is
  // answered as with othersAppear.
  bool showcase = false;
  // After the first map-loaded request, before the others in view: the
  // user's equipment list (303), inventory (305) and money (357) of
  // inventory_items.h.
  bool inventory = false;
  // Sent in this order after the first map-loaded request.
  std::vector<WorldScript> worldScripts;
  // With GameViewInput, for a run that cannot post to the stand-in: once
  // the world scripts have been sent and a file of this path exists (tick()
  // looks), the monster's death is sent, once. Empty: only posted.
  std::string deathTrigger;
  // World scripts sent on cue, for a run that cannot post to the
  // stand-in: each is sent once, when a file of its path exists after the
  // first map-loaded request (tick() looks between frames), and from then
  // on answers as a script given from the start. A script among
  // worldScripts as well is sent at both times.
  struct ScriptTrigger {
    WorldScript script = WorldScript::Moves;
    std::string file;
  };
  std::vector<ScriptTrigger> triggers;
  // The user's GM permission word in the world entry's record (0: no GM,
  // the console takes no line).
  uint32_t gmWord = 0;
  // Messages the client must send (each the carried message, byte for
  // byte), and the data of script messages (796) it must send whole: each
  // that has not arrived is a line of unmet().
  std::vector<Bytes> expectedMessages;
  std::vector<Bytes> expectedScriptData;
  // The network delay: every keep-alive (81) is answered by the delay
  // check (1287) with its tick and a round trip of 7, a server frame of 16
  // and a gateway frame of 33 ms.
  bool delayCheck = false;
  // The battle bonus: after the first map-loaded request, the offer (735)
  // with the bonus at this position (1 to 4); 0: no offer.
  uint32_t battleBonus = 0;
  // After the first map-loaded request: the user's VIP data (595, a double
  // experience of kVipDoubleExpSeconds at kVipDoubleExpValue and an HP
  // reserve of kVipHpReserve).
  bool vipData = false;
  // After the first map-loaded request: the player error kHintNoticeCode,
  // whose string-table key shows as a game hint; the world entry's option
  // flags then let the beginner guide offer its topics by itself.
  bool hints = false;
};

// The VIP data and the game hint's notice of the stand-in (hint_script.cpp).
inline constexpr uint32_t kVipDoubleExpSeconds = 3600, kVipDoubleExpValue = 2;
inline constexpr uint32_t kVipHpReserve = 500;
inline constexpr uint32_t kHintNoticeCode = 123;  // "TARGET_BUSY_NOW"
Bytes SampleVipData();
Bytes SampleHintNotice();

// The NPC that the stand-in shows (243) when npcId is set.
inline constexpr cvgame::msg::Mpid kShownNpc{{900, 2}};
// The client's script messages and move events: their ids, the script
// message's head (id, send type, data length, fragment number) and most
// data bytes per fragment, the move event's length.
inline constexpr uint16_t kScriptMessage = 796, kMoveEvent = 1359;
// The quest dialog's execute-task request and the contact's end.
inline constexpr uint16_t kExecuteTaskRequest = 423, kContactOverRequest = 254;
inline constexpr size_t kScriptHeadBytes = 9, kScriptFragmentBytes = 15384;
inline constexpr size_t kMoveEventBytes = 12;

// A script message put together from its fragments.
struct ScriptMessage {
  uint8_t sendType = 0;
  Bytes data;
};

// One frame the client sent, descrambled and unwrapped.
struct ReceivedMessage {
  uint16_t id = 0;     // the frame's message id (the envelope's or relay's)
  uint16_t inner = 0;  // the carried message's id, or id
  Bytes message;       // the carried message (or the message itself)
};

class LoginRoadPeer {
 public:
  explicit LoginRoadPeer(LoginRoadConfig config);

  uint16_t port() const { return peer_.port(); }
  bool accept(int timeoutMs = 5000) { return peer_.accept(timeoutMs); }
  // Handles frames until done() holds, the client closes or the time is
  // up; false on a time-out or a broken frame.
  bool serve(const std::function<bool()>& done, int timeoutMs = 5000);
  // Reads and handles one frame.
  bool step(int timeoutMs = 5000);
  // Sends one message in a frame (scrambled when encrypt is on).
  bool sendMessage(const Bytes& message);
  void closeGraceful() { peer_.closeGraceful(); }

  const std::vector<ReceivedMessage>& received() const { return received_; }
  const std::vector<std::string>& records() const { return records_; }
  uint32_t lastToken() const { return lastToken_; }
  uint32_t keepAlives() const { return keepAlives_; }
  bool sawUnreadable() const { return unreadable_; }
  // One line for every relay whose role MPID is none that the stand-in
  // gave (in a world entry, 29, or a role update, 1315), naming the
  // relay's carried message; empty while every relay named its role.
  // ... and one for every script message fragment (796) that does not
  // fit its head or its place, every move event (1359) that is not
  // whole or names an NPC it did not show, and every inventory request
  // (312, 314, 592, 593 and the uses and equipping of
  // 315, 317, 403, 337, 338, 339) and action-bar set request (241) that
  // its decoder refuses.
  const std::vector<std::string>& problems() const { return problems_; }
  // The expected messages and script data that have not arrived, one line
  // each naming it.
  std::vector<std::string> unmet() const;
  // The script messages put together so far, in order.
  const std::vector<ScriptMessage>& scriptMessages() const { return scriptMessages_; }
  // The stand-in's scrambling words.
  uint32_t sendCounter = 0, receiveCounter = 0, sendValue = 0, receiveValue = 0;
  // A gateway seed that becomes the receive value after the next keep-alive.
  uint32_t pendingReceiveSeed = 0;
  bool hasPendingReceiveSeed = false;

  // The answers the road sends, for tests that script their own order.
  Bytes roleList() const;
  // A full entry (kind 1) to the configured map, or one of another kind to
  // another map.
  Bytes worldEntry(uint8_t kind = 1, int16_t mapId = 0) const;
  // The other role's appearance (282), detail pack (1327, with a run
  // speed of 3, with the name section when a name is given, and with the
  // stall and the hat when the Stall script runs), run from its position to a
  // destination with the ability of that id (1145) and disappearance (287), and the NPC's
  // appearance (243).
  Bytes otherAppear() const;
  Bytes otherDetail(const std::string& name = std::string()) const;
  Bytes otherRunToPos(uint32_t ability, const float (&destination)[3]) const;
  Bytes otherDisappear() const;
  Bytes npcAppear() const;
  // The same at other places: the role's appearance there, its run from
  // one point to another, and an NPC of an id and MPID in a state.
  Bytes otherAppearAt(const float (&position)[3]) const;
  Bytes otherRunFromTo(uint32_t ability, const float (&from)[3], const float (&to)[3]) const;
  Bytes npcAppearAs(const cvgame::msg::Mpid& npc, uint32_t npcId, const float (&position)[3],
                    uint8_t state) const;
  // The showcase's places around the configured spawn point, the
  // messages that bring its others into view (the role, the NPC with the
  // state effect, the monster, the user's pet shown, given its follow
  // offset and named), and those of a leg of the walk (the role's run to
  // the next corner).
  ShowcasePlaces showcasePlaces() const {
    return ShowcasePlacesAround(config_.position, config_.mapId);
  }
  std::vector<Bytes> showcaseAppear() const;
  std::vector<Bytes> showcaseLeg(size_t leg) const;
  // Sends what the showcase's walk has due by the clock; the serve loops
  // call it after each read.
  void tick();
  // The monotonic clock tick() reads, in milliseconds (the steady clock
  // unless a test gives its own).
  void setClock(std::function<uint64_t()> nowMs) { clock_ = std::move(nowMs); }
  // The messages of a world script, in the order they are sent.
  std::vector<Bytes> scriptMessages(WorldScript script) const;
  // The game view's input script: the herb's and the monster's
  // appearances; the monster's death, sent when a test posts it: its
  // state (1150, dead), its corpse (1119), the corpse with the two loot
  // entries (1128) and the user's loot right (1132); the answers to the
  // herb's contact and to the gathering request.
  std::vector<Bytes> gameViewInputAppear() const;
  std::vector<Bytes> monsterDeath() const;
  std::vector<Bytes> gameViewInputAnswers(uint16_t id, const Bytes& message) const;
  // The Team script's messages after an accepting answer (89 with 44):
  // 1082, 1098, 1099 with both members, 1100 and 1136; for any other
  // answer, none.
  std::vector<Bytes> teamJoinedMessages() const;
  std::vector<Bytes> teamAnswerReplies(const Bytes& message) const;
  // The Chat script's messages, in order, and the ChatBan script's.
  std::vector<Bytes> chatScriptMessages() const;
  // The Duel script's challenge: 276 of kind 4 from the other role
  // (duel_script.cpp).
  std::vector<Bytes> duelScriptMessages() const;
  // The Vehicle script's messages, in order, and the cart's move
  // (vehicle_script.cpp).
  std::vector<Bytes> vehicleScriptMessages() const;
  Bytes cartMove() const;
  // The Stall script's message after the role's detail (340, its set 1),
  // and the stall's end (502) (stall_script.cpp).
  std::vector<Bytes> stallScriptMessages() const;
  Bytes stallCancel() const;
  // The Rankings script's weapon chart (ranking_script.cpp).
  std::vector<Bytes> rankingScriptMessages() const;
  std::vector<Bytes> chatBanMessages() const;
  // The Notices script's messages, in order.
  std::vector<Bytes> noticesScriptMessages() const;
  // Sends the monster's death once its trigger file has appeared.
  void sendDeathOnTrigger();
  // Sends each triggered world script whose file has appeared, once
  // (script_triggers.cpp).
  void sendTriggeredScripts();
  // Whether the script waits among the triggers, sent or not.
  bool triggers(WorldScript script) const;
  // The world scripts' answers to a client message: the game view's input
  // script's (above), the trade's start for an accepting trade answer
  // (Trade), the item use's end for its completion (ItemUse); none for any
  // other.
  std::vector<Bytes> scriptAnswers(uint16_t id, const Bytes& message) const;
  // The Skills script's two learned skills (386), sent by tick() once
  // kSkillLearnDelayMs have passed since the list.
  std::vector<Bytes> skillLearnMessages() const;
  // The Quests script's first messages (106, 100, 1242) and its later
  // ones: the update (102) and the deletion (103) (quest_script.cpp).
  std::vector<Bytes> questScriptMessages() const;
  Bytes questUpdate() const;
  Bytes questDelete() const;
  // The Npc script's NPC (243) and its answers to a whole execute-task
  // request (424, 102; none to any other); the check of that request
  // (npc_script.cpp).
  Bytes npcScriptAppear() const;
  std::vector<Bytes> npcExecuteAnswers(const Bytes& message) const;
  // The Bank script's list (308) and its answers to a whole bank request
  // (348, 349, 350; none to any other) (bank_script.cpp).
  std::vector<Bytes> bankScriptMessages() const;
  std::vector<Bytes> bankAnswers(uint16_t id, const Bytes& message) const;
  // The Trade script's start (174, the role's 176 and 180) and its echoes
  // of a whole trade request (none to any other) (trade_script.cpp).
  std::vector<Bytes> tradeStartMessages() const;
  std::vector<Bytes> tradeAnswers(uint16_t id, const Bytes& message) const;
  void checkNpcRequest(uint16_t inner, const Bytes& message);
  // The Titles script's messages (430, 430, 389), its answer to a whole
  // title request (389 with its title; none to any other) and the check of
  // that request (title_script.cpp).
  std::vector<Bytes> titlesScriptMessages() const;
  std::vector<Bytes> titleAnswers(const Bytes& message) const;
  void checkTitleRequest(uint16_t inner, const Bytes& message);
  // The PetsAndProfessions script's messages (194, 392) and its answer to
  // a whole forget request (417; none to any other)
  // (pet_profession_script.cpp).
  std::vector<Bytes> petsAndProfessionsMessages() const;
  std::vector<Bytes> petsAndProfessionsAnswers(uint16_t id, const Bytes& message) const;
  // The Friends script's list (109), the friend coming online (124) and
  // the friend request (730) (friend_script.cpp).
  std::vector<Bytes> friendsScriptMessages() const;
  Bytes friendComingOnline() const;
  Bytes friendRequest() const;
  // The Guild script's guild (434) and members (447), and its answers to
  // a whole guild request (459, 451, 685, 464, 486; none to any other)
  // (guild_script.cpp).
  std::vector<Bytes> guildScriptMessages() const;
  std::vector<Bytes> guildAnswers(uint16_t id, const Bytes& message) const;
  // The Wedding script's board (516) and its answers to a whole wedding
  // request (524, 518, 520, 522; none to any other) (wedding_script.cpp).
  std::vector<Bytes> weddingScriptMessages() const;
  std::vector<Bytes> weddingAnswers(uint16_t id, const Bytes& message) const;
  // The Crafting script's profession (392), NPCs (243) and materials (305),
  // and its answers to a whole make request (410, 407) or contact with the
  // recipe teacher (258); none to any other (crafting_script.cpp).
  std::vector<Bytes> craftingScriptMessages() const;
  std::vector<Bytes> craftingAnswers(uint16_t id, const Bytes& message) const;
  // The Emotes script's messages (282, 232, 1246) and its answers to a
  // whole emote (1250) or face and action request (426); none to any
  // other (emote_script.cpp).
  std::vector<Bytes> emotesScriptMessages() const;
  std::vector<Bytes> emotesAnswers(uint16_t id, const Bytes& message) const;
  // The Home script's messages (1350, 845, 933, 837, 305, 1330) and its answer
  // to a whole rent payment (893); none to any other (home_script.cpp).
  std::vector<Bytes> homeScriptMessages() const;
  std::vector<Bytes> homeAnswers(uint16_t id, const Bytes& message) const;
  // The MallAndMail script's messages (700, 654) and its answers to a
  // whole 647 for the first page, 694 or 695 for one of its mails and 657
  // (650, 702, 703, 30); none to any other (mall_mail_script.cpp).
  std::vector<Bytes> mallAndMailMessages() const;
  std::vector<Bytes> mallAndMailAnswers(uint16_t id, const Bytes& message) const;
  // The other role in view (282 unless it is already) and its named
  // detail (1327), which the StallGoods and Sale scripts send first.
  std::vector<Bytes> roleInViewNamed() const;
  // The StallGoods script's messages (those, 500, 504), the stall's
  // contents without the goods sold, and its answer to a whole purchase of
  // goods still on it (507, 310; none to any other) (stall_sale_script.cpp).
  std::vector<Bytes> stallGoodsMessages() const;
  Bytes stallContents() const;
  std::vector<Bytes> stallGoodsAnswers(uint16_t id, const Bytes& message) const;
  // The Sale script's messages (those and the two 331) and its answers to
  // a whole 325, 332, 333, 498 or 501 (330, 331, 331, 500, 502; none to any
  // other) (stall_sale_script.cpp).
  std::vector<Bytes> saleScriptMessages() const;
  std::vector<Bytes> saleAnswers(uint16_t id, const Bytes& message) const;
  // Whether the world script is among the configured ones.
  bool runs(WorldScript script) const;
  void takeSeed(uint32_t seed);         // after 953 or 1034
  void takeGatewaySeed(uint32_t seed);  // after 82

 private:
  void handle(const Bytes& message);
  void answer(uint16_t id, const Bytes& message);
  void record(uint16_t id, uint16_t inner, const Bytes& message);
  // An answer, cut or padded as configured.
  bool sendAnswer(Bytes message);
  // Closes instead of answering when the configured stage is this one.
  bool closesAt(int stage);
  void sendWorldExtras();
  // The trade script's question (172), once; the team script's (88), once.
  void askTrade();
  void askTeam();
  // The duel script's challenge (276), once (duel_script.cpp).
  void askDuel();
  // The Stall script's part of the role's detail: its state, its switch
  // word and the stall's and the equipment's sections, after the head of
  // rest (the pack from byte 6) and any earlier section (stall_script.cpp).
  void addStallDetail(Bytes& rest) const;
  // The state (10) and the stall's section with its title, after the head
  // of rest and any earlier section (stall_script.cpp).
  void addStallTitle(Bytes& rest, const std::string& title) const;
  // The Contact script's banker where GameViewInput shows the herb node.
  Bytes contactAppear() const;
  // The showcase's others, once, and the start of their walk.
  void showShowcase();
  uint64_t nowMs() const;
  // Notes the role MPID that a world entry or role update being sent gives.
  void noteRoleGiven(const Bytes& message);
  // A problem line when the relay's role is none of those given.
  void checkRelayRole(const cvgame::msg::Relay& relay, uint16_t inner);
  // Takes a received message's checks: the script message fragments and
  // the move events.
  void checkReceived(uint16_t inner, const Bytes& message);
  void takeScriptFragment(const Bytes& message);
  void checkMoveEvent(const Bytes& message);
  void checkInventoryRequest(uint16_t inner, const Bytes& message);
  // The Skills script's list and its timer, and its due learned skills.
  void startSkills();
  void sendDueSkills();
  void checkSpeedBarSet(uint16_t inner, const Bytes& message);
  // The Quests script's timer, its due messages, and the check of the
  // client's task requests (104, 1243, 1244) against their decoders.
  void startQuests();
  void sendDueQuests();
  void checkQuestRequest(uint16_t inner, const Bytes& message);
  // The Friends script's timer and its due messages.
  void startFriends();
  void sendDueFriends();

  LoginRoadConfig config_;
  // The PetsAndProfessions script's extension list, written once.
  Bytes petExtension_;
  GameServerPeer peer_;
  std::function<uint64_t()> clock_;
  ShowcaseLoop walk_;
  InventoryAnswers inventoryAnswers_;
  ShopAnswers shopAnswers_;
  orvix::kernel::RandomGenerator random_{0x51A7D};
  std::vector<ReceivedMessage> received_;
  std::vector<std::string> records_;
  std::vector<std::string> problems_;
  std::vector<cvgame::msg::Mpid> rolesGiven_;
  std::vector<ScriptMessage> scriptMessages_;
  ScriptMessage pendingScript_;
  uint16_t lastFragment_ = 0;  // the pending message's last fragment number
  uint32_t lastToken_ = 0;
  uint32_t keepAlives_ = 0;
  bool teleported_ = false;
  bool reentered_ = false;
  bool died_ = false;
  bool inventorySent_ = false;
  bool speedSent_ = false;
  bool othersShown_ = false;
  bool showcaseShown_ = false;
  bool scriptsSent_ = false;
  bool tradeAsked_ = false;
  // The Trade script's inventory slot of each of the user's trade slots,
  // kept by its const answers.
  mutable std::array<uint8_t, cvgame::msg::kTradeItemPlaces> tradeSlots_{};
  bool teamAsked_ = false;
  // The StallGoods script's goods sold (a bit per goods) and the purchases
  // so far; the Sale script's offers bought and the user's packet places
  // with their items, prices and inventory slots, kept by its const
  // answers.
  mutable uint32_t stallSold_ = 0;
  mutable uint8_t stallBought_ = 0;
  mutable uint32_t saleBought_ = 0;
  struct SalePlace {
    zephrin::Item item{};
    uint32_t price = 0;
    uint8_t sourceSlot = 0;
  };
  mutable std::array<SalePlace, cvgame::msg::kSalePlaces> salePacket_{};
  bool duelAsked_ = false;
  bool skillsPending_ = false;
  uint64_t skillsDueMs_ = 0;
  uint64_t questsStartMs_ = 0;
  int questsSent_ = 0;  // 0 none yet, 1 the first, 2 the update, 3 the deletion
  uint64_t friendsStartMs_ = 0;
  int friendsSent_ = 0;  // 0 none yet, 1 the list, 2 the friend online, 3 the request
  bool deathSent_ = false;
  // The battle bonus offer went out.
  bool battleBonusSent_ = false;
  bool vipDataSent_ = false;
  bool hintSent_ = false;
  // One flag per configured trigger: its script went out.
  std::vector<bool> triggered_;
  bool unreadable_ = false;
};

// The 16 MD5 bytes of a password.
Bytes passwordDigest(const std::string& password);
// The bytes as lower-case hexadecimal digits, two a byte.
std::string hexText(const Bytes& bytes);

}  // namespace orvix::testpeer
