#pragma once
// CClientCharNPC, a non-player character of the world: townsfolk, shop
// keepers, monsters shown as NPCs, gathering nodes and the corpses that
// dead monsters leave with their loot. It adds the NPC's database id and
// type, its quest head tag, loot rights with their effects, the gather box
// effect, the contact distance and the effects that "objectState.xml"
// attaches in each state. The game object makes one per NPC or corpse in
// view. Main thread only.
#include <cstdint>
#include <list>

#include "client/characters/client_char_base.h"

namespace client::characters {

struct NpcWorldInfo;

inline constexpr int32_t STATE_IDLE = 2;
inline constexpr int32_t STATE_DEAD = 7;
inline constexpr int32_t STATE_SOUL = 12;
inline constexpr int32_t STATE_DIALOGPLAYER = 14;
inline constexpr int32_t STATE_HIDE = 15;

class CClientCharNPC : public CClientCharBase {
 public:
  CClientCharNPC();
  // Leaves the loot-bag index, stops the gather box effect, destroys the
  // actor, turns back from a contact and forgets the state effects (which
  // are not stopped), then the base.
  ~CClientCharNPC() override;

  // 6 for a corpse, else 2.
  int32_t getType() override { return _bCorpse ? 6 : 2; }
  uint32_t getDBID() override { return DBID; }
  void setDBID(uint32_t id) override { DBID = id; }
  // The base's update, told whether the NPC is out of its idle state.
  bool update(float dt, int32_t a, int32_t b) override;
  // Bytes 37 and 38 of the monster record of the NPC information; 0
  // without NPC information.
  int32_t getMobType() override;
  int32_t getMobSubType() override;
  // The faction when set, else the one of the NPC's appearance.
  uint32_t getFaction() override;
  // The base's change; the world refreshes the NPC's quest marks.
  bool setFaction(uint32_t faction) override;
  // A changed state stops the state effects, attaches those of the new
  // state, hides the NPC in state 15, re-applies the tag rule around the
  // dead states and closes the NPC dialog of a contact that ended.
  void setState(int32_t state) override;
  void onBattleStart() override;
  void onBattleFinish(int32_t pending) override;
  float getBodyWidth() override;

  // Attaches the effects of the state from "objectState.xml"; those that
  // do not end by themselves are kept to be stopped later. Always true.
  bool SetStateCase(int32_t state);
  // Hides the tag, asks "Task.onNPCShowTag" for it when asked, and shows
  // it by the tag rule.
  void refreshTag(bool ask);
  // "Task.onNPCClick"(DBID, value).
  bool onNPCClick(int32_t value);
  // The contact distance class: the field when set, else by NPC type.
  uint32_t getContactDis();
  // The type's class times "Global_Config.g_fMoveToNPCDisPercent".
  float getMoveToDis();
  // The NPC information's function word; 0 without one.
  uint32_t getNPCFunctionId();
  // The race of the NPC information's monster record (monster 1 for none).
  void setRaceFromMob();

  // Makes the NPC a corpse with the MPID (when not zero) and the loot.
  void initAsCorpse(const orvix::kernel::bxMPID& mpid, bool lootRight, bool lootsEmpty);
  void setLootRight(bool right, bool lootsEmpty);
  // Empty loot stops the loot effect and clears the local player's target
  // when it is this corpse.
  void setLootsEmpty(bool empty);
  void setMPIDLootBag(const orvix::kernel::bxMPID& bag) { _mpidLootBag = bag; }
  // The gather box effect of a node the local player can gather at.
  bool doGatherBoxEffect();
  // Stops the loot effect.
  void removeLootEffect();
  // The loot dialog's popup menu: an entry (none without a caption), the
  // menu emptied, and shown at the point; the value of the entry chosen
  // goes to "LOOT_DLG.callBackOnPopMenu" when the scripts have it.
  void addPopMenuItem(const char* caption, uint32_t value);
  void resetPopMenu();
  void popMenu(int32_t x, int32_t y);
  float getDiscount() const { return _fDiscount; }
  uint32_t getNPCType() const { return _nNPCType; }
  // Bit (bit & 31) of the activity-tool word.
  bool haveActivityTool(int32_t bit) const {
    return ((_nActivityTool >> (static_cast<uint32_t>(bit) & 31u)) & 1u) != 0;
  }

  uint32_t DBID = 0;
  uint32_t _nNPCType = 0;
  int32_t _nTagIndex = -1;
  uint32_t _nContactDis = 0;
  std::list<uint32_t> _listStateEffect;
  orvix::kernel::bxMPID _mpidLootBag;
  uint8_t bHaveRight = 0;
  uint8_t bLootsEmpty = 1;
  int32_t nlootEffectID = -1;
  uint8_t _bCorpse = 0;
  uint32_t _nNPCFaction = 0;
  int32_t _nGatherBoxEffectID = 0;
  float _fDiscount = 0.0f;
  // The activity tools the NPC offers, one bit each.
  uint32_t _nActivityTool = 0;
  // The values the server gives with the NPC's appearance that have no
  // named use here, kept as they come, and its pose value.
  struct AppearValues {
    uint32_t value = 0;
    uint32_t values[4] = {};
    uint32_t extra = 0;
    uint32_t slot = 0;
    uint8_t flag = 0;
    uint32_t last = 0;
    uint8_t lastFlag = 0;
    uint8_t pose = 0;
  } _appearValues;
  // A corpse's fade value (1 once its NPC turned into it) and the eight
  // identity bytes of its appearance, kept as they come.
  float _fCorpseFade = 0.0f;
  uint8_t _corpseIdentity[8] = {};

 private:
  const NpcWorldInfo* info();
  // Hides the tag, then shows it again when the NPC is alive and out of
  // battle; `hide` false leaves out the first half.
  void applyTagRule(bool hide = true);
  void stopStateEffects();
};

// The class of a contact distance by NPC type: 10, 2, 15 or 5.
uint32_t npcTypeDistanceClass(uint32_t npcType);

}  // namespace client::characters
