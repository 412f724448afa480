#pragma once
// The skill book's part of the sample set: skills 1 to 4 at levels 1 to 3
// (in both forms of the skill table, beside the action bars' skills), two
// buffs (buffinfo.xml) and the stage tables (skillres.xml). Skill 3 is
// passive, skill 2 needs the player's level 10; the skills name the icons
// 3001 to 3004.
#include <string>
#include <vector>

#include "client/data/skill_info_client.h"
#include "sample_makers.h"

namespace orvix::sample {

inline constexpr uint16_t kBookSkills = 4;
inline constexpr uint8_t kBookSkillLevels = 3;
inline constexpr int32_t kBookSkillFirstIcon = 3001;

// Every record of the book's skills, skill by skill, level by level.
const std::vector<cvdata::SkillInfoClient>& SampleBookSkills();
// The same records as "skill" lines of skillbase.xml.
std::string SampleBookSkillsXml();

// The makers "buffs" (buffinfo.xml) and "skillres" (skillres.xml).
void AddSkillBookMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
