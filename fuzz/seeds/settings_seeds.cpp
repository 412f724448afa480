// Seeds of the documents a program saves and reads at its next start: the
// kernel's variable file, written by the store itself, and the debugger's
// workspace with its breakpoints and watches. Besides the saved forms, each
// gets a hand-edited document the writer would never make.
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvix/kernel/core_config.h"
#include "seed_output.h"

namespace orvix::seeds {

namespace {

// A store filled by fill, saved by the store into the seed's file.
template <typename Fill>
void savedConfig(const char* name, Fill fill) {
  orvix::kernel::CoreConfig config("seed-writer-no-such-file.xml");
  fill(config);
  std::filesystem::create_directories(SeedRoot() / "fuzz_coreconfig");
  if (!config.save((SeedRoot() / "fuzz_coreconfig" / name).c_str())) std::exit(1);
}

void coreConfigSeeds() {
  savedConfig("saved.xml", [](orvix::kernel::CoreConfig& config) {
    config.setStringVar("sehftp", "ftp://user:pass@127.0.0.1/dumps");
    config.setStringVar("logdir", "C:\\games\\log\\ & <more>");
    config.setIntegerVar("codepage_internal", 65001);
    config.setIntegerVar("seh", -1);
    config.setFloatVar("scale", 1.5f);
  });
  savedConfig("empty.xml", [](orvix::kernel::CoreConfig&) {});
  // The ends of each kind: the smallest integer, floats too large and too
  // small for six decimals, empty and multi-byte texts, names in mixed case.
  savedConfig("limits.xml", [](orvix::kernel::CoreConfig& config) {
    config.setIntegerVar("Smallest", INT32_MIN);
    config.setIntegerVar("largest", INT32_MAX);
    config.setFloatVar("huge", 3.0e38f);
    config.setFloatVar("tiny", 1.0e-7f);
    config.setFloatVar("negative", -0.25f);
    config.setStringVar("empty", "");
    config.setStringVar("Wide", "\xE4\xB8\xAD\xE6\x96\x87 \"quoted\" 'single'");
    config.setStringVar(std::string(200, 'n').c_str(), std::string(1000, 'v').c_str());
  });
  // Kinds mixed in any order, a name given twice and in two cases, numbers
  // in forms the store does not write, and an element of no kind.
  WriteSeed(
      "fuzz_coreconfig", "hand_edited.xml",
      std::string("<?xml version=\"1.0\"?>\n<config>\n <float name=\"f\" value=\"1e40\"/>\n"
                  " <integer name=\"hex\" value=\"0x10\"/>\n <string name=\"a\" value=\"one\"/>\n"
                  " <integer name=\"over\" value=\"-2147483649\"/>\n <!-- comment -->\n"
                  " <string name=\"A\" value=\"two\"/>\n <other name=\"x\" value=\"1\"/>\n"
                  " <float name=\"n\" value=\"nan\"/>\n <integer name=\"blank\" value=\" 7 \"/>\n"
                  "</config>\n"));
  // A variable without its value stops the load after the texts.
  WriteSeed("fuzz_coreconfig", "no_value.xml",
            std::string("<config><string name=\"kept\" value=\"1\"/><integer name=\"lost\"/>"
                        "<float name=\"after\" value=\"2\"/></config>"));
}

struct SeedBreakpoint {
  std::string file;
  int line;
  bool enabled;
  std::string condition;
};

// The workspace in the form the debugger saves it: "bp" children with the
// attributes that differ from the default, "var" children with a scope.
std::string workspace(const std::vector<SeedBreakpoint>& breakpoints,
                      const std::vector<std::pair<std::string, int>>& watches) {
  TiXmlElement root("workspace");
  TiXmlElement bp("bp");
  for (const SeedBreakpoint& breakpoint : breakpoints) {
    TiXmlElement child("bp");
    child.SetAttribute("file", breakpoint.file.c_str());
    child.SetAttribute("line", breakpoint.line);
    if (!breakpoint.enabled) child.SetAttribute("enable", 0);
    if (!breakpoint.condition.empty())
      child.SetAttribute("condition", breakpoint.condition.c_str());
    bp.InsertEndChild(child);
  }
  root.InsertEndChild(bp);
  TiXmlElement watch("watch");
  for (const auto& [name, scope] : watches) {
    TiXmlElement child("var");
    child.SetAttribute("name", name.c_str());
    child.SetAttribute("scope", scope);
    watch.InsertEndChild(child);
  }
  root.InsertEndChild(watch);
  TiXmlPrinter printer;
  root.Accept(&printer);
  return printer.CStr();
}

void workspaceSeeds() {
  WriteSeed(
      "fuzz_debugger_workspace", "sample",
      std::string(
          "<workspace><bp><bp file=\"/scripts/a.lua\" line=\"3\"/>"
          "<bp file=\"b.lua\" line=\"7\" enable=\"0\" condition=\"x &gt; 1\"/><bp line=\"2\"/></bp>"
          "<watch><var name=\"x\" scope=\"108\"/><var scope=\"0\"/><var name=\"t.a\"/></watch>"
          "</workspace>"));
  WriteSeed("fuzz_debugger_workspace", "saved",
            workspace({{"/scripts/ui/login.lua", 12, true, ""},
                       {"/scripts/ui/login.lua", 40, false, "count > 3 and name ~= \"x\""},
                       {"@main.lua", 1, true, "a < b & c"}},
                      {{"player.name", 0}, {"t[1]", 1}, {"\xE4\xB8\xAD", 255}}));
  WriteSeed("fuzz_debugger_workspace", "empty", workspace({}, {}));
  // Lines the number reader takes in part or not at all, and a document
  // whose root is itself the breakpoint list.
  WriteSeed(
      "fuzz_debugger_workspace", "odd_numbers",
      std::string(
          "<bp><bp file=\"a.lua\" line=\"-1\" enable=\"2\"/><bp file=\"\" line=\"99999999999\"/>"
          "<bp file=\"b.lua\" line=\"7x\" enable=\"no\"/><var name=\"\"/><var name=\"g\" "
          "scope=\"-4\"/></bp>"));
}

// The system menu pages' sections: the file as the pages write it, one in
// "gb2312" with a missing id, and values outside their ranges or no
// numbers at all; and the cut-line message by the leave waiting before it.
void userSettingsSeeds() {
  const char* target = "fuzz_user_settings";
  WriteSeed(target, "written.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n<root>"
            "<gameconfig><account value=\"hero\" /></gameconfig><chatconfig>"
            "<chat id=\"0\" value=\"hi &amp; bye\" /><chat id=\"9\" value=\"\xE4\xB8\xAD\" />"
            "</chatconfig><soundconfig><sound id=\"0\" value=\"1\" /><sound id=\"1\" value=\"1\" />"
            "<sound id=\"2\" value=\"6\" /><sound id=\"3\" value=\"3\" /></soundconfig>"
            "<displayconfig lod=\"5\" cpu=\"20\" viewdis=\"5\" antialias=\"0\" guiscale=\"4\" "
            "catoon=\"1\" /></root>\n");
  WriteSeed(target, "gb2312.xml",
            "<?xml version=\"1.0\" encoding=\"gb2312\" ?><root><chatconfig>"
            "<chat id=\"3\" value=\"\xD6\xD0\xCE\xC4\" /><chat value=\"next\" /></chatconfig>"
            "</root>");
  WriteSeed(target, "edited.xml",
            "<root><soundconfig><sound id=\"2\" value=\"-4\" /><sound value=\"99\" />"
            "<sound id=\"0\" value=\"on\" /></soundconfig><displayconfig cpu=\"25\" "
            "antialias=\"64\" lod=\"far\" culldis=\"-1\" /><gameconfig><account value=\"\" />"
            "</gameconfig></root>");
  // The first byte: 0 nothing waits, 1 leaving the game, 2 back to selection.
  const char* cutline = "fuzz_cutline";
  WriteSeed(cutline, "exit", std::string("\x01\x2E\x05\x03\x00", 5));
  WriteSeed(cutline, "select", std::string("\x02\x2E\x05\x05\x00", 5));
  WriteSeed(cutline, "fatigue", std::string("\x00\x2E\x05\x09\x01", 5));
  WriteSeed(cutline, "short", std::string("\x01\x2E\x05\x03", 4));
}

// The chat channel filter's files: one as the dialog writes it, one as a
// player may edit it (a tab twice, a kind without its switch, a channel
// without its id, numbers with other characters), and one of another root.
void channelConfigSeeds() {
  const char* target = "fuzz_channel_config";
  WriteSeed(target, "written.xml",
            "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n<root>\n"
            "    <channel id=\"0\">\n        <chat id=\"0\" switch=\"1\" />\n"
            "        <chat id=\"10\" switch=\"0\" />\n    </channel>\n"
            "    <channel id=\"2\">\n        <chat id=\"2\" switch=\"1\" />\n    </channel>\n"
            "</root>\n");
  WriteSeed(target, "edited.xml",
            "<root><channel id=\"1\"><chat id=\"7\"/><chat id=\"1\" switch=\"-3\"/></channel>"
            "<channel><chat id=\" 9x\" switch=\"2\"/></channel><channel id=\"1\"><chat "
            "id=\"7\" switch=\"1\"/></channel><tab id=\"4\"/><channel "
            "id=\"99999999999\"/></root>");
  WriteSeed(target, "other_root.xml",
            "<config><channel id=\"0\"><chat id=\"0\" switch=\"1\"/></channel></config>");
}

}  // namespace

void SettingsSeeds() {
  coreConfigSeeds();
  workspaceSeeds();
  userSettingsSeeds();
  channelConfigSeeds();
}

}  // namespace orvix::seeds
