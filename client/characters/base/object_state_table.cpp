// The reader of "objectState.xml".
#include "client/characters/object_state_table.h"

#include <tinyxml.h>

#include <cctype>

#include "client/data/data_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/xml_text.h"

namespace client::characters {

namespace {

// Turns an XML file into two lookup maps, one from an NPC id and a state byte to a list of
// effects, the other from a job and race to an id. The first query through the shared table loads
// the file, and later ones only look up until a reset. Each parse empties the maps first, so a
// failed load leaves them empty, not stale. NPCs, states and effects with unreadable numbers are
// skipped, while unreadable tutor numbers count as 0.
constexpr const char* kFileName = "objectState.xml";

// The integer attribute; false when it is absent or does not read whole.
bool integerAttribute(const TiXmlElement& element, const char* name, int64_t& value) {
  return ObjectStateTable::readInteger(element.Attribute(name), value);
}

}  // namespace

// Accepts blanks around one optional sign and decimal digits, nothing else: " +12 " gives 12,
// while "12a", "- 5" and an empty text fail. On failure value is left untouched.
bool ObjectStateTable::readInteger(const char* text, int64_t& value) {
  if (text == nullptr) return false;
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (blank(*text)) ++text;
  bool negative = false;
  if (*text == '-' || *text == '+') negative = *text++ == '-';
  if (*text < '0' || *text > '9') return false;
  int64_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    // Checked after each digit, so magnitude never exceeds 42949672959 and cannot overflow,
    // however long the text is.
    if (magnitude > UINT32_MAX) return false;
  }
  while (blank(*text)) ++text;
  if (*text != '\0') return false;
  const int64_t signedValue = negative ? -magnitude : magnitude;
  // Only negative numbers can fail here. The accepted range is thus -2147483648 to 4294967295,
  // which covers signed and unsigned 32-bit values.
  if (signedValue < INT32_MIN) return false;
  value = signedValue;
  return true;
}

void ObjectStateTable::clear() {
  npcs_.clear();
  tutors_.clear();
}

void ObjectStateTable::read(const TiXmlDocument& document) {
  clear();
  const TiXmlElement* root = cvdata::RootOf(document);
  if (root == nullptr) return;
  for (const TiXmlElement* npc = root->FirstChildElement("NPC"); npc != nullptr;
       npc = npc->NextSiblingElement("NPC")) {
    int64_t npcId = 0;
    if (!integerAttribute(*npc, "id", npcId)) continue;
    for (const TiXmlElement* state = npc->FirstChildElement("state"); state != nullptr;
         state = state->NextSiblingElement("state")) {
      int64_t stateId = 0;
      if (!integerAttribute(*state, "id", stateId)) continue;
      for (const TiXmlElement* effect = state->FirstChildElement("effect"); effect != nullptr;
           effect = effect->NextSiblingElement("effect")) {
        const char* name = effect->Attribute("effectname");
        int64_t position = 0;
        if (name == nullptr || !integerAttribute(*effect, "effectpos", position)) continue;
        // Map entries are made only here, so an NPC without a usable effect gets none. Repeated
        // states append in document order. The state keeps its low 8 bits, so ids 1 and 257 share
        // a list.
        npcs_[static_cast<uint32_t>(npcId)][static_cast<uint8_t>(stateId & 0xFF)].push_back(
            StateEffect{static_cast<int32_t>(position), name});
      }
    }
  }
  for (const TiXmlElement* tutor = root->FirstChildElement("tutor"); tutor != nullptr;
       tutor = tutor->NextSiblingElement("tutor")) {
    int64_t job = 0, race = 0, dbid = 0;
    if (!integerAttribute(*tutor, "job", job)) job = 0;
    if (!integerAttribute(*tutor, "race", race)) race = 0;
    if (!integerAttribute(*tutor, "dbid", dbid)) dbid = 0;
    // A later tutor with the same key replaces the earlier one.
    tutors_[tutorKey(static_cast<int32_t>(job), static_cast<int32_t>(race))] =
        static_cast<uint32_t>(dbid);
  }
}

bool ObjectStateTable::readText(std::string_view text, const char* source) {
  TiXmlDocument document;
  if (!orvix::kernel::ParseXmlText(document, text, source)) {
    clear();
    if (orvix::kernel::XmlTextRefused(document)) return false;
    orvix::kernel::LogError("[LoadXML]%s: %s, line: %d, col: %d\r\n", source, document.ErrorDesc(),
                            document.ErrorRow(), document.ErrorCol());
    return false;
  }
  read(document);
  return true;
}

// Masks the state as read does, so 257 finds the list of state 1. The pointer leads into the table
// and must not be used after the next read or clear.
const std::vector<StateEffect>* ObjectStateTable::effects(uint32_t npc, int32_t state) const {
  auto states = npcs_.find(npc);
  if (states == npcs_.end()) return nullptr;
  auto list = states->second.find(static_cast<uint8_t>(state & 0xFF));
  return list != states->second.end() ? &list->second : nullptr;
}

// A result of 0 can mean no entry or an entry whose dbid was 0 or unreadable.
uint32_t ObjectStateTable::tutor(int32_t job, int32_t race) const {
  auto found = tutors_.find(tutorKey(job, race));
  return found != tutors_.end() ? found->second : 0;
}

namespace {
ObjectStateTable g_table;
bool g_loaded = false;
}  // namespace

void loadObjectStateConfig() {
  // Marked first: a missing or broken file is not read again.
  g_loaded = true;
  g_table.clear();
  static cvdata::FileFailureLog failures;
  std::string text;
  if (cvdata::ReadDataFile(kFileName, text, failures) != cvdata::ReadResult::Read) return;
  const std::string source = cvdata::DataDirectory() + kFileName;
  g_table.readText(text, source.c_str());
}

const ObjectStateTable& objectStateTable() {
  // After a failed load the flag is still set, so callers get the empty table until
  // resetObjectStateConfig or a direct load.
  if (!g_loaded) loadObjectStateConfig();
  return g_table;
}

bool objectStateConfigLoaded() { return g_loaded; }

void resetObjectStateConfig() {
  g_loaded = false;
  g_table.clear();
}

uint32_t getTutorDBID(int32_t job, int32_t race) { return objectStateTable().tutor(job, race); }

}  // namespace client::characters
