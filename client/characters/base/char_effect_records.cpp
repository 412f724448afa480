// The records of the magic effect table ("magiceffect.xml") and of the hit
// model effect table ("hit_modeleffect.xml"): their readers, the two
// process-wide tables and their loaders.
#include <tinyxml.h>

#include <cstring>
#include <string>

#include "client/characters/client_char_base.h"
#include "client/characters/effect_config_records.h"
#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace client::characters {

namespace {

constexpr const char* kMagicEffectFile = "magiceffect.xml";
constexpr const char* kHitModelEffectFile = "hit_modeleffect.xml";

// TinyXML writes the value only when the attribute is present and reads as a number, so a missing
// or malformed one leaves the fallback in place.
int32_t intOr(const TiXmlElement& element, const char* name, int32_t fallback) {
  int value = fallback;
  element.QueryIntAttribute(name, &value);
  return value;
}

float floatOr(const TiXmlElement& element, const char* name, float fallback) {
  double value = fallback;
  element.QueryDoubleAttribute(name, &value);
  return static_cast<float>(value);
}

// The fallback serves only an absent attribute. One that is present but not a number reads as 0
// and so as false, even where the fallback is true: with1="yes" turns with1 off.
bool flagOr(const TiXmlElement& element, const char* name, bool fallback) {
  if (element.Attribute(name) == nullptr) return fallback;
  return intOr(element, name, 0) != 0;
}

// An absent attribute and an empty one both give an empty string, so callers can't tell them
// apart.
std::string textOf(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text != nullptr ? std::string(text) : std::string();
}

// A colour is written in decimal or, with "0x", in hexadecimal; one of
// neither form keeps the default.
uint32_t colourOr(const TiXmlElement& element, const char* name, uint32_t fallback) {
  const char* text = element.Attribute(name);
  if (text == nullptr) return fallback;
  while (*text == ' ' || *text == '\t') ++text;
  // The text is inspected only to choose the form; both readers fetch the attribute again by name.
  // The hexadecimal one fills 64 bits, of which the cast keeps the low 32.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint64_t value = 0;
    return cvdata::AttributeHex(element, name, value) ? static_cast<uint32_t>(value) : fallback;
  }
  uint32_t value = fallback;
  cvdata::ReadField(element, name, value);
  return value;
}

struct TableLogs {
  cvdata::FileFailureLog magic, hit;
};
TableLogs& tableLogs() {
  static TableLogs logs;
  return logs;
}

// Every "effect" child of the root "effects" into the table by func; a
// first element without "func" has no key and is skipped.
template <class Record, class Reader>
bool fillTable(const TiXmlDocument& document, std::unordered_map<int32_t, Record>& table,
               Reader read, const char* label, cvdata::FileFailureLog& log) {
  const TiXmlElement* root = document.FirstChildElement("effects");
  if (root == nullptr) {
    if (log.first("no root")) orvix::kernel::LogError("[%s] No Root Element\r\n", label);
    return false;
  }
  // One record serves the whole loop because the readers use its current func as the fallback. An
  // element without func therefore takes the key of the one before it: after func="7", a following
  // element without func is stored under 7 and replaces the first.
  Record record;
  bool keyed = false;
  for (const TiXmlElement* e = root->FirstChildElement("effect"); e != nullptr;
       e = e->NextSiblingElement("effect")) {
    read(*e, record);
    // Once set this stays set, since from then on the record carries a func to inherit.
    if (e->Attribute("func") != nullptr) keyed = true;
    if (!keyed) {
      orvix::kernel::LogInfo("[%s] an effect without func is skipped\r\n", label);
      continue;
    }
    // The last element with a given func wins. The table is not emptied before a load, so entries
    // of an earlier load stay unless the new document has the same func.
    table.insert_or_assign(record.func, record);
  }
  // Reached even when the root has no "effect" child, so an empty list counts as a successful
  // load.
  log.succeeded();
  return true;
}

template <class Record, class Reader>
bool loadFile(const char* file, std::unordered_map<int32_t, Record>& table, Reader read,
              const char* label, cvdata::FileFailureLog& log) {
  TiXmlDocument document;
  cvdata::LoadDataXml(file, document, log);
  // A document with an error returns false without a message from here; only one that has no error
  // and yet no content is reported below. In both cases the table keeps what it had.
  if (document.Error() || document.FirstChild() == nullptr) {
    if (!document.Error() && log.first("missing"))
      orvix::kernel::LogError("[%s] %s%s is missing or empty\r\n", label,
                              cvdata::DataDirectory().c_str(), file);
    return false;
  }
  return fillTable(document, table, read, label, log);
}

template <class Record, class Reader>
bool loadText(std::string_view text, const char* file, std::unordered_map<int32_t, Record>& table,
              Reader read, const char* label, cvdata::FileFailureLog& log) {
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, file)) {
    // A text that the parser refused gets no message here; other parse failures are logged with
    // their row and column.
    if (!orvix::kernel::XmlTextRefused(document) && log.first("parse"))
      orvix::kernel::LogError("[%s] %s: %s, line: %d, col: %d\r\n", label, file,
                              document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
    return false;
  }
  return fillTable(document, table, read, label, log);
}

constexpr const char* kMagicLabel = "CClientCharBase::LoadMagicEffectConfig";
constexpr const char* kHitLabel = "CClientCharBase::loadHitModelEffectMap";

}  // namespace

// Apart from func, the fields are reset to a fixed default when their attribute is missing,
// because the caller reuses the record and the previous element's values would otherwise leak into
// this one.
void loadMagicEffect(const TiXmlElement& element, MagicEffectConfig& record) {
  record.func = intOr(element, "func", record.func);
  record.fx1 = textOf(element, "fx1");
  record.pos1 = intOr(element, "pos1", 0);
  record.with1 = flagOr(element, "with1", true);
  record.havevalue = flagOr(element, "havevalue", false);
  // The default has all bits set, which showMagicNumber passes on as -1 and colourText turns into
  // white: 255 / 255 = 1.0 for each channel. The top byte is not used there.
  record.color = colourOr(element, "color", 0xFFFFFFFFu);
  record.fx2 = textOf(element, "fx2");
  record.pos2 = intOr(element, "pos2", 0);
  record.with2 = flagOr(element, "with2", true);
  // Handed to AddEffectText as the motion style; 0 is the style that rises straight up and is
  // stacked in columns.
  record.modetext = intOr(element, "modetext", 0);
  record.sound = textOf(element, "sound");
  // When this is empty, showMagicNumber formats the value with "%d".
  record.effecttext = textOf(element, "effecttext");
  record.playflag = intOr(element, "playflag", 0);
}

// As in loadMagicEffect, func alone carries over from the record passed in, and the other fields
// start afresh.
void loadHitModelEffect(const TiXmlElement& element, HitModelEffectConfig& record) {
  record.func = intOr(element, "func", record.func);
  record.r = floatOr(element, "r", 0.0f);
  record.g = floatOr(element, "g", 0.0f);
  record.b = floatOr(element, "b", 0.0f);
  record.blend = floatOr(element, "blend", 0.0f);
  record.time = intOr(element, "time", 0);
  record.effect = textOf(element, "effect");
  record.effectpos = intOr(element, "effectpos", 0);
  // Derived from the effect name, so it must come after that field is read.
  record.hasEffect = !record.effect.empty();
}

// Created on first use and shared by the loaders, getMagicEffectConfig and showMagicNumber.
std::unordered_map<int32_t, MagicEffectConfig>& magicEffectTable() {
  static std::unordered_map<int32_t, MagicEffectConfig> table;
  return table;
}
std::unordered_map<int32_t, HitModelEffectConfig>& hitModelEffectTable() {
  static std::unordered_map<int32_t, HitModelEffectConfig> table;
  return table;
}

// Fills the same table as LoadMagicEffectConfig, through the same reader and log, but from text in
// memory.
bool loadMagicEffectTableText(std::string_view text) {
  return loadText(text, kMagicEffectFile, magicEffectTable(), loadMagicEffect, kMagicLabel,
                  tableLogs().magic);
}

bool loadHitModelEffectTableText(std::string_view text) {
  return loadText(text, kHitModelEffectFile, hitModelEffectTable(), loadHitModelEffect, kHitLabel,
                  tableLogs().hit);
}

// Clearing the tables invalidates pointers obtained from getMagicEffectConfig. The logs are
// replaced too, so the failures they remember are forgotten.
void resetEffectTablesForTest() {
  magicEffectTable().clear();
  hitModelEffectTable().clear();
  tableLogs() = TableLogs{};
}

bool CClientCharBase::LoadMagicEffectConfig() {
  return loadFile(kMagicEffectFile, magicEffectTable(), loadMagicEffect, kMagicLabel,
                  tableLogs().magic);
}

bool CClientCharBase::loadHitModelEffectMap() {
  return loadFile(kHitModelEffectFile, hitModelEffectTable(), loadHitModelEffect, kHitLabel,
                  tableLogs().hit);
}

// The pointer leads into the table itself, null for an unknown func. Later loads don't move the
// record, since an unordered_map keeps its elements in place, but a load with the same func
// overwrites what it points to.
const MagicEffectConfig* CClientCharBase::getMagicEffectConfig(int32_t func) {
  const auto& table = magicEffectTable();
  const auto at = table.find(func);
  return at != table.end() ? &at->second : nullptr;
}

}  // namespace client::characters
