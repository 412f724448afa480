#pragma once
// The skill book's answers to the parts that cannot depend on it: the
// characters' kind points (a skill's need of a target, the caster's use
// conditions, the radius), the user dialogs' skill rows (learned, the
// record's kind, the player's 78 skill entries), the characters' script
// members (the book as the skill database, a learned entry's record) and
// the game object's record test. Each asks the book, made on first use;
// a skill id outside 16 bits or a level outside 8 bits has no record.
// Main thread only.
#include <cstdint>

#include "client/characters/user_dialogs.h"

namespace cvdata {
struct SkillInfoClient;
}
namespace client::characters {
class CClientCharBase;
}

namespace client::shell {

// The book's need of a target for the skill (the scripts' answer); 3, the
// book's answer without scripts, when there is no record key.
int32_t BookSkillNeedTarget(int32_t skill, int32_t level);
// The skill's extra use conditions on the caster's side (side 2, HP scope
// 1, with hints), against the caster's target and its kind.
bool BookSkillConditionPasses(client::characters::CClientCharBase& caster, int32_t skill,
                              int32_t level);
// The range byte of the skill's record; 0 without one.
uint8_t BookSkillRadius(int32_t skill, int32_t level);
// The book's record of the skill at the level; null for an id or level out
// of range and for a skill the book has no record of.
const cvdata::SkillInfoClient* BookSkillInfo(int32_t skill, int32_t level);
// Whether the book's table holds a record of the skill at the level.
bool BookHasSkillRecord(uint16_t skill, uint8_t level);
// Whether the player has learned the skill up to the level.
bool BookSkillLearned(int32_t skill, int32_t level);
// The kind byte of the skill's record; -1 without one.
int32_t BookSkillKind(int32_t skill, int32_t level);
// The player's skill entries as the book holds them now (each entry its
// slot, id, level in use and enchant values); the record's database level
// is the caller's. Null when the book cannot be made.
client::characters::UserSkillRecord* BookSkillRecord();

// The book's page list rebuilt from the race skills and the learned
// ones, and its page redrawn (the book made on first use).
void RebuildSkillBookPage();

// Sets the characters' skill book hooks to the book.
void WireSkillBookHooks();

}  // namespace client::shell
