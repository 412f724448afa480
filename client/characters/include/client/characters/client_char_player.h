#pragma once
// CClientCharPlayer, a player character: the base with the player's
// identity (database id, guild, reputation, mercenary) and option words.
// The other players' own behaviour arrives with their message handling.
#include <cstdint>

#include "client/characters/client_char_base.h"

namespace client::characters {

// The reputation of a player for whom no value has arrived yet.
inline constexpr int32_t kNoReputation = 0x7fffffff;

class CClientCharPlayer : public CClientCharBase {
 public:
  explicit CClientCharPlayer(int32_t createKind);
  ~CClientCharPlayer() override = default;

  int32_t getType() override { return 1; }
  uint32_t getDBID() override { return DBID; }
  void setDBID(uint32_t id) override { DBID = id; }

  virtual uint64_t* getPlayerInfo() { return &_nPlayerSwitch; }
  virtual void setPlayerFlag(uint8_t flag) { _cPlayerFlag = flag; }
  virtual void setReputation(int32_t reputation) { _nReputation = reputation; }
  virtual void setExtValue(uint32_t value) { _nExtValue = value; }
  virtual void setMercenary(CClientCharBase* mercenary);
  virtual uint32_t getGuildID() { return _nGuildID; }

  uint64_t _aPkBufEndTime[2] = {};
  uint32_t _nExtValue = 0;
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
};

}  // namespace client::characters
