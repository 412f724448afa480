#pragma once
// The skill and buff records in the bytes of skillbase.bin and
// buffinfo.bin, for whatever writes those files (the sample set, tests,
// fuzz seeds and checks).
#include <string>

#include "client/dialogs/character/skill_tables.h"

namespace client::dialogs {

// Appends the record as skillbase.bin holds it: id, level, the name with
// its length, the fixed block, the description with its length. False
// (nothing appended) for a description longer than 65,535 bytes.
bool AppendSkillRecord(const SkillInfoClient& record, std::string& out);
// Appends the record as buffinfo.bin holds it: the 43-byte head, then the
// name, description, start and hold effect names and sound, each with a
// 16-bit length. False (nothing appended) for a string longer than 65,535
// bytes.
bool AppendBuffRecord(const BuffInfoClient& record, std::string& out);

// True when the records hold the same fields, as written back and read
// again keeps them: names as texts (what follows a name's end is not
// written), every other byte and text as it is.
bool SameSkillRecord(const SkillInfoClient& a, const SkillInfoClient& b);
bool SameBuffRecord(const BuffInfoClient& a, const BuffInfoClient& b);

}  // namespace client::dialogs
