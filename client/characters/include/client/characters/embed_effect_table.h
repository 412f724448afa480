#pragma once
// The embed effect table of "embed_effect.xml": for each effect type (gem
// glows such as "attack" or "hp", the PK and banner auras, the ring and
// item-set effects) the bone its effect hangs on and five level ranges,
// each with the effect shown in that range. Process-wide, read from the
// data folder once per run (a failed read is tried again at the next
// use). Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace client::characters {

inline constexpr int kEmbedLevelCount = 5;

struct EmbedEffectDef {
  std::string bone;
  // The inclusive ranges of levels 1..5 (index 0..4); level 5 has no upper
  // bound. A missing range attribute reads 0.
  int32_t levelStart[kEmbedLevelCount] = {};
  int32_t levelEnd[kEmbedLevelCount] = {};
  // Of each level's text: the effect name (the text before its first
  // comma, or all of it) and the skill effect text (the whole text when
  // it holds a comma, else empty).
  std::string levelEffect[kEmbedLevelCount];
  std::string levelSkillText[kEmbedLevelCount];
};

using EmbedEffectTable = std::map<std::string, EmbedEffectDef>;

// The table in force (empty until read).
EmbedEffectTable& embedEffectTable();
// Whether a read has filled the table since the start or the last reset.
bool embedEffectTableLoaded();
// Reads the data folder's "embed_effect.xml" unless a read already
// succeeded. False, with its Error line once until a read succeeds, when
// the file cannot be opened or has no "root".
bool loadEmbedEffectTable();
// Replaces the table with the text's "effect" elements (a type named
// twice keeps the later one). False, leaving the table as it was, for a
// text without "root" (Error line).
bool loadEmbedEffectTableText(std::string_view text);
// True the first time the glow text is met that names no glow number,
// since the start or the last reset: its note is written once.
bool firstNoteOfGlowText(const std::string& text);
// Empties the table and forgets the read and the notes, so that the next use reads the
// file again (tests).
void resetEmbedEffectTable();

}  // namespace client::characters
