#pragma once
// CClientCharPlayer, a player character in the world: the base with the
// player's identity (database id, guild, reputation, mercenary), the option
// word, PK mode and PK buffs, the battlefield faction effect, two string
// properties, gathering and stall state, and the trade checks that scripts
// make. The game object makes one per player in view; the local player
// derives from it. Main thread only.
#include <cstdint>

#include "client/characters/client_char_base.h"

namespace client::characters {

// The reputation of a player for whom no value has arrived yet.
inline constexpr int32_t kNoReputation = 0x7fffffff;
// The threshold below which a reputation shows red when the string table
// gives none.
inline constexpr int32_t kDefaultRedReputation = -250;
// The custom event of a level change.
inline constexpr uint32_t CUSTOMEVENT_LEVELUP = 47;
// The action whose state rule decides whether the player can trade.
inline constexpr int32_t ACTION_TRADE = 17;
// The longest text of a string property, without its zero byte.
inline constexpr uint32_t kStringPropertyMax = 30;

class CClientCharPlayer : public CClientCharBase {
 public:
  explicit CClientCharPlayer(int32_t createKind);
  ~CClientCharPlayer() override = default;

  int32_t getType() override { return 1; }
  uint32_t getDBID() override { return DBID; }
  void setDBID(uint32_t id) override { DBID = id; }
  // The base first; then level (21), name colour value (43), 45 (taken
  // without change), move speed (46), player flag (53) and reputation (58).
  bool updatePro(int32_t id, int32_t value) override;
  // The base's level, then the level-up event with (type, DBID).
  void setLevel(int32_t level) override;
  // Clamped to the maximum (no lower bound), the target portraits told and,
  // in the local player's team, the member record written.
  void setHP(int32_t value) override;
  void setMP(int32_t value) override;
  void setEP(int32_t value) override;
  // The faction when set, else "FACTION.getPlayerFaction"(actor); 0 when
  // the script gives no number in the 32-bit range.
  uint32_t getFaction() override;
  // The base's change, then the battlefield faction effect of the new
  // faction in place of the old one.
  bool setFaction(uint32_t faction) override;

  virtual uint64_t* getPlayerInfo() { return &_nPlayerSwitch; }
  virtual void setPlayerFlag(uint8_t flag) { _cPlayerFlag = flag; }
  // Stores the reputation, rebuilds the head text and tells
  // "Player.onReputationChanged"(actor, old, new); the first value is its
  // own old one.
  virtual void setReputation(int32_t reputation);
  virtual void setExtValue(uint32_t value) { _nExtValue = value; }
  virtual void setMercenary(CClientCharBase* mercenary);
  virtual uint32_t getGuildID() { return _nGuildID; }
  uint32_t getExtValue() const { return _nExtValue; }

  // Below the string table's "REPUTATION_RED_VALUE" (read once; -250 when
  // it reads as 0 or is missing).
  bool isReputationRed();
  // Forgets the threshold read, for a string table read again.
  static void resetRedReputationThreshold();
  // A PK buff lasts while either end time lies after now (seconds).
  bool isHavePkBuf();
  // The two buffs of a refresh, in seconds from now: entry 1 ends after
  // the first, entry 0 after the second. A sum past the 64-bit range ends
  // at its maximum.
  void setPkBufDurations(uint64_t first, uint64_t second);
  // The PK state from the buffs; the embed effects are rebuilt on a change.
  void refreshPkBufState();

  // The option word; the local player's dialog copy when this is the
  // local player's character. Bit 11 is the head position's choice of the
  // head equipment over the hair style.
  void setPlayerSwitch(uint64_t word);
  bool getPlayerSwitchTeam();
  bool getPlayerGuildMemPromptSwitch();
  // 1, 2 or 3 for the first of bits 37..39 (40..42) set, else 0.
  int32_t getDrivePetSwitch() const;
  int32_t getExplorePetSwitch() const;
  bool getRecruitChairmanTipSwitch() const;
  // Stores the mode and shows its head icon from "PK.getPKModeIcon"(mode)
  // at "PK.getPKModePosition"().
  void setPKMode(int32_t mode);
  int32_t getPKMode() const { return _nPKMode; }

  // A stall name opens the stall (state 10, the title, no move, no mount);
  // null closes it.
  void setStallState(const char* name);
  // "gather.startAction"(actor, value) and "gather.stopAction"(actor).
  void startGatherAction(int32_t value);
  void stopGatherAction();
  // The string properties of a message of `length` bytes: the count at
  // byte 10, entries of (type, length, text) from byte 11. An entry that
  // runs past the message stops the walk; a text of 31 characters or more
  // is refused; types 55 and 56 are kept.
  void setProperty(const uint8_t* message, uint32_t length);
  // The properties of a title laid down and of one taken up (255: none):
  // "Title.onAddProTitle"(actor, added, id, high half, low half, value)
  // for each property entry of kind 1, the added title first.
  void modifyAttributeByTitle(uint32_t removed, uint32_t added);
  // "CallBack.canItemTrade"(actor, index); true when the scripts give no
  // boolean.
  bool canItemTrade(int32_t index);
  // Whether the state rule allows a trade in the current state.
  bool canTrade();
  // The world's mercenary of this player, or null.
  CClientCharBase* getMercenary();

  uint64_t _aPkBufEndTime[2] = {};
  uint32_t _nExtValue = 0;
  // The values of the appearance pack's head without a use here, kept as
  // they come: the pose value, the second player value and the script value.
  uint8_t _cPoseValue = 0;
  uint32_t _nPlayerValue = 0;
  uint8_t _cScriptValue = 0;
  uint64_t _nPlayerSwitch = 0;
  uint32_t DBID = 0;
  uint8_t _cPlayerFlag = 0;
  char _szStrPro55[31] = {};
  char _szStrPro56[31] = {};
  int32_t _nReputation = kNoReputation;
  orvix::kernel::bxMPID _mpidMercenary;
  uint32_t _nGuildID = 0;
  uint32_t _nFactionEffectID = 0;
  int32_t _nPKMode = 0;
  int32_t _nPKModeIconID = -1;

 private:
  // The team write of a property of the member record.
  void writeTeamProperty(uint8_t property, int32_t value);
};

}  // namespace client::characters
