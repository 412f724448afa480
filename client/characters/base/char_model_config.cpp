// The look table and the effect cases of "charlook.xml": three passes over
// the root's children (effect cases, looks, details), each in document
// order.
#include "client/characters/char_model_config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace client::characters {

using orvix::kernel::LogError;

namespace {

// Looks keep raw pointers into effectCases, and GetModelConfig and GetEffectCase hand out raw
// pointers to entries. This works because unordered_map does not move its elements when others are
// added or when it rehashes. A container that moves its elements would leave those pointers
// dangling.
struct LookTables {
  std::unordered_map<uint32_t, CharModelConfig> looks;
  std::unordered_map<int32_t, EffectCase> effectCases;
  // Set only once a document with a root has been read through. Both loaders return early while it
  // is set, and a failed load leaves it false, so the next call tries again.
  bool loaded = false;
  cvdata::FileFailureLog log;
};

// A function-local static is built at the first call, so the tables can be used whatever the order
// in which other static objects are initialised.
LookTables& tables() {
  static LookTables t;
  return t;
}

constexpr const char* kFileName = "charlook.xml";

// TinyXML leaves the output alone when the attribute is missing or does not start with a number,
// so the preset fallback comes back in both cases.
int32_t intOr(const TiXmlElement& element, const char* name, int32_t fallback) {
  int value = fallback;
  element.QueryIntAttribute(name, &value);
  return value;
}

// Unlike intOr, this tells a missing attribute from a written 0, and it leaves value untouched on
// failure so that a default already in place survives.
bool readInt(const TiXmlElement& element, const char* name, int32_t& value) {
  int read = 0;
  if (element.QueryIntAttribute(name, &read) != TIXML_SUCCESS) return false;
  value = read;
  return true;
}

bool readDouble(const TiXmlElement& element, const char* name, double& value) {
  return element.QueryDoubleAttribute(name, &value) == TIXML_SUCCESS;
}

// A missing attribute and an empty one both give an empty string; code that must tell them apart
// asks Attribute for null itself.
std::string textOf(const TiXmlElement& element, const char* name) {
  const char* text = element.Attribute(name);
  return text != nullptr ? std::string(text) : std::string();
}

// The script kind of a look element that names only its engine class.
const char* actorKindOf(const TiXmlElement& look, const char* engineClass) {
  // Read once here but used only for two classes: "Ncharsimple" with vehicle="1" gives "vehicle",
  // without it "charsimple".
  const bool vehicle = intOr(look, "vehicle", 0) != 0;
  if (std::strcmp(engineClass, "CharacterPlayer") == 0) return "characterplayer";
  if (std::strcmp(engineClass, "Ncharsimple") == 0) return vehicle ? "vehicle" : "charsimple";
  // An "Ncluster" look without the cluster_as_charsimple flag fails this test and ends as
  // "common", even if vehicle is set.
  if (std::strcmp(engineClass, "Ncluster") == 0 && intOr(look, "cluster_as_charsimple", 0) != 0)
    return vehicle ? "vehicle" : "cluster";
  if (std::strcmp(engineClass, "Nkeyframe") == 0 || std::strcmp(engineClass, "CharacterKey") == 0)
    return "keyframe";
  return "common";
}

// A deep copy, since the source document is a local of the loader and is gone after the load. The
// target keeps its own element name, attributes of the same name are replaced, and children are
// added after those already there. LinkEndChild takes ownership of each clone.
void copyElement(const TiXmlElement& from, TiXmlElement& to) {
  for (const TiXmlAttribute* a = from.FirstAttribute(); a != nullptr; a = a->Next())
    to.SetAttribute(a->Name(), a->Value());
  for (const TiXmlNode* child = from.FirstChild(); child != nullptr; child = child->NextSibling())
    to.LinkEndChild(child->Clone());
}

// Appends one option per child element of that name, in document order. A channel that is missing
// or unreadable keeps the default of ColorOption, because value is copied only after a successful
// read.
void readColors(const TiXmlElement& element, const char* name, std::vector<ColorOption>& out) {
  for (const TiXmlElement* e = element.FirstChildElement(name); e != nullptr;
       e = e->NextSiblingElement(name)) {
    ColorOption option;
    double value = 0.0;
    if (readDouble(*e, "r", value)) option.r = static_cast<float>(value);
    if (readDouble(*e, "g", value)) option.g = static_cast<float>(value);
    if (readDouble(*e, "b", value)) option.b = static_cast<float>(value);
    if (readDouble(*e, "a", value)) option.a = static_cast<float>(value);
    option.desc = textOf(*e, "desc");
    out.push_back(std::move(option));
  }
}

// Expects an entry in its default state: many attributes are written only when present, so
// whatever the entry held before would show through. loadDocument resets the entry first for this
// reason.
void readLook(const TiXmlElement& element, CharModelConfig& entry) {
  const TiXmlElement& e = element;
  if (const char* scale3 = e.Attribute("scale3")) {
    // The scan stops at the first part it can't read, so "2,3" sets x and y and leaves z at its
    // default. When scale3 is present, the plain scale attribute is not looked at.
    std::sscanf(scale3, "%f,%f,%f", &entry._vScale3[0], &entry._vScale3[1], &entry._vScale3[2]);
  } else {
    double scale = 0.0;
    if (readDouble(e, "scale", scale))
      entry._vScale3[0] = entry._vScale3[1] = entry._vScale3[2] = static_cast<float>(scale);
  }
  if (const char* text = e.Attribute("effectscale"))
    entry._fEffectScale = static_cast<float>(std::atof(text));
  // A portrait given without its own rectangle gets an all-zero one; the default rectangle
  // survives only if neither attribute is present.
  if (const char* portrait = e.Attribute("portrait")) {
    entry._strPortrait = portrait;
    if (e.Attribute("portrait_rect") == nullptr)
      std::memset(entry._aPortraitRect, 0, sizeof entry._aPortraitRect);
  }
  if (const char* rect = e.Attribute("portrait_rect"))
    std::sscanf(rect, "%d,%d,%d,%d", &entry._aPortraitRect[0], &entry._aPortraitRect[1],
                &entry._aPortraitRect[2], &entry._aPortraitRect[3]);
  double height = 0.0;
  readDouble(e, "height", height);
  entry._fHeight = static_cast<float>(height);
  // Half the height stands in until deadheight replaces it: a height of 1.8 alone gives 0.9. A
  // missing height gives 0 for both, and updateModelMetrics then measures a living character's
  // model instead.
  double deadHeight = height * 0.5;
  readDouble(e, "deadheight", deadHeight);
  entry._fDeadHeight = static_cast<float>(deadHeight);
  int32_t value = 0;
  // A written 0 counts as not given here, as it does for hittime, weapontype and armortype below,
  // so the entry's default stays.
  if (readInt(e, "tanground", value) && value != 0) entry._bTanGround = static_cast<uint8_t>(value);
  if (const char* sound = e.Attribute("sound"))
    std::sscanf(sound, "%d,%d,%d,%d,%d", &entry._anSound[0], &entry._anSound[1], &entry._anSound[2],
                &entry._anSound[3], &entry._anSound[4]);
  // The effect cases must already be in the table. An unknown id stores null, so users of the
  // pointer have to check it.
  if (readInt(e, "effectcase", value)) entry._pEffectCase = GetEffectCase(value);
  if (readInt(e, "hittime", value) && value != 0) entry._nHitTime = static_cast<uint32_t>(value);
  if (readInt(e, "weapontype", value) && value != 0)
    entry._nWeaponType = static_cast<uint32_t>(value);
  if (readInt(e, "armortype", value) && value != 0)
    entry._nArmorType = static_cast<uint32_t>(value);
  // Pairs an attribute name with a pointer to the member it fills, so that one loop serves all the
  // speech texts; a new text needs only a new row.
  struct Speech {
    const char* name;
    std::string CharModelConfig::*field;
  };
  static constexpr Speech kSpeech[] = {{"speakhi", &CharModelConfig::_strSpeakHi},
                                       {"atkspeak", &CharModelConfig::_strAtkSpeak},
                                       {"spellspeak", &CharModelConfig::_strSpellSpeak},
                                       {"hurtspeak", &CharModelConfig::_strHurtSpeak},
                                       {"crtatkspeak", &CharModelConfig::_strCrtAtkSpeak},
                                       {"crtatkhurtspeak", &CharModelConfig::_strCrtAtkHurtSpeak},
                                       {"runspeak", &CharModelConfig::_strRunSpeak},
                                       {"walkspeak", &CharModelConfig::_strWalkSpeak},
                                       {"diespeak", &CharModelConfig::_strDieSpeak},
                                       {"idlespeak", &CharModelConfig::_strIdleSpeak}};
  for (const Speech& speech : kSpeech)
    if (const char* text = e.Attribute(speech.name)) entry.*speech.field = text;
  // From here on the fields are written whether or not the attribute exists, so a missing one
  // becomes 0 rather than keeping a default.
  entry._nSpeakIntervalMin = intOr(e, "speakintervalmin", 0);
  entry._nSpeakIntervalMax = intOr(e, "speakintervalmax", 0);
  entry._nIdleAction = intOr(e, "idleaction", 0);
  entry._nIdleActionIntervalMin = intOr(e, "idleactionintervalmin", 0);
  entry._nIdleActionIntervalMax = intOr(e, "idleactionintervalmax", 0);
  // Only the exact value 1 switches these two on; a 2 counts as off. ShowPetRide refuses a mount
  // to a look whose _bCanRide is 0.
  entry._bCanRide = intOr(e, "canRide", 0) == 1 ? 1 : 0;
  entry._bCanAttachEquipInCosplay = intOr(e, "canAttachEquipInCosplay", 0) == 1 ? 1 : 0;

  // The copy comes first because actorlua_type is then added to it alone, leaving the parsed
  // document unchanged. ShowPetRide later passes this element on as the mount's description.
  copyElement(e, entry._xmlNode);
  const char* engineClass = e.Attribute("class");
  // A kind written in the data wins over the derived one, and a look without a class gets none.
  if (e.Attribute("actorlua_type") == nullptr && engineClass != nullptr)
    entry._xmlNode.SetAttribute("actorlua_type", actorKindOf(e, engineClass));
}

// Shared end of both loaders, which check the parse before calling. It fails only when there is no
// root; a detail for an unknown look is logged and skipped, and the load still counts as done.
bool loadDocument(const TiXmlDocument& document) {
  LookTables& t = tables();
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) {
    if (t.log.first("no root"))
      LogError("[CClientCharBase::LoadCharModelConfig]%s has no root element.\r\n", kFileName);
    return false;
  }
  // Must run before the looks, because readLook resolves its effectcase number through
  // GetEffectCase at once.
  for (const TiXmlElement* e = root->FirstChildElement("effectcase"); e != nullptr;
       e = e->NextSiblingElement("effectcase")) {
    const int32_t id = intOr(*e, "id", 0);
    EffectCase& record = t.effectCases[id];
    // With a repeated id the later element replaces the earlier one completely, at the same
    // address.
    record = EffectCase();
    loadEffectCase(*e, record);
  }
  for (const TiXmlElement* e = root->FirstChildElement("look"); e != nullptr;
       e = e->NextSiblingElement("look")) {
    // A look without an id lands on 0, the entry GetModelConfig falls back to.
    const auto id = static_cast<uint32_t>(intOr(*e, "id", 0));
    auto [at, added] = t.looks.try_emplace(id);
    // A repeated look starts again from the defaults, so nothing of the earlier element mixes into
    // the later one.
    if (!added) at->second = CharModelConfig();
    at->second._nLookID = id;
    readLook(*e, at->second);
  }
  for (const TiXmlElement* e = root->FirstChildElement("detail"); e != nullptr;
       e = e->NextSiblingElement("detail")) {
    const int32_t look = intOr(*e, "look", 0);
    // All looks are in the table by now, so a detail may stand before its look in the file.
    // Several details for one look add up, since ReadLookDetail appends.
    auto at = t.looks.find(static_cast<uint32_t>(look));
    if (at == t.looks.end()) {
      LogError("[CClientCharBase::LoadCharModelConfig]Detail.look=%d.\r\n", look);
      continue;
    }
    ReadLookDetail(*e, at->second._detail);
  }
  t.loaded = true;
  t.log.succeeded();
  return true;
}

}  // namespace

void loadEffectCase(const TiXmlElement& element, EffectCase& record) {
  record.id = intOr(element, "id", 0);
  record.foot_flag = intOr(element, "foot_flag", 0);
  record.footprint = textOf(element, "footprint");
  record.shadow = textOf(element, "shadow");
  // Builds the attribute names from the index, effect_0 and sound_0 first, up to kEffectCaseKinds
  // - 1. Missing ones become empty strings, so each slot is defined after the call.
  for (int32_t k = 0; k < kEffectCaseKinds; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "effect_%d", k);
    record.effect[k] = textOf(element, name);
    std::snprintf(name, sizeof name, "sound_%d", k);
    record.sound[k] = textOf(element, name);
  }
  double scale = 1.0;
  readDouble(element, "foot_scale", scale);
  record.foot_scale = static_cast<float>(scale);
}

// Adds to the lists already in detail and clears none, so a caller that wants a fresh result must
// pass an empty LookDetail.
void ReadLookDetail(const TiXmlElement& element, LookDetail& detail) {
  for (const TiXmlElement* e = element.FirstChildElement("hairstyle"); e != nullptr;
       e = e->NextSiblingElement("hairstyle")) {
    HairStyleOption option;
    option.show = intOr(*e, "show", 0);
    option.portrait = intOr(*e, "portrait", 0);
    option.icon = intOr(*e, "icon", 0);
    option.desc = textOf(*e, "desc");
    detail.hairStyles.push_back(std::move(option));
  }
  readColors(element, "haircolor", detail.hairColors);
  for (const TiXmlElement* e = element.FirstChildElement("head"); e != nullptr;
       e = e->NextSiblingElement("head")) {
    HeadOption option;
    option.show = intOr(*e, "show", 0);
    option.desc = textOf(*e, "desc");
    detail.heads.push_back(std::move(option));
  }
  readColors(element, "skincolor", detail.skinColors);
  readColors(element, "eyecolor", detail.eyeColors);
  // Keyed by id rather than appended: a repeated id keeps the last lookid, and a missing id is
  // filed under 0.
  for (const TiXmlElement* e = element.FirstChildElement("shoulder"); e != nullptr;
       e = e->NextSiblingElement("shoulder"))
    detail.shoulders[intOr(*e, "id", 0)] = intOr(*e, "lookid", 0);
}

bool LoadCharModelConfig() {
  LookTables& t = tables();
  if (t.loaded) return true;
  TiXmlDocument document;
  cvdata::LoadDataXml(kFileName, document, t.log);
  if (document.Error() || document.FirstChild() == nullptr) {
    // Logs only a document that is free of errors but has no content; with an error set, the
    // function just returns false.
    if (!document.Error() && t.log.first("missing"))
      LogError("[CClientCharBase::LoadCharModelConfig]%s%s is missing or empty.\r\n",
               cvdata::DataDirectory().c_str(), kFileName);
    return false;
  }
  return loadDocument(document);
}

// Fills the same tables under the same loaded flag as LoadCharModelConfig, so after either has
// succeeded the other returns true without reading its input.
bool LoadCharModelConfigText(std::string_view text) {
  LookTables& t = tables();
  if (t.loaded) return true;
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, kFileName)) {
    if (!orvix::kernel::XmlTextRefused(document) && t.log.first("parse"))
      LogError("[CClientCharBase::LoadCharModelConfig]%s: %s, line: %d, col: %d\r\n", kFileName,
               document.ErrorDesc(), document.ErrorRow(), document.ErrorCol());
    return false;
  }
  return loadDocument(document);
}

bool CharModelConfigLoaded() { return tables().loaded; }

// Falls back to look 0 for an unknown id, so the result may carry another _nLookID than the one
// asked for. It is null only if look 0 is missing too. The pointer stays good until
// ResetCharModelConfigForTest clears the tables.
const CharModelConfig* GetModelConfig(uint32_t lookId) {
  LookTables& t = tables();
  auto at = t.looks.find(lookId);
  if (at != t.looks.end()) return &at->second;
  if (lookId != 0)
    LogError("[CClientCharBase::GetModelConfig]:Can't find char lookid = %d!\r\n",
             static_cast<int32_t>(lookId));
  at = t.looks.find(0);
  return at != t.looks.end() ? &at->second : nullptr;
}

// Has no fallback entry and logs nothing: an unknown id is simply null.
const EffectCase* GetEffectCase(int32_t id) {
  LookTables& t = tables();
  auto at = t.effectCases.find(id);
  return at != t.effectCases.end() ? &at->second : nullptr;
}

size_t CharModelConfigCount() { return tables().looks.size(); }
size_t EffectCaseCount() { return tables().effectCases.size(); }

// Destroys the entries, so pointers obtained earlier must not be used afterwards. Clearing loaded
// lets the next load call read its input again.
void ResetCharModelConfigForTest() {
  LookTables& t = tables();
  t.looks.clear();
  t.effectCases.clear();
  t.loaded = false;
  t.log.succeeded();
}

}  // namespace client::characters
