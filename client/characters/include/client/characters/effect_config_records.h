#pragma once
// The records of the magic effect table ("magiceffect.xml": what a hit
// shows) and of the hit model effect table ("hit_modeleffect.xml": the
// model's colour flash), their readers and the process-wide tables. The
// tables are filled once, on first use; main thread only.
#include <cstdint>
#include <string>
#include <string_view>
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

// The format of a hit's floating text: with "havevalue" and a value, the
// critical record's text, else the record's, else "%d" (the empty text for
// a death); without "havevalue" the record's text; null when the hit shows
// no text. The format is only ever filled by formatEffectText.
const char* hitTextFormat(const MagicEffectConfig& record, const MagicEffectConfig* sub,
                          int32_t func, int32_t value);

// The table read from the text of its file instead of the data folder: the
// root "effects" and its "effect" elements, as the loaders of
// CClientCharBase read the file. False with the file's Error line when the
// text does not parse or has no such root.
bool loadMagicEffectTableText(std::string_view text);
bool loadHitModelEffectTableText(std::string_view text);
// Both tables emptied and their failure lines allowed again (tests only).
void resetEffectTablesForTest();

}  // namespace client::characters
