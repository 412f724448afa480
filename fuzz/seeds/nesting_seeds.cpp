// Deeply nested texts for every fuzz target that reads XML: just past the
// kernel's nesting bound, far past it, and behind the constructs the bound's
// scan must step over exactly as the reader does (an instruction ended by
// its first '>', a tag the reader takes for an unknown one, a UTF-8 lead
// byte before a comment, end tags inside numeric references); and elements
// of one attribute, and of one byte of attribute names, more than the
// kernel's bounds. Each is refused
// whole by the kernel; a target whose first byte picks a form gets one of
// its forms in front.
#include <string>

#include "orvix/kernel/xml_text.h"
#include "seed_output.h"
#include "support/nested_xml.h"

namespace orvix::seeds {

namespace {

struct XmlTarget {
  const char* name;
  std::string prefix;  // the bytes before the text: a form or a path chosen
};

// Start tags never closed: the reader nests one level for each.
std::string opened(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a>";
  return text;
}

// Elements whose end tags stand inside numeric references, which the
// reader reads up to the next ';': it nests one level for each.
std::string hiddenEnds(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a>&#</a>#;";
  return text;
}

const XmlTarget kXmlTargets[] = {
    {"fuzz_action_element", ""},
    {"fuzz_attributes", ""},
    {"fuzz_camera_path", ""},
    {"fuzz_char_look", ""},
    {"fuzz_charkeyframe", ""},
    {"fuzz_charparam_xml", ""},
    {"fuzz_charsimple", ""},
    {"fuzz_collide_effect", ""},
    {"fuzz_coreconfig", ""},
    {"fuzz_data_xml", std::string(1, '\0')},
    {"fuzz_debugger_workspace", ""},
    {"fuzz_effect_description", ""},
    {"fuzz_effect_table", ""},
    {"fuzz_engine_xml", ""},
    {"fuzz_equiplook", ""},
    {"fuzz_gui_layout", std::string(1, '\1')},
    {"fuzz_gui_style", ""},
    {"fuzz_home_config", ""},
    {"fuzz_install_records", ""},
    {"fuzz_landscape_xml", ""},
    {"fuzz_launcher_config", ""},
    {"fuzz_level_config", ""},
    {"fuzz_level_xml", ""},
    {"fuzz_loading_tips", ""},
    {"fuzz_lod_file", ""},
    {"fuzz_mission_strings", ""},
    {"fuzz_move_event", ""},
    {"fuzz_new_char", ""},
    {"fuzz_npc_dots", std::string("\1\2")},
    {"fuzz_npc_information", ""},
    {"fuzz_object_state", ""},
    {"fuzz_path_read", ""},
    {"fuzz_player_core", ""},
    {"fuzz_region", ""},
    {"fuzz_region_xml", ""},
    {"fuzz_scene_xml", ""},
    {"fuzz_server_region", ""},
    {"fuzz_skin_info", std::string(1, '\2')},
    {"fuzz_terrain_description", std::string(1, '\1')},
    {"fuzz_user_settings", ""},
    {"fuzz_vfsex", ""},
};

// Attribute names of 65,537 bytes: eight of 8,192 and one more byte.
std::string namesPastBound() {
  static_assert(orvix::kernel::kMaxXmlAttributeNameBytes == 8 * 8192);
  return orvix::test::LongNamedAttributes(8, 8192) + " b=''";
}

// The scan's own target: the same constructs at a depth the reader is
// given, and attribute names at their bound and one byte past it, after
// the byte that picks the encoding.
void scanSeeds() {
  const std::string five = opened(5);
  const std::string texts[] = {
      "<r><a" + orvix::test::LongNamedAttributes(8, 8192) + "/><b x\n=''/></r>",
      "<r><a x='1'/><b" + namesPastBound() + "/></r>",
      "<?pi >" + five,
      "<1 '>" + five + "'>",
      "<?xml version=\"a><c '\" ?>" + five + "'>",
      "<?xml version='1.0'?><r>\xE0<!-- " + five + " -->",
      "\xEF\xBB\xBF<r a=\"\xC3\">\" b='x'>" + five,
      "<r/><?xml version='1' encoding='&#85;TF-8'?><s>\xE0<!-- " + five + " --></s>",
      "<a x=\"<b>\" y='/>'><![CDATA[<c>]]><!-- <d> --><e/></a>",
      "<a x='=' y=\"==\" z=1=2><b" + orvix::test::ManyAttributes(40) + "/></a>",
      "<r a=\"\xC3\">\" b='x' c='y'/>",
      "<r a='&#'#;'>" + five,
      "<\xA1\n\x7F='&#'#;'><e",
      "<?xml version='&#'><!--#;'?>" + five + "-->",
      "<r><s>&#</s>#;<t>&#x</t>x1F;" + five,
  };
  int index = 0;
  for (const std::string& text : texts)
    for (char encoding = 0; encoding < 3; ++encoding)
      WriteSeed("fuzz_xml_nesting", "trap" + std::to_string(index++), encoding + text);
}

}  // namespace

void NestingSeeds() {
  scanSeeds();
  const int pastBound = orvix::kernel::kMaxXmlNestingDepth + 1;
  for (const XmlTarget& target : kXmlTargets) {
    const std::string& prefix = target.prefix;
    WriteSeed(target.name, "nest_past_bound.xml",
              prefix + orvix::test::RootWithNest("root", pastBound));
    WriteSeed(target.name, "nest_100000.xml", prefix + orvix::test::NestedXml(100000));
    WriteSeed(target.name, "nest_behind_instruction.xml", prefix + "<?pi >" + opened(2000));
    WriteSeed(target.name, "nest_behind_unknown_tag.xml", prefix + "<1 '>" + opened(2000) + "'>");
    WriteSeed(target.name, "nest_behind_lead_byte.xml",
              prefix + "<?xml version='1.0'?><root>\xE0<!-- " + opened(2000) + " -->");
    WriteSeed(target.name, "attributes_past_bound.xml",
              prefix + "<root><a" +
                  orvix::test::ManyAttributes(orvix::kernel::kMaxXmlAttributes + 1) + "/></root>");
    WriteSeed(target.name, "nest_behind_references.xml", prefix + "<root>" + hiddenEnds(2000));
    WriteSeed(target.name, "attribute_names_past_bound.xml",
              prefix + "<root><a" + namesPastBound() + "/></root>");
  }
}

}  // namespace orvix::seeds
