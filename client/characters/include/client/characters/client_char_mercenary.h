#pragma once
// CClientCharMercenary, a monster that fights for a player: its identity,
// skills and class come from its appearance record and monster record, and
// with an attribute table its properties live in the actor's "EXTRA"
// attributes too. The game object makes one per mercenary in view. Main
// thread only.
#include <cstdint>
#include <span>

#include "client/characters/client_char_base.h"

namespace cvdata {
struct MobInfoClient;
}

namespace client::characters {

// The mercenary record of its appearance message.
inline constexpr size_t kMercDataSize = 83;
// The request that sets the mercenary's AI state.
inline constexpr uint16_t kMercenaryAIStateRequest = 1182;
inline constexpr int kMercenarySkillCount = 8;

class CClientCharMercenary : public CClientCharBase {
 public:
  CClientCharMercenary();

  int32_t getType() override { return 7; }
  // The monster id of the record.
  uint32_t getDBID() override;
  // An empty name takes the monster record's.
  void setName(const char* name) override;
  void setLevel(int32_t level) override;
  int32_t getClasses() override;
  int32_t getMobType() override;
  uint32_t getRace() override;
  // Clamped above only, the target portraits told, the actor told and,
  // with attributes, the "EXTRA" attribute set to the value stored.
  void setHP(int32_t value) override;
  void setMP(int32_t value) override;
  void setEP(int32_t value) override;
  // With attributes the "EXTRA" attribute cut to an integer (the field for
  // a number that is not finite or outside 32 bits), else the field.
  int32_t getMaxHP() override;
  int32_t getMaxMP() override;
  int32_t getMaxEP() override;
  void setMaxHP(int32_t value) override;
  void setMaxMP(int32_t value) override;
  void setMaxEP(int32_t value) override;
  // The base first; level (21).
  bool updatePro(int32_t id, int32_t value) override;
  // The master's faction; 0 without a master in the world.
  uint32_t getFaction() override;
  // The base's state; a dead mercenary of the local player shows
  // "MERCNARY_DEAD" with its name.
  void setState(int32_t state) override;
  // Whether the master is the local player.
  bool isUserControlled() override;

  const cvdata::MobInfoClient& getMobBaseInfo();
  // Copies the record; any size but 83 bytes is refused with an Info line.
  bool setMercData(std::span<const uint8_t> record);
  // Skill id and level i (0..7); 0 for any other index.
  int32_t getSkill(int32_t index) const;
  int32_t getSkillLevel(int32_t index) const;
  // A changed state is stored and, when asked, sent (1182 with the state).
  void setAIState(int32_t state, bool send);
  int32_t getAIState() const { return _nAIState; }
  // The local player's command of a skill: by the skill's need of a
  // target an area selection starts or ends, nothing happens, or the skill
  // goes at the local player's target.
  bool useSkill(int32_t skill, int32_t level, int32_t target, int32_t targetType, int32_t key,
                int32_t extra) override;
  // Sends the skill use when the local player is the master; at the
  // mercenary itself when "SKILLEFFECT.testNeedSelfCasting" says so.
  bool useSkillOnTarget(int32_t a, int32_t b, int32_t skill, int32_t level, uint32_t parameter,
                        CClientCharBase* target, int32_t extra);
  // The master player, or null.
  CClientCharBase* getMaster();
  bool haveAttribute() const { return _bHaveAttribute != 0; }
  void setHaveAttribute(bool on) { _bHaveAttribute = on ? 1 : 0; }

  orvix::kernel::bxMPID MasterMPID;
  uint8_t _bHaveAttribute = 0;
  uint8_t _mercData[kMercDataSize] = {};
  int32_t _nAIState = 1;
  uint8_t _bPerformingTask = 0;

 private:
  int32_t extraMax(const char* key, int32_t field);
  void setResource(int32_t& field, int32_t value, int32_t most, const char* property,
                   const char* attribute);
  void setMaximum(int32_t& field, int32_t value, const char* property, const char* attribute);
};

}  // namespace client::characters
