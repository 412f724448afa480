// The reader of "embed_effect.xml".
#include "client/characters/embed_effect_table.h"

#include <tinyxml.h>

#include <set>

#include "client/characters/client_char_base.h"
#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace client::characters {

namespace {

constexpr const char* kFileName = "embed_effect.xml";

// One instance serves the whole process. The loaded flag turns true only after a text with a root
// element has been read, so an empty table can still count as loaded.
struct TableState {
  EmbedEffectTable table;
  bool loaded = false;
  // The failure lines, once each until a read succeeds.
  cvdata::FileFailureLog log;
  std::set<std::string> glowTextsNoted;
};

TableState& state() {
  static TableState s;
  return s;
}

// The index counts from 0 but the attributes count from 1: index 0 reads "level_1_start",
// "level_1_end" and "level_1".
void readLevel(const TiXmlElement& element, int index, EmbedEffectDef& def) {
  const std::string n = std::to_string(index + 1);
  const std::string level = "level_" + n;
  cvdata::ReadField(element, (level + "_start").c_str(), def.levelStart[index]);
  cvdata::ReadField(element, (level + "_end").c_str(), def.levelEnd[index]);
  std::string first, afterComma;
  const char* text = element.Attribute(level.c_str());
  // When the split fails, the level keeps the start and end read above, and both its effect texts
  // stay unset.
  if (!CClientCharBase::splitAtComma(text, first, afterComma)) return;
  def.levelEffect[index] = first;
  // The whole text goes to the skill effect script when it holds a comma.
  if (first.size() < std::string_view(text).size()) def.levelSkillText[index] = text;
}

EmbedEffectDef readDef(const TiXmlElement& element) {
  EmbedEffectDef def;
  def.bone = cvdata::AttributeText(element, "bone");
  for (int i = 0; i < kEmbedLevelCount; ++i) readLevel(element, i, def);
  return def;
}

void noRoot() {
  if (state().log.first("no root"))
    orvix::kernel::LogError("[CClientCharBase::changeEmbedEffect]no root item. \n");
}

}  // namespace

EmbedEffectTable& embedEffectTable() { return state().table; }

bool embedEffectTableLoaded() { return state().loaded; }

// Replaces the table whether or not one is loaded. The old table and its flag stay untouched until
// a root is found, so a text that fails to parse costs nothing already read.
bool loadEmbedEffectTableText(std::string_view text) {
  TiXmlDocument document;
  const std::string source = cvdata::DataDirectory() + kFileName;
  const bool parsed = orvix::kernel::ParseXmlText(document, text, source.c_str());
  if (!parsed && !orvix::kernel::XmlTextRefused(document))
    orvix::kernel::LogError("[LoadXML]%s: %s, line: %d, col: %d\r\n", source.c_str(),
                            document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
  const TiXmlElement* root = parsed ? cvdata::RootOf(document) : nullptr;
  if (root == nullptr) {
    noRoot();
    return false;
  }
  TableState& s = state();
  s.table.clear();
  // Assignment by key lets a later effect of the same type replace an earlier one whole, without
  // merging their levels.
  for (const TiXmlElement* e = root->FirstChildElement("effect"); e != nullptr;
       e = e->NextSiblingElement("effect"))
    s.table[cvdata::AttributeText(*e, "type")] = readDef(*e);
  s.loaded = true;
  s.log.succeeded();
  return true;
}

// After a success, further calls return at once without touching the file. A failure leaves the
// flag unset, so the next call tries the file again.
bool loadEmbedEffectTable() {
  TableState& s = state();
  if (s.loaded) return true;
  std::string text;
  if (cvdata::ReadDataFile(kFileName, text, s.log) != cvdata::ReadResult::Read) {
    if (s.log.first("open"))
      orvix::kernel::LogError("[CClientCharBase::changeEmbedEffect]Create failed, open %s failed\n",
                              (cvdata::DataDirectory() + kFileName).c_str());
    return false;
  }
  return loadEmbedEffectTableText(text);
}

// The set's insert reports whether the text was new: the first call with a text gives true,
// repeats give false. Reloading the table does not forget the texts, only the reset does.
bool firstNoteOfGlowText(const std::string& text) {
  return state().glowTextsNoted.insert(text).second;
}

// Clearing the flag makes the next load read the file again, and the fresh log lets failure lines
// appear anew. References to entries die here, while the one to the table itself stays good.
void resetEmbedEffectTable() {
  TableState& s = state();
  s.table.clear();
  s.glowTextsNoted.clear();
  s.loaded = false;
  s.log = cvdata::FileFailureLog();
}

}  // namespace client::characters
