// Seeds of the maps' targets: navigation-mesh files built by the tests'
// mesh generator (each with two points to search between), and a cut copy;
// the route dots' inputs and the maps' data files.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "seed_output.h"
#include "support/navmesh_writer.h"
#include "support/water_file_writer.h"

namespace orvix::seeds {
namespace {

std::string withPoints(std::string bytes, const float (&points)[6]) {
  std::string tail(sizeof points, '\0');
  std::memcpy(tail.data(), points, sizeof points);
  return bytes + tail;
}

// A region matrix as the kernel writes it: a quarter turn about y, moved.
std::string turnedMatrixText() {
  orvix::kernel::AttribMat44 matrix;
  const float m[16] = {0, 0, 1, 5, 0, 1, 0, -2, -1, 0, 0, 3, 0, 0, 0, 1};
  std::copy(m, m + 16, matrix.m);
  return orvix::kernel::AttribScalarToText(orvix::kernel::AttribValue(matrix));
}

// The route dots' input: a 100 x 100 pixel map over 1000 x 1000 world
// units seen around (50, 50), 10 px apart, ids from -10, the player at
// (5, 50), the map's three other dots, then the route's points.
std::string routeInput(std::initializer_list<float> route, float length = 10.0f) {
  std::string bytes;
  auto put = [&bytes](const auto& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  };
  put(uint16_t{100});
  put(uint16_t{100});
  for (float value : {0.0f, 0.0f, 1000.0f, 1000.0f, 50.0f, 50.0f, 100.0f, 100.0f, length})
    put(value);
  put(int32_t{-10});
  put(uint8_t{0});
  for (float value : {5.0f, 50.0f, 30.0f, 30.0f, 5.0f, 50.0f, 40.0f, 40.0f}) put(value);
  for (float value : route) put(value);
  return bytes;
}

}  // namespace

void MapSeeds() {
  // Water files from the tests' writer: odd first byte, the file follows.
  using orvix::test::WaterFileLayout;
  using orvix::test::waterRectangle;
  const auto water = [](const char* name, const WaterFileLayout& layout) {
    WriteSeed("fuzz_water", name, std::string(1, '\x01') + orvix::test::writeWaterFile(layout));
  };
  water("rectangle", waterRectangle(4, 5, 2.5f, 2.0f));
  WaterFileLayout shore = waterRectangle(3, 3, 6.0f);
  shore.shoreLines = {{{{0, 0, 1}, {3, 0, 8}, {3, 3, 4}, {0, 1, 2}}, {}},
                      {{{0, 0, 9}, {5, 0, 12}}, {}}};
  water("closed_shore", shore);
  WaterFileLayout gaps;
  gaps.rows = {{0, {1, 2, 3}, 0, 0}, {0, {}, 0, 0}, {2, {4, 5}, 2, 1}, {2, {4, 5}, 2, 0}};
  water("empty_row_and_no_quads", gaps);
  WaterFileLayout magic = waterRectangle(2, 2, 1.0f);
  magic.magic = "$WX";
  water("wrong_magic", magic);
  WaterFileLayout cut = shore;
  cut.truncate = 4;
  water("cut_shore", cut);
  WaterFileLayout wide = waterRectangle(2, 3, 1.0f);
  wide.rows[0].quadCount = 3;
  water("quad_past_the_row", wide);
  // Structured: even first byte, then rows, columns, depth, cell and points.
  WriteSeed("fuzz_water", "structured",
            std::string("\x00\x05\x07\x03\x02\x00\x00\x01\x04\x00\x01", 11));
  // Regions narrowed by the target's two models ("box.soup" closed,
  // "wall.soup" open), nested, placed by a matrix or with a broken one.
  const std::string turned = turnedMatrixText();
  WriteSeed("fuzz_region_xml", "box_soup",
            R"(<root><region index="1" boundingbox="-10,-10,-10,10,10,10" polygonsoup="box.soup")"
            R"( matrix=")" +
                turned + R"("/></root>)");
  WriteSeed("fuzz_region_xml", "nested_wall",
            R"(<root><region index="1" boundingbox="0,0,0,50,50,50"><region index="2")"
            R"( boundingbox="1,1,1,4,4,4" polygonsoup="wall.soup"/></region></root>)");
  WriteSeed("fuzz_region_xml", "soup_without_box",
            R"(<root><region index="3" polygonsoup="box.soup"/><region index="4")"
            R"( polygonsoup="missing.soup"/></root>)");
  WriteSeed(
      "fuzz_region_xml", "bad_matrix",
      R"(<root><region index="5" polygonsoup="box.soup" matrix="1,0,0,nan,0,1,0,0,0,0,1,0,0,0,0,1"/>)"
      R"(<region index="6" polygonsoup="box.soup" matrix="1,2,3"/></root>)");

  // Level configuration elements: two regions with every item and sound
  // sources with and without their optional attributes, the form without
  // "env" children, and texts that are not finite or not a placement.
  WriteSeed(
      "fuzz_level_config", "two_regions",
      R"(<node class="Nlevelconfig" CamerEye="1, 2, 3" BGMusic=""><env range="0,0,0,20")"
      R"( skybox="/sky/a.xml" texenv="/tex/a.dds" model="/m.soup" trans=")" +
          turned +
          R"("><fog near="10" far="80" color="0.1,0.2,0.3"/><wind strength="2")"
          R"( frequency="3" direction="0,0,1"/><light dir="0,-1,0" diffuse="1,1,1")"
          R"( specular="0.5,0.5,0.5" ambient="0.2,0.2,0.2"/><water fog_near="2.7")"
          R"( fog_far="30" fog_color="0,0.5,1" particle="&lt;node class=&quot;Group&quot;/&gt;"/>)"
          R"(</env><env rangebox="40,0,0,5,6,7"><fog far="0"/></env>)"
          R"(<soundsource position="1,2,3" gain="0.5" file="/snd/a.wav" randplay="1")"
          R"( randfrom="2" randto="4"/><soundsource file="/snd/b.wav"/><soundsource/></node>)");
  WriteSeed("fuzz_level_config", "own_region",
            R"(<node class="Nlevelconfig" range="5,0,0,3"><fog far="44"/><water fog_near="1"/>)"
            R"(<soundsource position="nan,1,1" file="x"/></node>)");
  WriteSeed("fuzz_level_config", "odd_texts",
            R"(<node class="Nlevelconfig"><env range="inf,0,0,1" model="/m" trans="ABCD"/>)"
            R"(<env rangebox="1e39,0,0,1,1,1"><fog near="nan" color="1,nan,0"/></env></node>)");

  const std::string square = test::WriteNavMesh(test::FlatSquareFloors()).bytes;
  WriteSeed("fuzz_navmesh_file", "flat_square", withPoints(square, {3, 0, 3, 28, 0, 28}));
  WriteSeed("fuzz_navmesh_file", "l_corridor",
            withPoints(test::WriteNavMesh(test::LCorridorFloors()).bytes, {3, 0, 3, 27, 0, 28}));
  WriteSeed("fuzz_navmesh_file", "two_storeys",
            withPoints(test::WriteNavMesh(test::TwoStoreyFloors()).bytes, {5, 10, 5, 20, 0, 20}));
  WriteSeed("fuzz_navmesh_file", "islands",
            withPoints(test::WriteNavMesh(test::IslandFloors()).bytes, {3, 0, 5, 25, 0, 5}));
  WriteSeed("fuzz_navmesh_file", "slope",
            withPoints(test::WriteNavMesh(test::SlopeFloors()).bytes, {5, 0, 15, 25, 2, 15}));
  WriteSeed("fuzz_navmesh_file", "cut_tile", square.substr(0, square.size() / 2));

  const std::string levels =
      R"(<root><level id="1" name="Town" range="1,2,3,4" No_Teleport="5" battlefield="3,4")"
      R"( region="r.xml"><loading stylename="a"/></level><level id="2" lvl="x"/>)"
      R"(<default purpose="1"/></root>)";
  const std::string regions =
      R"(<root><region index="1" boundingbox="0,0,0,100,10,100" name="Land" music="m">)"
      R"(<region index="2" boundingbox="0,0,0,10,10,10" map="m.png" contour_range="1,2,0,4")"
      R"( maprange="1e39,2,3,4" hideRegion="1"/></region></root>)";
  WriteSeed("fuzz_level_xml", "level_and_regions", levels + std::string(1, '\0') + regions);
  // Cut inside the second level: the reader has built the first when it
  // stops, and the table takes nothing.
  WriteSeed("fuzz_level_xml", "cut_level", levels.substr(0, levels.find("lvl=")));
  WriteSeed("fuzz_level_xml", "wide_box",
            R"(<root><level id="-3" region="r.xml"/></root>)" + std::string(1, '\0') +
                R"(<root><region index="4" boundingbox="-3e38,0,-3e38,3e38,1,3e38"/></root>)");
  // The loading screen's tips: with and without "str", entities, another
  // root, and a text cut inside an element.
  WriteSeed("fuzz_loading_tips", "tips",
            R"(<?xml version="1.0" encoding="utf-8"?><root><tip str="Rest."/><tip/>)"
            R"(<tip str="a &amp; b &#x41;"/><hint str="no"/></root>)");
  WriteSeed("fuzz_loading_tips", "other_root", R"(<tips><tip str="no"/></tips>)");
  WriteSeed("fuzz_loading_tips", "cut", R"(<root><tip str="open)");
  // The NPC-information table: two rows of one NPC id, a row without a
  // name, another root, and a row cut inside its attributes.
  WriteSeed("fuzz_npc_information", "rows",
            R"(<?xml version="1.0" encoding="utf-8"?><RECORDS>)"
            R"(<RECORD NPC_TYPE_ID="1" NPC_ID="1001" FNAME="Guide" MAP_ID="1" X="14.0" Z="13.0")"
            R"( Y="0" DIRECTION="3.9" BODY_ID="1" BODY_WIDTH="0.5"/><RECORD NPC_ID="1001"/>)"
            R"(<RECORD NPC_ID="-7" VALUE1="99999999999"/><OTHER NPC_ID="2"/></RECORDS>)");
  WriteSeed("fuzz_npc_information", "other_root", R"(<root><RECORD NPC_ID="3"/></root>)");
  WriteSeed("fuzz_npc_information", "cut", R"(<RECORDS><RECORD NPC_ID="4" FNAME="op)");
  // The world map's dots: level 1 and base map 2 first, then rows of the
  // level, of the base map, of another map, of a hidden kind and flag, a
  // monster, coordinates that are no numbers, two rows of one id, another
  // root and a cut row.
  WriteSeed("fuzz_npc_dots", "rows",
            std::string("\1\2") +
                R"(<RECORDS><RECORD NPC_TYPE_ID="1" NPC_ID="1001" MAP_ID="1" X="14" Z="13"/>)"
                R"(<RECORD NPC_TYPE_ID="1" NPC_ID="1002" MAP_ID="2" X="3" Z="4" DESCTYPE="2"/>)"
                R"(<RECORD NPC_TYPE_ID="1" NPC_ID="1003" MAP_ID="3" X="1" Z="1"/>)"
                R"(<RECORD NPC_TYPE_ID="104" NPC_ID="1004" MAP_ID="1"/>)"
                R"(<RECORD NPC_TYPE_ID="1" NPC_ID="1005" MAP_ID="1" FLAG="4"/>)"
                R"(<RECORD NPC_TYPE_ID="211" NPC_ID="1006" MAP_ID="1" VALUE1="203292672"/>)"
                R"(<RECORD NPC_TYPE_ID="1" NPC_ID="1007" MAP_ID="1" X="nan" Z="inf"/>)"
                R"(<RECORD NPC_TYPE_ID="1" NPC_ID="1001" MAP_ID="2" X="-5" Z="1e30"/></RECORDS>)");
  WriteSeed("fuzz_npc_dots", "other_root",
            std::string("\1\1") + R"(<root><RECORD NPC_ID="3"/></root>)");
  WriteSeed("fuzz_npc_dots", "cut",
            std::string("\0\0") + R"(<RECORDS><RECORD NPC_ID="0" MAP_ID="0" X="1)");
  // Quest texts: the first byte chooses the player and, with 0x40, reads
  // the rest as the mission table too.
  // The count-down's message: four bytes of count, then the message.
  WriteSeed("fuzz_count_format", "count", std::string("\x0a\0\0\0", 4) + "%d seconds %% %s %d %n");
  WriteSeed("fuzz_count_format", "width", std::string("\xff\xff\xff\x7f", 4) + "%-512d|%.999d");
  // The death message with 65000 ms, and a short one.
  WriteSeed("fuzz_resurrection_messages", "dead", std::string("\x81\x04\xe8\xfd\0\0", 6));
  WriteSeed("fuzz_resurrection_messages", "short", std::string("\x83\x04\x01", 3));
  WriteSeed("fuzz_mission_text", "codes",
            std::string(1, '\x06') + "Kill |c2|wolves |s12|Old Tom| |a5| |r7| |j7| |p3| |g1203|");
  WriteSeed("fuzz_mission_text", "pages", std::string(1, '\x00') + "one|o0|two|o5|!|c2");
  WriteSeed("fuzz_mission_text", "table",
            std::string(1, '\x40') + R"(<misres><mis id="3" str="|n3||p3|"/></misres>|p3|)");
  // The mission string table alone: the texts the quests use, a repeated
  // id, one without "str", references and a cut-off element.
  WriteSeed(
      "fuzz_mission_strings", "table",
      R"(<?xml version="1.0" encoding="utf-8"?><misres><mis id="5" str="brother|sister"/>)"
      R"(<mis id="7" str="A|B|C"/><mis id="3" str="Hi |n0|&amp;&#x41;"/><mis id="7" str="x"/>)"
      R"(<mis id="8"/><mis id="99999999999" str="wide"/><mis id="-4" str=")"
      "\xC3\xA9"
      R"("/></misres>)");
  WriteSeed("fuzz_mission_strings", "cut", R"(<misres><mis id="1" str="open)");
  WriteSeed("fuzz_mission_text", "long",
            std::string(1, '\x01') + std::string(600, 'a') +
                "|c1||c1||c1|\xF0\x9F\x98\x80|n99999999999|");
  // The team portraits: 775 with HP 30 of 60 for the target's known
  // player, and a message one byte short.
  WriteSeed("fuzz_team_portrait_attr", "hp",
            std::string("\x07\x03\x00\x1e\0\0\0\x3c\0\0\0\x04\x03\x02\x01\x08\x07\x06\x05", 19));
  WriteSeed("fuzz_team_portrait_attr", "short",
            std::string("\x07\x03\x01\x05\0\0\0\x0a\0\0\0\x04\x03\x02\x01\x08\x07\x06", 18));
  // The portraits' messages and files: 1261 putting player 7 in slot 2,
  // the same a byte short, a local change of slot 3 to an NPC, and the two
  // data files.
  WriteSeed("fuzz_portrait_messages", "change", std::string("\x00\x02\x01\x07\0\0\0\0\0\0\0", 11));
  WriteSeed("fuzz_portrait_messages", "short", std::string("\x00\x02\x01\x07\0\0\0\0\0\0", 10));
  WriteSeed("fuzz_portrait_messages", "local", std::string("\x01\x03\x02\0\0\0\0\x2b\0\0\0", 11));
  WriteSeed("fuzz_portrait_messages", "icons",
            "\x02<root><headicon id=\"0\" value=\"101\"/><headicon id=\"7\" value=\"204\"/>"
            "<headicon id=\"9\" value=\"1\"/><headicon id=\"1\"/></root>");
  WriteSeed("fuzz_portrait_messages", "pictures",
            "\x03<root><default><image file=\"/p.png\" left=\"4\" width=\"20\"/></default>"
            "<portrait id=\"1\" file=\"/a.png\" top=\"8\"/><portrait id=\"2\"/></root>");
  // The battle bonus offer of position 2 with the first model pointed at,
  // and one a byte short.
  WriteSeed("fuzz_battle_bonus", "offer", std::string("\x10\xdf\x02\x02\0\0\0", 7));
  WriteSeed("fuzz_battle_bonus", "short", std::string("\x11\xdf\x02\x02\0\0", 6));
  // The VIP data at server time 100000: an hour of double experience at
  // rate 2 with an HP reserve of 500; the same with a count past the end;
  // a cut value; a type above 36 after the reserve; the clearing count;
  // and a change of type 14 beside an attribute buff, on a list nearly
  // full of title buffs.
  const std::string none(1, '\0');
  const std::string at = std::string("\xa0\x86\x01\x00", 4);
  const std::string hourAndReserve = std::string("\x02\x10\x0e\0\0\x02\0\0\0\x00\xf4\x01\0\0", 14);
  WriteSeed("fuzz_vip_data", "hour", none + at + std::string("\x0e\x00", 2) + hourAndReserve);
  WriteSeed("fuzz_vip_data", "past_end", none + at + std::string("\xc8\x00", 2) + hourAndReserve);
  WriteSeed("fuzz_vip_data", "cut", none + at + std::string("\x0b\x00", 2) + hourAndReserve);
  WriteSeed("fuzz_vip_data", "bad_type",
            none + at + std::string("\x0a\x00\x00\xf4\x01\0\0\x25\x01\0\0\0", 12));
  WriteSeed("fuzz_vip_data", "clear", none + at + std::string("\x00\x00", 2));
  WriteSeed(
      "fuzz_vip_data", "kept",
      "\x24" + at + std::string("\x12\x00\x0e\x07\0\0\0\0\0\0\0\x19\x58\x02\0\0\x03\0\0\0", 20));
  // The route dots: a bent route, a far and a broken point, no spacing.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  WriteSeed("fuzz_path_dots", "bent", routeInput({45, 0, 50, 45, 0, 90}));
  WriteSeed("fuzz_path_dots", "far", routeInput({45, 0, 50, 1e9f, 0, 50, -1e9f, 0, -1e9f}));
  WriteSeed("fuzz_path_dots", "broken", routeInput({nan, 0, 50, 45, 0, 50, 20, 0, inf}));
  WriteSeed("fuzz_path_dots", "unspaced", routeInput({45, 0, 50, 45, 0, 90}, 0.0f));
  // The maps' data files: a full route look, one with attributes missing,
  // one of id 1 only and one without its root.
  WriteSeed("fuzz_map_configs", "pathdot",
            "\x00<root><pathinfo id=\"0\" length=\"12.5\" width=\"3\" height=\"4\""
            " destwidth=\"9\" destheight=\"7\" style=\"dot\" deststyle=\"flag\"/></root>");
  WriteSeed("fuzz_map_configs", "pathdot_missing",
            "\x00<root><pathinfo height=\"8\"/><pathinfo id=\"0\" style=\"dot\"/></root>");
  WriteSeed("fuzz_map_configs", "pathdot_id1",
            "\x00<root><pathinfo id=\"1\" length=\"3\"/></root>");
  WriteSeed("fuzz_map_configs", "pathdot_rootless", "\x00<pathinfo id=\"0\" length=\"3\"/>");
  // The NPC folders: two shown folders sharing a type, a hidden one, one
  // without an index.
  WriteSeed(
      "fuzz_map_configs", "npctree",
      "\x01<root><npctree index=\"1\" show=\"1\" caption=\"Shops\"><type id=\"3\" show=\"1\"/>"
      "</npctree><npctree index=\"2\" show=\"1\"><type id=\"3\" show=\"1\"/><type id=\"8\""
      " show=\"1\"/></npctree><npctree index=\"3\" show=\"0\"><type id=\"4\" show=\"1\"/>"
      "</npctree><npctree show=\"1\"/></root>");
}

}  // namespace orvix::seeds
