// The values of the large constant set, one array per family; see
// game_constants.h for how they are stored.
#include "constants/game_constant_data.h"

namespace zephrin::constants {
namespace {

// Globals stored before the first table.
constexpr Constant kLeadingGlobals[] = {{"MAX_MONEY_ONBODY", 10000000},
                                        {"MAX_MONEY_INBANK", 20000000},
                                        {"ROLE_GUILDEXP_MAX", 99999999},
                                        {"ROLE_GUILDRP_MAX", 1000000000},
                                        {"ROLE_REPUTATION_MIN", -65536},
                                        {"ROLE_REPUTATION_MAX", 65536},
                                        {"MAX_BATTLE_ROLE", 30},
                                        {"MAX_RAGE", 3000},
                                        {"FUNC_ITEM_USER_BATTLECHAR_MOB", 0},
                                        {"FUNC_ITEM_USER_BATTLECHAR_PLAYER", 1},
                                        {"FUNC_ITEM_USER_BATTLECHAR_PET", 2},
                                        {"FUNC_ITEM_USE_TARGET_SELF", 0},
                                        {"FUNC_ITEM_USE_TARGET_PLAYER", 1},
                                        {"FUNC_ITEM_USE_TARGET_NPC", 2},
                                        {"FUNC_ITEM_USE_TARGET_ITEM", 3},
                                        {"FUNC_ITEM_USE_TARGET_EQUIP", 4},
                                        {"FUNC_ITEM_USE_TARGET_PET", 5},
                                        {"FUNC_ITEM_USE_TARGET_MONSTER", 6},
                                        {"FUNC_ITEM_USE_TARGET_PET_OTHER", 7},
                                        {"FUNC_ITEM_USE_TARGET_SKILL", 8},
                                        {"SKILLPROPERTY_PASSIVE", 1},
                                        {"SKILLPROPERTY_UNIQUE", 2},
                                        {"SKILLPROPERTY_PRIOR_FUNC1", 4},
                                        {"SKILLPROPERTY_AURA1", 16},
                                        {"SKILLPROPERTY_AURA2", 32},
                                        {"SKILLPROPERTY_PRIOR_FUNC2", 64},
                                        {"SKILLPROPERTY_PRIOR_FUNC3", 128},
                                        {"SKILLPROPERTY_NO_NORMAL", 256},
                                        {"SKILLPROPERTY_AUTO_REPEAT", 512},
                                        {"SKILLPROPERTY_PRIOR", 196},
                                        {"NEEDOCCASION_NONE", 0},
                                        {"NEEDOCCASION_BATTLE", 1},
                                        {"NEEDOCCASION_NORMAL", 2},
                                        {"NEEDOCCASION_ALL", 3},
                                        {"NEEDOCCASION_DEAD", 4},
                                        {"TARGETSORT_AUTO", 1},
                                        {"TARGETSORT_ALL", 2},
                                        {"TARGETSORT_HOSTILE", 4},
                                        {"TARGETSORT_NEUTRAL", 8},
                                        {"TARGETSORT_FRIENDLY", 16},
                                        {"TARGETSORT_SELFONLY", 32},
                                        {"TARGETSORT_NOTSELF", 64},
                                        {"TARGETSORT_ITEM", 128},
                                        {"TARGETSORT_SKILL", 256},
                                        {"TARGETSORT_EQUIP", 512},
                                        {"TARGETTYPE_DEAD", 1},
                                        {"TARGETTYPE_PLAYER", 2},
                                        {"TARGETTYPE_BATTLEPET", 4},
                                        {"TARGETTYPE_MERCENARY", 8},
                                        {"TARGETTYPE_SUMMONED", 16},
                                        {"TARGETTYPE_ORNAMENTALPET", 32},
                                        {"TARGETTYPE_NPC", 64},
                                        {"TAEGETTYPE_CORPSE", 128},
                                        {"TARGETTYPE_SOUL", 256},
                                        {"TARGETTYPE_DEBRIS", 512},
                                        {"TARGETTYPE_MONSTER", 1024},
                                        {"TARGETTYPE_VEHICLE", 4096},
                                        {"TRADE_MODEL_CONSUME", 11},
                                        {"SKILLTYPE_ATTACK_MELEE", 3},
                                        {"SKILLTYPE_ATTACK_RANGE", 4},
                                        {"SKILLTYPE_DEBUFF", 2},
                                        {"SKILLFUNC_COUNT", 3},
                                        {"TITLEFUNC_COUNT", 3},
                                        {"FUNC_NONE", 0},
                                        {"ITEM_CONDITION_COUNT", 3},
                                        {"ITEM_FUNC_COUNT", 8},
                                        {"EQUIP_HOLE_COUNT", 4},
                                        {"GEM_MAX_NUMBER", 513},
                                        {"PRO_BASE_COUNT", 4},
                                        {"INVENTORY_BASE_COUNT", 30},
                                        {"MAX_PETSKILL_NUM", 10},
                                        {"MAX_MOB_SKILL", 8},
                                        {"MAX_VEHICLE_SKILL", 8},
                                        {"TEAMMEMBER_COUNT", 5},
                                        {"MAX_PETINITSKILL", 3},
                                        {"MAX_PET_FAITH", 1000},
                                        {"MAX_SEAT_COUNT", 10},
                                        {"NREGENERATION", 2000}};

constexpr Constant kItembind[] = {
    {"NOTHINGBIND", 0}, {"BINDED", 4}, {"OBTAINBIND", 3}, {"EQUIPEDBIND", 1}, {"USEEDBIND", 2}};

constexpr Constant kEquipSet[] = {{"EQUIP_SET_BATTLE", 0}, {"EQUIP_SET_FD", 1}};

constexpr Constant kEquipSetAfter[] = {{"ITEM_SET_MAX_COUNT", 5, Store::Raw}};

constexpr Constant kViptype[] = {{"VIPTYPE_HP", 0},
                                 {"VIPTYPE_MP", 1},
                                 {"VIPTYPE_DOUBLEEXP_A", 2},
                                 {"VIPTYPE_DOUBLEEXP_B", 3},
                                 {"VIPTYPE_DOUBLEEXP_C", 4},
                                 {"VIPTYPE_DOUBLEITEM_A", 5},
                                 {"VIPTYPE_DOUBLEITEM_B", 6},
                                 {"VIPTYPE_DOUBLEITEM_C", 7},
                                 {"VIPTYPE_PK", 8},
                                 {"VIPTYPE_EXTRA_INV_ROOM", 9},
                                 {"VIPTYPE_EXTRA_BANK_ROOM", 10},
                                 {"VIPTYPE_EXTRA_PET_ROOM", 11},
                                 {"VIPTYPE_EXTRA_SKILL_ROOM", 12},
                                 {"VIPTYPE_PET_HP_MP_BUFFER", 13},
                                 {"VIPTYPE_NOT_TO_DIE", 14},
                                 {"VIPTYPE_EXTRA_PET_EXP_A", 15},
                                 {"VIPTYPE_EXTRA_PET_EXP_B", 16},
                                 {"VIPTYPE_EXTRA_PET_EXP_C", 17},
                                 {"VIPTYPE_MEET_ENEMY_RATE", 18},
                                 {"VIPTYPE_FISHING_EFFICIENCY", 19},
                                 {"VIPTYPE_HERBALISM_EFFICIENCY", 20},
                                 {"VIPTYPE_MINING_EFFICIENCY", 21},
                                 {"VIPTYPE_COOKING_EFFICIENCY", 22},
                                 {"VIPTYPE_BLACKSMITHING_EFFICIENCY", 23},
                                 {"VIPTYPE_TAILORING_EFFICIENCY", 24},
                                 {"VIPTYPE_EXTRA_EQUIP_EFFECT", 25},
                                 {"VIPTYPE_EXTRA_POINT", 26},
                                 {"VIPTYPE_TELEPORT_POINT", 27},
                                 {"VIPTYPE_EXTRA_STRENGTH", 28},
                                 {"VIPTYPE_EXTRA_VITALITY", 29},
                                 {"VIPTYPE_EXTRA_AGILITY", 30},
                                 {"VIPTYPE_EXTRA_INTELLECT", 31},
                                 {"VIPTYPE_EXTRA_HP_LIMIT", 32},
                                 {"VIPTYPE_EXTRA_MP_LIMIT", 33},
                                 {"VIPTYPE_EXTRA_CRITICAL_HIT_RATE", 34},
                                 {"VIPTYPE_EXTRA_VELOCITY", 35},
                                 {"VIPTYPE_MP_GATHER", 36}};

constexpr Constant kEnumrace[] = {
    {"RACE_NONE", 0},       {"RACE_HUMANS", 1},      {"RACE_VAMPIRES", 2},
    {"RACE_WEREWOLVS", 4},  {"RACE_DEMONS", 8},      {"RACE_BEASTS", 16},
    {"RACE_FELBEASTS", 32}, {"RACE_HUMANOIDS", 64},  {"RACE_ELEMENTALS", 128},
    {"RACE_UNDEAD", 256},   {"RACE_DRAGONKIN", 512}, {"RACE_MACHINE", 1024}};

constexpr Constant kEnumclasses[] = {{"CLASSES_WARRIOR", 1},
                                     {"CLASSES_MAGE", 2},
                                     {"CLASSES_PRIEST", 4},
                                     {"CLASSES_ROGUE", 8},
                                     {"CLASSES_NONE", 0}};

constexpr Constant kEnummob[] = {{"MOB_NONE", 0},  {"MOB_NORMAL", 1}, {"MOB_RARE", 2},
                                 {"MOB_ELITE", 3}, {"MOB_CHIEF", 4},  {"MOB_BOSS", 5},
                                 {"MOB_LEADER", 6}};

constexpr Constant kEquiptype[] = {
    {"EQUIP_HELM", 0},    {"EQUIP_SHOULDER", 1}, {"EQUIP_BODY", 2},   {"EQUIP_HAND", 3},
    {"EQUIP_WAIST", 4},   {"EQUIP_BACK", 5},     {"EQUIP_FOOT", 6},   {"EQUIP_WEAPON", 7},
    {"EQUIP_OFFHAND", 8}, {"EQUIP_NECKLACE", 9}, {"EQUIP_RING1", 10}, {"EQUIP_RIDE", 11},
    {"EQUIP_HOLY1", 12},  {"EQUIP_HOLY2", 13},   {"EQUIP_COUNT", 14}};

constexpr Constant kItemfunc[] = {{"FUNC_QUALITY", 61},
                                  {"FUNC_HOLE", 62},
                                  {"FUNC_EMBED_GEM", 63},
                                  {"FUNC_EXTRA_UPGRADE_LUCK", 96},
                                  {"FUNC_EXTRA_MAKE_HOLE_LUCK", 97},
                                  {"FUNC_EXTRA_EMBED_LUCK", 98},
                                  {"FUNC_SAFE_UPGRADE", 101},
                                  {"FUNC_SAFE_MAKING_HOLE", 107},
                                  {"FUNC_SAFE_EMBEDDING", 108},
                                  {"FUNC_VIP_BREAK_GUARD", 132},
                                  {"FUNC_RIDE_USE_SKILL", 438},
                                  {"FUNC_ITEM_BINDFREE", 143},
                                  {"FUNC_ITEM_IDENTIFY", 144},
                                  {"FUNC_SKILL_ADDPRO", 145},
                                  {"FUNC_EQUIP_DATAEXT", 1},
                                  {"FUNC_USE_ATK_P", 16},
                                  {"FUNC_USE_ATK_M", 17},
                                  {"FUNC_USE_CURE", 18},
                                  {"FUNC_USE_ADDMP", 19},
                                  {"FUNC_USE_ADDRAGE", 20},
                                  {"FUNC_USE_ADDBUFF", 21},
                                  {"FUNC_USE_DISPEL", 22},
                                  {"FUNC_USE_REVIVE", 23},
                                  {"FUNC_USE_ADDBUFFSELF", 24},
                                  {"FUNC_USE_SKILL", 25},
                                  {"FUNC_USE_ATK_P_CURHP", 26},
                                  {"FUNC_USE_ATK_P_ANTIDEFEND", 27},
                                  {"FUNC_USE_SUMMONMOB", 28},
                                  {"FUNC_USE_ATK", 29},
                                  {"FUNC_USE_TAME", 30},
                                  {"FUNC_EXECUTE_LUA", 100},
                                  {"FUNC_EXECUTE_LUA_SKILL", 137},
                                  {"FUNC_BATTLE_DEAD", 150},
                                  {"FUNC_BATTLE_DODGE", 151},
                                  {"FUNC_BATTLE_BLOCK", 152},
                                  {"FUNC_BATTLE_MIRROR", 153},
                                  {"FUNC_BATTLE_CRTATK", 154},
                                  {"FUNC_BATTLE_COATK", 155},
                                  {"FUNC_BATTLE_CRTATK_M", 159},
                                  {"FUNC_BATTLE_ATK_PROTECTOR", 160},
                                  {"FUNC_BATTLE_ATKM_PROTECTOR", 161},
                                  {"FUNC_BATTLE_DEAD_IMMEDIATELY", 162},
                                  {"FUNC_BATTLE_SHOW_STRING", 163},
                                  {"FUNC_ADDBUFF_FAILED", 183},
                                  {"FUNC_MANAREDUCE", 400},
                                  {"FUNC_LIFELEECH", 401},
                                  {"FUNC_MANALEECH", 402},
                                  {"FUNC_SUCKLIFE", 403},
                                  {"FUNC_SUCKMANA", 404},
                                  {"FUNC_SHEILDLIFE", 405},
                                  {"FUNC_SHEILDMANA", 406},
                                  {"FUNC_HPRESTORE", 407},
                                  {"FUNC_MPRESTORE", 408},
                                  {"FUNC_MULTIATK", 409},
                                  {"FUNC_CHASEATK", 410},
                                  {"FUNC_GETGOLD", 156},
                                  {"FUNC_BATTLE_ABSORB", 184},
                                  {"FUNC_RETURN_HOME", 418},
                                  {"FUNC_BATTLE_PURLOIN", 164},
                                  {"FUNC_BATTLE_ABENDURE", 165},
                                  {"FUNC_BATTLE_LOSSLIFE", 166},
                                  {"FUNC_BATTLE_RACEDAMN", 167},
                                  {"FUNC_BATTLE_LIFEPROTECT", 168},
                                  {"FUNC_BATTLE_DEATHSKILL", 169},
                                  {"FUNC_BATTLE_ROUNDEFF", 170},
                                  {"FUNC_BATTLE_DEAINGLIVE", 171},
                                  {"FUNC_BATTLE_ATTACKSKILL", 172},
                                  {"FUNC_BATTLE_BEATKEDSKILL", 173},
                                  {"FUNC_BATTLE_DIE_WITHME", 174},
                                  {"FUNC_BATTLE_AFFECT_TARGET", 175},
                                  {"FUNC_BATTLE_POISON", 181},
                                  {"FUNC_BATTLE_SOULINGEST", 182},
                                  {"FUNC_SKILL_SUCK", 142},
                                  {"FUNC_BATTLE_ADDBUFFSELF_ROUNDEND", 176},
                                  {"FUNC_ATK_WIND", 177},
                                  {"FUNC_ATK_WATER", 178},
                                  {"FUNC_ATK_FIRE", 179},
                                  {"FUNC_ATK_THUNDER", 180},
                                  {"FUNC_COMBAT_LIGHT", 411},
                                  {"FUNC_COMBAT_DARK", 412},
                                  {"FUNC_COMBAT_CUREMANA", 413},
                                  {"FUNC_COMBAT_CUREENERGY", 414},
                                  {"FUNC_COMBAT_DEBUFF", 415},
                                  {"FUNC_COMBAT_MISS", 416},
                                  {"FUNC_ENERGYLEECH", 417},
                                  {"FUNC_HORSE_SPEED", 420},
                                  {"FUNC_MODIFY_CD", 421},
                                  {"FUNC_MERCENARY_BOUND", 422},
                                  {"FUNC_ACTIVE_NAME", 426},
                                  {"FUNC_MIN_REDUCE_QUALITY", 427},
                                  {"FUNC_UPGRADE_COST_CUT", 428},
                                  {"FUNC_NOT_TO_DIE", 103},
                                  {"FUNC_MAX", 443}};

constexpr Constant kFuncaffectmode[] = {{"FUNCAFFECTMODE_INC_ABS", 0},
                                        {"FUNCAFFECTMODE_INC_PERCENT", 1},
                                        {"FUNCAFFECTMODE_DEC_ABS", 2},
                                        {"FUNCAFFECTMODE_DEC_PERCENT", 3}};

constexpr Constant kCondition[] = {
    {"CONDITION_STR", 14}, {"CONDITION_VIT", 15},        {"CONDITION_INT", 16},
    {"CONDITION_AGI", 17}, {"CONDITION_LEVEL", 1},       {"CONDITION_JOB", 2},
    {"CONDITION_SEX", 3},  {"CONDITION_REPUTATION", 37}, {"CONDITION_REPUTATION_RANK", 38}};

constexpr Constant kPlayerProperty[] = {
    {"PRO_STR", 0},         {"PRO_VIT", 1},        {"PRO_AGI", 2},       {"PRO_INT", 3},
    {"PRO_STA", 4},         {"PRO_ATK", 5},        {"PRO_DEF", 6},       {"PRO_MATK", 7},
    {"PRO_MDEF", 8},        {"PRO_VEL", 9},        {"PRO_HIT", 10},      {"PRO_DODGE", 11},
    {"PRO_CSTRIKE", 12},    {"PRO_CRTATK", 13},    {"PRO_BLOCK", 14},    {"PRO_POINT", 15},
    {"PRO_DB_STR", 16},     {"PRO_DB_VIT", 17},    {"PRO_DB_AGI", 18},   {"PRO_DB_STA", 19},
    {"PRO_DB_INT", 20},     {"PRO_LVL", 21},       {"PRO_EXP", 22},      {"PRO_HP", 23},
    {"PRO_MP", 24},         {"PRO_EP", 63},        {"PRO_HPMAX", 25},    {"PRO_MPMAX", 26},
    {"PRO_ATKTYPE", 27},    {"PRO_DEFTYPE", 28},   {"PRO_COATK", 29},    {"PRO_LUCK", 30},
    {"PRO_RAGE", 31},       {"PRO_RAGE", 31},      {"PRO_RACE", 32},     {"PRO_RACE", 32},
    {"PRO_FULL", 33},       {"PRO_FAITH", 34},     {"PRO_EX_DMG_P", 35}, {"PRO_EX_DMG_M", 36},
    {"PRO_EX_CURE", 37},    {"PRO_SF_DMG_P", 38},  {"PRO_SF_DMG_M", 39}, {"PRO_SF_CURE", 40},
    {"PRO_TITLE", 41},      {"PRO_JOB", 42},       {"PRO_REBIRTH", 43},  {"PRO_Q5_DMG_P", 44},
    {"PRO_WEAPONTYPE", 45}, {"PRO_MOVESPEED", 46}, {"PRO_HP_REGEN", 66}, {"PRO_MP_REGEN", 67},
    {"PRO_EP_REGEN", 68},   {"PRO_RAGE_REGEN", 69}};

constexpr Constant kBufftype[] = {
    {"BUFFTYPE_SELF", 0},   {"BUFFTYPE_OFFENCE", 1}, {"BUFFTYPE_DEFENCE", 2},
    {"BUFFTYPE_DEBUFF", 3}, {"BUFFTYPE_CONTROL", 4}, {"BUFFTYPE_AURA1", 5},
    {"BUFFTYPE_AURA2", 6},  {"BUFFTYPE_DMG", 7},     {"BUFFTYPE_COUNT", 8}};

constexpr Constant kSkillcommon[] = {
    {"SKILLCOMMON_NONE", 0},        {"SKILLCOMMON_MELEE", 1},       {"SKILLCOMMON_RANGE", 2},
    {"SKILLCOMMON_DEFENCE", 3},     {"SKILLCOMMON_PROTECT", 4},     {"SKILLCOMMON_SUMMONPET", 5},
    {"SKILLCOMMON_CALLBACKPET", 6}, {"SKILLCOMMON_ESCAPE", 7},      {"SKILLCOMMON_ITEM", 8},
    {"SKILLCOMMON_TAMEPET", 9},     {"SKILLCOMMON_AUTOREVIVE", 10}, {"SKILLCOMMON_COUNT", 11}};

constexpr Constant kMobtalkcondition[] = {
    {"MOBTALKCONDITION_ATKSTART", 0},      {"MOBTALKCONDITION_ATKESC", 1},
    {"MOBTALKCONDITION_ATKCO", 2},         {"MOBTALKCONDITION_ATKCRT", 3},
    {"MOBTALKCONDITION_ATKTARGETDEAD", 4}, {"MOBTALKCONDITION_DEFSTART", 5},
    {"MOBTALKCONDITION_DEFHP25", 6},       {"MOBTALKCONDITION_DEFCOUNTER", 7}};

constexpr Constant kSkilltype[] = {
    {"SKILLTYPE_BUFF", 0},         {"SKILLTYPE_CURE", 1},         {"SKILLTYPE_DEBUFF", 2},
    {"SKILLTYPE_ATTACK_MELEE", 3}, {"SKILLTYPE_ATTACK_RANGE", 4}, {"SKILLTYPE_SUMMON", 5},
    {"SKILLTYPE_REVIVE", 6},       {"BUFFFUNC_NONE", 0},          {"BUFFFUNC_DATAEXT", 1},
    {"BUFFFUNC_DODGE_ZERO", 2},    {"BUFFFUNC_SKILL_FREE", 3},    {"BUFFFUNC_PROTECT", 4},
    {"BUFFFUNC_CRAZY", 5},         {"BUFFFUNC_SLEEP", 6},         {"BUFFFUNC_CURE", 7},
    {"BUFFFUNC_DMG", 8},           {"BUFFFUNC_ADDMP", 9},         {"BUFFFUNC_INVINCIBLE", 10},
    {"BUFFFUNC_MIRROR_P", 11},     {"BUFFFUNC_MIRROR_M", 12},     {"BUFFFUNC_TAUNT", 13},
    {"BUFFFUNC_MULTI_ATTACK", 14}, {"BUFFFUNC_LIFELEECH", 15},    {"BUFFFUNC_MANALEECH", 16},
    {"BUFFFUNC_ESCAPE_FAIL", 17},  {"BUFFFUNC_STUN", 18},         {"BUFFFUNC_IMMUNIT_P", 19},
    {"BUFFFUNC_IMMUNIT_M", 20},    {"BUFFFUNC_DEFEND", 21},       {"BUFFFUNC_SILENCE", 22},
    {"BUFFFUNC_FREEZE", 23},       {"BUFFFUNC_LULL", 24},         {"BUFFFUNC_MANAREDUCE", 25},
    {"BUFFFUNC_SUCKLIFE", 26},     {"BUFFFUNC_SUCKMANA", 27},     {"BUFFFUNC_RUNAWAY", 28},
    {"BUFFFUNC_SHEILDLIFE", 29},   {"BUFFFUNC_SHEILDMANX", 30},   {"BUFFFUNC_COSPLAY", 31},
    {"BUFFFUNC_FAKEDIR", 32},      {"BUFFFUNC_ADELOMORPHIC", 33}, {"BUFFFUNC_ATTACKHIM", 34},
    {"BUFFFUNC_HP_RESTORE", 35},   {"BUFFFUNC_MP_RESTORE", 36},   {"BUFFFUNC_POISON", 41},
    {"BUFFFUNC_WIND", 37},         {"BUFFFUNC_WATER", 38},        {"BUFFFUNC_FIRE", 39},
    {"BUFFFUNC_THUNDER", 40},      {"BUFFFUNC_TYPECOUNT", 42}};

constexpr Constant kSkilltypeAfter[] = {{"BUFFFUNC_COUNT", 3},
                                        {"MOBTYPE_NORMAL", 1},
                                        {"MOBTYPE_BABY", 2},
                                        {"MOBTYPE_RARE", 3},
                                        {"MOBTYPE_CAPTAIN", 4},
                                        {"MOBTYPE_ELITE", 5},
                                        {"MOBTYPE_BOSS", 6},
                                        {"MOBTYPE_VIP", 255},
                                        {"SKILLRANGE_TARGET0", 0},
                                        {"SKILLRANGE_TARGET_ALL", 1},
                                        {"SKILLRANGE_TARGET4", 2},
                                        {"SKILLRANGE_TARGET6", 3},
                                        {"SKILLRANGE_TARGET7", 14},
                                        {"SKILLRANGE_TARGET8", 4},
                                        {"SKILLRANGE_TARGET9", 15},
                                        {"SKILLRANGE_TARGET_RAND1", 5},
                                        {"SKILLRANGE_TARGET_RAND2", 6},
                                        {"SKILLRANGE_TARGET_RAND3", 7},
                                        {"SKILLRANGE_TARGET_RAND4", 8},
                                        {"SKILLRANGE_TARGET_RAND5", 9},
                                        {"SKILLRANGE_TARGET_RAND6", 16},
                                        {"SKILLRANGE_TARGET_RAND7", 17},
                                        {"SKILLRANGE_TARGET_RAND8", 18},
                                        {"SKILLRANGE_TARGET_COLUMN", 10},
                                        {"SKILLRANGE_TARGET_ROW", 11},
                                        {"SKILLRANGE_TARGET_ROW1", 12},
                                        {"SKILLRANGE_ALL", 13}};

constexpr Constant kSkilleffectMedia[] = {{"NONE", 0}, {"ITEM", 2}, {"SKILL", 1}, {"BUFF", 3}};

constexpr Constant kTradeModel[] = {{"GETFROM_UNKNOWN", 0},   {"GET_FROM_QUEST", 2},
                                    {"BUY_FROM_NPC", 1},      {"GET_BY_KILLING_MONSTER", 3},
                                    {"GET_FROM_ITEMBOX", 17}, {"P2P_TRADE", 8},
                                    {"FROM_GM", 7},           {"FROM_ENCOURAGE", 64},
                                    {"SELL_TO_NPC", 9},       {"QUEST_CONSUME", 12},
                                    {"TRADE_MODEL_END", 67},  {"ITEM_DEGRADE_FMT", 59},
                                    {"GET_FROM_MANOR", 65},   {"GET_BY_USE_ITEM", 66}};

constexpr Constant kTradeModelAfter[] = {
    {"LUA_BUFFER_FUNC_PLAYER", 0},      {"LUA_BUFFER_FUNC_PET", 1},
    {"LUA_BUFFER_FUNC_LANSQUENET", 2},  {"MAX_ROLEPET_NUM_PET", 20},
    {"MAX_ROLEPET_NUM_LANSQUENET", 20}, {"MAX_ROLEPET_NUM", 41}};

constexpr Constant kErrorCode[] = {{"ERROR_TELEPORT_ASKFORHELP_IN", 251},
                                   {"ERROR_TELEPORT_ASKFORHELP_OUT", 252},
                                   {"TEAMADD_INTEAM", 138},
                                   {"ERROR_NOTCAPTAIN", 54}};

constexpr Constant kQuestAction[] = {
    {"ACCEPT_QUEST", 1}, {"GIVE_UP_QUEST", 2}, {"COMPLETE_QUEST", 3}, {"QUEST_FAILED", 4}};

constexpr Constant kEntityType[] = {{"ENTITY_TYPE_NONE", 0},    {"ENTITY_TYPE_PLAYER", 1},
                                    {"ENTITY_TYPE_NPC", 2},     {"ENTITY_TYPE_PET", 3},
                                    {"ENTITY_TYPE_PET_DLG", 4}, {"ENTITY_TYPE_MONSTER", 5},
                                    {"ENTITY_TYPE_CORPSE", 6},  {"ENTITY_TYPE_MERCENARY", 7},
                                    {"ENTITY_TYPE_VEHICLE", 8}, {"ENTITY_TYPE_MAX", 9}};

constexpr Constant kNpcType[] = {{"NPCTYPE_MOB", 211},
                                 {"NPCTYPE_AGGROMOB", 212},
                                 {"NPCTYPE_AGGROMOB_TEAM", 214},
                                 {"NPCTYPE_RESOURCE_MINE", 101},
                                 {"NPCTYPE_RESOURCE_WOOD", 102},
                                 {"NPCTYPE_RESOURCE_COLLECT", 103},
                                 {"NPCTYPE_RESOURCE_HERB", 104},
                                 {"NPCTYPE_RESOURCE_HARVEST", 105},
                                 {"NPCTYPE_RESOURCE_HUNT", 106},
                                 {"NPCTYPE_RESOURCE_FISH", 107},
                                 {"NPCTYPE_ITEM", 18},
                                 {"NPCTYPE_HORSE", 27},
                                 {"NPCTYPE_GUILD_BUILDING", 30},
                                 {"NPCTYPE_GUILD", 20},
                                 {"NPCTYPE_GUILDFIELD_DOOR", 31},
                                 {"NPCTYPE_BOX", 4},
                                 {"NPCTYPE_GUARD", 40},
                                 {"NPCTYPE_TRAIN_DUMMY", 215}};

constexpr Constant kChattype[] = {{"CHAT_CUR_MAP", 17},      {"CHAT_TEAM", 1},
                                  {"CHAT_GUILD", 2},         {"CHAT_GM_BROADCAST", 16},
                                  {"CHAT_GAMEMANAGER", 7},   {"CHAT_HELP", 18},
                                  {"CHAT_SYSTEM", 10},       {"CHAT_NORMAL", 0},
                                  {"CHAT_PLAYER", 3},        {"CHAT_PLAYER_FEEDBACK", 11},
                                  {"CHAT_PUBLIC", 4},        {"ERROR_TARGET_OFFLINE", 14},
                                  {"CHAT_MASS", 19},         {"CHAT_BUGLE", 5},
                                  {"CHAT_TELL", 6},          {"CHAT_NPC", 8},
                                  {"CHAT_BATTLE", 9},        {"CHAT_P2P", 20},
                                  {"CHAT_P2P_FEEDBACK", 21}, {"CHAT_P2P_OFFLINE", 22}};

constexpr Constant kChattypeAfter[] = {{"PLAYER_CORPSE_DIS_MAX_S", 10}};

constexpr Constant kEntityState[] = {
    {"STATE_INVALID", 1},  {"STATE_IDLE", 2},          {"STATE_CONTROLLED", 3},
    {"STATE_SPELLING", 4}, {"STATE_CASTING", 5},       {"STATE_MELEE_ATTACKING", 6},
    {"STATE_DEAD", 7},     {"STATE_RIDING", 16},       {"STATE_DIALOGNPC", 8},
    {"STATE_TRADE", 9},    {"STATE_STALL", 10},        {"STATE_GATHER", 11},
    {"STATE_SOUL", 12},    {"STATE_DIALOGPLAYER", 14}, {"STATE_HIDE", 15},
    {"STATE_PRAY", 13}};

constexpr Constant kEntityAction[] = {{"ACTION_NORMAL", 0},
                                      {"ACTION_ACTION", 1},
                                      {"ACTION_MOVE", 2},
                                      {"ACTION_DIE", 3},
                                      {"ACTION_RESURRENT", 4},
                                      {"ACTION_SPELL", 5},
                                      {"ACTION_SPELL_CANCEL", 6},
                                      {"ACTION_CAST", 7},
                                      {"ACTION_CAST_CANCEL", 8},
                                      {"ACTION_MELEE_ATTACK", 9},
                                      {"ACTION_MELEE_ATTACK_CANCEL", 10},
                                      {"ACTION_TELEPORT", 11},
                                      {"ACTION_BATTLE", 12},
                                      {"ACTION_USEABILITY", 13},
                                      {"ACTION_RIDE", 14},
                                      {"ACTION_DIALOGNPC", 15},
                                      {"ACTION_DIALOGNPC_CANCEL", 16},
                                      {"ACTION_TRADE", 17},
                                      {"ACTION_TRADEEVENT", 18},
                                      {"ACTION_TRADE_CANCEL", 19},
                                      {"ACTION_STALL", 20},
                                      {"ACTION_STALL_CANCEL", 21},
                                      {"ACTION_MARKET", 22},
                                      {"ACTION_GATHER", 23},
                                      {"ACTION_GATHER_CANCEL", 24},
                                      {"ACTION_LOGINOUT", 25},
                                      {"ACTION_SOUL", 27},
                                      {"ACTION_USE_ITEM", 28},
                                      {"ACTION_MOUNT", 29},
                                      {"ACTION_APPEAR", 30},
                                      {"ACTION_DISAPPEAR", 31},
                                      {"ACTION_PRAY", 36}};

constexpr Constant kReputationRank[] = {
    {"REP_RANK_MIN", 1}, {"REP_HATED", 1},    {"REP_HOSTILE", 2}, {"REP_UNFRIENDLY", 3},
    {"REP_NEUTRAL", 4},  {"REP_FRIENDLY", 5}, {"REP_HONORED", 6}, {"REP_REVERED", 7},
    {"REP_EXALTED", 8},  {"REP_RANK_MAX", 8}};

constexpr Constant kSkilltargetneed[] = {{"SKILL_NOTARGET", 3},    {"SKILL_MANUALTARGET", 1},
                                         {"SKILL_MANUALPOINT", 2}, {"SKILL_CURTARGET", 0},
                                         {"SKILL_MANUALAREAR", 4}, {"SKILL_MANUALDIRECTION", 5},
                                         {"SKILL_TARGETERR", 6}};

constexpr Constant kLootbagattach[] = {{"LOOTBAG_ENTITY", 1}, {"LOOTBAG_NOENTITY", 2}};

constexpr Constant kLootbagattachAfter[] = {{"MAX_SKILL_COUNT", 78},
                                            {"NPC_USER_TYPE_ALL", 0},
                                            {"NPC_USER_TYPE_PLAYER", 1},
                                            {"NPC_USER_TYPE_TEAM", 2},
                                            {"NPC_USER_TYPE_GUILD", 3}};

constexpr Constant kAttackable[] = {{"ATTACKABLE", 0}, {"UNATTACKABLE", 1}};

constexpr Constant kAttackableAfter[] = {{"SEX_MALE", 1}, {"SEX_FEMALE", 2}};

constexpr Constant kItemtype[] = {{"ITEM_HELM", 1},
                                  {"ITEM_MASK", 2},
                                  {"ITEM_BODY", 4},
                                  {"ITEM_HAND", 8},
                                  {"ITEM_FOOT", 16},
                                  {"ITEM_LEG", 32},
                                  {"ITEM_BACK", 64},
                                  {"ITEM_NECKLACE", 128},
                                  {"ITEM_RING", 256},
                                  {"ITEM_WEAPON", 512},
                                  {"ITEM_OFFHAND", 1024},
                                  {"ITEM_RIDE", 2048},
                                  {"ITEM_STACKABLE", 921600},
                                  {"ITEM_USE_NUMBER", 134217728},
                                  {"ITEM_EQUIPMASK", 536875007},
                                  {"ITEM_HOLY_EQUIP", 536870912},
                                  {"ITEM_EXPENDABLE", 4096}};

constexpr Constant kMercenaryAiState[] = {
    {"MERCENARY_AI_ACTIVE", 0}, {"MERCENARY_AI_DEFENCE", 1}, {"MERCENARY_AI_PASSIVE", 2}};

constexpr Constant kMercenaryAiStateAfter[] = {{"SPEEDBAR_NULL", 0, Store::Raw},
                                               {"SPEEDBAR_SKILL", 1, Store::Raw},
                                               {"SPEEDBAR_ITEM", 3, Store::Raw},
                                               {"GAME_DB", 0, Store::Raw},
                                               {"LOG_DB", 1, Store::Raw}};

constexpr Constant kItemContainer[] = {{"ITEM_CONTAINER_BAG", 1},
                                       {"ITEM_CONTAINER_EQUIP", 2},
                                       {"ITEM_CONTAINER_BANK", 3},
                                       {"ITEM_CONTAINER_PUBLIC", 4}};

constexpr Constant kProfessionType[] = {
    {"GATHER_SKILL_MINE", 101},           {"GATHER_SKILL_HERB", 104},
    {"GATHER_SKILL_FISH", 107},           {"MANUFACTURE_SKILL_WEAPON", 201},
    {"MANUFACTURE_SKILL_WEAPON", 201},    {"MANUFACTURE_SKILL_ARMOR", 204},
    {"MANUFACTURE_SKILL_ARMOR", 204},     {"MANUFACTURE_SKILL_CONSUME", 210},
    {"MANUFACTURE_SKILL_CONSUME", 210},   {"MANUFACTURE_SKILL_ALCHEMY", 213},
    {"MANUFACTURE_SKILL_ALCHEMY", 213},   {"MANUFACTURE_SKILL_FOOD", 211},
    {"MANUFACTURE_SKILL_DISENCHANT", 212}};

constexpr Constant kProfessionTypeAfter[] = {{"PROFESSION_LEVEL_MAX", 10, Store::Raw}};

constexpr Constant kSkillfrom[] = {
    {"SKILLFROM_SKILLPAGE", 7}, {"SKILLFROM_SOULWEAPON", 8},     {"SKILLFROM_HOLY1", 9},
    {"SKILLFROM_HOLY2", 10},    {"SKILLFROM_SOULEQUIPPAGE", 11}, {"SKILLFROM_MERCENARY", 12},
    {"SKILLFROM_SYSTEM", 13},   {"SKILLFROM_VEHICLE_SEAT0", 14}, {"SKILLFROM_ITEM", 24},
    {"SKILLFROM_ERROR", 27},    {"SPEEDBAR_PETSKILL", 2}};

constexpr Constant kSkillfromAfter[] = {{"MAX_ROLENAME_LEN", 31}};

constexpr Constant kUpgradeQualityType[] = {{"UPGRADE_QUALITY_NONE", 0},
                                            {"UPGRADE_QUALITY_STRENGTHEN", 1},
                                            {"UPGRADE_QUALITY_REFINING", 2},
                                            {"UPGRADE_QUALITY_ILLUSION", 3}};

constexpr Constant kItemSlottype[] = {{"SLOTTYPE_EQUIP", 0},
                                      {"SLOTTYPE_INVENTORY", 1},
                                      {"SLOTTYPE_BANK", 2},
                                      {"SLOTTYPE_SALE", 3},
                                      {"SLOTTYPE_RESTORE", 4},
                                      {"SLOTTYPE_TRADENPC", 5},
                                      {"SLOTTYPE_TRADEPLAYER", 6},
                                      {"SLOTTYPE_GAMBLE", 7},
                                      {"SLOTTYPE_TRADEGLASSBALL", 8},
                                      {"SLOTTYPE_COMPOSITE", 9},
                                      {"SLOTTYPE_PET", 10},
                                      {"SLOTTYPE_STALL_ITEM", 11},
                                      {"SLOTTYPE_STALL_PET", 12},
                                      {"SLOTTYPE_GEMREMOVE", 13},
                                      {"SLOTTYPE_INV_PACKAGE", 14},
                                      {"SLOTTYPE_BANK_PACKAGE", 15},
                                      {"SLOTTYPE_MAIL_SEND", 16},
                                      {"SLOTTYPE_MAIL_RECIVE", 17},
                                      {"SLOTTYPE_SPEEDBAR", 18},
                                      {"SLOTTYPE_MALL_ITEM", 19},
                                      {"SLOTTYPE_MALL_SHOPPINGCAR", 20},
                                      {"SLOTTYPE_CONTAINER", 21},
                                      {"SLOTTYPE_HOME_ITEM", 22},
                                      {"SLOTTYPE_HOME_PET", 23},
                                      {"SLOTTYPE_HOME_FEED", 24},
                                      {"SLOTTYPE_HOME_ITEM_PACKAGE", 25},
                                      {"SLOTTYPE_GUILD_COMTAINER", 26}};

constexpr Constant kItemSlottypeAfter[] = {{"ITEMSLOT_INVALID", 255, Store::Raw}};

constexpr Constant kRankCahrtType[] = {{"RANKING_LEVEL_CHART", 1},  {"RANKING_TREASURE_CHART", 2},
                                       {"RANKING_WEAPON_CHART", 3}, {"RANKING_TOKEN_CHART", 4},
                                       {"RANKING_HONOR_CHART", 5},  {"RANKING_MAX", 6}};

constexpr Constant kMapType[] = {{"MAP_TYPE_NORMAL", 0},
                                 {"MAP_TYPE_GUILD_BASE", 1},
                                 {"MAP_TYPE_HOME", 2},
                                 {"MAP_TYPE_ACTIVITY", 3},
                                 {"MAP_TYPE_GUILD_MINE", 4}};

constexpr Constant kGoldType[] = {
    {"GOLD_TYPE_GOLD", 1}, {"GOLD_TYPE_TOKEN", 2}, {"GOLD_TYPE_GOLDTOKEN", 3}};

constexpr Constant kGoldTypeAfter[] = {{"MAPIMPL_DIFFICULTY_NORMAL", 1},
                                       {"MAPIMPL_DIFFICULTY_HERO", 2},
                                       {"MAX_LUA_BUFF_NUM", 100},
                                       {"EQUIP_COUNT_ALL", 28}};

constexpr Constant kGlobalConfigType[] = {{"MULTIPLE_MOB_EXP", 0},
                                          {"MULTIPLE_MOB_SOUL_EXP", 1},
                                          {"MULTIPLE_QUEST_EXP", 2},
                                          {"MULTIPLE_QUEST_SOUL_EXP", 3}};

constexpr Constant kItemUseTarget[] = {{"TARGET_ITEM", 3}, {"TARGET_EQUIP", 4}};

constexpr Constant kItemUseTargetAfter[] = {
    {"COMPETE_SIDE_NONE", 0}, {"COMPETE_SIDE_RED", 1}, {"COMPETE_SIDE_BLUE", 2}};

constexpr Constant kEncourageState[] = {{"ENCOURAGE_STATE_NONE", 0},
                                        {"ENCOURAGE_STATE_GETED", 1},
                                        {"ENCOURAGE_STATE_UNLOCKED", 2},
                                        {"ENCOURAGE_STATE_LOCKED", 3}};

constexpr Constant kEncourageAlarmType[] = {{"ENCOURAGE_ALARM_TYPE_NONE", 0},
                                            {"ENCOURAGE_ALARM_TYPE_DAILY", 1},
                                            {"ENCOURAGE_ALARM_TYPE_WEEKLY", 2},
                                            {"ENCOURAGE_ALARM_TYPE_MONTHLY", 4}};

constexpr Constant kGroupOpeationType[] = {
    {"GROUP_CHAR_KICK", 1},     {"GROUP_CHAR_INVITE", 2}, {"GROUP_CHAR_LEAVE", 3},
    {"GROUP_AUTHORITY", 4},     {"GROUP_CREATE", 5},      {"GROUP_DISMISS", 6},
    {"GROUP_CANCELDISMISS", 7}, {"GROUP_GETFIELD", 8},    {"GROUP_ADDGLORY", 9},
    {"GROUP_ADDHONOR", 10},     {"GROUP_GRADUATE", 11},   {"GROUP_TEACHVALUE", 12},
    {"GROUP_REPORT", 13}};

constexpr Constant kPlayerExtdata[] = {
    {"PEERAGE_EXP", 1}, {"PK_VALUE", 2}, {"BATTLE_VALUE", 3}, {"HONOR_ALL", 4}, {"TOKEN", 5}};

constexpr Constant kManorLogType[] = {
    {"MANOR_LOG_TYPE_CREATE", 1}, {"MANOR_LOG_TYPE_EXP", 2},   {"MANOR_LOG_TYPE_LEVEL", 3},
    {"MANOR_LOG_TYPE_RENAME", 4}, {"MANOR_LOG_TYPE_BUILD", 5}, {"MANOR_LOG_TYPE_DEL", 6},
    {"MANOR_LOG_TYPE_GATHER", 7}, {"MANOR_LOG_TYPE_STEAL", 8}, {"MANOR_LOG_TYPE_HELP", 9},
    {"MANOR_LOG_TYPE_DOG", 10},   {"MANOR_LOG_TYPE_JOKE", 11}};

}  // namespace

const std::span<const Constant> kGameLeadingGlobals = kLeadingGlobals;

const Family kGameFamilies[kGameFamilyCount] = {
    {"ITEMBIND", Store::Raw, kItembind, {}},
    {"EQUIP_SET", Store::Raw, kEquipSet, kEquipSetAfter},
    {"VIPTYPE", Store::Raw, kViptype, {}},
    {"ENUMRACE", Store::Raw, kEnumrace, {}},
    {"ENUMCLASSES", Store::Raw, kEnumclasses, {}},
    {"ENUMMOB", Store::Raw, kEnummob, {}},
    {"EQUIPTYPE", Store::Raw, kEquiptype, {}},
    {"ITEMFUNC", Store::Raw, kItemfunc, {}},
    {"FUNCAFFECTMODE", Store::Raw, kFuncaffectmode, {}},
    {"CONDITION", Store::Raw, kCondition, {}},
    {"PLAYER_PROPERTY", Store::Raw, kPlayerProperty, {}},
    {"BUFFTYPE", Store::Raw, kBufftype, {}},
    {"SKILLCOMMON", Store::Raw, kSkillcommon, {}},
    {"MOBTALKCONDITION", Store::Raw, kMobtalkcondition, {}},
    {"SKILLTYPE", Store::Raw, kSkilltype, kSkilltypeAfter},
    {"SKILLEFFECT_MEDIA", Store::Ordinary, kSkilleffectMedia, {}},
    {"TRADE_MODEL", Store::Ordinary, kTradeModel, kTradeModelAfter},
    {"ERROR_CODE", Store::Raw, kErrorCode, {}},
    {"QUEST_ACTION", Store::Raw, kQuestAction, {}},
    {"ENTITY_TYPE", Store::Raw, kEntityType, {}},
    {"NPC_TYPE", Store::Raw, kNpcType, {}},
    {"CHATTYPE", Store::Raw, kChattype, kChattypeAfter},
    {"ENTITY_STATE", Store::Raw, kEntityState, {}},
    {"ENTITY_ACTION", Store::Raw, kEntityAction, {}},
    {"REPUTATION_RANK", Store::Raw, kReputationRank, {}},
    {"SKILLTARGETNEED", Store::Raw, kSkilltargetneed, {}},
    {"LOOTBAGATTACH", Store::Raw, kLootbagattach, kLootbagattachAfter},
    {"ATTACKABLE", Store::Raw, kAttackable, kAttackableAfter},
    {"ITEMTYPE", Store::Raw, kItemtype, {}},
    {"MERCENARY_AI_STATE", Store::Raw, kMercenaryAiState, kMercenaryAiStateAfter},
    {"ITEM_CONTAINER", Store::Raw, kItemContainer, {}},
    {"PROFESSION_TYPE", Store::Raw, kProfessionType, kProfessionTypeAfter},
    {"SKILLFROM", Store::Raw, kSkillfrom, kSkillfromAfter},
    {"UPGRADE_QUALITY_TYPE", Store::Raw, kUpgradeQualityType, {}},
    {"ITEM_SLOTTYPE", Store::Raw, kItemSlottype, kItemSlottypeAfter},
    {"RANK_CAHRT_TYPE", Store::Raw, kRankCahrtType, {}},
    {"MAP_TYPE", Store::Raw, kMapType, {}},
    {"GOLD_TYPE", Store::Raw, kGoldType, kGoldTypeAfter},
    {"GLOBAL_CONFIG_TYPE", Store::Ordinary, kGlobalConfigType, {}},
    {"ITEM_USE_TARGET", Store::Ordinary, kItemUseTarget, kItemUseTargetAfter},
    {"ENCOURAGE_STATE", Store::Raw, kEncourageState, {}},
    {"ENCOURAGE_ALARM_TYPE", Store::Raw, kEncourageAlarmType, {}},
    {"GROUP_OPEATION_TYPE", Store::Raw, kGroupOpeationType, {}},
    {"PLAYER_EXTDATA", Store::Raw, kPlayerExtdata, {}},
    {"MANOR_LOG_TYPE", Store::Raw, kManorLogType, {}},
};

}  // namespace zephrin::constants
