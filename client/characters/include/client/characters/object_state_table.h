#pragma once
// The NPC state effects and the tutors of "objectState.xml": for each NPC
// (by database id) and state (the low byte of its id) the effects to attach
// in file order, and the tutor's database id by job and race. The file is
// read once per process, on the first state case or tutor lookup, and not
// again after a failure. Numbers must read whole as 32-bit integers; one
// that does not counts as missing. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TiXmlDocument;

namespace client::characters {

struct StateEffect {
  int32_t position = 0;  // attachment position code of the effect table
  std::string name;      // effect of the effect table
  bool operator==(const StateEffect&) const = default;
};

class ObjectStateTable {
 public:
  using StateEffects = std::unordered_map<uint8_t, std::vector<StateEffect>>;
  using NpcStates = std::unordered_map<uint32_t, StateEffects>;
  using Tutors = std::map<uint32_t, uint32_t>;

  // The key of a tutor: race in the high half, the job's low 16 bits in the
  // low one.
  static uint32_t tutorKey(int32_t job, int32_t race) {
    return (static_cast<uint32_t>(race) << 16) | (static_cast<uint32_t>(job) & 0xFFFFu);
  }
  // A decimal integer of 32 bits (signed or not) with optional blanks
  // around it and a sign; false for anything else.
  static bool readInteger(const char* text, int64_t& value);

  // Replaces the tables with those of the document's "root".
  void read(const TiXmlDocument& document);
  // Parses the text and reads it; a malformed document writes an Error
  // line naming the source and leaves the tables empty (false).
  bool readText(std::string_view text, const char* source);
  void clear();

  // The effects of an NPC in a state; null when the table has none.
  const std::vector<StateEffect>* effects(uint32_t npc, int32_t state) const;
  // The tutor's database id; 0 when none.
  uint32_t tutor(int32_t job, int32_t race) const;

  const NpcStates& npcs() const { return npcs_; }
  const Tutors& tutors() const { return tutors_; }

 private:
  NpcStates npcs_;
  Tutors tutors_;
};

// The process-wide table, loaded from the data folder's "objectState.xml"
// when it has not been yet.
const ObjectStateTable& objectStateTable();
void loadObjectStateConfig();
bool objectStateConfigLoaded();
// Forgets the table so that the next use reads the file again (tests).
void resetObjectStateConfig();
// The tutor's database id for the job and race, or 0.
uint32_t getTutorDBID(int32_t job, int32_t race);

}  // namespace client::characters
