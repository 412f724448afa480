// The characters' effect tables from outside: the input split at the byte
// 0x01 into up to four XML texts (magiceffect.xml, hit_modeleffect.xml,
// embed_effect.xml, chartag.xml), each loaded, then used on a headless
// character in a world whose local player it is: AddMagicEffect on every
// key of the magic effect table (with and without a critical second id),
// playHitModelEffect on every key of the hit model effect table, the embed
// levels 0..300 of every embed type and the name colours of every kind.
// Oracle: every stored record written back to an element's attributes
// reads back equal (the embed table as a whole); every hit text is at most
// 63 bytes; a chosen embed level names its type's effect; every colour
// definition is finite; no sanitizer report, also for formats full of
// "%n" and "%s".
#include <tinyxml.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "char_fuzz_world.h"
#include "client/characters/char_tag_config.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_base.h"
#include "client/characters/effect_config_records.h"
#include "client/characters/effect_text_format.h"
#include "client/characters/embed_effect_table.h"

namespace {

namespace cc = client::characters;

class EffectChar : public cc::CClientCharBase {
 public:
  EffectChar() : CClientCharBase(cc::kCreateWorld) {}
};

// A world whose local player is the character under test.
class EffectWorld : public cc::CharacterWorld {
 public:
  // Not owned. It must be set before the world is installed, and the character must live as long
  // as the world is in use.
  cc::CClientCharBase* user = nullptr;
  cc::CClientCharBase* GetUser() override { return user; }
  cc::CClientCharBase* LookupChar(const orvix::kernel::bxMPID&) override { return nullptr; }
  int32_t getLevel() override { return 1; }
  int32_t getStage() override { return cc::kGameStageInGame; }
  void onCharPositionChanged(cc::CClientCharBase*) override {}
  void removeAttachedEffects(const cc::CClientCharBase*) override {}
};

// Nine significant digits are enough for any float to survive the way to text and back unchanged,
// so the comparison after reloading can be exact.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Writes each field under its attribute name, loads the element into a fresh record and compares
// the two. A field added to the record needs a line in both the writing and the comparison, or its
// loss goes unnoticed.
void checkMagicRecord(const cc::MagicEffectConfig& record) {
  TiXmlElement element("effect");
  element.SetAttribute("func", record.func);
  element.SetAttribute("fx1", record.fx1);
  element.SetAttribute("pos1", record.pos1);
  element.SetAttribute("with1", record.with1 ? 1 : 0);
  element.SetAttribute("havevalue", record.havevalue ? 1 : 0);
  // Passed as decimal text, so the value does not have to fit TinyXML's int overload.
  element.SetAttribute("color", std::to_string(record.color));
  element.SetAttribute("fx2", record.fx2);
  element.SetAttribute("pos2", record.pos2);
  element.SetAttribute("with2", record.with2 ? 1 : 0);
  element.SetAttribute("modetext", record.modetext);
  element.SetAttribute("sound", record.sound);
  element.SetAttribute("effecttext", record.effecttext);
  element.SetAttribute("playflag", record.playflag);
  cc::MagicEffectConfig back;
  cc::loadMagicEffect(element, back);
  if (back.func != record.func || back.fx1 != record.fx1 || back.pos1 != record.pos1 ||
      back.with1 != record.with1 || back.havevalue != record.havevalue ||
      back.color != record.color || back.fx2 != record.fx2 || back.pos2 != record.pos2 ||
      back.with2 != record.with2 || back.modetext != record.modetext ||
      back.sound != record.sound || back.effecttext != record.effecttext ||
      back.playflag != record.playflag)
    std::abort();
  // The two extremes give the longest decimal numbers, up to 11 characters for -2147483648, which
  // press hardest on the length limit. The smallest is spelled as a subtraction because 2147483648
  // does not fit an int literal.
  for (int32_t value : {0, 1, -2147483647 - 1, 2147483647}) {
    // The record also stands in as its own second record, so both roles are tried with the same
    // formats. A null format means there is no text to show.
    const char* format = cc::hitTextFormat(record, &record, record.func, value);
    if (format != nullptr && cc::formatEffectText(format, value).size() > cc::kEffectTextMax)
      std::abort();
  }
}

void checkHitRecord(const cc::HitModelEffectConfig& record) {
  TiXmlElement element("effect");
  element.SetAttribute("func", record.func);
  element.SetAttribute("r", number(record.r));
  element.SetAttribute("g", number(record.g));
  element.SetAttribute("b", number(record.b));
  element.SetAttribute("blend", number(record.blend));
  element.SetAttribute("time", record.time);
  element.SetAttribute("effect", record.effect);
  element.SetAttribute("effectpos", record.effectpos);
  cc::HitModelEffectConfig back;
  cc::loadHitModelEffect(element, back);
  // NaN is unequal to itself, so a plain comparison would report a record whose attribute reads as
  // NaN as changed. Here two NaNs count as equal.
  const auto same = [](float a, float b) { return a == b || (a != a && b != b); };
  // hasEffect is not written as an attribute; the loader has to derive it again, and it must be
  // true exactly when the effect name is not empty.
  if (back.func != record.func || !same(back.r, record.r) || !same(back.g, record.g) ||
      !same(back.b, record.b) || !same(back.blend, record.blend) || back.time != record.time ||
      back.effect != record.effect || back.effectpos != record.effectpos ||
      back.hasEffect != record.hasEffect || back.hasEffect != !back.effect.empty())
    std::abort();
}

// The embed table written back as a file's text reads back the same.
void checkEmbedTable() {
  // A copy, because the load below writes to the same shared table. With a reference the
  // comparison would set the table against itself.
  const cc::EmbedEffectTable kept = cc::embedEffectTable();
  TiXmlDocument document;
  auto* root = new TiXmlElement("root");
  // The document owns root from here on, as root owns each linked element, so nothing is deleted
  // by hand.
  document.LinkEndChild(root);
  for (const auto& [type, def] : kept) {
    auto* element = new TiXmlElement("effect");
    element->SetAttribute("type", type);
    element->SetAttribute("bone", def.bone);
    for (int level = 0; level < cc::kEmbedLevelCount; ++level) {
      // Attribute names count from 1 and the arrays from 0: index 0 is written as level_1,
      // level_1_start and level_1_end.
      const std::string name = "level_" + std::to_string(level + 1);
      // One attribute carries either a plain effect name or a skill text, and the skill text wins
      // when there is one. Since levelEffect is compared too, the loader must recover it from the
      // skill text alone.
      element->SetAttribute(name, def.levelSkillText[level].empty() ? def.levelEffect[level]
                                                                    : def.levelSkillText[level]);
      element->SetAttribute(name + "_start", def.levelStart[level]);
      element->SetAttribute(name + "_end", def.levelEnd[level]);
    }
    root->LinkEndChild(element);
  }
  TiXmlPrinter printer;
  document.Accept(&printer);
  if (!cc::loadEmbedEffectTableText(printer.CStr())) std::abort();
  const cc::EmbedEffectTable& back = cc::embedEffectTable();
  // Equal sizes together with every kept type being found prove that both tables have the same
  // keys.
  if (back.size() != kept.size()) std::abort();
  for (const auto& [type, def] : kept) {
    const auto found = back.find(type);
    if (found == back.end() || found->second.bone != def.bone) std::abort();
    for (int level = 0; level < cc::kEmbedLevelCount; ++level)
      if (found->second.levelStart[level] != def.levelStart[level] ||
          found->second.levelEnd[level] != def.levelEnd[level] ||
          found->second.levelEffect[level] != def.levelEffect[level] ||
          found->second.levelSkillText[level] != def.levelSkillText[level])
        std::abort();
  }
}

// Every level 0..300 of every type: a chosen level names its type's
// effect of some level.
void selectEveryEmbedLevel(cc::CClientCharBase& character) {
  std::vector<std::string> types;
  for (const auto& entry : cc::embedEffectTable()) types.push_back(entry.first);
  for (const std::string& type : types)
    for (int32_t level = 0; level <= 300; ++level) {
      // Goes in as the type and comes out as the chosen effect's name, so it needs a fresh copy
      // for each level.
      std::string name = type;
      std::string skill;
      // False means no effect was chosen for this level, which is a valid answer.
      if (!character.selectEmbedLevel(name, level, &skill)) continue;
      const cc::EmbedEffectDef& def = cc::embedEffectTable().at(type);
      bool named = false;
      // Name and skill text must match at the same index; a name from one level paired with the
      // skill text of another is a failure.
      for (int chosen = 0; chosen < cc::kEmbedLevelCount; ++chosen)
        named = named || (def.levelEffect[chosen] == name && def.levelSkillText[chosen] == skill);
      if (!named) std::abort();
      // The remainder walks through the effect slots in turn and keeps the index below
      // kEmbedEffectCount.
      character.showEmbedEffect(type.c_str(), level, level % cc::kEmbedEffectCount);
    }
}

// Text such as "inf" or "nan" in a colour attribute must not reach the four components of either
// colour.
void checkColourDefinitions() {
  for (int32_t id = 0; id < cc::kNameColorDefCount; ++id) {
    const cc::NameColorDef& def = cc::nameColorDef(id);
    for (int k = 0; k < 4; ++k)
      if (!std::isfinite(def.text[k]) || !std::isfinite(def.outline[k])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts;
  size_t start = 0;
  // At most three cuts are made, so any further 0x01 bytes stay in the fourth text.
  while (parts.size() < 3) {
    const size_t cut = input.find('\x01', start);
    if (cut == std::string_view::npos) break;
    parts.push_back(input.substr(start, cut - start));
    start = cut + 1;
  }
  parts.push_back(input.substr(start));
  // Fills up with empty texts, so that parts[0] to parts[3] exist for every input: "a", 0x01, "b"
  // gives "a", "b" and two empty ones.
  parts.resize(4);
  // The tables are shared by the whole process. Without the resets, records of an earlier input
  // would mix with this one and a failure could not be repeated from its input alone.
  cc::resetEffectTablesForTest();
  cc::loadMagicEffectTableText(parts[0]);
  cc::loadHitModelEffectTableText(parts[1]);
  cc::resetEmbedEffectTable();
  if (cc::loadEmbedEffectTableText(parts[2])) checkEmbedTable();
  cc::resetCharTagConfig();
  cc::loadCharTagConfigText(parts[3]);
  // Runs whatever the load returned, so the definitions left by a refused text are checked as
  // well.
  checkColourDefinitions();
  for (const auto& [func, record] : cc::magicEffectTable()) {
    // The map key and the record's own func must agree, since the loops below use only the keys.
    if (record.func != func) std::abort();
    checkMagicRecord(record);
  }
  for (const auto& [func, record] : cc::hitModelEffectTable()) {
    if (record.func != func) std::abort();
    checkHitRecord(record);
  }
  {
    // Declared before the character, so it is destroyed after it.
    EffectWorld world;
    EffectChar character;
    world.user = &character;
    cc::setCharacterWorld(&world);
    // The keys are copied first, so the calls below do not run while the table is being iterated.
    std::vector<int32_t> keys;
    for (const auto& entry : cc::magicEffectTable()) keys.push_back(entry.first);
    for (int32_t func : keys) {
      // The cast keeps the low 16 bits, so a key of 65537 is played as 1. Keys outside the 16-bit
      // range thus also try ids the table may not hold.
      character.AddMagicEffect(static_cast<int16_t>(func), 7, 0, nullptr);
      character.AddMagicEffect(static_cast<int16_t>(func), 9, 154, nullptr);
      // Here the table's key takes the place of the second id, so each record is also reached by
      // that way.
      character.AddMagicEffect(150, 0, func, nullptr);
    }
    keys.clear();
    for (const auto& entry : cc::hitModelEffectTable()) keys.push_back(entry.first);
    // A negative key wraps to a large unsigned id: -1 becomes 4294967295.
    for (int32_t func : keys) character.playHitModelEffect(static_cast<uint32_t>(func));
    character.clearHitModelEffect();
    selectEveryEmbedLevel(character);
    for (int32_t kind = -1; kind <= 9; ++kind) {
      character._nCharType = kind;
      character.SetNameColor();
    }
    character._nCharType = -1;
    // The installed pointer refers to a local object, so it must be taken back before the block
    // ends.
    cc::setCharacterWorld(nullptr);
  }
  cc::resetEffectTablesForTest();
  cc::resetEmbedEffectTable();
  cc::resetCharTagConfig();
  return 0;
}
