// The client's integer constants as data: the 22 enumeration tables, the
// plain globals and the two quest tables. Names keep their letters as the
// scripts use them ("CUSTOMEVENT_BATTLE_ROUND_BIGIN", "WEAPON_RINTG",
// "MODE_EQUIP_QULITY"). Table fields are stored raw.
#include <iterator>

#include "client/bindings/client_functions.h"

namespace cvbind {
namespace {

using zephrin::constants::Constant;
using zephrin::constants::Family;
using zephrin::constants::Store;

// These numbers follow no sequence, so a new row needs its own message number and not the one
// after its neighbour.
constexpr Constant kMessageTypes[] = {{"GML2C_PLAYER_LOGIN_GUARD_PWD", 953},
                                      {"GML2C_WRONG_GUARD_PWD", 1014},
                                      {"GMA2C_PLAYER_CHAT", 232},
                                      {"GMA2C_FRIEND_LIST", 109}};

// 10 to 15, 38 and 49 have no name.
constexpr Constant kCustomEvents[] = {{"CLIENTEVENT_1ST_TIME_ENTERGAME", 0},
                                      {"CLIENTEVENT_QUEST", 1},
                                      {"CLIENTEVENT_LEVELUP", 2},
                                      {"CLIENTEVENT_LEARNSKILL", 3},
                                      {"CLIENTEVENT_PROFESSION", 4},
                                      {"CLIENTEVENT_ADD_MOBCARD", 5},
                                      {"CLIENTEVENT_ADD_TITLE", 6},
                                      {"CLIENTEVENT_LEAVE_GAME", 7},
                                      {"CLIENTEVENT_FRIEND_LIST", 8},
                                      {"CLIENTEVENT_ENTER_GAME", 9},
                                      {"CUSTOMEVENT_USERMOVE", 16},
                                      {"CUSTOMEVENT_ADD_ITEM", 17},
                                      {"CUSTOMEVENT_STALL", 18},
                                      {"CUSTOMEVENT_CANCEL_STALL", 19},
                                      {"CUSTOMEVENT_ENTER_BATTLEFIELD", 20},
                                      {"CUSTOMEVENT_LEAVE_BATTLEFIELD", 21},
                                      {"CUSTOMEVENT_USERSTOPMOVE", 22},
                                      {"CUSTOMEVENT_SET_CLICKMOVING", 23},
                                      {"CUSTOMEVENT_WINDOW_RESIZE", 24},
                                      {"CUSTOMEVENT_FRIEND_DELETE", 25},
                                      {"CUSTOMEVENT_PLAYER_INVISIBLE", 26},
                                      {"CUSTOMEVENT_PLAYER_VISIBLE", 27},
                                      {"CUSTOMEVENT_PLAYER_GUILD_DATA", 28},
                                      {"CUSTOMEVENT_NPC_APPEAR", 29},
                                      {"CUSTOMEVENT_UPDATE_SPEEDBAR", 30},
                                      {"CUSTOMEVENT_TELEPORT_OK", 31},
                                      {"CUSTOMEVENT_SHOW_MSGBOX", 32},
                                      {"CUSTOMEVENT_ADD_PET", 33},
                                      {"CUSTOMEVENT_DEL_PET", 34},
                                      {"CUSTOMEVENT_BATTLE_ROUND_BIGIN", 35},
                                      {"CUSTOMEVENT_BATTLE_ROUND_END", 36},
                                      {"CUSTOMEVENT_BATTLE_ROUND_PLAYBACK", 37},
                                      {"CUSTOMEVENT_EQUIP_SET", 39},
                                      {"CUSTOMEVENT_EQUIP", 40},
                                      {"CUSTOMEVENT_UNEQUIP", 41},
                                      {"CUSTOMEVENT_ENTER_BATTLE", 42},
                                      {"CUSTOMEVENT_LEAVE_BATTLE", 43},
                                      {"CUSTOMEVENT_MOUNT", 44},
                                      {"CUSTOMEVENT_UNMOUNT", 45},
                                      {"CUSTOMEVENT_STATE", 46},
                                      {"CUSTOMEVENT_LEVELUP", 47},
                                      {"CUSTOMEVENT_ARRIVE_DEST", 48},
                                      {"CUSTOMEVENT_SET_MERCENARY", 50},
                                      {"CUSTOMEVENT_INWATER_STATE", 51},
                                      {"CUSTOMEVENT_CONTACT_OVER", 52},
                                      {"CUSTOMEVENT_CONTACT_START", 53},
                                      {"CUSTOMEVENT_OTHER_PLAYER_APPEAR", 54},
                                      {"CUSTOMEVENT_OTHER_PLAYER_DISAPPEAR", 55},
                                      {"CUSTOMEVENT_PLAYER_MOVED", 56},
                                      {"CUSTOMEVENT_PLAYER_LOADFINISH", 57}};

// Two limits rather than a list of kinds. The 5 equals RECIPE_WEAPON_TYPE_NUM in the next table
// and lies above the 4 of RECIPE_ARMOR_TYPE_NUM. Nothing in the code ties these numbers together,
// so a change to one has to be carried over by hand.
constexpr Constant kRecipeLimits[] = {{"RECIPE_TYPE_MAX", 5}, {"RECIPE_PAGE_MAX", 20}};

// The last row is the number of kinds, not a kind: 0 to 4 are five values, so the count is 5. A
// sixth kind would take the value 5 and move the count to 6.
constexpr Constant kWeaponTypes[] = {{"WEAPON_SEMIITEM", 0}, {"WEAPON_1H", 1},
                                     {"WEAPON_2H", 2},       {"WEAPON_RINTG", 3},
                                     {"WEAPON_MUSIC", 4},    {"RECIPE_WEAPON_TYPE_NUM", 5}};

// Built like the weapon table with one kind fewer: 0 to 3, then the count 4. The same number means
// different things in the two tables, as 3 is WEAPON_RINTG there and ARMOR_DOWNPART here.
constexpr Constant kArmorTypes[] = {{"ARMOR_SEMIITEM", 0},
                                    {"ARMOR_HEAD", 1},
                                    {"ARMOR_UPPART", 2},
                                    {"ARMOR_DOWNPART", 3},
                                    {"RECIPE_ARMOR_TYPE_NUM", 4}};

// Runs from 1 to 15 without a gap and has no row for the count. Zero has no name, so a script that
// compares an event with 0 matches none of these.
constexpr Constant kGuiEvents[] = {
    {"GUIEVENT_MOUSEON", 1},          {"GUIEVENT_MOUSELEAVE", 2},
    {"GUIEVENT_MOUSECLICK", 3},       {"GUIEVENT_MOUSERIGHTCLICK", 4},
    {"GUIEVENT_MOUSEDOUBLECLICK", 5}, {"GUIEVENT_MOUSEDRAG", 6},
    {"GUIEVENT_MOUSEDRAG_BEGIN", 7},  {"GUIEVENT_MOUSEDRAG_END", 8},
    {"GUIEVENT_HYPERTEXT", 9},        {"GUIEVENT_MOUSERIGHTDOWN", 10},
    {"GUIEVENT_MOUSELEFTDOWN", 11},   {"GUIEVENT_DESTROYDATA", 12},
    {"GUIEVENT_WINDOWZCHANGE", 13},   {"GUIEVENT_SCROLL", 14},
    {"GUIEVENT_SELECTCHANGE", 15}};

// The odd spelling has to stay: a Lua script that reads a field under a name the table lacks gets
// nil and no error, so a corrected name would make comparisons fail silently.
constexpr Constant kCompositeModes[] = {
    {"MODE_EQUIP_QULITY", 0}, {"MODE_EQUIP_HOLE", 1}, {"MODE_EQUIP_GEM", 2}};

// Not interchangeable with GUIEVENT, although the names look alike: MOUSEON is 0 here and 1 there,
// MOUSECLICK is 1 here and 3 there.
constexpr Constant kMouseControlTypes[] = {{"MOUSEOPERATIONTYPE_MOUSEON", 0},
                                           {"MOUSEOPERATIONTYPE_MOUSECLICK", 1}};

// Values 0 to 14 without a gap, in runs: 0 to 3 for clicked characters, 4 to 9 for the DLG names,
// 10 to 12 for the BATTLE names. The first four agree with CHARTYPE_PLAYER, USER, PET and NPC
// among the globals, but the match ends there: 4 is DLGITEM here and CHARTYPE_NPCCORPSE there. Add
// new values at the end, so that the existing ones keep their numbers.
constexpr Constant kMouseStatusTypes[] = {{"MOUSESTATUSTYPE_MOUSECLICK_PLAYER", 0},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_USER", 1},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_PET", 2},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_NPC", 3},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_DLGITEM", 4},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_DLGPET", 5},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_DLGEQUIP", 6},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_DLGSKILL", 7},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_DLGPORTRAITUSER", 8},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_DLGPORTRAITPET", 9},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_BATTLEPLAYER", 10},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_BATTLEPET", 11},
                                          {"MOUSESTATUSTYPE_MOUSECLICK_BATTLEMONSTER", 12},
                                          {"MOUSESTATUSTYPE_MOUSEON_CHAR", 13},
                                          {"MOUSESTATUSTYPE_VEHICLE", 14}};

// A numbering of its own, apart from the CHARTYPE globals. Only the pet has the same value, 2, in
// both; the player is 1 here and 0 there, so one cannot be passed where the other is expected.
constexpr Constant kBattleChars[] = {
    {"BATTLECHAR_MOB", 0}, {"BATTLECHAR_PLAYER", 1}, {"BATTLECHAR_PET", 2}};

// The action 3, standing in battle, is the plain global
// "CHARACTION_STAND_BATTLE".
constexpr Constant kCharActions[] = {{"CHARACTION_ATTACKED", 6},
                                     {"CHARACTION_ATTACKED_BACK1", 33},
                                     {"CHARACTION_ATTACKED_BACK2", 34}};

// Values 0 to 3, one for each list. They stay clear of the ways to add a temporary friend in the
// next table, which lie between 100 and 102.
constexpr Constant kSocialLists[] = {
    {"LB_FRIEND", 0}, {"LB_FRIEND_TMP", 1}, {"LB_BLACKLIST", 2}, {"LB_ENEMY", 3}};

// Stored in this order: the values descend.
constexpr Constant kTemporaryFriendWays[] = {
    {"ADD_CHAT", 102}, {"ADD_TEAM", 101}, {"ADD_TRADE", 100}};

// These are menu entries, not list numbers: CLK_BLACKLIST is 1 while LB_BLACKLIST is 2, and
// CLK_FRIEND is 2 while LB_FRIEND is 0. A script has to translate between the two tables.
constexpr Constant kPopMenuEvents[] = {
    {"CLK_INVITE", 0}, {"CLK_BLACKLIST", 1},   {"CLK_FRIEND", 2},    {"CLK_MSG", 3},
    {"CLK_DEL", 4},    {"CLK_CHAT_FRIEND", 5}, {"CLK_VISIT_HOME", 6}};

// Eight modes, 0 to 7, followed by their count. A new mode takes the value 8 and raises
// MOVEMODE_COUNT to 9; placing it earlier would renumber the modes after it.
constexpr Constant kMoveModes[] = {
    {"MOVEMODE_WALK", 0},    {"MOVEMODE_RUN", 1},       {"MOVEMODE_FLY", 2},
    {"MOVEMODE_JUMP", 3},    {"MOVEMODE_SWIM", 4},      {"MOVEMODE_ROTATE", 5},
    {"MOVEMODE_REVERSE", 6}, {"MOVEMODE_BATTLERUN", 7}, {"MOVEMODE_COUNT", 8}};

// A table with a single field, so scripts read SPEEDBAR_REF_TYPE.SPEEDBAR_SKILL and not a plain
// global. Its value is 1; 0 has no name.
constexpr Constant kSpeedBarRefTypes[] = {{"SPEEDBAR_SKILL", 1}};

// 12 has no name.
constexpr Constant kLinkTypes[] = {
    {"LINK_PLAYER_NAME", 1},  {"LINK_CHANNEL", 2},    {"LINK_ITEM", 3},
    {"LINK_PET", 4},          {"LINK_MERCENARY", 5},  {"LINK_TASK", 6},
    {"LINK_MOVETO_NPC", 7},   {"LINK_MOVETO_MOB", 8}, {"LINK_MOVETO_POS", 9},
    {"LINK_MOVETO_ITEM", 10}, {"LINK_TASK_NAME", 11}, {"LINK_ITEM_MOVETO_NPC", 13},
    {"LITTLE_HELP_LINK", 14}};

// Five pages, 0 to 4, and their count as the last row. The count has to grow with each new page,
// or a script that loops up to it misses the new one.
constexpr Constant kRolePages[] = {{"DGR_EQUIP", 0},      {"DGR_PET", 1},
                                   {"DGR_REPUTATION", 2}, {"DGR_BELIEVER", 3},
                                   {"DGR_TITLE", 4},      {"DIALOG_GROUP_ROLE_NUM", 5}};

// Three pages, 0 to 2, then the count 3. Page numbers start at 0 again in each dialog group, so a
// number means nothing without its table: 1 is DGS_PROFESSION here and DGR_PET among the role
// pages.
constexpr Constant kSkillPages[] = {{"DGS_RACE_SKILL", 0},
                                    {"DGS_PROFESSION", 1},
                                    {"DGS_PAGE_EMOTE", 2},
                                    {"DIALOG_GROUP_SKILL_NUM", 3}};

// Four states, 0 to 3, and CHECKERROR far away at 255, so a test for a state up to 3 leaves the
// error out. Scripts must compare with the names: Lua takes 0 as true, so NOT_COMPLETE used as a
// bare condition would pass.
constexpr Constant kTaskStates[] = {{"NOT_COMPLETE", 0},
                                    {"COMPLETE", 1},
                                    {"DEFEATED", 2},
                                    {"ALREADY_COMPLETE", 3},
                                    {"CHECKERROR", 255}};

// Ten occasions numbered from 1 to 10, with no name for 0 and no row for the count.
constexpr Constant kSpeakOccasions[] = {{"SPEAK_RANDSPEAK", 1},   {"SPEAK_ATKSPEAK", 2},
                                        {"SPEAK_SPELLSPEAK", 3},  {"SPEAK_HURTSPEAK", 4},
                                        {"SPEAK_CRTATKSPEAK", 5}, {"SPEAK_CRTATKHURTSPEAK", 6},
                                        {"SPEAK_RUNSPEAK", 7},    {"SPEAK_WALKSPEAK", 8},
                                        {"SPEAK_DIESPEAK", 9},    {"SPEAK_IDLESPEAK", 10}};

// Only INWATER_NONE is 0, so a test for values above 0 covers the other four states.
// INWATER_NOSWIM, 2, lies between TREAD and SWIM, so a test for 2 and above does not mean
// swimming.
constexpr Constant kInWaterStates[] = {{"INWATER_NONE", 0},
                                       {"INWATER_TREAD", 1},
                                       {"INWATER_NOSWIM", 2},
                                       {"INWATER_SWIM", 3},
                                       {"INWATER_DIVE", 4}};

// Each row joins the table name that scripts see to its rows, and the two names can differ:
// kRecipeLimits is reached as RARE1, kSocialLists as SOCIAL_SELECTED and kTemporaryFriendWays as
// TMP_ADD_EVENT. For example, WEAPON_TYPE.WEAPON_2H reads 2. An array that no row lists never
// reaches the scripts.
constexpr Family kEnumerationTables[] = {{"NMSGTYPE", Store::Raw, kMessageTypes},
                                         {"CLIENT_CUSTOM_EVENT", Store::Raw, kCustomEvents},
                                         {"RARE1", Store::Raw, kRecipeLimits},
                                         {"WEAPON_TYPE", Store::Raw, kWeaponTypes},
                                         {"ARMOR_TYPE", Store::Raw, kArmorTypes},
                                         {"GUIEVENT", Store::Raw, kGuiEvents},
                                         {"COMPOSITE_MODE", Store::Raw, kCompositeModes},
                                         {"MOUSECONTROLTYPE", Store::Raw, kMouseControlTypes},
                                         {"MOUSESTATUSTYPE", Store::Raw, kMouseStatusTypes},
                                         {"BATTLECHAR", Store::Raw, kBattleChars},
                                         {"CHARACTION", Store::Raw, kCharActions},
                                         {"SOCIAL_SELECTED", Store::Raw, kSocialLists},
                                         {"TMP_ADD_EVENT", Store::Raw, kTemporaryFriendWays},
                                         {"POPMENU_EVENT", Store::Raw, kPopMenuEvents},
                                         {"MOVEMODE", Store::Raw, kMoveModes},
                                         {"SPEEDBAR_REF_TYPE", Store::Raw, kSpeedBarRefTypes},
                                         {"LINKTYPE", Store::Raw, kLinkTypes},
                                         {"DIALOG_GROUP_ROLE", Store::Raw, kRolePages},
                                         {"DIALOG_GROUP_SKILL", Store::Raw, kSkillPages},
                                         {"TASK_STATE", Store::Raw, kTaskStates},
                                         {"CHARLOOK_SPEAK", Store::Raw, kSpeakOccasions},
                                         {"IN_WATER_STATE", Store::Raw, kInWaterStates}};
// Stops the build when a row is lost or added without changing the number. It does not notice a
// wrong table name or a row that points to the wrong array.
static_assert(std::size(kEnumerationTables) == 22);

// Plain assignments into the globals table.
constexpr Constant kGlobalConstants[] = {{"FUNC_CONDITION_ALL", 0},
                                         {"FUNC_CONDITION_USER", 1},
                                         {"FUNC_CONDITION_TARGET", 2},
                                         {"FUNC_SKILLCONDITION_ALL", 0},
                                         {"FUNC_SKILLCONDITION_USER", 1},
                                         {"FUNC_SKILLCONDITION_TARGET", 2},
                                         {"CHARTYPE_PLAYER", 0},
                                         {"CHARTYPE_USER", 1},
                                         {"CHARTYPE_PET", 2},
                                         {"CHARTYPE_NPC", 3},
                                         {"CHARTYPE_NPCCORPSE", 4},
                                         {"CHARTYPE_MONSTER", 5},
                                         {"CHARTYPE_LANSQUENET", 6},
                                         {"CHARTYPE_MERCENARY", 7},
                                         {"CHARTYPE_VEHICLE", 8},
                                         {"MOVESPEED_STANDARD", 1024},
                                         {"CHARACTION_STAND_BATTLE", 3},
                                         {"EFFPOS_CENTER", 0},
                                         {"EFFPOS_HEAD", 1},
                                         {"EFFPOS_FOOT", 2},
                                         {"EFFPOS_FRONT", 3},
                                         {"EFFPOS_HAND_RIGHT", 4},
                                         {"EFFPOS_HAND_LEFT", 5},
                                         {"EFFPOS_FOOT_RIGHT", 6},
                                         {"EFFPOS_FOOT_LEFT", 7},
                                         {"EFFPOS_MOUTH", 8},
                                         {"SOUND_DUEL_START", 60},
                                         {"SOUND_DUEL_SUCCEED", 61},
                                         {"SOUND_DUEL_FAILED", 62},
                                         {"TITLECONDITION_COUNT", 2},
                                         {"TITLE_NUM", 255},
                                         {"USER_DOT_SIZE", 12},
                                         {"NPC_DOT_SIZE", 10},
                                         {"USER_DOT_KEY", -3}};

// Values 0 to 5, with TASK_SHOW_TYPE_ALL as a row of its own ahead of the five kinds. The table's
// name is repeated in its fields, so a script writes TASK_SHOW_TYPE.TASK_SHOW_TYPE_GUIDE to get 4.
constexpr Constant kTaskShowTypes[] = {
    {"TASK_SHOW_TYPE_ALL", 0},     {"TASK_SHOW_TYPE_PLOT_MAIN", 1}, {"TASK_SHOW_TYPE_PLOT_LINE", 2},
    {"TASK_SHOW_TYPE_CLASSES", 3}, {"TASK_SHOW_TYPE_GUIDE", 4},     {"TASK_SHOW_TYPE_EVERYDAY", 5}};

// Both values count as true in Lua, the 0 included, so scripts have to compare with the names
// instead of testing the value itself.
constexpr Constant kTaskAcceptTypes[] = {{"DLG_TASK_ACCEPT_ALREADY", 0},
                                         {"DLG_TASK_ACCEPT_CAN", 1}};

// Kept apart from the tables above because regClientLua stores these two after the plain globals.
// The check for 22 tables does not count them.
constexpr Family kTaskTables[] = {{"TASK_SHOW_TYPE", Store::Raw, kTaskShowTypes},
                                  {"DLG_TASK_ACCEPT_TYPE", Store::Raw, kTaskAcceptTypes}};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it
// and nothing is copied.
std::span<const Family> clientEnumerationTables() { return kEnumerationTables; }
// These names share Lua's globals with the table names, so a new one must differ from both kinds.
// Several names may have one value, as FUNC_CONDITION_ALL and CHARTYPE_PLAYER are both 0, and a
// value may be negative, as USER_DOT_KEY is -3.
std::span<const Constant> clientGlobalConstants() { return kGlobalConstants; }
// Goes through the same storeFamilies call as the enumeration tables, so a further quest table
// needs only a row in kTaskTables.
std::span<const Family> clientTaskTables() { return kTaskTables; }

}  // namespace cvbind
