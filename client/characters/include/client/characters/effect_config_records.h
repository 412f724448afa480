#pragma once
// The records of the magic effect table ("magiceffect.xml": what a hit
// shows) and of the hit model effect table ("hit_modeleffect.xml": the
// model's colour flash), their readers and the process-wide tables. The
// tables are filled once, on first use; main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>

class TiXmlElement;

namespace client::characters {

struct MagicEffectConfig {
  int32_t func = 0;
  std::string fx1;
  int32_t pos1 = 0;
  bool with1 = true;
  bool havevalue = false;
  uint32_t color = 0xFFFFFFFFu;
  std::string fx2;
  int32_t pos2 = 0;
  bool with2 = true;
  int32_t modetext = 0;
  std::string sound;
  std::string effecttext;
  int32_t playflag = 0;
};

struct HitModelEffectConfig {
  int32_t func = 0;
  float r = 0.0f, g = 0.0f, b = 0.0f;
  float blend = 0.0f;
  int32_t time = 0;
  std::string effect;
  int32_t effectpos = 0;
  bool hasEffect = false;
};

// Fill the record from the element: every field but "func" from its
// attribute or its default; "func" from the attribute when present, else
// left as the record holds it.
void loadMagicEffect(const TiXmlElement& element, MagicEffectConfig& record);
void loadHitModelEffect(const TiXmlElement& element, HitModelEffectConfig& record);

// The process-wide tables by func.
std::unordered_map<int32_t, MagicEffectConfig>& magicEffectTable();
std::unordered_map<int32_t, HitModelEffectConfig>& hitModelEffectTable();

}  // namespace client::characters
