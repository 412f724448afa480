// Inputs of fuzz_attribute_tables: for every stored key of the interface,
// image, network, level, effect and sound tables, a class with that table,
// the key and a text of the key's type; and a few texts that are refused.
#include <string>

#include "orvix/engine/class_tables/golden_interface_level_effect_tables.h"
#include "seed_output.h"

namespace orvix::seeds {
namespace {

using orvix::test::GoldenTable;
using orvix::test::Stored;

// A text of the value type; array items one a line.
std::string SampleText(uint32_t code) {
  using namespace orvix::kernel;
  switch (AttribScalarCode(code)) {
    case ATTRIB_INT: return IsAttribArray(code) ? "3\n-7\n256" : "257";
    case ATTRIB_FLOAT: return IsAttribArray(code) ? "0.5\n\n1e3" : "2.125";
    case ATTRIB_STRING: return IsAttribArray(code) ? "one.skin\ntwo.skinb" : "seed <text> & more";
    case ATTRIB_WSTRING: return "#4e2d00410042";
    case ATTRIB_VEC2: return "0.25, 1\n0.75, 0";
    case ATTRIB_VEC3: return IsAttribArray(code) ? "1, 2, 3\n-4, 5.5, 6" : "-0.5, 1, 0.5";
    case ATTRIB_VEC4: return IsAttribArray(code) ? "1, 0, 0, 1\n0, 1, 0, 0.5" : "0, 0.6, 0.9, 0.8";
    case ATTRIB_MAT44: return "1, 0, 0, 2, 0, 1, 0, 3, 0, 0, 1, 4, 0, 0, 0, 1";
    default: return "1";
  }
}

// The class that answers with a table: the table's own name, or one of the
// classes that share it.
std::string ClassOf(const GoldenTable& table) {
  const std::string name = table.table;
  if (name == "Widget") return "GUI_button";
  if (name == "Nsebase") return "BlackBackGround";
  return name;
}

}  // namespace

void AttributeTableSeeds() {
  for (const GoldenTable& table : orvix::test::kGoldenLevelEffectTables) {
    for (int i = 0; i < table.count; ++i) {
      const orvix::test::GoldenRow& row = table.rows[i];
      if (row.stored == Stored::kScriptOnly || row.stored == Stored::kReadOnly) continue;
      WriteSeed("fuzz_attribute_tables", std::string(table.table) + "." + row.key,
                ClassOf(table) + "\n" + row.key + "\n" + SampleText(row.type));
    }
  }
  // Refused texts: a wide text with a character outside the hexadecimal
  // digits, and one whose length is not a multiple of four.
  WriteSeed("fuzz_attribute_tables", "wide_not_hex", "Ntextsegment\nwstring\n4e2x");
  WriteSeed("fuzz_attribute_tables", "wide_odd_length", "Ntextsegment\nwstring\n#4e2d00");
  WriteSeed("fuzz_attribute_tables", "name", "GUIVNode_window\nObjectName\nseed_node");
}

}  // namespace orvix::seeds
