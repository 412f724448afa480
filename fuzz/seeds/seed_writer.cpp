// Writes the seed inputs of every fuzz target into <folder>/<target>/, from
// the same fixture writers the tests use: packs of every version and form
// (one whose list and data lie beyond 4 GiB), containers of every method
// (LZMA with and without its end marker), file lists of every version,
// script containers, attribute elements saved by an object, and
// precompiled chunks dumped by the core; the other groups of seeds are in
// files of their own (seed_output.h lists them).
// The build runs it; scripts/test hands each target its folder.
#include <tinyxml.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/game/messages/craft_messages.h"
#include "client/game/messages/emote_messages.h"
#include "client/game/messages/friend_messages.h"
#include "client/game/messages/guild_messages.h"
#include "client/game/messages/home_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_messages.h"
#include "client/game/messages/mail_messages.h"
#include "client/game/messages/mall_messages.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/messages/skill_messages.h"
#include "client/game/messages/wedding_messages.h"
#include "lauxlib.h"
#include "lua.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"
#include "record_file_seeds.h"
#include "script/lua_content.h"
#include "seed_output.h"
#include "support/attrib_probe.h"
#include "support/gui_style_writer.h"
#include "support/home_config_writer.h"
#include "support/layout_writer.h"
#include "support/pack_fixtures.h"
#include "zephrin/codec_bytes.h"
#include "zephrin/encourage_bytes.h"
#include "zephrin/item_bytes.h"
#include "zephrin/records/record_bytes.h"
#include "zephrin/region/region_xml.h"
#include "zephrin/team/member_bytes.h"

namespace {

using namespace orvix::test;
using orvix::kernel::LzmaEnd;

void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  orvix::seeds::WriteSeed(target, name, bytes);
}

void seed(const std::string& target, const std::string& name, const std::string& text) {
  orvix::seeds::WriteSeed(target, name, text);
}

// The style fixture of the toolkit's tests, one of its groups alone, and
// routing sequences: a creation of each kind followed by presses, moves,
// releases, wheel notches, hides and destroys.
void guiSeeds() {
  const auto groups = FirstGuiStyleFixture();
  seed("fuzz_gui_style", "first.xml", WriteGuiStyleXml(groups));
  seed("fuzz_gui_style", "window.xml", WriteGuiStyleXml({groups[1]}));
  const Bytes creations = {2, 0, 0, 20, 20, 60, 40, 3, 1, 1,                 // a probe button
                           2, 1, 0, 10, 10, 90, 90, 5, 1, 0,                 // a probe window
                           2, 4, 0, 70, 10, 12, 90, 3, 1, 0};                // a scroll bar
  const Bytes actions = {0, 1, 1,    50, 50, 0, 0, 40, 40, 1, 2, 1, 50, 50,  // press, move, release
                         0, 3, 0xFE, 80, 40, 3, 0, 4,  1,  7, 1, 6, 2};      // wheel, hide, destroy
  Bytes both = creations;
  both.insert(both.end(), actions.begin(), actions.end());
  // Rich text: a settings byte (maxLines in the low six bits, bit 6 adds
  // to the last line) and UTF-16LE markup of every form.
  auto richTextSeed = [](const std::string& name, char settings, const std::u16string& text) {
    std::string bytes(1, settings);
    for (char16_t unit : text) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    seed("fuzz_rich_text", name, bytes);
  };
  richTextSeed("chat", 5,
               u"\\cff8800[#1:2]name[#]: [^c=ff0000ff^h=3:4][Sword][^] #12 ok\\nnext\r\nline");
  richTextSeed("icons", 0x42,
               u"[^g=goldcoin^d=16,16][^][^i=icons.png^s=0,0,32,32^a=2^v=2][^][^f=charname]x[^]");
  // A graphic without width, then an image wider than the log on its row.
  richTextSeed("wide-icon", 0x42, u"[^g=goldcoin^d=0,16][^][^i=icons.png^s=0,0,332,32][^]x");
  // Format tags nested far past the log's tag depth, closed and left open.
  std::u16string nested, opened;
  for (int i = 0; i < 1000; ++i) nested += u"[^c=ff0000ff]";
  nested += u"deep";
  for (int i = 0; i < 1000; ++i) nested += u"[^]";
  for (int i = 0; i < 20000; ++i) opened += u"[^f=a]";
  richTextSeed("nested-tags", 5, nested);
  richTextSeed("open-tags", 0x42, opened);
  // Widget handle calls: (handle, member, argument count, then a kind and
  // a value byte per argument). Caption and colour on a label, list rows,
  // an edit box's limits and callback, members of other classes on a
  // button, and the destroyed and the empty handle.
  seed("fuzz_gui_widget_script", "members.bin",
       Bytes{0, 3,  1,  2,  5, 0, 8, 1,  0,  9, 3,  44, 1, 2,  7, 3,  43, 0,  4, 63, 1,
             1, 40, 4,  69, 1, 6, 1, 1,  60, 1, 0,  3,  1, 86, 1, 1,  2,  10, 3, 1,  2,
             4, 11, 29, 1,  0, 0, 7, 36, 0,  8, 81, 1,  1, 4,  6, 17, 1,  5,  9});
  seed("fuzz_gui_routing", "create.bin", creations);
  seed("fuzz_gui_routing", "create-and-act.bin", both);
  // Action-bar entries: the world bytes (owner flags, script answers,
  // state, rage, MP, pet MP and rage, talent, the skill's flags, costs and
  // effects, its id, level and list index, the inventory, the item record),
  // then the 10-byte record, the kind byte, the pending position and the
  // grid cell drawn into (the byte mod 11, less one). A pending skill found
  // usable, and an item in a locked slot that the server is asked to use.
  seed("fuzz_action_bar_entry", "pending-skill.bin",
       Bytes{0x91, 0, 2, 0, 100, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 5,
             1,    2, 0, 0, 0,   3, 1, 5, 0, 1,  7, 0, 0, 0, 0, 0, 3, 4});
  seed("fuzz_action_bar_entry", "locked-item.bin",
       Bytes{0x91, 0, 0, 0, 0,  0, 0, 0,    0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 2, 9,    1, 0,
             20,   2, 1, 3, 20, 0, 0, 0x80, 0, 0, 0, 3, 20, 0, 0, 0, 2, 0, 0, 0, 0, 0xFF, 6});
  // An action entry past the end of a list of three.
  seed("fuzz_action_bar_entry", "action-past-list.bin",
       Bytes{0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0,
             0,    0, 0, 0, 3, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 1});
  // The server's action-bar list: an empty one, a skill, an item and an
  // emote with a duplicate and a position past the table, and a list one
  // byte short of its count's records.
  seed("fuzz_speed_bar_list", "empty.bin", Bytes{0xF0, 0x00, 0});
  auto barRecord = [](Bytes& out, uint8_t position, uint8_t kind, uint32_t id, uint32_t uid) {
    out.push_back(position);
    out.push_back(kind);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id >> (8 * i)));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(uid >> (8 * i)));
  };
  Bytes barList = {0xF0, 0x00, 5};
  barRecord(barList, 0, 1, 1001 | 1u << 16 | 7u << 24, 0);
  barRecord(barList, 1, 3, 1003, 3001);
  barRecord(barList, 9, 25, 2, 0);
  barRecord(barList, 45, 1, 1, 0);
  barRecord(barList, 9, 25, 3, 0);
  seed("fuzz_speed_bar_list", "entries.bin", barList);
  Bytes barCut = barList;
  barCut[2] = 6;
  seed("fuzz_speed_bar_list", "cut.bin", barCut);
  // Cell grids: fill two grids, press an item of grid 0, wait past the
  // drag delay, move onto grid 1 and release; then a count and a scale
  // change, a removal and a lock.
  seed("fuzz_cell_grid", "drag-between-grids.bin",
       Bytes{3,  0, 0, 1, 3,   0,  1, 2, 3, 1,   2,  3, 0, 0,   1, 30, 30, 11, 0, 80, 1, 0, 1, 31,
             30, 1, 0, 1, 160, 30, 2, 0, 1, 160, 30, 9, 1, 200, 9, 10, 0,  0,  4, 0,  0, 5, 1, 5});
  // Edit box operations: a setup byte (bit 0 UTF-8, bits 1-2 the mode,
  // bit 3 multi-line, bits 4 and 5 a length and a byte limit, each
  // followed by its value), the caption (a length, then units of the
  // target's alphabet), then operations with their operands: typing,
  // pastes, both deletions, caret moves, keys with Shift or Ctrl held,
  // selections, cuts and a change of the internal code page.
  seed("fuzz_edit_ops", "multi-line-utf8.bin",
       Bytes{0x29, 20, 3, 0,  1, 6, 0, 8, 0,  0, 7, 0, 1, 8, 1, 2, 5,  2, 3, 1, 10, 12, 1,
             4,    8,  9, 10, 0, 3, 4, 0, 30, 9, 7, 4, 2, 7, 1, 6, 11, 7, 0, 5, 0,  6});
  seed("fuzz_edit_ops", "account-length.bin",
       Bytes{0x12, 6, 5, 0, 3, 4, 1, 13, 1, 6, 0, 3, 4, 13, 14, 2, 7, 0, 8,
             7,    0, 9, 7, 1, 7, 7, 0,  3, 8, 2, 4, 1, 3,  6,  9, 2, 3});
  seed("fuzz_edit_ops", "password.bin",
       Bytes{0x04, 4, 0, 5, 12, 11, 8, 0, 2, 0, 12, 6, 3, 2, 5, 7, 4, 10, 7, 2, 2, 11, 10});
  // A line break typed before a row's own one, Delete on the old one (the
  // caret stays past the row's new line break), a selection back to the
  // start and a character typed over it: the rows must join, leaving none
  // empty.
  seed("fuzz_edit_ops", "type-over-selection-past-line-break.bin",
       Bytes{0xC8, 0x96, 0xC6, 0xC6, 0xC6, 0xC6, 0xFB, 0xFF, 0xFF, 0xFF, 0x00, 0xC6, 0xC6,
             0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC6, 0xC6, 0xC6, 0xC6,
             0xC6, 0xC6, 0xC6, 0x46, 0x29, 0xC6, 0x35, 0xFF, 0x04});
  // Money entry rounds: a caption, then the three field texts, each ended
  // by 0xFF; bytes pick digits, signs, blanks, a point and exponents.
  seed("fuzz_money_caption", "captions-and-fields.bin",
       Bytes{1, 2, 3,    4, 15, 0xFF, 1,  0xFF, 2, 3,  0,    0xFF, 3, 0xFF, 1,    10,
             2, 0, 0xFF, 4, 4,  4,    4,  4,    4, 4,  0xFF, 0xFF, 6, 3,    0xFF, 8,
             6, 1, 2,    9, 4,  0xFF, 12, 0xFF, 7, 15, 0xFF, 13,   4, 0xFF});
  // The view's input routing: op, value, sink answers. Presses of two
  // buttons, a move, a wheel notch, the releases in the other order, a
  // key taken by the dialogs and Control+C.
  // Layout files: the first byte picks Create (0), LoadGUI of a dialog
  // file (1) or of a parent file (2). Both forms, display keys, a scroll
  // bar child, nested windows, and controls added to the host dialog's
  // panel.
  auto layoutSeed = [](const std::string& name, char mode, const std::string& text) {
    seed("fuzz_gui_layout", name, std::string(1, mode) + text);
  };
  auto controls = SampleDialogControls("seed");
  controls[0].innerXml =
      "<dyna_display><angle type=\"1\" repeat=\"1\"><k value=\"0,0\"/><k value=\"500,1.5\"/>"
      "</angle><offsetx><k value=\"100,4\"/></offsetx></dyna_display>"
      "<scrollbar kind=\"horizontal\" stopside=\"left\" width=\"12\"/>";
  controls[0].children[0].align = {1, 1, 8, 8};
  controls[0].children[0].rect = {-110, -40, 100, 30};
  layoutSeed("attribute-form.xml", 0, WriteAttributeLayout(controls, 2, 1));
  layoutSeed("element-form.xml", 0, WriteElementLayout(SampleDialogControls("elem")));
  auto named = SampleDialogControls("lua");
  named[0].attributes = {{"show", "0"}};
  layoutSeed("script-dialog.xml", 1, WriteAttributeLayout(named));
  // Numbers that are no finite floats in a skin's uv and a 3D view's
  // projection: the reader skips both keys.
  auto refused = SampleDialogControls("nan");
  refused[0].innerXml =
      "<scene file=\"s.xml\" camera_proj=\"0,1,nan,3,4,5,6\"/>"
      "<image skin=\"s.tga\" uv=\"0.25,inf,1e999,1\"/>";
  layoutSeed("not-finite.xml", 0, WriteAttributeLayout(refused));
  layoutSeed("parent-file.xml", 2,
             "<button parent=\"fzPanel\" id=\"added\"><rect value=\"1,2,30,10\" "
             "align=\"0,0,8,8\"/></button>\n<label parent=\"fzHost\" caption=\"x\"/>\n"
             "<window parent=\"nobody\"/>\n");
  // Every per-type key of both forms.
  LayoutControl keyWindow{"window", "keysWin", {0, 0, 300, 300}, {0, 0, 8, 8}};
  keyWindow.attributes = {{"movable", "1"}, {"helpbutton", "1"}, {"closebutton", "0"}};
  auto keyed = [](const char* type, const char* id,
                  std::vector<std::pair<std::string, std::string>> keys) {
    LayoutControl control{type, id, {0, 0, 50, 50}, {0, 0, 8, 8}};
    control.attributes = std::move(keys);
    return control;
  };
  keyWindow.children = {
      keyed("checkbox", "keysCheck", {{"drop", "0"}}),
      keyed("scrollbar", "keysBar", {{"kind", "horizontal"}}),
      keyed("listbox", "keysList",
            {{"itemwidth", "12"},
             {"itemheight", "14"},
             {"selectcolor", "1,2,3,4"},
             {"unselectcolor", "5,6,7,8"},
             {"enableselect", "0"}}),
      keyed("edit", "keysEdit",
            {{"multiline", "1"},
             {"rowspace", "-2"},
             {"maxlength", "9"},
             {"maxbytes", "20"},
             {"editmode", "password"},
             {"autoreturn", "1"}}),
      keyed("editlog", "keysLog",
            {{"rowspace", "3"}, {"hyper_color", "255,0,0"}, {"wordbreak", "1"}}),
      keyed("tree", "keysTree",
            {{"itemheight", "20"},
             {"tabstop", "8"},
             {"selstyle", "a"},
             {"mouseonstyle", "b"},
             {"folderstyleopen", "c"},
             {"folderstyleclose", "d"},
             {"showfoldertext", "0"}}),
      keyed("pagebar", "keysPages", {{"customcaption", "1"}, {"max", "5"}, {"min", "1"}}),
      keyed("cell", "keysCells",
            {{"drag", "0"},
             {"drop", "1"},
             {"select", "1"},
             {"cellwidth", "32"},
             {"cellheight", "30"},
             {"framewidth", "2"},
             {"frameheight", "1"},
             {"count", "99999"},
             {"rowspace", "3"},
             {"colspace", "4"},
             {"labelcolorLT", "255,0,0,255"},
             {"labelcolorRT", "0,255"},
             {"labelcolorRB", "1,2,3,4"},
             {"labeloutlinecolorLT", "9,9,9,9"},
             {"labeloutlinecolorRT", ""},
             {"labeloutlinecolorRB", "0,0,0,128"},
             {"labelfontLT", "a"},
             {"labelfontRT", "b"},
             {"labelfontRB", "c"}}),
      keyed("listwindow", "keysRows", {{"selstyle", "sel"}})};
  keyWindow.children.back().innerXml =
      "<itemtemplate><window style=\"plain\"><rect value=\"0,0,50,24\" align=\"0,0,8,8\"/>"
      "<label caption=\"row\"><rect value=\"1,1,30,10\" align=\"0,0,8,8\"/></label>"
      "</window></itemtemplate>";
  layoutSeed("attribute-keys.xml", 0, WriteAttributeLayout({keyWindow}));
  LayoutControl elementWindow{"window", "elemKeysWin", {0, 0, 300, 300}};
  LayoutControl edit{"edit", "elemKeysEdit", {0, 0, 50, 20}};
  edit.attributes = {{"editable", "0"},
                     {"password", "1"},
                     {"numonly", "1"},
                     {"maxlength", "4"},
                     {"maxbytes", "8"}};
  edit.innerXml = "<multiline rowspace=\"-1\"/><scrollbar/><cursor/>";
  LayoutControl list{"listbox", "elemKeysList", {0, 30, 50, 50}};
  list.innerXml =
      "<itemsize width=\"9\" height=\"11\"/><selectcolor value=\"1,2,3,4\"/>"
      "<unselectcolor value=\"4,3,2,1\"/><enableselect/>";
  LayoutControl bar{"scrollbar", "elemKeysBar", {60, 0, 10, 80}};
  bar.attributes = {{"kind", "vertical"}};
  LayoutControl log{"editlog", "elemKeysLog", {80, 0, 100, 80}};
  log.attributes = {{"rowspace", "2"}, {"hyper_color", "1,2,3,4"}, {"wordbreak", "0"}};
  LayoutControl pages{"pagebar", "elemKeysPages", {0, 90, 100, 20}};
  pages.innerXml = "<customcaption value=\"0\"/><max value=\"3\"/><min value=\"1\"/>";
  LayoutControl cells{"cell", "elemKeysCells", {0, 120, 100, 40}};
  cells.attributes = {{"dragdrop", "0"}, {"select", "1"}};
  cells.innerXml =
      "<itemcandrop value=\"0\"/><property cellwidth=\"20\" cellheight=\"20\" count=\"6\" "
      "framewidth=\"1\" frameheight=\"1\" rowspace=\"2\" colspace=\"2\"/><scrollbar/>";
  elementWindow.children = {edit, list, bar, log, pages, cells};
  elementWindow.innerXml = "<movable/>";
  layoutSeed("element-keys.xml", 0, WriteElementLayout({elementWindow}));
  seed("fuzz_view_input", "buttons.bin",
       Bytes{2, 0, 0, 2, 2, 1, 4, 9, 0, 5, 1, 0, 3, 0, 0, 3, 2, 0, 0, 7, 2, 0x80, 46, 1});
}

Bytes prefixed(std::initializer_list<uint8_t> head, const Bytes& rest) {
  Bytes out(head);
  putBytes(out, rest);
  return out;
}

const char* const kScripts[] = {
    "local t = {} for i = 1, 10 do t[i] = i * i end return #t",
    "function f(a, ...) local s = select('#', ...) return a and s or nil end print(f(1, 2, 3))",
    "local co = coroutine.create(function(x) while true do x = coroutine.yield(x * 2) end end)\n"
    "for i = 1, 3 do print(coroutine.resume(co, i)) end",
    "local o = setmetatable({}, {__index = function(t, k) return k .. '!' end}) return o.name",
    "s = string.format('%d %s %q', 1, 'two', 'three') for w in s:gmatch('%a+') do end",
};

void packSeeds() {
  const std::vector<PackFixtureEntry> entries = {
      packEntry("/data/Config/A.XML", toBytes("<a>\r\n<b/>\r\n</a>\r\n"), false, 1700000000u),
      packEntry("/data/big.bin", sampleText(60), true),
      packEntry("/data/empty.txt", Bytes{}),
      packEntry("/data/only/folder/", Bytes{}),
      packEntry("/data\\sub\\back.txt", toBytes("back")),
      packEntry("/../evil.txt", toBytes("evil"))};
  for (int version = 0; version <= 2; ++version) {
    seed("fuzz_bxp_head", "bxp" + std::to_string(version), makePack(version, entries));
    seed("fuzz_bxp_head", "list" + std::to_string(version),
         packFileList(version, entries, {30, 40, 50, 50, 50, 60}));
    if (version == 0) continue;
    seed("fuzz_bxp_head", "gen" + std::to_string(version),
         makePack(version, entries, PackForm::Gen));
    // The head and the list of a pack whose data start at 4 GiB, without the data.
    const PackLayout far = layPack(version, entries, PackForm::Bxp, uint64_t{1} << 32);
    Bytes cut = far.head;
    putBytes(cut, far.storedList);
    seed("fuzz_bxp_head", "beyond4gib" + std::to_string(version), cut);
  }
  // Lists of a version 1 pack whose head is 19 bytes and whose entries point
  // into the list itself.
  seed("fuzz_bxp_fs", "list", packFileList(1, entries, {19, 19, 19, 19, 23, 27}));
  seed("fuzz_bxp_fs", "compressed",
       packFileList(1, {packEntry("/z.bin", sampleText(3), true)}, {19}));
}

void containerSeeds() {
  const Bytes text = sampleText(40);
  for (uint32_t method : {0u, 1u, 2u}) {
    seed("fuzz_cfh", "method" + std::to_string(method), prefixed({0}, makeCfh(method, text)));
    if (method != 0)
      seed("fuzz_cfh", "nomarker" + std::to_string(method),
           prefixed({0}, makeCfh(method, text, std::nullopt, LzmaEnd::DeclaredSize)));
  }
  // Built by the target: mode, then damage at, xor 0, size moved by 0.
  for (uint8_t mode : {1, 2, 3, 6, 7})
    seed("fuzz_cfh", "built" + std::to_string(mode), prefixed({mode, 0, 0, 128}, text));
  // Whole-buffer inflation: raw bytes, and a stream packed at levels 1 and 9
  // with room for exactly the payload, undamaged and damaged.
  seed("fuzz_whole_inflate", "raw", prefixed({0, 1, 0, 0}, makeCfh(0, text)));
  for (uint8_t level : {1, 9}) {
    seed("fuzz_whole_inflate", "packed" + std::to_string(level), prefixed({1, level, 0, 2}, text));
    seed("fuzz_whole_inflate", "damaged" + std::to_string(level), prefixed({2, level, 7, 2}, text));
  }

  const std::string script = kScripts[2];
  for (auto mode : {orvix::script::kLuaContentStored, orvix::script::kLuaContentZlib,
                    orvix::script::kLuaContentLzma}) {
    for (LzmaEnd end : {LzmaEnd::Marker, LzmaEnd::DeclaredSize}) {
      if (end == LzmaEnd::DeclaredSize && mode != orvix::script::kLuaContentLzma) continue;
      const std::string name =
          "mode" + std::to_string(mode) + (end == LzmaEnd::Marker ? "" : "nomarker");
      seed("fuzz_le_decode", name,
           prefixed({0}, EncodeLuaContent(script.data(), static_cast<uint32_t>(script.size()), mode,
                                          end)));
    }
    seed("fuzz_le_decode", "built" + std::to_string(mode),
         prefixed({static_cast<uint8_t>(129 + mode), 0, 0, 128}, toBytes(script)));
  }
  seed("fuzz_le_decode", "built-nomarker", prefixed({128 + 64 + 2, 0, 0, 128}, toBytes(script)));
  seed("fuzz_le_decode", "bom", prefixed({0}, toBytes("\xEF\xBB\xBFx = 1")));
}

void fileListSeeds() {
  for (uint32_t version = 1; version <= 4; ++version) {
    FileListBytes list(version, 2);
    list.folder("data", 2)
        .file("a.txt", 10, 1700000000u, 7, 0x01020304, 0xDEADBEEF)
        .folder("maps", 1);
    list.file("m.bxp", 4096, 1700000001u, 1, 2, 3).file("top.bin", 0, 0);
    seed("fuzz_filelist", "v" + std::to_string(version), list.bytes());
  }
  // A folder named twice: written again, its files come back together.
  FileListBytes twice(4, 3);
  twice.folder("data", 1).file("b.txt", 5, 1700000002u).folder("maps", 1).file("m.bxp", 1, 2);
  twice.folder("data", 1).file("a.txt", 3, 4);
  seed("fuzz_filelist", "folder_twice", twice.bytes());
}

void scriptSeeds() {
  lua_State* L = luaL_newstate();
  int n = 0;
  for (const char* script : kScripts) {
    const std::string name = "script" + std::to_string(n++);
    seed("fuzz_lua_parser", name, std::string(script));
    if (luaL_loadstring(L, script) != 0) std::exit(1);
    Bytes chunk;
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t size, void* ud) {
          auto* out = static_cast<Bytes*>(ud);
          out->insert(out->end(), static_cast<const uint8_t*>(p),
                      static_cast<const uint8_t*>(p) + size);
          return 0;
        },
        &chunk);
    lua_pop(L, 1);
    seed("fuzz_lua_undump", name, chunk);
  }
  lua_close(L);
}

void kernelSeeds() {
  using namespace orvix::kernel;
  // Attributes as an object saves them, with a child object.
  RegisterProbeClasses();
  for (const char* className : {"AttribProbe", "ProbeChild"}) {
    AutorefObject object = q5Kernel_CreateObject(className);
    if (auto* probe = dynamic_cast<AttribProbe*>(object.get())) {
      probe->setInt(-12);
      probe->setFloat(2.5f);
      probe->setText("a <text> & more");
      probe->setWide(u"wide \u4e2d");
      probe->setInts({1, -2, 3});
      probe->setTexts({"one", "two"});
      probe->setObject(q5Kernel_CreateObject("ProbeChild"));
    }
    TiXmlElement element("Object");
    object->saveAttribute(&element);
    TiXmlPrinter printer;
    element.Accept(&printer);
    seed("fuzz_attributes", className, std::string(printer.CStr()));
  }
  // Numbers that no float holds, which every float form refuses.
  seed("fuzz_attributes", "not-finite",
       "<Object class=\"AttribProbe\" Float=\"nan\" Vec3=\"1, inf, 2\" Vec4=\"1e999\" "
       "Mat33=\"1, -nan\"><Floats value=\"-inf\"/><Floats value=\"1\"/></Object>");

  seed(
      "fuzz_crash_settings", "request",
      std::string(
          "kerneldir=/games/orvix\nlog=/games/orvix/system/log/20261217-0312.log\nversion=Ver0000\n"
          "addressee=SMTP:someone@example.invalid\nprogram=cv_clients\nftp=u:p@h/"
          "d:2121\ndumponly=1\n"
          "fullmemory=0\nmode=crash\npid=4321\ntid=4322\nsignal=11\ncode=3221225477\naccess=1\n"
          "address=10\npc=7f00aa\n"));
  seed("fuzz_crash_settings", "ftp", std::string("user:pass@host/reports/crash:2121"));
  seed("fuzz_alarm_time", "daily", std::string("H8;N30"));
  seed("fuzz_alarm_time", "weekly", std::string("W1;H20;N0"));
  seed("fuzz_alarm_time", "dated", std::string("y126;m11;d24;n5"));
  seed("fuzz_region", "nested",
       std::string(
           "<root><region index=\"1\" boundingbox=\"0,0,0,10,10,10\">"
           "<region index=\"2\" boundingbox=\"1,1,1,2,2,2\"/>"
           "<region index=\"3\" boundingbox=\"4,4,4,9,9,9\"><region index=\"4\" "
           "boundingbox=\"5,5,5,6,6,6\"/>"
           "</region></region><region index=\"5\" boundingbox=\"-5,-5,-5,-1,-1,-1\"/></root>"));
  seed("fuzz_region", "not_finite",
       std::string("<root><region index=\"1\" boundingbox=\"nan,0,0,10,10,10\"/>"
                   "<region index=\"2\" boundingbox=\"0,0,0,10,10,10\"><region index=\"3\" "
                   "boundingbox=\"-inf,0,0,inf,1,1\"/>"
                   "</region></root>"));
  seed("fuzz_vfsex", "sample",
       std::string(
           "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<vfsex>\n"
           "  <mount osfs=\"data\" vfs=\"/data\"/>\n  <mount osfs=\"pack.dat\" vfs=\"/pack\"/>\n"
           "  <mount osfs=\"data/maps/none.bxp\" vfs=\"/bxp\"/>\n  <mount osfs=\"/etc\" "
           "vfs=\"/etc\"/>\n"
           "  <alias target=\"/data/maps\" vfs=\"/maps\"/>\n  <alias vfs=\"/broken\"/>\n"
           "  <group>\n    <directory type=\"map\" path=\"/maps\"/>\n"
           "    <Directory type=\"map\" path=\"relative\"/>\n  </group>\n</vfsex>\n"));
  // Declared UTF-8 or marked, and cut off inside a multi-byte character.
  seed("fuzz_vfsex", "cut_utf8",
       std::string("\xEF\xBB\xBF<vfsex><directory type=\"map\" path=\"/maps\"/><x a=\"\xE4\xB8"));
  seed(
      "fuzz_region", "cut_utf8",
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><region index=\"1\"/>\xF0\x9F"));
  // A caret, a search text of eight bytes, then the file: marked, with
  // function lines, a long line and a cut character.
  seed("fuzz_source_text", "marked",
       std::string("\x05"
                   "function"
                   "\xEF\xBB\xBF-- function x\nlocal function f(a)\n  return a\nend\n") +
           std::string(1100, 'x') + " function g()\n\xE4\xB8");
  seed("fuzz_source_text", "plain",
       std::string("\x01"
                   "total = total = 0\r\nmyfunction()\nfunctions = 1"));
}

void codecSeeds() {
  using zephrin::test::CodecBytes;
  const CodecBytes table = CodecBytes()
                               .count(6)
                               .boolean(1)
                               .number(2.5)
                               .string("ab")
                               .nil()
                               .object("Echo", "data")
                               .table(2)
                               .string(std::string("x\0y", 3))
                               .u8(9);
  seed("fuzz_lua_table_codec", "message", std::string("\x34\x12", 2) + table.str());
  seed("fuzz_lua_table_codec", "record", table.record());
  seed("fuzz_lua_table_codec", "empty", std::string("\x00\x00", 2));
}

void appearSeeds() {
  // A head of 80 bytes with sections 0, 2 and 12, then their bytes: a name
  // of 5, a title, and an equipment section of two entries.
  std::string pack(80, '\0');
  pack[78] = 0x05;
  pack[79] = 0x10;
  pack += std::string("\x05Alfie", 6);
  pack += std::string("\x08\x05Title\x00", 8);
  pack += std::string("\x22\x02", 2) + std::string(32, 'e');
  seed("fuzz_player_appear", "three_sections", pack);
  seed("fuzz_player_appear", "longest", std::string(763, '\x07'));
}

void itemExSeeds() {
  using zephrin::test::CodecBytes;
  seed("fuzz_item_ex", "every_group",
       CodecBytes()
           .u8(0xFF)
           .u8(3)
           .u8(1)
           .u8(0x2B)
           .u8(2)
           .u8(3)
           .u32(70000)
           .u32(5)
           .u8(4)
           .u8(1)
           .u16(300)
           .u16(0)
           .u16(0)
           .u16(9)
           .u16(77)
           .u32(8)
           .u32(1)
           .u32(123456)
           .u8(12)
           .u8(2)
           .raw("\x21\x43\x65\x87\xA9")
           .u8(4)
           .raw("Mira")
           .str());
  seed("fuzz_item_ex", "head", std::string("\x00\x01\x02\x03", 4));
}

void itemSeeds() {
  zephrin::test::CompactFields item;
  item.id = 70001;
  item.count = 3;
  item.name = "Blade";
  item.hasUid = true;
  item.uid = 99;
  item.hasBlock = true;
  item.addPro[2] = 5;
  item.hasHoles = true;
  item.holes[1] = 7;
  item.hasTime = true;
  item.time = -5000;
  seed("fuzz_item_compact", "full", item.bytes() + std::string("\x01\x02\x03\x04\x05", 5));
  item.frozen = true;
  item.name = std::string(31, 'n');
  seed("fuzz_item_compact", "frozen_long_name", item.bytes());
}

// One step of a message-sequence seed: the pick byte, the length (u16) of
// the message after its id, and those bytes.
void addMessageStep(Bytes& input, uint8_t pick, const cvgame::msg::Bytes& message) {
  const size_t body = message.size() - 2;
  input.push_back(pick);
  input.push_back(static_cast<uint8_t>(body));
  input.push_back(static_cast<uint8_t>(body >> 8));
  input.insert(input.end(), message.begin() + 2, message.end());
}

template <typename Message>
cvgame::msg::Bytes encodedMessage(const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  return bytes;
}

// The learned skills' messages (pick 0 the list 220, 1 a learned skill
// 386): a list and its level-ups, two records for one slot, a slot beyond
// the entries, the 78 entries full, and messages cut or padded by a byte.
void skillMessageSeeds() {
  namespace msg = cvgame::msg;
  auto record = [](uint8_t slot, uint16_t id, uint8_t level) {
    zephrin::SkillData data{};
    data._cPos = slot;
    data._wSkillID = id;
    data._cLevel = level;
    return data;
  };
  auto list = [](std::vector<zephrin::SkillData> records) {
    msg::SkillList message;
    message.records = std::move(records);
    return encodedMessage(message);
  };
  auto learn = [](uint8_t slot, uint16_t id, uint8_t level) {
    return encodedMessage(msg::SkillLearn{.slot = slot, .skillId = id, .level = level});
  };
  Bytes road;
  addMessageStep(road, 0, list({record(0, 1, 1), record(1, 2, 2), record(5, 3, 1)}));
  addMessageStep(road, 1, learn(1, 2, 3));
  addMessageStep(road, 1, learn(2, 4, 1));
  seed("fuzz_skill_messages", "list_and_learned", road);

  Bytes edges;
  addMessageStep(edges, 0, list({record(2, 7, 1), record(2, 8, 3), record(78, 9, 1)}));
  addMessageStep(edges, 1, learn(77, 5, 1));
  addMessageStep(edges, 1, learn(78, 5, 1));
  addMessageStep(edges, 1, learn(255, 5, 2));
  seed("fuzz_skill_messages", "slots_at_the_edges", edges);

  std::vector<zephrin::SkillData> full;
  for (uint8_t slot = 0; slot < 78; ++slot)
    full.push_back(record(slot, static_cast<uint16_t>(100 + slot), 1));
  Bytes room;
  addMessageStep(room, 0, list(full));
  full.push_back(record(0, 300, 1));
  addMessageStep(room, 0, list(full));
  addMessageStep(room, 1, learn(4, 104, 2));
  seed("fuzz_skill_messages", "full_entries", room);

  Bytes cut;
  msg::Bytes shortList = list({record(0, 1, 1)});
  shortList.pop_back();
  addMessageStep(cut, 0, shortList);
  msg::Bytes longLearn = learn(0, 1, 1);
  longLearn.push_back(0);
  addMessageStep(cut, 1, longLearn);
  addMessageStep(cut, 1, msg::Bytes{0x82, 0x01, 0});
  seed("fuzz_skill_messages", "cut_and_padded", cut);
}

// The gamble shop's goods files: three goods with the second lacking its
// price, no root, a good without its icon, prompts without or with an
// empty value, and numbers that atoi reads in part.
void gamableSeeds() {
  seed("fuzz_gamable_xml", "three_goods",
       std::string("<root><good icon=\"7\" price=\"5\"><prompt value=\"red\"/>"
                   "<prompt value=\"blue\"/></good><good icon=\"8\"/>"
                   "<good icon=\"9\" price=\"12\"/></root>"));
  seed("fuzz_gamable_xml", "no_root", std::string("<goods><good icon=\"1\" price=\"1\"/></goods>"));
  seed("fuzz_gamable_xml", "no_icon",
       std::string("<root><good price=\"3\"/><good icon=\"2\" price=\"1\"/></root>"));
  seed("fuzz_gamable_xml", "bad_prompts",
       std::string("<root><good icon=\"4\" price=\"1\"><prompt/><prompt value=\"\"/>"
                   "<prompt value=\"x\"/><prompt other=\"y\"/></good></root>"));
  seed("fuzz_gamable_xml", "partial_numbers",
       std::string("<root><good icon=\"12ab\" price=\" -7\"/>"
                   "<good icon=\"99999999999\" price=\"\"/></root>"));
}

// The profession table's texts (pick 0) and the profession dialog's
// message sequences (pick 1; steps 0 the list 392, 1 a learned profession
// 394, 2 a forgotten one 417, 3 a recipe 421): out of order and
// duplicate pairs, a missing attribute and a long name; a list of five
// types, a cut list, learned and forgotten types and recipes at the edges.
void professionSeeds() {
  namespace msg = cvgame::msg;
  seed(
      "fuzz_professions", "table_text",
      std::string(1, '\0') +
          std::string("<profession><skill id=\"213\" subid=\"0\" name=\"Alchemy\"/>"
                      "<skill id=\"201\" subid=\"1\" name=\"Guns %d\" icon=\"6\"/>"
                      "<skill id=\"201\" subid=\"1\" name=\"Rifles\" toolmodel=\"3\"/>"
                      "<skill id=\"101\" name=\"Mining\"/>"
                      "<skill id=\"102\" subid=\"-1\" name=\"Wood wood wood wood wood wood wood\"/>"
                      "</profession>"));
  auto record = [](uint16_t type, uint32_t exp) {
    zephrin::ProfessionRecord r;
    r.wProfessionType = type;
    r.exp = exp;
    r.expLimit = 1000;
    return r;
  };
  Bytes steps = {1};
  addMessageStep(steps, 0,
                 encodedMessage(msg::ProfessionList{
                     .records = {record(213, 1), record(101, 30), record(201, 250), record(104, 0),
                                 record(107, 5)},
                     .rest = {}}));
  addMessageStep(steps, 1, encodedMessage(msg::ProfessionAdd{.record = record(202, 0)}));
  addMessageStep(steps, 3,
                 encodedMessage(msg::ProfessionAddRecipe{.profession = 201, .recipe = 1}));
  addMessageStep(steps, 3,
                 encodedMessage(msg::ProfessionAddRecipe{.profession = 201, .recipe = 1260}));
  addMessageStep(steps, 3,
                 encodedMessage(msg::ProfessionAddRecipe{.profession = 201, .recipe = 1261}));
  addMessageStep(steps, 3,
                 encodedMessage(msg::ProfessionAddRecipe{.profession = 201, .recipe = 0}));
  addMessageStep(steps, 2, encodedMessage(msg::ProfessionRemove{.profession = 101}));
  addMessageStep(steps, 1, encodedMessage(msg::ProfessionAdd{.record = record(107, 9)}));
  msg::Bytes cut =
      encodedMessage(msg::ProfessionList{.records = {record(201, 1), record(202, 2)}, .rest = {}});
  cut.resize(cut.size() - 100);
  addMessageStep(steps, 0, cut);
  seed("fuzz_professions", "messages", steps);
}

// The teachers' steps (pick 0 a skill offer 256, 1 a recipe offer 258, 2
// and 3 a click on a skill or recipe teacher's control, each with a u16
// length and the bytes after the id): offers with every kind of entry, the
// break list over repeated ids, rows selected past the list's end, and an
// offer of 400 skills and one cut inside its entries.
void teachOfferSeeds() {
  namespace msg = cvgame::msg;
  auto skills = [](const std::vector<msg::TeachSkillEntry>& entries, float discount) {
    msg::NpcTeachSkills list;
    list.npc = msg::Mpid{{9, 1}};
    list.discount = discount;
    for (const msg::TeachSkillEntry& entry : entries) list.entries.push_back(entry.bytes());
    return encodedMessage(list);
  };
  auto recipes = [](const std::vector<msg::TeachRecipeEntry>& entries, float discount) {
    msg::NpcTeachRecipes list;
    list.npc = msg::Mpid{{9, 1}};
    list.discount = discount;
    for (const msg::TeachRecipeEntry& entry : entries) list.entries.push_back(entry.bytes());
    return encodedMessage(list);
  };
  auto click = [](Bytes& steps, uint8_t pick, uint8_t control, uint16_t row) {
    steps.insert(steps.end(),
                 {pick, 3, 0, control, static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8)});
  };
  Bytes road;
  addMessageStep(road, 0,
                 skills({{1, 1, 0, 10},
                         {1, 2, 50, 10},
                         {3, 1, 200, 11},
                         {5, 1, 0, 4},
                         {1, 3, 0, 9},
                         {2, 2, 0, 7},
                         {7, 12, 0, 1}},
                        0.25f));
  addMessageStep(road, 1, recipes({{1, 201, 10}, {2, 201, 12}, {3, 202, 5}, {7, 201, 9}}, 0.25f));
  for (uint8_t control = 0; control < 7; ++control) click(road, 2, control, control);
  click(road, 2, 2, 0);
  click(road, 2, 5, 0);
  click(road, 2, 3, 40);
  for (uint8_t control = 0; control < 4; ++control) click(road, 3, control, 1);
  click(road, 3, 1, 0);
  click(road, 3, 2, 9);
  click(road, 3, 3, 0);
  seed("fuzz_teach_offers", "offers_and_clicks", road);

  Bytes wide;
  std::vector<msg::TeachSkillEntry> many;
  for (uint16_t i = 0; i < 400; ++i)
    many.push_back({static_cast<uint16_t>(i / 2), static_cast<uint8_t>(i % 4), i, i});
  addMessageStep(wide, 0, skills(many, 0.5f));
  click(wide, 2, 3, 399);
  click(wide, 2, 2, 0);
  click(wide, 2, 5, 0);
  click(wide, 2, 1, 300);
  click(wide, 2, 4, 0);
  msg::Bytes cut = skills(many, 2.0f);
  cut.resize(cut.size() - 5);
  addMessageStep(wide, 0, cut);
  click(wide, 2, 4, 0);
  seed("fuzz_teach_offers", "wide_offer_and_cut", wide);
}

// The inventory's message sequences: the first byte the extra room, then
// for each message its pick (the fuzz target's order), a u16 length and
// the bytes after its id. A full room of 150 records, moves and counts on
// it; the equipment results, times and locks on slots 149 to 255; and
// endurance, money and fetches.
void inventoryMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  auto item = [](uint32_t id, uint8_t slot, uint16_t count) {
    zephrin::Item record;
    record.nID = id;
    record.cSlot = slot;
    record.wCountOrEndure = count;
    record.wCurrEndureMax = 100;
    record.nUID = 1000u + slot;
    return record;
  };
  const msg::Mpid user{{7, 1}};
  std::vector<zephrin::Item> full;
  for (int slot = 0; slot < 150; ++slot)
    full.push_back(item(1001 + slot % 7, static_cast<uint8_t>(slot), 5));
  Bytes room = {120};
  add(room, 0, encoded(msg::ItemInventory{msg::InventoryList::of(full)}));
  add(room, 2, encoded(msg::ItemMove{{.from = 0, .to = 149, .count = 2}}));
  add(room, 4, encoded(msg::ItemCount{.reason = 9, .slot = 149, .count = 0}));
  add(room, 4,
      encoded(
          msg::ItemCount{.reason = 70, .slot = 2, .count = 4, .hasKey = true, .storedKey = 1007}));
  zephrin::CompactItem compact{};
  const int32_t size = item(1004, 149, 50).encode(compact, false);
  add(room, 1,
      encoded(msg::ItemGet{.mode = 0, .record = Bytes(compact.begin(), compact.begin() + size)}));
  seed("fuzz_inventory_messages", "full_room", room);

  Bytes slots = {0};
  add(slots, 0,
      encoded(msg::ItemInventory{msg::InventoryList::of({item(1004, 3, 40), item(1004, 40, 9)})}));
  for (uint8_t slot : {uint8_t{3}, uint8_t{149}, uint8_t{150}, uint8_t{255}}) {
    add(slots, 9,
        encoded(msg::ItemQuality{.player = user, .slot = slot, .itemId = 1004, .step = 9}));
    add(slots, 10,
        encoded(msg::ItemQualityFailed{
            {.player = user, .slot = slot, .enduranceLoss = 30, .result = 1}}));
    add(slots, 11, encoded(msg::ItemHole{.player = user, .slot = slot}));
    add(slots, 13, encoded(msg::ItemGem{.player = user, .slot = slot, .hole = 3, .gem = 9}));
    add(slots, 15, encoded(msg::GemRemove{.player = user, .slot = slot, .hole = 3}));
    add(slots, 18, encoded(msg::RemoveFreezeReply{.location = 1, .slot = slot, .time = 9}));
    add(slots, 20, encoded(msg::ItemSetHomeTime{.slot = slot, .time = 9}));
    add(slots, 21, encoded(msg::ItemTime{.slot = slot, .time = 0xFFFFFFF0u}));
    add(slots, 22, encoded(msg::ItemFreeze{.slot = slot, .frozen = 1}));
    add(slots, 23, encoded(msg::ItemLock{.slot = slot, .locked = 1}));
    add(slots, 19, encoded(msg::HomeUnlockItem{.slot = slot}));
    add(slots, 3, encoded(msg::ItemSignInfo{.slot = slot, .signature = {'s', 'i', 'g', 'n'}}));
  }
  seed("fuzz_inventory_messages", "slots_at_the_edges", slots);

  Bytes wear = {30};
  add(wear, 0,
      encoded(msg::ItemInventory{msg::InventoryList::of({item(1004, 1, 30), item(1005, 2, 1)})}));
  add(wear, 5,
      encoded(msg::ItemEndure{.location = 1, .position = 1, .endurance = 19, .player = user}));
  add(wear, 5,
      encoded(msg::ItemEndure{.location = 0, .position = 2, .endurance = 0, .player = user}));
  add(wear, 6, encoded(msg::ItemFix{.slot = 1, .endurance = 100, .maximum = 100}));
  add(wear, 7, encoded(msg::ItemGold{.money = -5}));
  add(wear, 7, encoded(msg::ItemGold{.money = 70}));
  add(wear, 8, encoded(msg::EnchantItemOk{.slot = 1}));
  add(wear, 24, encoded(msg::FetchToItem{.slot = 2, .amount = 60}));
  add(wear, 25, encoded(msg::FetchToItemFailed{}));
  add(wear, 17, encoded(msg::RecordTeleportPoint{.slot = 2, .itemId = 1005, .mapId = 3}));
  add(wear, 12, encoded(msg::ItemHoleFailed{.player = user, .result = 0}));
  add(wear, 14,
      encoded(msg::ItemGemFailed{{.player = user, .slot = 1, .enduranceLoss = 200, .result = 2}}));
  add(wear, 16, encoded(msg::GemRemoveFailed{.player = user}));
  seed("fuzz_inventory_messages", "wear_money_fetch", wear);
  // A list whose length runs past its bytes.
  Bytes cutList = {0, 0, 40, 0, 0x31, 0x00};
  seed("fuzz_inventory_messages", "list_past_its_bytes", cutList);

  // The equipment's messages (picks 26 to 31) at record indexes 27, 28
  // and 255, and its confirmations (32 equip, 33 take-off, their index and
  // slot first): an equip, a swap, a take-off into a slot and one without.
  constexpr uint8_t kShow = 26, kGet = 27, kFix = 28, kEnchant = 29, kPrivity = 30, kAbandon = 31,
                    kEquip = 32, kUnequip = 33;
  auto compactOf = [](const zephrin::Item& record) {
    zephrin::CompactItem bytes{};
    const int32_t length = record.encode(bytes, false);
    return Bytes(bytes.begin(), bytes.begin() + length);
  };
  Bytes equipment = {0};
  add(equipment, 0,
      encoded(msg::ItemInventory{
          msg::InventoryList::of({item(1004, 1, 30), item(1004, 2, 60), item(1001, 3, 5)})}));
  auto confirmWith = [&](uint8_t pick, uint8_t index, uint8_t slot) {
    equipment.push_back(pick);
    equipment.push_back(2);
    equipment.push_back(0);
    equipment.push_back(index);
    equipment.push_back(slot);
  };
  confirmWith(kEquip, 0, 1);
  confirmWith(kEquip, 0, 2);
  confirmWith(kUnequip, 0, 5);
  confirmWith(kUnequip, 2, 255);
  confirmWith(kEquip, 28, 3);
  confirmWith(kUnequip, 0, 3);
  for (uint8_t index : {uint8_t{27}, uint8_t{28}, uint8_t{255}}) {
    add(equipment, kShow,
        encoded(msg::EquipShow{
            .player = user, .position = index, .record = compactOf(item(1004, index, 9))}));
    add(equipment, kGet, encoded(msg::EquipGet{.record = compactOf(item(1004, index, 9))}));
    add(equipment, kFix,
        encoded(msg::EquipFix{.index = index, .endurance = 0, .maximum = 90, .player = user}));
    add(equipment, kEnchant, encoded(msg::EnchantEquipOk{.index = index}));
    add(equipment, kPrivity, encoded(msg::PrivityChange{.index = index, .privity = 0x102}));
    add(equipment, kAbandon, encoded(msg::EquipAbandon{.index = index, .itemId = 1004}));
  }
  seed("fuzz_inventory_messages", "equipment_moves_and_indexes", equipment);
}

// The player trade's message sequences: the half (0 the trade), then for
// each message its pick (176, 178, 180, 182, 184, 186, 188, 191 in the
// fuzz target's order), its side (0 the user, 1 the partner), a u16
// length and the bytes after its id and owner. A whole trade of both
// sides to its end; slots outside the trade and cut records.
void tradeMessageSeeds() {
  namespace msg = cvgame::msg;
  auto step = [](Bytes& bytes, uint8_t pick, uint8_t side, const auto& message) {
    Bytes body = encodedMessage(message);
    // The id and the owner's eight bytes are the target's.
    body.erase(body.begin(), body.begin() + (pick == 7 ? 2 : 10));
    bytes.push_back(pick);
    bytes.push_back(side);
    bytes.push_back(static_cast<uint8_t>(body.size()));
    bytes.push_back(static_cast<uint8_t>(body.size() >> 8));
    bytes.insert(bytes.end(), body.begin(), body.end());
  };
  auto offer = [](uint8_t slot, uint8_t place, uint32_t id) {
    zephrin::Item item;
    item.nID = id;
    item.cSlot = slot;
    item.wCountOrEndure = 5;
    msg::TradePlayerAddItem message{
        .owner = {}, .inventorySlot = slot, .tradeSlot = place, .record = {}};
    zephrin::CompactItem compact{};
    const int32_t size = item.encode(compact, false);
    message.record.assign(compact.begin(), compact.begin() + size);
    return message;
  };
  constexpr uint8_t kAdd = 0, kRemove = 1, kGold = 2, kPet = 3, kRemovePet = 4, kConfirm = 5,
                    kGoods = 6, kEnd = 7, kUser = 0, kPartner = 1;
  Bytes whole = {0};
  step(whole, kAdd, kUser, offer(2, 0, 1001));
  step(whole, kAdd, kPartner, offer(9, 3, 1004));
  step(whole, kGold, kPartner, msg::TradePlayerGold{.owner = {}, .money = 500});
  step(whole, kGoods, kUser, msg::TradePlayerConfirmGoods{.owner = {}, .confirmed = 1});
  step(whole, kGoods, kPartner, msg::TradePlayerConfirmGoods{.owner = {}, .confirmed = 1});
  step(whole, kConfirm, kUser, msg::TradePlayerConfirm{.owner = {}, .confirmed = 1});
  step(whole, kConfirm, kPartner, msg::TradePlayerConfirm{.owner = {}, .confirmed = 1});
  step(whole, kRemove, kUser,
       msg::TradePlayerRemoveItem{.owner = {}, .tradeSlot = 0, .inventorySlot = 2});
  step(whole, kAdd, kUser, offer(4, 1, 1001));
  step(whole, kEnd, kUser, msg::TradePlayerEnd{});
  seed("fuzz_trade_messages", "a_whole_trade", whole);
  Bytes edges = {0};
  step(edges, kAdd, kUser, offer(3, 15, 1001));
  step(edges, kAdd, kPartner, offer(3, 255, 1004));
  step(edges, kRemove, kUser,
       msg::TradePlayerRemoveItem{.owner = {}, .tradeSlot = 14, .inventorySlot = 149});
  msg::TradePlayerAddPet pet{.owner = {}, .petIndex = 1, .petSlot = 3, .pet = {}, .stream = {}};
  pet.pet.assign(110, 0);
  step(edges, kPet, kPartner, pet);
  pet.petSlot = 2;
  pet.stream = {1, 0, 0, 0, 0};
  step(edges, kPet, kPartner, pet);
  step(edges, kRemovePet, kPartner, msg::TradePlayerRemovePet{.owner = {}, .petSlot = 7});
  step(edges, kAdd, kUser, offer(5, 14, 1004));
  step(edges, kAdd, kUser, offer(6, 14, 1004));
  Bytes cut = encodedMessage(offer(7, 2, 1001));
  edges.insert(edges.end(), {kAdd, kUser, 6, 0});
  edges.insert(edges.end(), cut.begin() + 10, cut.begin() + 16);
  seed("fuzz_trade_messages", "slots_outside_and_cut_records", edges);
}

// The stall messages: for each its pick (504, 507, 508, 970 in the fuzz
// target's order), its vendor (0 the stall on show, 1 the user), a u16
// length and the bytes after its id and vendor. A vendor's contents of two
// items (one a stack of 5) and a pet, a purchase and goods already sold,
// a viewer; places outside the 20 item and 5 pet records and cut records.
void stallMessageSeeds() {
  namespace msg = cvgame::msg;
  auto step = [](Bytes& bytes, uint8_t pick, uint8_t side, const auto& message) {
    Bytes body = encodedMessage(message);
    body.erase(body.begin(), body.begin() + 10);
    bytes.push_back(pick);
    bytes.push_back(side);
    bytes.push_back(static_cast<uint8_t>(body.size()));
    bytes.push_back(static_cast<uint8_t>(body.size() >> 8));
    bytes.insert(bytes.end(), body.begin(), body.end());
  };
  auto goods = [](uint32_t id, uint16_t count, uint32_t price, uint8_t place) {
    msg::StallItemGoods entry;
    entry.item.nID = id;
    entry.item.wCountOrEndure = count;
    entry.price = price;
    entry.place = place;
    return entry;
  };
  auto pet = [](uint32_t price, uint8_t place, Bytes stream) {
    msg::StallPetGoods entry;
    entry.record.assign(msg::StallPetGoods::kRecordSize, 0);
    entry.record[5] = 0xF4;
    entry.record[6] = 1;
    entry.record[110] = static_cast<uint8_t>(price);
    entry.record[114] = place;
    entry.stream = std::move(stream);
    return entry;
  };
  auto contents = [](const std::vector<msg::StallItemGoods>& items,
                     const std::vector<msg::StallPetGoods>& pets) {
    msg::StallInfo info;
    info.stallByte = 6;
    info.ad = {'a', 'd'};
    info.adLength = 2;
    info.items = msg::stallItemBytes(items);
    info.itemLength = static_cast<uint16_t>(info.items.size());
    info.petCount = static_cast<uint8_t>(pets.size());
    info.pets = msg::stallPetBytes(pets);
    return info;
  };
  constexpr uint8_t kInfo = 0, kSaleOut = 1, kAlready = 2, kView = 3, kShown = 0, kUser = 1;
  const msg::Mpid user{{7, 1}};
  const msg::Mpid vendor{{43, 1}};
  Bytes whole;
  step(whole, kInfo, kShown,
       contents({goods(1001, 5, 30, 0), goods(1004, 1, 400, 7)}, {pet(90, 2, {0, 0, 0, 0})}));
  step(whole, kSaleOut, kShown,
       msg::StallSaleOut{.seller = {}, .buyer = user, .first = 11, .second = 7, .itemId = 1004});
  step(whole, kAlready, kShown, msg::StallAlreadySale{.vendor = {}, .kind = 12, .place = 2});
  step(whole, kSaleOut, kUser,
       msg::StallSaleOut{.seller = {}, .buyer = vendor, .first = 11, .second = 1, .itemId = 1004});
  step(whole, kView, kShown, msg::StallOtherView{.viewer = {}});
  seed("fuzz_stall_messages", "a_stall_bought_from", whole);
  Bytes edges;
  step(edges, kInfo, kShown,
       contents({goods(1001, 1, 30, 20), goods(1001, 1, 30, 255)},
                {pet(9, 5, {0, 0, 0, 0}), pet(9, 4, {200, 0, 0, 0})}));
  step(edges, kAlready, kShown, msg::StallAlreadySale{.vendor = {}, .kind = 11, .place = 20});
  step(edges, kSaleOut, kUser,
       msg::StallSaleOut{.seller = {}, .buyer = vendor, .first = 12, .second = 5, .itemId = 1});
  step(edges, kSaleOut, kShown,
       msg::StallSaleOut{.seller = {}, .buyer = user, .first = 11, .second = 200, .itemId = 1});
  Bytes cut = encodedMessage(contents({goods(1004, 1, 400, 3)}, {}));
  edges.insert(edges.end(), {kInfo, kShown, 9, 0});
  edges.insert(edges.end(), cut.begin() + 10, cut.begin() + 19);
  seed("fuzz_stall_messages", "places_outside_and_cut_records", edges);
}

// The NPC shop's half of the trade target: a first byte of 1, then steps,
// each a byte picking an opening 1396 (0: the NPC byte, 3 mod 4 for one
// not in view, else the VIP shop; the open mode, the shop flag, the goods
// count and the list pick), a goods part 252 (2: the list pick, the first
// index, the goods and stock counts, per goods an item pick and a price,
// per stock an index and a u16), a raw body (5: even for 1396, odd for
// 252, a length byte and the bytes after the id), a page turn (6: the
// page) or the shop's closing (7). A VIP shop of 12 goods filled over its
// two pages, sized down under the shown page by an opening for an NPC not
// in view; and bodies a byte short and a byte long, cut records and
// empty bodies.
void shopMessageSeeds() {
  namespace msg = cvgame::msg;
  constexpr uint8_t kOpening = 0, kPart = 2, kRaw = 5, kTurn = 6, kClose = 7, kVip = 0, kAway = 3,
                    kList7 = 0, kPotion = 0, kSword = 1, kNoData = 2;
  auto raw = [](Bytes& bytes, uint8_t pick, const cvgame::msg::Bytes& message, size_t keep) {
    Bytes body(message.begin() + 2, message.end());
    body.resize(keep, 0xEE);
    bytes.insert(bytes.end(), {kRaw, pick, static_cast<uint8_t>(body.size())});
    bytes.insert(bytes.end(), body.begin(), body.end());
  };
  Bytes pages = {1};
  pages.insert(pages.end(), {kOpening, kVip, 2, 100, 12, kList7});
  pages.insert(pages.end(), {kPart, kList7, 0, 10, 1});
  for (uint8_t i = 0; i < 10; ++i) pages.insert(pages.end(), {i % 3 == 0 ? kSword : kPotion, 20});
  pages.insert(pages.end(), {3, 3, 0});  // the stock of index 3: 3 left
  pages.insert(pages.end(), {kTurn, 2});
  pages.insert(pages.end(), {kPart, kList7, 10, 2, 0, kPotion, 5, kNoData, 0});
  pages.insert(pages.end(), {kTurn, 1});
  pages.insert(pages.end(), {kPart, kList7, 0, 0, 1, 3, 2, 0});
  pages.insert(pages.end(), {kTurn, 2});
  pages.insert(pages.end(), {kOpening, kAway, 0, 0, 5, kList7});
  pages.insert(pages.end(), {kTurn, 1, kClose});
  seed("fuzz_trade_messages", "a_shop_over_two_pages", pages);

  const msg::NpcGoodsListNormal opening{.npc = msg::kVirtualNpc,
                                        .openMode = 2,
                                        .shopFlag = 100,
                                        .discount = 0.5f,
                                        .goodsCount = 12,
                                        .listId = 7};
  msg::NpcGoodsList part{.listId = 7, .first = 0, .goods = {}, .stock = {{1, 4}, {11, 2}}};
  part.goods.resize(2);
  part.goods[0][0] = 0xE9;  // 1001
  part.goods[0][1] = 0x03;
  part.goods[1][0] = 0xEC;  // 1004
  part.goods[1][1] = 0x03;
  const cvgame::msg::Bytes openingBytes = encodedMessage(opening);
  const cvgame::msg::Bytes partBytes = encodedMessage(part);
  const size_t openingBody = openingBytes.size() - 2;
  const size_t partBody = partBytes.size() - 2;
  Bytes edges = {1};
  raw(edges, 0, openingBytes, openingBody - 1);
  raw(edges, 0, openingBytes, openingBody + 1);
  raw(edges, 0, openingBytes, openingBody);
  raw(edges, 1, partBytes, partBody - 1);
  raw(edges, 1, partBytes, partBody + 1);
  raw(edges, 1, partBytes, 7 + 34 + 20);  // the second record cut
  raw(edges, 1, partBytes, 0);
  raw(edges, 0, openingBytes, 0);
  raw(edges, 1, partBytes, partBody);
  seed("fuzz_trade_messages", "short_and_long_bodies", edges);
}

// The item mall's store (pick 0 a page, 1 a balance reply, 2 an addition
// of category, u16 index and a u16 count, 3 a line's units, 4 the cart
// emptied): three goods bought, taken out and cleared; the line cap and a
// full cart; pages out of range, longer than their bytes and cut.
void mallSeeds() {
  namespace msg = cvgame::msg;
  auto good = [](uint32_t id, uint32_t price, int32_t stock,
                 std::vector<msg::MallContained> items) {
    msg::MallGood g;
    g.mallId = id;
    g.price = price;
    g.bonusPrice = id % 3;
    g.bonusGiven = id % 2;
    g.stock = stock;
    g.name = "Good " + std::to_string(id);
    g.contained = std::move(items);
    return g;
  };
  auto page = [](uint32_t category, uint32_t number, uint32_t last,
                 const std::vector<msg::MallGood>& goods) {
    msg::MallPage reply;
    reply.category = category;
    reply.page = number;
    reply.lastPage = last;
    for (const msg::MallGood& g : goods) {
      const msg::Bytes record = msg::encodeMallGood(g);
      reply.data.insert(reply.data.end(), record.begin(), record.end());
    }
    reply.dataLength = static_cast<uint32_t>(reply.data.size());
    reply.recordCount = static_cast<uint32_t>(goods.size());
    return encodedMessage(reply);
  };
  auto add = [](Bytes& input, uint8_t category, uint16_t index, int16_t count) {
    const auto bits = static_cast<uint16_t>(count);
    input.insert(input.end(),
                 {2, category, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8),
                  static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)});
  };
  Bytes three;
  addMessageStep(three, 1, encodedMessage(msg::MallAccount{1000, 50}));
  addMessageStep(
      three, 0,
      page(0, 0, 2,
           {good(12, 100, 3, {{1004, 1}}), good(13, 5, -1, {{1001, 5}}), good(14, 0, -1, {})}));
  add(three, 0, 0, 2);
  add(three, 0, 1, 4);
  add(three, 0, 2, 1);
  three.insert(three.end(), {3, 7, 0xFF, 3, 6, 0x80});
  add(three, 0, 0, 5);
  three.push_back(4);
  seed("fuzz_item_mall", "three_goods", three);

  Bytes full;
  addMessageStep(full, 1, encodedMessage(msg::MallAccount{0x7FFFFFFF, 0x7FFFFFFF}));
  std::vector<msg::MallGood> ten;
  for (uint32_t id = 1; id <= 10; ++id) ten.push_back(good(id, id == 10 ? 0xC0000000u : 1, -1, {}));
  addMessageStep(full, 0, page(3, 49, 80, ten));
  for (uint8_t slot = 0; slot < 10; ++slot) add(full, 3, static_cast<uint16_t>(490 + slot), 499);
  add(full, 3, 490, 499);
  add(full, 3, 491, -600);
  seed("fuzz_item_mall", "cap_and_full_cart", full);

  Bytes edges;
  addMessageStep(edges, 0, page(12, 0, 0, {good(1, 1, 1, {})}));
  addMessageStep(edges, 0, page(0, 50, 0, {good(1, 1, 1, {})}));
  msg::Bytes longer = page(1, 0, 0, {good(2, 1, 1, {})});
  longer[14] = 0xFF;
  addMessageStep(edges, 0, longer);
  msg::Bytes cut = page(1, 0, 0, {good(3, 1, 1, {{1001, 2}})});
  cut.pop_back();
  addMessageStep(edges, 0, cut);
  addMessageStep(edges, 0, page(1, 0, 0, {}));
  edges.insert(edges.end(), {1, 3, 0, 1, 2, 3});
  add(edges, 1, 0, 1);
  seed("fuzz_item_mall", "pages_out_of_range_and_cut", edges);
}

// The pet page's event sequences, eight bytes a step: an event (byte 0
// below 200: type 1 + byte 0 % 12) on a control (byte 1: the rows' window
// and icon 0..11, then the stage 12, name edit 13, rename 14, battle box
// 15, show 16, release 17, feed 18, points text 19, confirm 20, skill
// cell 21, the stall's 22 and mail's 23 stand-ins, add and take-back
// buttons from 24) with data 1, data 2 (bytes 3 and 4) and a drag source
// (byte 5); or a change of the game (200 + n: 0 the mouse operation, 1 the
// shown windows and player states, 2 the item in use, 3 an answer, 4 a
// price, 5 the stall opening, 6 the release confirmed, 7 the edit's name).
void petDialogEventSeeds() {
  using Step = std::array<uint8_t, 8>;
  auto steps = [](std::initializer_list<Step> list) {
    Bytes out;
    for (const Step& step : list) out.insert(out.end(), step.begin(), step.end());
    return out;
  };
  constexpr uint8_t kClick = 2, kRightClick = 3, kDrop = 5, kLeftDown = 10;
  seed("fuzz_pet_dialog_events", "battle_show_release",
       steps({{kClick, 15}, {kClick, 16}, {kClick, 17}, {206}, {kClick, 18}}));
  seed("fuzz_pet_dialog_events", "three_points_and_a_take_back",
       steps({{kClick, 24}, {kClick, 24}, {kClick, 26}, {kClick, 24}, {kClick, 25}, {kClick, 20}}));
  seed("fuzz_pet_dialog_events", "rename_30_and_31_bytes",
       steps({{207, 30, 0}, {kClick, 14}, {207, 31, 1}, {kClick, 14}, {207, 0}, {kClick, 14}}));
  seed("fuzz_pet_dialog_events", "stall_question_and_price",
       steps({{201, 4},
              {kClick, 16},
              {kRightClick, 1},
              {kRightClick, 1},
              {203, 1},
              {204, 200},
              {205, 0},
              {205, 1}}));
  seed("fuzz_pet_dialog_events", "trade_mail_home_composite",
       steps({{201, 1},
              {kRightClick, 3},
              {201, 8},
              {kRightClick, 3},
              {201, 16},
              {kRightClick, 3},
              {201, 32},
              {kRightClick, 3}}));
  seed("fuzz_pet_dialog_events", "forget_and_mouse_operations",
       steps({{200, 3},
              {202, 9},
              {kClick, 21, 1},
              {203, 1},
              {200, 1},
              {kLeftDown, 1},
              {200, 2},
              {202, 8},
              {kLeftDown, 3},
              {203, 1},
              {200, 4},
              {kLeftDown, 1}}));
  seed("fuzz_pet_dialog_events", "drops_on_home_stall_and_mail",
       steps({{kDrop, 12, 0, 0, 3, 1},
              {kDrop, 12, 0, 0, 12, 1},
              {kDrop, 22, 0, 0, 2, 1},
              {kDrop, 23, 0, 0, 1, 1},
              {kDrop, 1, 0, 5, 0, 22},
              {kDrop, 1, 0, 2, 0, 12},
              {11, 1}}));
}

// The pet table's message sequences: each step its pick (the fuzz
// target's order: 0 list, 1 added, 2 released, 3 battle, 4 learned skill,
// 5 faith, 6..17 the composite results, 18 the home's unlock, 24 a
// property change), a u16 length and the bytes after its id. A list of
// a pet and a lansquenet with its stream, additions up to a full pet
// group, skills learned and forgotten, faith, a domestication, releases,
// and indexes and slots beyond the table.
void petMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  auto pet = [](uint8_t index, int32_t mobId, const char* name) {
    zephrin::PetData record{};
    record._cPos = index;
    record._nMobID = mobId;
    record._cLevel = 5;
    record._wFaith = 950;
    record.openSkillSlots = 4;
    std::strncpy(record.name, name, sizeof record.name);
    return record;
  };
  constexpr msg::Mpid kLocal{{1u, 0u}};
  constexpr msg::Mpid kOther{{2u, 0u}};
  auto property = [](uint8_t index, uint8_t type, uint32_t value) {
    msg::Bytes bytes = {0, 0, index, type};
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<uint8_t>(value >> shift));
    return bytes;
  };
  msg::PetList list;
  list.count = 2;
  list.pets = {pet(0, 1001, "Sample Cat"), pet(20, 2001, "")};
  list.extension = {4, 0, 0, 0, 1, 2, 3, 4};
  Bytes road;
  add(road, 0, encoded(list));
  msg::PetAdd added;
  added.pet = pet(1, 1002, "");
  add(road, 1, encoded(added));
  add(road, 4, encoded(msg::PetLearnSkill{.index = 1, .skillId = 300, .level = 1, .slot = 0}));
  add(road, 4, encoded(msg::PetLearnSkill{.index = 1, .skillId = 301, .level = 2, .slot = 1}));
  add(road, 5, encoded(msg::PetUpdateFaith{.index = 0, .faith = 420}));
  add(road, 3, encoded(msg::PetJoinBattle{.index = 20, .lansquenet = 1}));
  add(road, 16, encoded(msg::PetSkillForget{.player = kLocal, .index = 1, .value = 0}));
  add(road, 10, encoded(msg::PetDomesticate{.player = kLocal, .index = 1, .values = {1, 2, 3, 4}}));
  add(road, 14, encoded(msg::PetSkillMaxNum{.player = kLocal, .index = 0, .value = 10}));
  add(road, 8, encoded(msg::PetCompound{.player = kOther, .index = 0}));
  add(road, 24, property(0, 15, 9));
  add(road, 24, property(0, 23, 0));
  add(road, 2, encoded(msg::PetFree{.index = 20}));
  add(road, 2, encoded(msg::PetFree{.index = 1}));
  add(road, 18, encoded(msg::HomeUnlockPet{.value = 1}));
  seed("fuzz_pet_messages", "list_add_teach_release", road);

  Bytes full;
  for (uint8_t index = 0; index < 20; ++index) {
    msg::PetAdd one;
    one.pet = pet(index, 1000 + index, "p");
    add(full, 1, encoded(one));
  }
  msg::PetAdd over;
  over.pet = pet(7, 1500, "again");
  add(full, 1, encoded(over));
  msg::PetAdd single;
  single.pet = pet(40, 3000, "single");
  add(full, 1, encoded(single));
  seed("fuzz_pet_messages", "full_pet_group", full);

  Bytes edges;
  msg::PetList far;
  far.count = 3;
  far.pets = {pet(41, 1001, "far"), pet(127, 1001, "none")};
  add(edges, 0, encoded(far));
  add(edges, 4, encoded(msg::PetLearnSkill{.index = 41, .skillId = 1, .level = 1, .slot = 0}));
  add(edges, 4, encoded(msg::PetLearnSkill{.index = 0, .skillId = 1, .level = 1, .slot = 10}));
  add(edges, 16, encoded(msg::PetSkillForget{.player = kLocal, .index = 0, .value = 10}));
  add(edges, 14, encoded(msg::PetSkillMaxNum{.player = kLocal, .index = 0, .value = 11}));
  add(edges, 6,
      encoded(
          msg::PetExtract{.player = kLocal, .inventorySlot = 150, .skillId = 1, .skillLevel = 1}));
  add(edges, 3, encoded(msg::PetJoinBattle{.index = 90, .lansquenet = 1}));
  add(edges, 2, encoded(msg::PetFree{.index = 41}));
  seed("fuzz_pet_messages", "indexes_and_slots_beyond", edges);
}

// The mail dialogs' sequences: each step a byte, below 7 a message
// (700 + the byte) with its u16 length and the bytes after its id; 7 a
// row selected, 8 an attachment taken, 9 the money taken, 10 the expiry
// step, 11 a page, 12 the reader closed (the next byte their argument
// where they take one). A mailbox's road (three mails, one read with an
// item, a pet and money, takes, results and a delete), a list of 60
// mails over pages with expiries, and short and refused messages.
void mailDialogSeeds() {
  namespace msg = cvgame::msg;
  auto title = [](uint64_t id, uint8_t flags, int32_t order, int32_t seconds, uint32_t money,
                  uint32_t payment) {
    zephrin::CMailTitleData mail;
    msg::SetMailId(mail.mailId, id);
    mail.flags = flags;
    mail.setOrderValue(order);
    mail.setSecondsLeft(seconds);
    mail.setMoney(money);
    mail.setPaymentDue(payment);
    std::strcpy(mail.sender, id % 2 == 0 ? "Sample Guide" : "GM");
    std::strcpy(mail.title, "Welcome");
    return mail;
  };
  auto list = [](std::vector<zephrin::CMailTitleData> titles, uint8_t more) {
    zephrin::GMA2C_Mail_GetMailTitleListResult result;
    result.more = more;
    result.titles = std::move(titles);
    return msg::EncodeMailTitleList(result);
  };
  auto idOnly = [](uint8_t number, uint32_t id, uint8_t kind, uint32_t second) {
    zephrin::CMailAttachData data;
    data.itemTypeId = id;
    data.kind = kind;
    data.cellIndex = number;
    std::memcpy(data.block, &second, 4);
    return data;
  };
  auto take = [](uint64_t id, int8_t result, int8_t number) {
    return encodedMessage(
        msg::MailTakeResult{.result = result, .padding = {}, .mailId = id, .number = number});
  };
  Bytes road;
  addMessageStep(road, 0,
                 list({title(2, 6, 10, 86400 * 3, 500, 0), title(4, 0, 50, 59, 0, 200),
                       title(6, 8, 90, 3600, 30, 0)},
                      0));
  road.insert(road.end(), {7, 0});
  zephrin::GMA2C_Mail_GetMailContextResult content;
  msg::SetMailId(content.mailId, 2);
  std::strcpy(content.text, "Here is a potion");
  content.attachments = {idOnly(1, 1001, 0, 5), idOnly(2, 77, 1, 9)};
  zephrin::CMailAttachData whole = idOnly(3, 1004, 0, 0);
  zephrin::Item sword;
  sword.nID = 1004;
  sword.wCountOrEndure = 90;
  zephrin::CompactItem compact{};
  whole.blockLength = static_cast<uint8_t>(sword.encode(compact, false));
  std::memcpy(whole.block, compact.data(), whole.blockLength);
  content.attachments.push_back(whole);
  addMessageStep(road, 2, msg::EncodeMailContent(content));
  road.insert(road.end(), {8, 0, 9});
  addMessageStep(road, 3, take(2, 0, 1));
  addMessageStep(road, 3, take(2, 0, 0));
  addMessageStep(road, 3, take(2, 2, 3));
  road.insert(road.end(), {7, 2, 10, 0, 12});
  addMessageStep(road, 4,
                 encodedMessage(msg::MailDeleteResult{.result = 0, .padding = {}, .mailId = 6}));
  addMessageStep(road, 5,
                 encodedMessage(msg::MailReturnResult{.result = 0, .padding = {}, .mailId = 4}));
  msg::MailSendResult sent;
  sent.name = "Sample Guide";
  addMessageStep(road, 1, encodedMessage(sent));
  addMessageStep(road, 6,
                 encodedMessage(msg::MailForwardResult{.result = 0, .padding = {}, .mailId = 2}));
  seed("fuzz_mail_dialogs", "a_mailbox_road", road);
  std::vector<zephrin::CMailTitleData> many;
  for (uint64_t id = 1; id <= 60; ++id)
    many.push_back(title(id, id % 3 == 0 ? 2 : 0, static_cast<int32_t>(id * 7 % 11),
                         static_cast<int32_t>(id * 30), static_cast<uint32_t>(id % 2), 0));
  Bytes pages;
  addMessageStep(pages, 0, list(many, 1));
  pages.insert(pages.end(), {11, 9, 7, 5, 11, 3, 10, 1, 10, 0, 7, 4, 12, 11, 0});
  seed("fuzz_mail_dialogs", "sixty_mails_over_pages", pages);
  Bytes edges;
  Bytes refused = list(many, 0);
  refused[4] = 61;
  addMessageStep(edges, 0, refused);
  const Bytes shortDelete =
      encodedMessage(msg::MailDeleteResult{.result = 0, .padding = {}, .mailId = 1});
  addMessageStep(edges, 4, Bytes(shortDelete.begin(), shortDelete.begin() + 15));
  const Bytes shortTake = take(1, 0, 1);
  addMessageStep(edges, 3, Bytes(shortTake.begin(), shortTake.begin() + 16));
  addMessageStep(edges, 1, Bytes{0xBD, 0x02, 0, 'N', 'o', 'z', 'e', 'r', 'o'});
  content.attachments.assign(13, idOnly(1, 1001, 0, 1));
  addMessageStep(edges, 2, msg::EncodeMailContent(content));
  seed("fuzz_mail_dialogs", "short_and_refused_messages", edges);
}

// The home messages and requests: each step its pick (the fuzz target's
// order: the 26 server messages in id order, then 838, 842, 914, 922, 924,
// 1333, 894, 899, 923, 941, 862, 866, 870), a u16 length and the bytes
// after its id. A home's road (its record, the zone, storage moves with
// slots 89 and 90, a key message, the broadcast), every request with the
// enter request's four forms, and the fixed messages one byte short and
// long.
void homeMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  auto pickOf = [](uint16_t id) {
    const uint16_t requests[] = {msg::kHomeBuy,
                                 msg::kHomeGo,
                                 msg::kHomeSetSale,
                                 msg::kHomeEnter,
                                 msg::kHomeLeave,
                                 msg::kHomeChangeName,
                                 msg::kHomePayRental,
                                 msg::kHomeChangeLock,
                                 msg::kHomeCopyKey,
                                 msg::kHomeUseVip,
                                 msg::kHomeMovePetRequest,
                                 msg::kHomeDepositPetRequest,
                                 msg::kHomeWithdrawPetRequest};
    for (size_t i = 0; i < msg::kHomeServerMessages.size(); ++i)
      if (msg::kHomeServerMessages[i] == id) return static_cast<uint8_t>(i);
    for (size_t i = 0; i < std::size(requests); ++i)
      if (requests[i] == id) return static_cast<uint8_t>(msg::kHomeServerMessages.size() + i);
    std::abort();
  };
  auto step = [&](Bytes& input, const cvgame::msg::Bytes& message) {
    add(input, pickOf(static_cast<uint16_t>(message[0] | message[1] << 8)), message);
  };
  msg::HomeDataMessage data;
  data.record._nZone = 1;
  data.record._nAddress = 7;
  std::memcpy(data.record.name, "Sample Home", 11);
  data.record._nMapImplID = 5;
  msg::HomeFreshItemBox box{.zone = 1, .address = 7, .item = {}, .homeSlot = 0};
  box.item.nID = 101;
  msg::HomeWithdrawItem withdraw{.home = {1, 7}, .item = {}, .homeSlot = 89, .inventorySlot = 3};
  withdraw.item.nID = 102;
  msg::HomeWithdrawPet pet{.home = {1, 7}, .homeSlot = 9, .petIndex = 0, .pet = {}};
  pet.pet._nUID = 55;
  msg::HomeBuySucceed broadcast{.zone = 1, .style = 2, .name = "Ada", .terminated = true};
  Bytes road;
  step(road, encoded(data));
  step(road, encoded(msg::HomeQueryZone{.before = {}, .zone = 3, .after = {}}));
  step(road, encoded(box));
  step(road, encoded(msg::HomeMoveItem{.home = {1, 7}, .fromSlot = 0, .toSlot = 89}));
  step(road, encoded(msg::HomeMoveItem{.home = {1, 7}, .fromSlot = 89, .toSlot = 90}));
  step(road, encoded(msg::HomeDepositItem{.home = {1, 7}, .inventorySlot = 2, .homeSlot = 5}));
  step(road, encoded(withdraw));
  step(road, encoded(msg::HomeMovePet{.home = {1, 7}, .fromSlot = 9, .toSlot = 10}));
  step(road, encoded(msg::HomeDepositPet{.home = {1, 7}, .petIndex = 1, .homeSlot = 9}));
  step(road, encoded(pet));
  step(road, encoded(msg::HomeKeyFunc{.key = {}, .flag = 0, .inventorySlot = 4}));
  step(road, encoded(msg::HomePayRentalDone{.weeks = 4}));
  step(road, encoded(msg::HomeSetSaleDone{.home = {1, 7}, .before = 0, .flag = 1, .after = 0}));
  step(road, encoded(msg::HomeRentDone{.home = {1, 7}}));
  step(road, encoded(msg::HomeChangeLockDone{.home = {1, 7}}));
  step(road, encoded(broadcast));
  step(road, encoded(msg::HomeTeleportFailed{.errorCode = 2}));
  step(road, encoded(msg::HomeOperate{.rest = {1, 2, 3}}));
  seed("fuzz_home_messages", "home_road", road);

  Bytes requests;
  step(requests, encoded(msg::HomeBuy{.zone = 1, .style = 6}));
  step(requests, encoded(msg::HomeGo{.value = 1}));
  step(requests, encoded(msg::HomeSetSale{.zone = 2, .flag = 0}));
  step(requests, encoded(msg::HomeEnter::byAddress(1, 7)));
  step(requests, encoded(msg::HomeEnter::byRoom(70000)));
  step(requests, encoded(msg::HomeEnter::byHomeName(std::string(50, 'h'))));
  step(requests, encoded(msg::HomeEnter::byPlayerName("Ada")));
  step(requests, encoded(msg::HomeLeave::ofMapInstance(0x00050000)));
  msg::HomeChangeName rename{.home = {1, 7}};
  rename.setName("Ivy House");
  step(requests, encoded(rename));
  step(requests, encoded(msg::HomePayRental{.keySlot = 4, .weeks = 2}));
  step(requests, encoded(msg::HomeChangeLock{.keySlot = 4}));
  step(requests, encoded(msg::HomeCopyKey{.keySlot = 4}));
  step(requests, encoded(msg::HomeUseVip{.vipSlot = 3, .keySlot = 4}));
  step(requests, encoded(msg::HomeMovePetRequest{.fromSlot = 0, .toSlot = 9, .keySlot = 4}));
  step(requests, encoded(msg::HomeDepositPetRequest{.petIndex = 1, .homeSlot = 2, .keySlot = 4}));
  step(requests,
       encoded(msg::HomeWithdrawPetRequest{.homeSlot = 2, .petIndex = 127, .keySlot = 4}));
  seed("fuzz_home_messages", "requests", requests);

  Bytes edges;
  for (const cvgame::msg::Bytes& whole :
       {encoded(msg::HomeQueryZone{}), encoded(withdraw), encoded(pet), encoded(box),
        encoded(msg::HomeKeyFunc{}), encoded(data), encoded(msg::HomeChangeName{}),
        encoded(msg::HomeDepositPetRequest{})}) {
    cvgame::msg::Bytes shorter(whole.begin(), whole.end() - 1);
    cvgame::msg::Bytes longer = whole;
    longer.push_back(0x5A);
    step(edges, shorter);
    step(edges, longer);
  }
  step(edges, {0x32, 0x05, 1, 2});
  step(edges, {0x3A, 0x05});
  seed("fuzz_home_messages", "lengths_at_the_edges", edges);
}

// The friend list's message sequences: each step its pick (the fuzz
// target's order: 0 list, 1 added, 2 added back, 3 deleted, 4 state,
// 5 settings change, 6 request, 7 new name), a u16 length and the bytes
// after its id. A list of three with one online after, state changes of
// every kind, a rename past the field, deletes of one, of an unknown and
// of all; and every message at its length's edges. Whole messages also go
// to the login messages' target.
// The emote, face and action, and appearance change messages: each step
// its pick (the fuzz target's order: 0 learn 1245, 1 added 1246, 2 deleted
// 1248, 3 do 1249, 4 played 1250, 5 face or action request 425, 6 its
// answer 426, 7 hair change 748), a u16 length and the bytes after its id.
// Every message at its length, and the fixed ones one byte long and short,
// the answer cut before its action byte.
void emoteMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  Bytes road;
  add(road, 0, encoded(msg::EmoteLearn{.emote = 17}));
  for (uint8_t id : {1, 2, 17}) add(road, 1, encoded(msg::EmoteAdd{.emote = id}));
  add(road, 2, encoded(msg::EmoteDelete{.emote = 2}));
  add(road, 3, encoded(msg::EmoteDo{.emote = 17}));
  add(road, 4, encoded(msg::EmotePlayed{.player = {{7, 8}}, .emote = 1}));
  add(road, 5, encoded(msg::FaceActionRequest{.face = 3, .action = msg::kNoFaceAction}));
  add(road, 6, encoded(msg::FaceAction{.player = {{7, 8}}, .face = 3, .action = 5}));
  add(road, 7, encoded(msg::ShellChange{.itemSlot = 4, .hairStyle = 1, .hairColor = 2}));
  seed("fuzz_emote_messages", "each_message", road);

  Bytes edges;
  cvgame::msg::Bytes longer = encoded(msg::EmoteAdd{.emote = 0});
  longer.push_back(1);
  add(edges, 1, longer);
  add(edges, 2, {0xF0, 0x04});
  cvgame::msg::Bytes cut = encoded(msg::FaceAction{.player = {{1, 2}}, .face = -1, .action = 5});
  cut.pop_back();
  add(edges, 6, cut);
  cvgame::msg::Bytes tail = encoded(msg::FaceAction{.player = {{1, 2}}, .face = -1, .action = 5});
  tail.push_back(0x5A);
  add(edges, 6, tail);
  cvgame::msg::Bytes shortChange = encoded(msg::ShellChange{});
  shortChange.pop_back();
  add(edges, 7, shortChange);
  seed("fuzz_emote_messages", "lengths_at_the_edges", edges);

  // Every id owned (0 refused, 255 counted), so that the book's list and
  // pages reach their limits; an id added twice; the ids from 255 down
  // deleted to below one page, each delete turning the book to the page
  // its id names; a delete of an id not owned.
  Bytes full;
  for (int id = 0; id <= 255; ++id)
    add(full, 1, encoded(msg::EmoteAdd{.emote = static_cast<uint8_t>(id)}));
  add(full, 1, encoded(msg::EmoteAdd{.emote = 17}));
  for (int id = 255; id >= 10; --id)
    add(full, 2, encoded(msg::EmoteDelete{.emote = static_cast<uint8_t>(id)}));
  add(full, 2, encoded(msg::EmoteDelete{.emote = 200}));
  seed("fuzz_emote_messages", "every_emote_owned_then_deleted", full);

  // Emotes played by the known player (7) and by one out of view, and the
  // grid's answers: an action alone, a face alone, both, neither, and for
  // a player out of view.
  Bytes played;
  for (uint8_t id : {1, 100, 199, 200, 255})
    add(played, 4, encoded(msg::EmotePlayed{.player = {{7, 8}}, .emote = id}));
  add(played, 4, encoded(msg::EmotePlayed{.player = {{9, 9}}, .emote = 1}));
  const std::pair<int8_t, int8_t> faceActions[] = {{-1, 5}, {3, -1}, {2, 4}, {-1, -1}, {127, 127}};
  for (const auto& [face, action] : faceActions)
    add(played, 6, encoded(msg::FaceAction{.player = {{7, 8}}, .face = face, .action = action}));
  add(played, 6, encoded(msg::FaceAction{.player = {{9, 9}}, .face = 1, .action = 1}));
  seed("fuzz_emote_messages", "played_by_players_in_and_out_of_view", played);
}

// The wedding board's and guest list's sequences: each step its pick (the
// fuzz target's order: 0 board, 1 booked, 2 guest limit, 3 cancelled, 4
// guests, 5 open with a u16 limit, 6 and 7 sort by name and gift, 8 a
// gift kind then a name, 9 invite the friends), a u16 length and the
// bytes after its id. The player's booking in slot 0 with a later one,
// the guest list opened and filled, sorted both ways, a gift and the
// friends invited; and a board of 14 entries with indexes beyond the
// slots, a limit above 2,000 and batches past it.
void weddingMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  auto slot = [](uint32_t start, uint32_t partner, uint16_t limit, const char* groom) {
    msg::WeddingSlot record{};
    record.firstId = partner;
    record.secondId = partner + 1;
    msg::setFieldText(record.bridegroom, sizeof record.bridegroom, groom);
    msg::setFieldText(record.bride, sizeof record.bride, "Bride");
    record.guestLimit = limit;
    record.startTime = start;
    record.middleTime = start + 3600;
    record.endTime = start + 7200;
    return record;
  };
  auto guests = [](uint32_t from, uint16_t count, uint8_t last) {
    msg::WeddingGuests batch;
    batch.last = last;
    for (uint16_t i = 0; i < count; ++i) {
      msg::WeddingGuest guest{};
      guest.id = from + i;
      msg::setFieldText(guest.name, sizeof guest.name, i % 3 == 0 ? "Ash" : "Birch");
      guest.gift = static_cast<uint8_t>(i % 5);
      batch.guests.push_back(guest);
    }
    return batch;
  };
  auto step = [](Bytes& input, uint8_t pick, const Bytes& body) {
    input.push_back(pick);
    input.push_back(static_cast<uint8_t>(body.size()));
    input.push_back(static_cast<uint8_t>(body.size() >> 8));
    input.insert(input.end(), body.begin(), body.end());
  };
  constexpr uint32_t kStart = 1622505600;
  msg::WeddingBoard board;
  board.entries = {{0, slot(kStart, 7, 100, "Groom")},
                   {3, slot(kStart + 6 * 3600, 20, 300, "Cole")}};
  Bytes road;
  add(road, 0, encoded(board));
  add(road, 2, encoded(msg::WeddingGuestLimit{0, 0, 120}));
  step(road, 5, {120, 0});
  add(road, 4, encoded(guests(100, 30, 0)));
  add(road, 4, encoded(guests(200, 20, 1)));
  step(road, 6, {});
  step(road, 6, {});
  step(road, 7, {});
  step(road, 8, {2, 'A', 's', 'h'});
  step(road, 9, {});
  add(road, 1, encoded(msg::WeddingBooked{5, slot(kStart + 10 * 3600, 40, 200, "Dee")}));
  add(road, 3, encoded(msg::WeddingCancelled{3}));
  seed("fuzz_wedding_messages", "book_open_fill_sort", road);

  Bytes edges;
  msg::WeddingBoard crowded;
  for (uint8_t i = 0; i < 14; ++i)
    crowded.entries.push_back({static_cast<uint8_t>(i * 3), slot(kStart + i * 7200u, 7, 150, "G")});
  add(edges, 0, encoded(crowded));
  add(edges, 1, encoded(msg::WeddingBooked{12, slot(kStart, 7, 100, "G")}));
  add(edges, 2, encoded(msg::WeddingGuestLimit{200, 0, 5}));
  step(edges, 5, {0xD1, 0x07});
  for (uint32_t i = 0; i < 5; ++i) add(edges, 4, encoded(guests(1 + i * 400, 400, 0)));
  add(edges, 4, encoded(guests(5000, 1, 1)));
  step(edges, 7, {});
  step(edges, 8, {9, 'B', 'i', 'r', 'c', 'h'});
  step(edges, 5, {0, 0});
  step(edges, 4, {1, 0xFF, 0xFF});
  seed("fuzz_wedding_messages", "crowded_board_and_full_list", edges);
}

void friendMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  auto listed = [](int32_t id, const char* name, uint8_t online) {
    msg::ListedFriend entry;
    entry.card.nDBID = id;
    std::strncpy(entry.card.sName, name, sizeof entry.card.sName);
    entry.card.wFavorToOther = 10;
    entry.online = online;
    return entry;
  };
  auto state = [](int32_t id, uint8_t kind, uint16_t value, uint8_t announce) {
    msg::FriendState message;
    message.id = id;
    message.kind = kind;
    message.value = value;
    message.announce = announce;
    return message;
  };
  auto named = [](auto message, uint32_t id, const std::string& name) {
    message.id = id;
    message.name = name;
    return message;
  };
  msg::FriendList list;
  list.friends = {listed(5, "Ann", 0), listed(9, "Bo", 1), listed(2, "Cy", 1)};
  msg::FriendAdd added;
  added.card.nDBID = 7;
  std::strncpy(added.card.sName, "Gil", sizeof added.card.sName);
  msg::FriendAddAnswer answer;
  msg::setFieldText(answer.name, sizeof answer.name, "Dee");
  Bytes road;
  add(road, 0, encoded(list));
  add(road, 1, encoded(added));
  add(road, 2, encoded(answer));
  for (uint8_t kind = 0; kind <= 7; ++kind) add(road, 4, encoded(state(5, kind, 11, 1)));
  add(road, 4, encoded(state(9, 0, 0, 0)));
  add(road, 5, encoded(msg::FriendSmsChange{9, 1, {1, 2, 3, 4}}));
  add(road, 6, encoded(named(msg::FriendRequest{}, 77, "Dee")));
  add(road, 7, encoded(named(msg::FriendName{}, 2, std::string(40, 'z'))));
  add(road, 3, encoded(msg::FriendDelete{9}));
  add(road, 3, encoded(msg::FriendDelete{3}));
  add(road, 3, encoded(msg::FriendDelete{msg::kFriendDeleteAll}));
  seed("fuzz_friend_messages", "list_states_rename_deletes", road);

  Bytes edges;
  msg::FriendList many;
  many.friends = {listed(1, "A", 1), listed(1, "B", 0)};
  msg::Bytes claimed = encoded(many);
  claimed[2] = 3;  // more records than present
  add(edges, 0, claimed);
  add(edges, 0, encoded(many));
  add(edges, 4, encoded(state(1, 3, 0xFFFF, 1)));
  msg::Bytes shortState = encoded(state(1, 3, 1, 1));
  shortState.pop_back();
  add(edges, 4, shortState);
  msg::FriendRequest open = named(msg::FriendRequest{}, 8, "NoEnd");
  open.terminated = false;
  add(edges, 6, encoded(open));
  add(edges, 5, encoded(msg::FriendSmsChange{1, 11, {}}));
  add(edges, 3, encoded(msg::FriendDelete{1}));
  seed("fuzz_friend_messages", "length_edges", edges);

  for (const auto& [name, bytes] : std::vector<std::pair<std::string, msg::Bytes>>{
           {"friend-list", encoded(list)},
           {"friend-state", encoded(state(5, 4, 300, 1))},
           {"friend-request", encoded(named(msg::FriendRequest{}, 77, "Dee"))},
           {"friend-add-by-name", encoded(msg::FriendAddRequest::byName("Dee"))},
           {"friend-teleport", encoded(msg::FriendTeleportRequest::to("Bo"))}})
    seed("fuzz_login_messages", name, bytes);
}

// The guild's message sequences: for each message its pick (434, 442,
// 447, 451, 455, 459, 460, 464, 468, 476, 486, 639, 640, 685, 829 in the
// fuzz target's order; the top bit shows offline members), a u16 length
// and the bytes after its id. The road of a guild with the own player as
// chairman through ranks, states, names, a dismissal and a leave; and cut
// messages and edges.
void guildMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  auto member = [](int32_t id, const char* name, uint8_t rank, uint8_t online) {
    msg::GuildAddMember add{};
    add.member.nDBID = id;
    msg::setFieldText(add.member.name, sizeof add.member.name, name);
    add.member.cRank = rank;
    add.member.cOnline = online;
    add.reason = 2;
    return add;
  };
  auto state = [](uint32_t kind, uint32_t id, uint16_t value) {
    msg::GuildMemberState message;
    message.kind = kind;
    message.member = id;
    message.value = value;
    return message;
  };
  msg::GuildDataMessage data;
  data.guild.nDBID = 50;
  msg::setFieldText(data.guild.name, sizeof data.guild.name, "Sample Guild");
  data.reason = 1;
  Bytes road;
  add(road, 0, encoded(data));
  add(road, 2, encoded(member(1, "Own", 5, 1)));
  add(road, 0x82, encoded(member(2, "Ash", 4, 1)));
  add(road, 0x82, encoded(member(3, "Birch", 1, 0)));
  add(road, 5, encoded(msg::GuildRank{3, 2}));
  add(road, 8, encoded(state(1, 3, 1)));
  add(road, 8, encoded(state(3, 1, 4)));
  msg::GuildRankName renamed;
  renamed.rank = 2;
  renamed.name = "Scout";
  add(road, 10, encoded(renamed));
  msg::GuildMemberName name;
  name.member = 2;
  name.name.text = "Aspen";
  add(road, 14, encoded(name));
  add(road, 6, encoded(msg::GuildDismiss{0, 1}));
  add(road, 6, encoded(msg::GuildDismiss{3600, 1}));
  add(road, 4, encoded(msg::GuildLeave{1}));
  seed("fuzz_guild_messages", "chairman_road", road);

  Bytes edges;
  add(edges, 0, encoded(data));
  add(edges, 2, encoded(member(7, "Last", 5, 1)));
  add(edges, 2, encoded(member(8, "Vice", 4, 0)));
  add(edges, 4, encoded(msg::GuildLeave{7}));
  add(edges, 3, encoded(msg::GuildKick{9, 8}));
  msg::Bytes cut = encoded(member(9, "Cut", 1, 1));
  cut.pop_back();
  add(edges, 2, cut);
  add(edges, 8, encoded(state(0, 9, 0xFFFF)));
  msg::GuildBack back;
  back.code = 13;
  back.targetKind = 1;
  back.targetName.text = "Vice";
  add(edges, 13, encoded(back));
  msg::GuildRankName outOfRange;
  outOfRange.rank = 6;
  add(edges, 10, encoded(outOfRange));
  add(edges, 1, encoded(msg::GuildInvite{}));
  seed("fuzz_guild_messages", "length_edges", edges);

  for (const auto& [seedName, bytes] : std::vector<std::pair<std::string, msg::Bytes>>{
           {"guild-data", encoded(data)},
           {"guild-back", encoded(back)},
           {"guild-invite-by-name", encoded(msg::GuildInviteRequest::byName("Ash"))},
           {"guild-rank-name", encoded(renamed)}})
    seed("fuzz_login_messages", seedName, bytes);
}

// The consignment sale's steps: for each its pick (301, 330, 331, 335,
// 428 in the fuzz target's order, 5 a sort: category, sort type, filter),
// a u16 length and the bytes after its id. The user (7, 1) fills and
// rearranges its packet; the other seller (8, 1) offers items that are
// sorted, bought and moved; then cut messages and places beyond 7.
void saleMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  auto entry = [](uint32_t id, uint8_t slot, uint16_t count, uint32_t price) {
    zephrin::Item record;
    record.nID = id;
    record.cSlot = slot;
    record.wCountOrEndure = count;
    record.nUID = 3000u + slot;
    zephrin::CompactItem compact{};
    const int32_t length = record.encode(compact, false);
    msg::Bytes bytes(compact.begin(), compact.begin() + length);
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<uint8_t>(price >> shift));
    return bytes;
  };
  auto sort = [](uint8_t category, uint8_t sortType, const std::string& filter) {
    msg::Bytes bytes{0, 0, category, sortType};
    bytes.insert(bytes.end(), filter.begin(), filter.end());
    return bytes;
  };
  constexpr uint8_t kList = 0, kAnswer = 1, kSwap = 2, kCount = 3, kMove = 4, kSort = 5;
  const msg::Mpid user{{7, 1}};
  const msg::Mpid seller{{8, 1}};
  Bytes road;
  msg::SaleList list;
  for (const msg::Bytes& one :
       {entry(1001, 0, 1, 50), entry(1003, 3, 12, 70), entry(1002, 9, 1, 5)})
    list.entries.insert(list.entries.end(), one.begin(), one.end());
  list.dataLength = static_cast<uint16_t>(list.entries.size());
  add(road, kList, encoded(list));
  add(road, kMove, encoded(msg::SaleMove{.seller = user, .from = 0, .to = 5}));
  add(road, kCount, encoded(msg::SaleCount{.place = 3}));
  for (uint8_t slot = 0; slot < 8; ++slot) {
    msg::SaleSwap swap{.seller = seller, .container = 1, .sourceSlot = slot};
    swap.entry = entry(1001 + slot % 7, slot, 1, 100u - slot);
    add(road, kSwap, encoded(swap));
  }
  add(road, kSort, sort(0, 1, ""));
  add(road, kSort, sort(1, 0, "odd"));
  add(road, kAnswer, encoded(msg::SaleBuyAnswer{.sellerId = 4242, .slot = 1}));
  add(road, kMove, encoded(msg::SaleMove{.seller = seller, .from = 1, .to = 2}));
  add(road, kSort, sort(6, 2, ""));
  seed("fuzz_sale_messages", "packet_and_offers", road);

  Bytes edges;
  add(edges, kMove, encoded(msg::SaleMove{.seller = user, .from = 3, .to = 8}));
  add(edges, kCount, encoded(msg::SaleCount{.place = 200}));
  msg::SaleList longCount = list;
  longCount.dataLength = 0xFFFF;
  add(edges, kList, encoded(longCount));
  msg::SaleSwap cut{.seller = user, .container = 1, .sourceSlot = 4};
  cut.entry = entry(1003, 2, 5, 9);
  cut.entry.pop_back();
  add(edges, kSwap, encoded(cut));
  for (uint8_t pick : {kList, kAnswer, kSwap, kCount, kMove})
    edges.insert(edges.end(), {pick, 1, 0, 3});
  add(edges, kSort, sort(7, 4, "x"));
  seed("fuzz_sale_messages", "edges_and_cut_messages", edges);
}

// The bank's message sequences: the extra inventory and bank rooms, then
// for each message its pick (308, 348, 349, 350, 636, 389, 390, 430 in
// the fuzz target's order), a u16 length and the bytes after its id. The
// road of a stack and a sword through the bank and back; full rooms with
// slots beyond 127 and at the edges; cut messages; and the titles'.
void bankMessageSeeds() {
  namespace msg = cvgame::msg;
  const auto add = &addMessageStep;
  auto encoded = [](const auto& message) { return encodedMessage(message); };
  auto item = [](uint32_t id, uint8_t slot, uint16_t count) {
    zephrin::Item record;
    record.nID = id;
    record.cSlot = slot;
    record.wCountOrEndure = count;
    record.wCurrEndureMax = 100;
    record.nUID = 2000u + slot;
    return record;
  };
  auto bankList = [&](const std::vector<zephrin::Item>& items) {
    msg::ItemBank list;
    list.count = static_cast<uint16_t>(items.size());
    list.records = msg::InventoryList::of(items).records;
    return encoded(list);
  };
  constexpr uint8_t kList = 0, kMove = 1, kDeposit = 2, kWithdraw = 3, kAbandon = 4,
                    kTitleSelect = 5, kTitleDelete = 6, kTitleAdd = 7;
  Bytes road = {0, 0};
  add(road, kList, bankList({item(2001, 0, 30), item(1004, 5, 100)}));
  add(road, kWithdraw, encoded(msg::ItemWithdraw{.bankSlot = 0, .inventorySlot = 3}));
  add(road, kDeposit, encoded(msg::ItemDeposit{.inventorySlot = 3, .bankSlot = 1, .count = 10}));
  add(road, kDeposit, encoded(msg::ItemDeposit{.inventorySlot = 3, .bankSlot = 2, .count = 20}));
  add(road, kMove, encoded(msg::BankMove{.from = 1, .to = 2}));
  add(road, kMove, encoded(msg::BankMove{.from = 2, .to = 5}));
  add(road, kAbandon, encoded(msg::BankAbandon{.slot = 2, .itemId = 1004}));
  seed("fuzz_bank_messages", "stack_and_sword", road);

  std::vector<zephrin::Item> full;
  for (int slot = 0; slot < 150; slot += 3)
    full.push_back(item(slot % 2 == 0 ? 2001 : 1001, static_cast<uint8_t>(slot), 90));
  Bytes rooms = {120, 120};
  add(rooms, kList, bankList(full));
  add(rooms, kWithdraw, encoded(msg::ItemWithdraw{.bankSlot = 147, .inventorySlot = 149}));
  add(rooms, kDeposit,
      encoded(msg::ItemDeposit{.inventorySlot = 149, .bankSlot = 128, .count = 40}));
  add(rooms, kMove, encoded(msg::BankMove{.from = 126, .to = 128}));
  add(rooms, kMove, encoded(msg::BankMove{.from = 144, .to = 138}));
  add(rooms, kAbandon, encoded(msg::BankAbandon{.slot = 141, .itemId = 1001}));
  for (uint8_t slot : {uint8_t{149}, uint8_t{150}, uint8_t{255}}) {
    add(rooms, kWithdraw, encoded(msg::ItemWithdraw{.bankSlot = 0, .inventorySlot = slot}));
    add(rooms, kDeposit,
        encoded(msg::ItemDeposit{.inventorySlot = 0, .bankSlot = slot, .count = 1}));
    add(rooms, kMove, encoded(msg::BankMove{.from = slot, .to = 1}));
    add(rooms, kAbandon, encoded(msg::BankAbandon{.slot = slot, .itemId = 2001}));
  }
  seed("fuzz_bank_messages", "full_rooms_beyond_127", rooms);

  // Records outside the small rooms, a list whose count runs past its
  // records, and every message cut by a byte.
  Bytes edges = {0, 10};
  add(edges, kList, bankList({item(2001, 39, 5), item(2001, 40, 5), item(1002, 7, 1)}));
  msg::ItemBank longCount;
  longCount.count = 9;
  longCount.records = msg::InventoryList::of({item(1001, 2, 3)}).records;
  add(edges, kList, encoded(longCount));
  add(edges, kWithdraw, encoded(msg::ItemWithdraw{.bankSlot = 7, .inventorySlot = 35}));
  add(edges, kWithdraw, encoded(msg::ItemWithdraw{.bankSlot = 7, .inventorySlot = 0}));
  add(edges, kDeposit, encoded(msg::ItemDeposit{.inventorySlot = 0, .bankSlot = 8, .count = 0}));
  for (uint8_t pick : {kList, kMove, kDeposit, kWithdraw, kAbandon})
    edges.insert(edges.end(), {pick, 1, 0, 3});
  seed("fuzz_bank_messages", "edges_and_cut_messages", edges);

  Bytes titles = {0, 0};
  add(titles, kTitleAdd, msg::Bytes{0xAE, 0x01, 2, 3, 5});
  add(titles, kTitleSelect, msg::Bytes{0x85, 0x01, 3});
  add(titles, kTitleDelete, msg::Bytes{0x86, 0x01, 5});
  add(titles, kTitleAdd, msg::Bytes{0xAE, 0x01, 255});
  add(titles, kList, bankList({item(2001, 0, 30)}));
  seed("fuzz_bank_messages", "titles_beside_the_bank", titles);
}

// Use conditions: every kind once on the user, a pet, an inventory and an
// equipment record and a character, in each phase; then kinds past the
// last with null targets, and drops past the room; then the drop router's
// routes. A question is the kind, the value (little-endian
// u32), show, phase, user kind, target kind, the aim and its index.
// The gem removal's request for the message families' round trip: a gem
// of hole 3 and of hole 0.
void gemRemovalSeeds() {
  namespace msg = cvgame::msg;
  seed("fuzz_login_messages", "gem-remove",
       encodedMessage(msg::GemRemoveRequest{.equipmentSlot = 4, .hole = 3, .activatorSlot = 9}));
  seed("fuzz_login_messages", "gem-remove-hole-0",
       encodedMessage(msg::GemRemoveRequest{.equipmentSlot = 149, .hole = 0, .activatorSlot = 0}));
}

void itemUseSeeds() {
  auto question = [](Bytes& bytes, uint8_t kind, uint32_t value, uint8_t phase, uint8_t userKind,
                     uint8_t targetKind, uint8_t aim, uint8_t index) {
    const Bytes one = {kind,
                       static_cast<uint8_t>(value),
                       static_cast<uint8_t>(value >> 8),
                       static_cast<uint8_t>(value >> 16),
                       static_cast<uint8_t>(value >> 24),
                       1,
                       phase,
                       userKind,
                       targetKind,
                       aim,
                       index};
    bytes.insert(bytes.end(), one.begin(), one.end());
  };
  // Aims: 2 the user, 3 the NPC, 4 the battle pet, 5 an inventory record,
  // 6 an equipment record.
  const uint8_t aims[] = {2, 4, 5, 6, 3};
  const uint8_t targetKinds[] = {0, 5, 3, 4, 2};
  Bytes every = {0, 230};
  for (uint8_t kind = 0; kind < 46; ++kind)
    for (size_t at = 0; at < 5; ++at)
      question(every, kind, 0x00030002, static_cast<uint8_t>(kind % 3), 1 + at % 2, targetKinds[at],
               aims[at], 2);
  seed("fuzz_item_use", "every_kind", every);
  Bytes edges = {120, 8};
  question(edges, 46, 0xFFFFFFFF, 0, 0, 0, 0, 0);
  question(edges, 18, 1, 2, 1, 1, 1, 0);    // a null character
  question(edges, 12, 1, 0, 1, 3, 5, 200);  // a slot past the room
  question(edges, 39, 1, 0, 1, 4, 6, 28);   // a position past the equipment
  question(edges, 18, 1, 0, 1, 7, 3, 0);    // another player's pet
  question(edges, 29, 3, 1, 2, 0, 0, 0);
  question(edges, 30, 5, 1, 1, 0, 0, 0);
  question(edges, 255, 0, 3, 9, 10, 7, 0);
  // Drops from slots at and past the room, onto slots past it.
  const Bytes edgeDrops = {4, 1, 149, 1, 150, 1, 29, 14, 9, 0, 13, 1, 255, 21, 200, 1, 0};
  edges.insert(edges.end(), edgeDrops.begin(), edgeDrops.end());
  seed("fuzz_item_use", "edges", edges);
  // The drop router's table: every source kind it routes onto every
  // target kind 0 to 26, in two seeds (a count byte holds 255 drops). A
  // drop is the source kind and index, the target kind and index.
  const uint8_t sources[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 21, 22};
  for (uint8_t half = 0; half < 2; ++half) {
    Bytes drops = {90, 0};
    Bytes listed;
    for (uint8_t target = half * 14; target < (half == 0 ? 14 : 27); ++target)
      for (const uint8_t source : sources) {
        const Bytes one = {source, 1, target, static_cast<uint8_t>(target % 3)};
        listed.insert(listed.end(), one.begin(), one.end());
      }
    drops.push_back(static_cast<uint8_t>(listed.size() / 4));
    drops.insert(drops.end(), listed.begin(), listed.end());
    seed("fuzz_item_use", half == 0 ? "routes_low" : "routes_high", drops);
  }
}

// Encouragement records of full and short sizes, each followed by flag
// operations (add, check, delete) on the first, last and out-of-range flags.
void encourageSeeds() {
  zephrin::test::EncouragePayload payload;
  payload.flags[0] = 0x05;
  payload.flags[31] = 0x80;
  const Bytes operations = {0, 1, 0, 1, 0, 1, 2, 0, 1, 0, 0, 1, 1, 1, 1, 2, 1, 1, 0, 0, 0};
  for (size_t size : {48u, 47u, 16u}) {
    if (size == 47) payload.flagLength = 0;
    Bytes input = {static_cast<uint8_t>(size)};
    putBytes(input, payload.bytes(size));
    putBytes(input, operations);
    seed("fuzz_encourage_record", "size_" + std::to_string(size), input);
  }
}

void teamSeeds() {
  using zephrin::test::memberRecord;
  const zephrin::test::MemberFields fields;
  const auto asText = [](const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  };
  seed("fuzz_team_member", "no_buffs", asText(memberRecord(fields, {})));
  // Two buffs, then updates: HP (type 6), a buff (19), all buffs off (20).
  std::string updates = asText(memberRecord(fields, zephrin::test::numberedBuffs(2)));
  updates += std::string("\x06\x04\x10\x00\x00\x00", 6);
  updates += std::string("\x13\x12", 2) +
             asText(zephrin::test::WireBytes().buff({5, 1, 3, 2, 2, 1}).data());
  updates += std::string("\x14\x01\xFF\xE0\xF0", 5) + std::string(8, '\x7F');
  seed("fuzz_team_member", "buffs_and_updates", updates);
}

// Buff data: the mask byte, then the fields it names.
void buffSeeds() {
  std::string full("\xFF", 1);
  for (int i = 0; i < 6; ++i) full += std::string("\x01\x02\x03\x84", 4);
  full += std::string("\x05\x09", 2);
  seed("fuzz_buff_data", "full", full);
  seed("fuzz_buff_data", "id_and_time", std::string("\x03\x01\x00\x00\x00\x02\x00\x00\x00", 9));
  seed("fuzz_buff_data", "bytes_only", std::string("\xC0\x07\xC8", 3));
}

// The local player's buff list (833): the id, the count, whole records of
// 17 bytes (index byte, id, time and two values); one that claims more
// records than it holds, and one with half a record after the last.
void userBufferListSeeds() {
  auto list = [](uint32_t count, int records, size_t cut) {
    std::string message("\x41\x03", 2);
    for (int k = 0; k < 4; ++k) message += static_cast<char>(count >> (8 * k));
    for (int i = 0; i < records; ++i) {
      std::string record(17, '\0');
      record[0] = static_cast<char>(i);
      record[1] = static_cast<char>(10 + i);
      record[5] = '\x3C';
      message += record;
    }
    return message.substr(0, message.size() - cut);
  };
  seed("fuzz_user_buffer_list", "two", list(2, 2, 0));
  seed("fuzz_user_buffer_list", "claims_more", list(60, 3, 0));
  seed("fuzz_user_buffer_list", "half_record", list(3, 3, 8));
  seed("fuzz_user_buffer_list", "head_only", list(0, 0, 0));
}

// Game records: the kind byte, a 16-bit index, then the record from the
// tests' offset tables; full name fields without a zero byte.
void recordSeeds() {
  using zephrin::test::RecordBytes;
  const auto record = [](uint8_t kind, uint16_t index, const RecordBytes& bytes) {
    std::string out{static_cast<char>(kind), static_cast<char>(index & 0xFF),
                    static_cast<char>(index >> 8)};
    return out + std::string(bytes.bytes().begin(), bytes.bytes().end());
  };
  RecordBytes player(715);
  for (const auto& field : zephrin::test::kPlayerFields) player.put(field);
  player.text(6, std::string(31, 'p'));
  seed("fuzz_game_records", "player", record(3, 0, player));
  RecordBytes mob(95, 'm');
  for (const auto& field : zephrin::test::kMobBaseFields) mob.put(field);
  seed("fuzz_game_records", "mob_base", record(1, 0, mob));
  RecordBytes pet(110, 'q');
  for (const auto& field : zephrin::test::kPetFields) pet.put(field);
  seed("fuzz_game_records", "pet", record(2, 9, pet));
  seed("fuzz_game_records", "mob_ext", record(0, 7, RecordBytes(140, 0x41)));
  seed("fuzz_game_records", "buff", record(4, 3, RecordBytes(37, 0x22)));
  seed("fuzz_game_records", "title", record(5, 0xFFFF, RecordBytes(45, 0x33)));
  seed("fuzz_game_records", "guild_member", record(6, 0, RecordBytes(46, 'g')));
  seed("fuzz_game_records", "guild", record(7, 7, RecordBytes(1812, 'a')));
}

void serverRegionSeeds() {
  seed("fuzz_server_region", "tree", std::string(zephrin::test::kRegionTree));
  seed("fuzz_server_region", "tombs",
       std::string("<root><region index=\"1\" flag_pk=\"0\" tomb=\";;1,2\" tomb1=\"\" "
                   "tomb2=\"5,1e39,x;\"/></root>"));
}

}  // namespace

// Extension texts as drivers write them, and one with a name cut short.
void glExtensionSeeds() {
  seed("fuzz_gl_extensions", "mesa",
       std::string("GL_ARB_multitexture GL_ARB_vertex_program GL_ARB_fragment_program "
                   "GL_EXT_texture3D GL_ARB_texture_cube_map GL_NV_vertex_array_range "
                   "GLX_SGIX_pbuffer GLX_EXT_swap_control GLX_NV_vertex_array_range"));
  seed("fuzz_gl_extensions", "prefixes",
       std::string("GL_NV_texture_shader2 GL_NV_vertex_program2_option GL_NV_register_combiners2 "
                   "GL_ATI_fr"));
}

// Host messages as fuzz_host_messages reads them: a selector byte, the
// type, the format, then the five words or the cursor block.
Bytes hostMessage(uint8_t selector, uint8_t type, std::initializer_list<uint32_t> words) {
  Bytes out{selector, type, 32};
  for (uint32_t word : words) putU32(out, word);
  return out;
}

void hostMessageSeeds() {
  seed("fuzz_host_messages", "mode", hostMessage(0, 0, {0x5F8, 0, 48 | 40 << 16, 0x200001, 0}));
  seed("fuzz_host_messages", "attach", hostMessage(2, 0, {0x590, 0x400002, 0, 0x400002, 0}));
  seed("fuzz_host_messages", "notice", hostMessage(2, 0, {0xFA1, 1, 0, 0x400002, 0}));
  seed("fuzz_host_messages", "capture", hostMessage(2, 1, {11, 1, 0x400002, 0, 0}));
  seed("fuzz_host_messages", "cursor_command", hostMessage(2, 1, {14, 4100, 0x400002, 402, 0}));
  Bytes cursor{1, 2, 8};
  putU32(cursor, 7u << 16 | 3u);
  for (uint32_t i = 0; i < 32 * 32; ++i) putU32(cursor, 0xFF000000u | i * 0x010203u);
  seed("fuzz_host_messages", "cursor_block", cursor);
}

// Array operation sequences: allocations and frees on the buffers, and shadow
// chains grown and freed out of order.
void glArraySeeds() {
  seed("fuzz_gl_arrays", "buffers",
       Bytes{0, 0x00, 0x04, 0, 0x64, 0, 1,    0, 0x90, 0x01, 1, 2, 0x20, 0, 4, 0, 0x10, 0,
             7, 1,    1,    3, 0,    2, 0x40, 0, 5,    0,    0, 0, 0x20, 0, 0, 1, 0});
  seed("fuzz_gl_arrays", "chains",
       Bytes{1, 0, 0, 8, 1, 0, 0, 0, 1, 1, 0, 0, 1, 4, 0, 0, 2, 0, 0, 0, 2, 0, 0, 1, 2, 0, 0, 0});
}

// Binary shader records: no pass with a trailing block, and one cut in its
// tail.
void glShaderSeeds() {
  seed("fuzz_shader_skip", "no_pass",
       Bytes{0, 0, 0, 0, 1, 2, 0, 0, 0, 'a', 'b', 1, 2, 3, 4, 5, 6, 7, 8});
  seed("fuzz_shader_skip", "cut", Bytes{0, 0, 0, 0, 0, 1, 2, 3});
  // GPU-program loads: a head byte (kind, syntax code, profile), a count of
  // declarations (form, tag, register, count, name), then the source.
  auto program = [](uint8_t head, std::vector<Bytes> declarations, const std::string& source) {
    Bytes bytes{head, static_cast<uint8_t>(declarations.size())};
    for (const Bytes& d : declarations) bytes.insert(bytes.end(), d.begin(), d.end());
    bytes.insert(bytes.end(), source.begin(), source.end());
    return bytes;
  };
  // Pixel, "asm", no profile: c0 and c1, one declared past the file.
  seed("fuzz_gpu_program", "asm_pixel",
       program(1 | (1 << 1) | (6 << 3),
               {{2, 1, 0, 0, 1, 0, 1, 'a'}, {3, 2, 1, 0, 2, 0, 1, 'b'}, {2, 3, 0, 1, 0, 0, 1, 'c'}},
               "ps_2_0\nadd r0, c0, c1\nmov oC0, r0\n"));
  // Pixel, "hlsl", ps_2_0: one used and one unused global.
  seed("fuzz_gpu_program", "hlsl_pixel",
       program(1 | (0 << 1) | (4 << 3), {{0, 1, 0, 0, 0, 0, 1, 'W'}, {1, 2, 0, 0, 3, 0, 1, 'U'}},
               "float4 U;\nfloat4 W;\nfloat4 main() : COLOR0 { return W; }\n"));
  // Vertex, "asm": a pass-through.
  seed("fuzz_gpu_program", "asm_vertex",
       program(0 | (1 << 1) | (1 << 3), {{2, 1, 4, 0, 1, 0, 1, 'T'}},
               "vs_2_0\ndcl_position v0\nmov oPos, v0\nmov oD0, c4\n"));
  // Vertex, "asm": an include, which both of the assembler's passes read.
  seed("fuzz_gpu_program", "asm_include",
       program(0 | (1 << 1) | (1 << 3), {},
               "#include \"fuzz.inc\"\nvs_2_0\ndcl_position v0\nmov oPos, v0\n"));
}

// Formats for the logger's formatter: the capacity, then records of literal
// text (length and bytes) and conversions (choice of letter and length,
// flags, width, precision, "*" values, eight value bytes, a string's bytes).
// The effect tables of the characters: magiceffect.xml and
// hit_modeleffect.xml, split by the byte 0x01 (embed_effect.xml and
// chartag.xml follow as the third and fourth texts).
void effectTableSeeds() {
  const std::string magic =
      "<effects><effect func=\"1\" havevalue=\"1\" color=\"0xFF0000\" effecttext=\"%d\"/>"
      "<effect func=\"151\" effecttext=\"Dodge\" modetext=\"1\"/>"
      "<effect func=\"16\" fx1=\"spark\" with1=\"0\" fx2=\"hit\" pos2=\"3\" "
      "sound=\"hit.wav\" playflag=\"15\"/></effects>";
  const std::string hit =
      "<effects><effect func=\"16\" r=\"1\" blend=\"0.5\" time=\"200\" effect=\"spark\"/>"
      "<effect func=\"150\" r=\"0.2\" time=\"1000\"/></effects>";
  seed("fuzz_char_effect_tables", "sample", magic + '\x01' + hit);
  seed("fuzz_char_effect_tables", "hostile_formats",
       "<effects><effect func=\"16\" havevalue=\"1\" effecttext=\"%s%n%n%s%x%d%d\"/>"
       "<effect effecttext=\"%n\"/><effect func=\"154\" effecttext=\"%999999d%s\"/>"
       "</effects>\x01<effects><effect func=\"16\" time=\"-5\"/></effects>");
  seed("fuzz_char_effect_tables", "no_root", "<root/>\x01<other/>");
  const std::string embed =
      "<root><effect type=\"hp\" bone=\"Bip01\" level_1=\"glow,hp_skill\" level_1_start=\"1\" "
      "level_1_end=\"10\" level_5=\"mark\" level_5_start=\"11\"/>"
      "<effect type=\"attack\" level_2=\"3\" level_2_start=\"4\" level_2_end=\"6\"/></root>";
  const std::string tags =
      "<root><fontcolor id=\"0\" r=\"255\" g=\"255\" b=\"255\"/><fontcolor id=\"45\" r=\"9\"/>"
      "<fontcolor id=\"46\" r=\"1\"/><tag id=\"1\" class=\"Ntransform\"/></root>";
  seed("fuzz_char_effect_tables", "embed_and_tags",
       magic + '\x01' + hit + '\x01' + embed + '\x01' + tags);
}

void logFormatSeeds() {
  auto value = [](uint64_t bits) {
    Bytes bytes;
    for (int shift = 56; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<uint8_t>(bits >> shift));
    return bytes;
  };
  auto join = [](std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // "value %d of %s\r\n"
  seed("fuzz_log_format", "line",
       join({{100, 6},
             toBytes("value "),
             {0, 0, 0, 0},
             value(42),
             {4},
             toBytes(" of "),
             {6, 0, 0, 0},
             value(3),
             toBytes("run"),
             {2},
             toBytes("\r\n")}));
  // "id %08X", "%-*.*lld", and "%#x %+6u" in a buffer that cuts them
  seed("fuzz_log_format", "hex", join({{64, 3}, toBytes("id "), {4, 16, 29, 0}, value(0xbeef)}));
  seed("fuzz_log_format", "stars",
       join({{64, 0}, {32, 1, 2, 3, 0, 10, 0, 5}, value(static_cast<uint64_t>(-12345))}));
  seed("fuzz_log_format", "cut",
       join({{5, 0}, {3, 8, 0, 0}, value(255), {1}, toBytes(" "), {2, 2, 21, 0}, value(7)}));
}

// Keyboard sequences: a step byte (0 press, 1 release of the next byte's
// code, 2 update, 3 the next byte's steering, refusing and jumping bits).
void keyboardSeeds() {
  seed("fuzz_keyboard_sequence", "walk_turn_release",
       Bytes{0, 66, 2, 0, 44, 2, 2, 1, 66, 2, 1, 44, 2, 2});
  seed("fuzz_keyboard_sequence", "strafe_steering_modifier",
       Bytes{3, 1, 0, 44, 0, 60, 2, 0, 118, 2, 1, 118, 2, 1, 44, 1, 60, 2});
  seed("fuzz_keyboard_sequence", "run_up_jumping_refused",
       Bytes{0, 7, 2, 3, 4, 2, 3, 2, 0, 62, 2, 1, 7, 1, 62, 2});
  seed("fuzz_keyboard_sequence", "hotkeys_and_far_codes",
       Bytes{0, 45, 0, 45, 1, 45, 0, 23, 1, 23, 0, 97, 1, 97, 0, 134, 0, 135, 0, 255, 1, 255, 2});
}

// The action grid's file: whole, an entry without its second word, a
// second root, attributes out of range and no root.
void actionIconSeeds() {
  const std::string face =
      "<actionicon icon=\"500\" action=\"3\" type=\"0\" sound=\"9\" prompt=\"smile\" "
      "prompt2=\"grin\"/>";
  const std::string action =
      "<actionicon icon=\"501\" action=\"3\" type=\"1\" vip=\"1\" prompt=\"bow\" "
      "prompt2=\"wave\"/>";
  const std::string noWord2 = "<actionicon icon=\"2\" action=\"4\" type=\"0\" prompt=\"x\"/>";
  const std::string wide =
      "<actionicon icon=\"99999999\" action=\"-7\" type=\"-1\" sound=\"70000\" prompt=\"\" "
      "prompt2=\"wave\"/>";
  seed("fuzz_action_icons", "whole", "<root>" + face + action + "</root>");
  seed("fuzz_action_icons", "without_prompt2", "<root>" + face + noWord2 + action + "</root>");
  seed("fuzz_action_icons", "two_roots", "<root>" + face + "</root><root>" + action + "</root>");
  seed("fuzz_action_icons", "wide_numbers", "<root>" + wide + "</root>");
  seed("fuzz_action_icons", "no_root", "<icons>" + face + "</icons>");
}

// Home configuration files: whole, without the sub key, without a root,
// cut short, and with numbers that are not whole 32-bit ones.
void homeConfigSeeds() {
  using cvgame::home::test::homeConfigXml;
  const cvgame::home::HomeConfig whole = cvgame::home::test::sampleHomeConfig();
  seed("fuzz_home_config", "whole", homeConfigXml(whole));
  seed("fuzz_home_config", "without_keysub", homeConfigXml(whole, {.sub = false}));
  seed("fuzz_home_config", "no_root", "<?xml version=\"1.0\"?>\n<!-- none -->\n");
  const std::string text = homeConfigXml(whole);
  seed("fuzz_home_config", "cut_short", text.substr(0, text.size() / 2));
  seed("fuzz_home_config", "wide_numbers",
       "<root><mapConfig><level style=\"2147483648\" gui=\"g\" levelid=\"1.5\"/></mapConfig>"
       "<homeunit><hun id=\"-2147483649\" value=\"0x10\"/></homeunit>"
       "<keychief id=\"+-3\"/><keysub id=\" 12 \"/></root>");
}

// The composite box: 30 inventory picks (kind index, with hole bits above),
// 41 pet picks, then steps of a call and two arguments.
void compositeBoxSeeds() {
  Bytes start;
  // Equipment with empty holes at 0 and 1, the materials and luck items
  // after them, a mount and the evolution items.
  const uint8_t items[30] = {0x10, 0x10, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1,
                             0xF0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0};
  start.insert(start.end(), items, items + 30);
  for (int pet = 0; pet < 41; ++pet) start.push_back(static_cast<uint8_t>(pet < 4 ? 31 : 0));
  auto steps = [&](std::initializer_list<std::array<uint8_t, 3>> list) {
    Bytes bytes = start;
    for (const auto& step : list) bytes.insert(bytes.end(), step.begin(), step.end());
    return bytes;
  };
  // setMode 0, 1 addItem, 2 addPet, 3 removeFromCell, 4 OK, 5 drop, 6 the
  // script check, 7 a result.
  seed("fuzz_composite_box", "a_hole_with_luck",
       steps({{0, 1, 0}, {1, 0, 255}, {1, 3, 1}, {1, 8, 2}, {1, 1, 0}, {4, 0, 0}}));
  seed("fuzz_composite_box", "a_compound_with_evolution",
       steps({{0, 6, 0}, {2, 1, 255}, {2, 2, 255}, {2, 3, 255}, {1, 12, 255}, {4, 0, 0}}));
  seed("fuzz_composite_box", "swaps_and_drops",
       steps({{0, 12, 0},
              {1, 0, 0},
              {1, 3, 1},
              {1, 3, 0},
              {5, 3, 1},
              {5, 2, 7},
              {3, 0, 0},
              {3, 2, 0},
              {7, 1, 0},
              {7, 0, 1},
              {5, 0, 0}}));
  seed("fuzz_composite_box", "cells_and_slots_outside",
       steps({{0, 2, 0},
              {1, 0, 3},
              {1, 200, 0},
              {2, 1, 2},
              {2, 41, 0},
              {6, 0x81, 1},
              {3, 9, 0},
              {0, 13, 0}}));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed_writer <folder>\n");
    return 2;
  }
  orvix::seeds::SetSeedRoot(argv[1]);
  keepKernelLogPrivate();
  packSeeds();
  containerSeeds();
  fileListSeeds();
  scriptSeeds();
  kernelSeeds();
  codecSeeds();
  itemSeeds();
  inventoryMessageSeeds();
  bankMessageSeeds();
  saleMessageSeeds();
  petMessageSeeds();
  petDialogEventSeeds();
  friendMessageSeeds();
  guildMessageSeeds();
  weddingMessageSeeds();
  emoteMessageSeeds();
  homeMessageSeeds();
  tradeMessageSeeds();
  stallMessageSeeds();
  shopMessageSeeds();
  mailDialogSeeds();
  compositeBoxSeeds();
  mallSeeds();
  skillMessageSeeds();
  professionSeeds();
  gamableSeeds();
  teachOfferSeeds();
  actionIconSeeds();
  homeConfigSeeds();
  itemUseSeeds();
  gemRemovalSeeds();
  keyboardSeeds();
  encourageSeeds();
  appearSeeds();
  itemExSeeds();
  teamSeeds();
  serverRegionSeeds();
  buffSeeds();
  userBufferListSeeds();
  recordSeeds();
  orvix::seeds::ImageSeeds();
  orvix::seeds::CharacterSeeds();
  orvix::seeds::SkinSeeds();
  orvix::seeds::ShaderSeeds();
  orvix::seeds::DataTableSeeds();
  orvix::seeds::SkillTableSeeds();
  orvix::seeds::MapSeeds();
  orvix::seeds::SoundSeeds();
  orvix::seeds::AttributeTableSeeds();
  orvix::seeds::EffectSeeds();
  orvix::seeds::TerrainLgSeeds();
  orvix::seeds::NestingSeeds();
  orvix::seeds::TextSeeds();
  orvix::seeds::RenderRecordSeeds();
  guiSeeds();
  orvix::seeds::TextureSeeds();
  orvix::seeds::VfsSeeds();
  orvix::seeds::SettingsSeeds();
  orvix::seeds::NetworkSeeds();
  orvix::seeds::LootSeeds();
  orvix::seeds::ChatLineSeeds();
  orvix::seeds::ChatLinkSeeds();
  orvix::seeds::ChatTextSeeds();
  orvix::seeds::TeamSeeds();
  orvix::seeds::SceneSeeds();
  orvix::seeds::GameLogicSeeds();
  orvix::seeds::BindingSeeds();
  orvix::seeds::LauncherLinkSeeds();
  orvix::seeds::FontSeeds();
  glExtensionSeeds();
  hostMessageSeeds();
  recordAndFileSeeds([](const char* target, const char* name, const std::string& text) {
    seed(target, name, text);
  });
  glArraySeeds();
  glShaderSeeds();
  logFormatSeeds();
  effectTableSeeds();
  return 0;
}
