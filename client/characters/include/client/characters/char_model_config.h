#pragma once
// The look table: one entry per look of "charlook.xml" (model scale,
// portrait, heights, sounds, speech texts and timers, the customisation
// choices of player looks) keyed by look id, and the effect cases the
// looks name. The tables are read once per run from the data folder and
// never emptied while the client runs; characters keep pointers to their
// entries. Main thread only.
#include <tinyxml.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace client::characters {

struct HairStyleOption {
  int32_t show = 0;  // the component id handed to the actor script
  int32_t portrait = 0;
  int32_t icon = 0;
  std::string desc;
};

struct ColorOption {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
  std::string desc;
};

struct HeadOption {
  int32_t show = 0;
  std::string desc;
};

// The customisation choices of one look, each list in document order.
struct LookDetail {
  std::vector<HeadOption> heads;
  std::vector<HairStyleOption> hairStyles;
  std::vector<ColorOption> hairColors;
  std::vector<ColorOption> skinColors;
  std::vector<ColorOption> eyeColors;
  std::map<int32_t, int32_t> shoulders;  // "id" -> "lookid"
};

// The ground kinds a look's effect case names effects and sounds for.
inline constexpr int32_t kEffectCaseKinds = 7;

// One "effectcase" element: the footstep effects and sounds by ground kind,
// the footprint and the blob shadow, shared by the looks that name it.
struct EffectCase {
  int32_t id = 0;
  // Ground kinds (bit k for kind k) that keep footprints; 0: every kind.
  int32_t foot_flag = 0;
  // The blob shadow's texture (empty: no shadow) and the footprint's.
  std::string shadow;
  std::string footprint;
  std::string effect[kEffectCaseKinds];
  std::string sound[kEffectCaseKinds];
  float foot_scale = 1.0f;
};

// Fills the record from an "effectcase" element: every field from its
// attribute ("effect_0" .. "effect_6", "sound_0" .. "sound_6") or its
// default.
void loadEffectCase(const TiXmlElement& element, EffectCase& record);

struct CharModelConfig {
  uint32_t _nLookID = 0;
  float _vScale3[3] = {1.0f, 1.0f, 1.0f};
  float _fEffectScale = 1.0f;
  std::string _strPortrait;
  int32_t _aPortraitRect[4] = {1, 0, 0, 0};
  float _fHeight = 0.0f;
  float _fDeadHeight = 0.0f;
  uint8_t _bTanGround = 0;
  int32_t _anSound[5] = {};
  // A copy of the whole "look" element under the name "node", with
  // "actorlua_type" filled in from "class" where the element gave none.
  TiXmlElement _xmlNode{"node"};
  LookDetail _detail;
  const EffectCase* _pEffectCase = nullptr;
  uint32_t _nHitTime = 500;
  uint32_t _nWeaponType = 0;
  uint32_t _nArmorType = 0;
  std::string _strSpeakHi, _strAtkSpeak, _strSpellSpeak, _strHurtSpeak, _strCrtAtkSpeak,
      _strCrtAtkHurtSpeak, _strRunSpeak, _strWalkSpeak, _strDieSpeak, _strIdleSpeak;
  // 0 when the file gives none, which keeps the speech timer off.
  int32_t _nSpeakIntervalMin = 0, _nSpeakIntervalMax = 0;
  int32_t _nIdleAction = 0;
  int32_t _nIdleActionIntervalMin = 0, _nIdleActionIntervalMax = 0;
  uint8_t _bCanRide = 0;
  uint8_t _bCanAttachEquipInCosplay = 0;
};

// Reads the data folder's "charlook.xml" into the two tables. False (and
// the tables left empty) when the file is missing, does not parse or has
// no "root"; a later call tries again. A second call after a good read
// does nothing and answers true.
bool LoadCharModelConfig();
// The same from text, for the file's other sources.
bool LoadCharModelConfigText(std::string_view text);
bool CharModelConfigLoaded();

// The entry of the look; an unknown non-zero id logs and answers the entry
// of look 0, null when that is missing too.
const CharModelConfig* GetModelConfig(uint32_t lookId);
const EffectCase* GetEffectCase(int32_t id);
size_t CharModelConfigCount();
size_t EffectCaseCount();

// Reads the choices of one "detail" element into detail (appending).
void ReadLookDetail(const TiXmlElement& element, LookDetail& detail);

// Empties both tables. For the tests and the fuzz targets only: entries
// that characters point to go away with them.
void ResetCharModelConfigForTest();

}  // namespace client::characters
