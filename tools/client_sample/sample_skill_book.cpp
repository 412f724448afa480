// The skill book's skills, buffs and stage tables of the sample set.
#include "sample_skill_book.h"

namespace orvix::sample {
namespace {

// The skill's id is not stored: it is the row's position plus 1, so inserting a row renumbers the
// skills after it and shifts their icons.
struct BookSkill {
  const char* name;
  uint16_t property;   // 0x0001 passive
  uint8_t learnLevel;  // 0: no learning requirement
  const char* desc;
};

// Texts are plain: no character that XML would escape.
constexpr BookSkill kSkills[kBookSkills] = {
    {"Slash", 0, 0, "A quick cut at the target."},
    {"Pierce", 0, 10, "A thrust that finds the gaps."},
    {"Toughness", 0x0001, 0, "Hardens the body for good."},
    {"Rally", 0, 0, "Lifts the spirits of the group."},
};

// id must lie within 1 and kBookSkills, as it indexes the table without a check.
cvdata::SkillInfoClient bookRecord(uint16_t id, uint8_t level) {
  const BookSkill& skill = kSkills[id - 1];
  cvdata::SkillInfoClient record;
  record._wID = id;
  record._cLevel = level;
  record.setName(skill.name);
  record._cType = 1;
  record._wProperty = skill.property;
  if (skill.learnLevel != 0) record.setLearnLimit(0, 1, skill.learnLevel);
  record._cNeedSituation = 3;
  // Only active skills get a mana cost and an effect, both growing with the level: level 3 costs
  // 12 and has the value 30. A passive skill keeps the record's defaults.
  if ((skill.property & 0x0001) == 0) {
    record._wUseMP = static_cast<uint16_t>(4 * level);
    record.func[0] = 16;
    record.valueX[0] = 10 * level;
  }
  // Ids start at 1 and the first icon belongs to id 1, so skill 4 gets 3004.
  record._nIcon = kBookSkillFirstIcon + id - 1;
  record._sDesc = skill.desc;
  return record;
}

// The leading space lets attributes be chained directly after the tag's name. Taking long long
// makes byte-sized fields such as the level print as digits, not as characters.
std::string attribute(const char* name, long long value) {
  return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// The value goes in unescaped, so a quote, "&" or "<" in a skill's name or description would break
// the XML.
std::string textAttribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}

// Builds the line from the finished record, not from kSkills, so both forms of the table carry the
// same values. The learning limit and the first function are written only when set: Slash at level
// 2 gives useMP 8, func1 16 and valuex1 20.
std::string skillLine(const cvdata::SkillInfoClient& record) {
  std::string line = "  <skill" + attribute("id", record._wID) +
                     attribute("level", record._cLevel) + textAttribute("name", record.name) +
                     attribute("type", record._cType) + attribute("property", record._wProperty);
  if (record.learnLimitKind(0) != 0)
    line += attribute("learnlimit1", record.learnLimitKind(0)) +
            attribute("learnlimitpara1", record.learnLimitParameter(0));
  line += attribute("needsituation", record._cNeedSituation) + attribute("useMP", record._wUseMP);
  if (record.func[0] != 0)
    line += attribute("func1", record.func[0]) + attribute("valuex1", record.valueX[0]) +
            attribute("valuey1", record.valueY[0]);
  return line + attribute("icon", record._nIcon) + textAttribute("desc", record._sDesc) + "/>\n";
}

void appendText(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// Called by the makers before they append anything, so a refused entry leaves bytes untouched;
// error is set only on failure.
bool noWords(const ManifestEntry& entry, std::string& error) {
  if (entry.arguments.empty()) return true;
  error = "the table takes no words";
  return false;
}

// Rally's and Toughness's buffs; the start effect's position only with its
// name.
bool makeBuffs(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  if (!noWords(entry, error)) return false;
  // The icons are written out as literals and match what bookRecord gives Rally (id 4, 3004) and
  // Toughness (id 3, 3003). A change of kBookSkillFirstIcon or of the skills' order has to be
  // repeated here.
  appendText(bytes,
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!-- The sample's buffs, written by the generator. -->\n<root>\n"
             "  <buff id=\"1\" type=\"1\" level=\"1\" stack=\"1\" func0=\"3\" valuex0=\"20\" "
             "icon=\"3004\" fx_init=\"buff01\" fx_init_pos=\"1\" name=\"Rallied\" "
             "desc=\"Attack raised by 20.\" sound=\"\"/>\n"
             "  <buff id=\"2\" type=\"1\" level=\"1\" stack=\"3\" func0=\"5\" valuex0=\"10\" "
             "icon=\"3003\" name=\"Hardened\" desc=\"Defence raised by 10.\"/>\n"
             "</root>\n");
  return true;
}

// One turn of two stages (go to the target, strike), and one resource
// whose turn modification makes the approach faster.
bool makeSkillRes(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  if (!noWords(entry, error)) return false;
  // The numbers refer to each other: turnmod's turn is the id of the turn above, and stage index 0
  // is its first stage, gototarget, whose speed goes from 6 to 8. The hit sound starts at 0.3, the
  // same moment as the strike's result, within its duration of 0.6.
  appendText(bytes,
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!-- How the sample's skills are staged, written by the generator. -->\n"
             "<skillres>\n"
             "  <turn id=\"1\" name=\"melee\">\n"
             "    <stage func=\"gototarget\" duration=\"0.4\" speed=\"6\">\n"
             "      <effect type=\"eff_with_actor\" name=\"dust\" start=\"0\" duration=\"0.4\"/>\n"
             "    </stage>\n"
             "    <stage func=\"setaction\" para=\"3\" duration=\"0.6\" result=\"0.3\">\n"
             "      <effect type=\"snd_on_target\" name=\"hit\" start=\"0.3\"/>\n"
             "    </stage>\n"
             "  </turn>\n"
             "  <res id=\"1\">\n"
             "    <turnmod turn=\"1\" type=\"0\">\n"
             "      <stage index=\"0\" operate=\"modify\" speed=\"8\"/>\n"
             "    </turnmod>\n"
             "  </res>\n"
             "</skillres>\n");
  return true;
}

}  // namespace

const std::vector<cvdata::SkillInfoClient>& SampleBookSkills() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. There are 12 records; skill id at a level stands at (id - 1) * 3 + level - 1, so
  // skill 2 at level 1 is at index 3.
  static const std::vector<cvdata::SkillInfoClient> records = [] {
    std::vector<cvdata::SkillInfoClient> all;
    for (uint16_t id = 1; id <= kBookSkills; ++id)
      for (uint8_t level = 1; level <= kBookSkillLevels; ++level)
        all.push_back(bookRecord(id, level));
    return all;
  }();
  return records;
}

// Gives the lines alone, without XML header or root element, for the caller to place inside a
// document.
std::string SampleBookSkillsXml() {
  std::string lines;
  for (const cvdata::SkillInfoClient& record : SampleBookSkills()) lines += skillLine(record);
  return lines;
}

void AddSkillBookMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"buffs", &makeBuffs});
  rows.push_back({"skillres", &makeSkillRes});
}

}  // namespace orvix::sample
