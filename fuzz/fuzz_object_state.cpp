// objectState.xml documents: the NPC state effects and the tutors. Oracle:
// the tables equal those of a reference reader written here from the
// format's rules on TinyXML's DOM of the same text, so no effect lacks its
// name or position, and nothing throws.
#include <tinyxml.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/characters/object_state_table.h"
#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"

using client::characters::ObjectStateTable;
using client::characters::StateEffect;

namespace {

// A whole decimal number of 32 bits, signed or not, blanks around it.
bool wholeNumber(const char* text, int64_t& out) {
  if (text == nullptr) return false;
  std::string_view s(text);
  // The cast matters because std::isspace is undefined for a negative char, which bytes above 127
  // can be.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  // std::from_chars takes a minus but no plus, so a plus is dropped by hand; without the check
  // after it, "+-5" would be read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  int64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Parsing stops at the first character that is not a digit, so "12x" is refused by the end test
  // and a number too big for 64 bits by the error.
  if (error != std::errc() || end != s.data() + s.size()) return false;
  // Both 32-bit readings are let through, so -1 and 4294967295 are each accepted and become the
  // same key once cast to uint32_t.
  if (value < INT32_MIN || value > static_cast<int64_t>(UINT32_MAX)) return false;
  out = value;
  return true;
}

struct Reference {
  std::map<uint32_t, std::map<uint8_t, std::vector<StateEffect>>> npcs;
  std::map<uint32_t, uint32_t> tutors;
};

Reference readReference(const TiXmlDocument& document) {
  Reference out;
  const TiXmlElement* root = document.FirstChildElement("root");
  if (root == nullptr) return out;
  // The walk goes over nodes, as comments and text sit between elements; ToElement gives null for
  // those.
  for (const TiXmlNode* n = root->FirstChild(); n != nullptr; n = n->NextSibling()) {
    const TiXmlElement* e = n->ToElement();
    if (e == nullptr) continue;
    if (std::string_view(e->Value()) == "NPC") {
      int64_t npc = 0;
      if (!wholeNumber(e->Attribute("id"), npc)) continue;
      for (const TiXmlNode* s = e->FirstChild(); s != nullptr; s = s->NextSibling()) {
        const TiXmlElement* state = s->ToElement();
        if (state == nullptr || std::string_view(state->Value()) != "state") continue;
        int64_t id = 0;
        if (!wholeNumber(state->Attribute("id"), id)) continue;
        for (const TiXmlNode* f = state->FirstChild(); f != nullptr; f = f->NextSibling()) {
          const TiXmlElement* effect = f->ToElement();
          if (effect == nullptr || std::string_view(effect->Value()) != "effect") continue;
          int64_t position = 0;
          const char* name = effect->Attribute("effectname");
          if (name == nullptr || !wholeNumber(effect->Attribute("effectpos"), position)) continue;
          // Map entries come into being only here, so an NPC or state without a usable effect
          // leaves no key. The state id keeps its low 8 bits: 257 joins state 1. Repeated ids
          // append in document order.
          out.npcs[static_cast<uint32_t>(npc)][static_cast<uint8_t>(id)].push_back(
              {static_cast<int32_t>(position), name});
        }
      }
    } else if (std::string_view(e->Value()) == "tutor") {
      // Unlike an NPC, a tutor with a missing or unreadable number is kept, with 0 in its place.
      int64_t job = 0, race = 0, dbid = 0;
      if (!wholeNumber(e->Attribute("job"), job)) job = 0;
      if (!wholeNumber(e->Attribute("race"), race)) race = 0;
      if (!wholeNumber(e->Attribute("dbid"), dbid)) dbid = 0;
      // Race fills the high half and job the low: race 2, job 3 gives 0x20003. The mask stops a
      // large or negative job from spilling into the race bits.
      const uint32_t key =
          (static_cast<uint32_t>(race) << 16) | (static_cast<uint32_t>(job) & 0xFFFF);
      // A later tutor with the same key replaces the earlier one.
      out.tutors[key] = static_cast<uint32_t>(dbid);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ObjectStateTable table;
  const bool read = table.readText(text, "fuzz");
  TiXmlDocument document;
  const bool parsed = orvix::kernel::ParseXmlText(document, text, "the fuzz input");
  if (read != parsed) __builtin_trap();
  // After a failed parse the reference stays empty, so the table must be empty too.
  Reference expected;
  if (parsed) expected = readReference(document);
  if (table.tutors() != expected.tutors) __builtin_trap();
  size_t states = 0;
  for (const auto& [npc, byState] : expected.npcs) {
    for (const auto& [state, effects] : byState) {
      ++states;
      const std::vector<StateEffect>* got = table.effects(npc, state);
      if (got == nullptr || *got != effects) __builtin_trap();
      for (const StateEffect& effect : *got)
        if (effect.name.data() == nullptr) __builtin_trap();
    }
  }
  // The loop above finds missing or differing states; equal totals here also rule out extra ones.
  size_t held = 0;
  for (const auto& [npc, byState] : table.npcs()) {
    if (expected.npcs.count(npc) == 0) __builtin_trap();
    held += byState.size();
  }
  if (held != states) __builtin_trap();
  return 0;
}
