// Seeds of the skill book's tables, written by the book's own writer:
// skillbase.bin and buffinfo.bin with every field set, cut inside a record
// and with a long name; skillbase.xml for the table's first lookup; and a
// skillres.xml of every kind of element.
#include <cstring>
#include <string>

#include "client/dialogs/character/skill_table_writer.h"
#include "seed_output.h"

namespace orvix::seeds {
namespace {

using client::dialogs::BuffInfoClient;
using client::dialogs::SkillInfoClient;

SkillInfoClient skill(uint16_t id, uint8_t level, const char* name) {
  SkillInfoClient record;
  record._wID = id;
  record._cLevel = level;
  std::strncpy(record.name, name, sizeof record.name - 1);
  record._wProperty = 0x4001;
  record.setLearnLimit(0, 1, 10);
  record._wNeedTarget = 6;
  for (int i = 0; i < 3; ++i) {
    record.func[i] = static_cast<uint16_t>(16 + i);
    record.valueX[i] = -1 - i;
    record.valueY[i] = 100 * i;
  }
  record._nIcon = 3001;
  record._sDesc = "\\cFF0000Lv%d";
  return record;
}

BuffInfoClient buff(uint32_t id) {
  BuffInfoClient record;
  record._nID = id;
  record._cStackMax = 3;
  record.func[0] = 5;
  record.valueX[0] = 10;
  record._nIcon = 3004;
  record._nFx_Init_Pos = 1;
  record._sName = "Rallied";
  record._sFx_Init = "buff01";
  record._sSound_Init = "rally.wav";
  return record;
}

}  // namespace

void SkillTableSeeds() {
  std::string skills;
  client::dialogs::AppendSkillRecord(skill(1, 1, "Slash"), skills);
  client::dialogs::AppendSkillRecord(skill(1, 2, "Slash"), skills);
  client::dialogs::AppendSkillRecord(skill(60001, 255, "Together"), skills);
  WriteSeed("fuzz_skill_tables", "three_skills", std::string(1, '\0') + skills);
  WriteSeed("fuzz_skill_tables", "skill_cut_in_block", std::string(1, '\0') + skills.substr(0, 60));
  // A name of 40 bytes, of which the table keeps 30.
  std::string longName = skills.substr(0, skills.size() / 3);
  longName.replace(3, 2 + 5, std::string("\x28\x00", 2) + std::string(40, 'n'));
  WriteSeed("fuzz_skill_tables", "skill_long_name", std::string(1, '\0') + longName);
  // The table filled by its first lookup: the binary form, or the XML form
  // with a dependent value without its function and a key given twice.
  WriteSeed("fuzz_skill_table", "three_skills", std::string(1, '\0') + skills);
  WriteSeed("fuzz_skill_table", "skills_xml",
            std::string(1, '\1') +
                "<skills><skill id=\"1\" level=\"1\" name=\"Slash\" func1=\"16\" "
                "valuex1=\"10\" learnlimit1=\"1\" learnlimitpara1=\"5\" icon=\"-3\"/>"
                "<skill id=\"1\" level=\"2\" valuex2=\"4\" desc=\"Lv%d\"/>"
                "<skill id=\"1\" level=\"2\" name=\"Again\"/></skills>");
  std::string buffs;
  client::dialogs::AppendBuffRecord(buff(1), buffs);
  client::dialogs::AppendBuffRecord(buff(2), buffs);
  WriteSeed("fuzz_skill_tables", "two_buffs", std::string(1, '\1') + buffs);
  WriteSeed("fuzz_skill_tables", "buff_cut_in_strings", std::string(1, '\1') + buffs.substr(0, 50));
  WriteSeed("fuzz_data_xml", "skillres",
            std::string(1, '\13') +
                "<skillres><turn id=\"1\" name=\"melee\">"
                "<stage func=\"gototarget\" speed=\"6\" duration=\"0.4\">"
                "<effect type=\"eff_with_actor\" name=\"dust\" start=\"0\"/></stage>"
                "<stage func=\"fly\" limit=\"protect\" result=\"nan\"/></turn>"
                "<res id=\"1\"><turnmod turn=\"1\"><stage index=\"0\" operate=\"insert\" "
                "speed=\"2.5\"/></turnmod><turnmod type=\"3\"><stage operate=\"twist\"/>"
                "</turnmod></res></skillres>");
}

}  // namespace orvix::seeds
