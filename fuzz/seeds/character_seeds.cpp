// Seeds of the character targets: skeleton, mesh and animation files saved
// by the character library from the tests' builders (with the kind byte the
// target reads first), skin-slot lists, pose texts, action elements,
// simple and keyframe model files from the test tree's writer, and the
// answers of the actor's script calls, and "charkeyframe.xml" texts.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/characters/weapon_chart_bytes.h"
#include "orvix/engine/character/skin_slots.h"
#include "seed_output.h"
#include "support/atlas_layout_writer.h"
#include "support/cal3d_fixtures.h"
#include "support/keyframe_config_writer.h"
#include "support/model_file_writer.h"
#include "support/skin_writer.h"
#include "support/temp_dir.h"
#include "zephrin/item_bytes.h"

namespace orvix::seeds {
namespace {

std::vector<uint8_t> withKind(uint8_t kind, const std::vector<unsigned char>& file) {
  std::vector<uint8_t> out{kind};
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

void ModelFileSeeds() {
  using namespace orvix::test::model_files;
  WriteSeed("fuzz_simple_model", "empty", SimpleModelFile(ModelPlan{}));
  WriteSeed("fuzz_simple_model", "quad", SimpleModelFile(OneQuadModel(true, true)));
  WriteSeed("fuzz_simple_model", "bare-quad", SimpleModelFile(OneQuadModel(false, false)));
  ModelPlan full = GridModel(2, 2, true);
  full.meshes.push_back(OneQuadModel(true, true).meshes[0]);
  full.meshes[1].vertexLists = {{{1, 2, 3}}, {}};
  full.meshes[1].faces[0].decoy = 9;
  full.extraRecords = {{1, 2, 3, 4}};
  WriteSeed("fuzz_simple_model", "grid", SimpleModelFile(full));
  WriteSeed("fuzz_static_model", "quad", SimpleModelFile(OneQuadModel(true, true)));
  OptimisedStaticPlan optimised;
  optimised.skinRefs = {{"a", {"a.skin"}}, {"b", {}}};
  OptimisedBlockPlan indexed;
  indexed.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  indexed.normals.assign(4, Vec3{0, 0, 1});
  indexed.texCoords1 = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  indexed.indices = {0, 1, 2, 2, 1, 3};
  for (bool& present : indexed.present) present = true;
  OptimisedBlockPlan list;
  list.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  optimised.blocks = {indexed, list};
  WriteSeed("fuzz_static_model", "optimised", OptimisedStaticFile(optimised));
  std::copy_n("EXT0", 4, optimised.version);
  std::string old = OptimisedStaticFile(optimised);
  orvix::test::PutU32(old, 0);
  for (const char* name : {"seed_skin_a", "seed_skin_b"}) {
    orvix::test::SkinDescription skin;
    orvix::test::PutText(old, name);
    old += orvix::test::WriteSkinBody(skin);
  }
  WriteSeed("fuzz_static_model", "ext0", old);
  WriteSeed("fuzz_keyframe_model", "empty", KeyframeModelFile(KeyframePlan{}));
  WriteSeed("fuzz_keyframe_model", "bar", KeyframeModelFile(BendingBar(2, 4, 0.8f)));
  WriteSeed("fuzz_keyframe_resource", "bar", KeyframeModelFile(BendingBar(2, 4, 0.8f)));
  OptimisedKeyframePlan keys;
  keys.keyCount = 2;
  keys.keyTimes = {0.5f, 0};
  keys.actions = {{"go", 0, 2}};
  OptimisedKeySubMeshPlan sub;
  sub.skinNames = {"a.skin"};
  sub.vertexCount = 3;
  sub.texCoords1 = {{0, 0}, {1, 0}, {0, 1}};
  sub.indices = {0, 1, 2};
  sub.positions = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}};
  sub.normals.assign(2, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  keys.subMeshes = {sub};
  WriteSeed("fuzz_keyframe_resource", "version1", OptimisedKeyframeFile(keys));
  OldKeyframePlan oldKeys;
  oldKeys.skinRefs = {{"bar", {"bar.skin"}}};
  oldKeys.model = BendingBar(1, 2, 0.5f);
  oldKeys.keys.assign(2, {indexed});
  WriteSeed("fuzz_keyframe_resource", "file", OldKeyframeFile(oldKeys));
  std::copy_n("EXT0", 4, oldKeys.version);
  WriteSeed("fuzz_keyframe_resource", "ext0", OldKeyframeFile(oldKeys));
}

// fuzz_actor_answers: steps of ten bytes (operation, answer kind, the
// answer's number as a little-endian double); every operation with every
// kind of answer once.
void actorAnswerSeeds() {
  std::string every;
  for (uint8_t operation = 0; operation < 12; ++operation)
    for (uint8_t kind = 0; kind < 9; ++kind) {
      every += static_cast<char>(operation);
      every += static_cast<char>(kind);
      every += std::string("\0\0\0\0\0\0\xF8\x3F", 8);  // 1.5
    }
  WriteSeed("fuzz_actor_answers", "every_answer", every.substr(0, 640));
  WriteSeed("fuzz_actor_answers", "every_answer_rest", every.substr(640));
}

// fuzz_char_buffers: a little-endian record count, then 17-byte records
// (index, buff id, time, two values).
void charBufferSeeds() {
  auto record = [](uint8_t index, uint8_t id) {
    std::string one(17, '\0');
    one[0] = static_cast<char>(index);
    one[1] = static_cast<char>(id);
    one[5] = 30;
    return one;
  };
  WriteSeed("fuzz_char_buffers", "three",
            std::string("\x03\0\0\0", 4) + record(0, 9) + record(59, 4) + record(5, 1));
  WriteSeed("fuzz_char_buffers", "outside_and_repeated",
            std::string("\xff\0\0\0", 4) + record(60, 2) + record(5, 3) + record(5, 0) +
                record(5, 7) + record(7, 1).substr(0, 9));
}

// fuzz_char_equipment: after an even first byte, compact item forms one
// after another, with positions inside and outside the 28 records and a
// cut last record; after an odd one, steps of six bytes (operation,
// position + 4, then the operation's bytes) that wear weapons and hats in
// both sets, show the fashion set with the mask's show-through and the
// weapon switches, break and repair, try items on and refresh positions
// outside the records, under the own look and cosplay looks.
void charEquipmentSeeds() {
  auto compact = [](uint32_t id, uint8_t position, const char* name) {
    zephrin::test::CompactFields item;
    item.id = id;
    item.slot = position;
    item.count = 40;
    item.name = name;
    return item.bytes();
  };
  const std::string block(1, '\0');
  WriteSeed("fuzz_char_equipment", "three",
            block + compact(1001, 0, "Cap") + compact(1002, 13, "") + compact(1003, 27, "Ring"));
  const std::string outside = compact(2001, 28, "Far") + compact(2002, 7, "Blade");
  WriteSeed("fuzz_char_equipment", "outside_and_cut", block + outside + outside.substr(0, 5));
  // Operations: 0 SetEquip (item index, record position, durability,
  // player), 1 updateEquipState, 2 setEquipShowSet (the set, bit 1
  // refresh, bit 4 a raw write), 3 tryOnItem, 4 RefreshEquip, 5 the look
  // (hair style, head shown, look kind), 6 the mask (bits from 17) and
  // switches. A position byte is the position + 4.
  auto op = [](int operation, int first, int a = 0, int b = 0, int c = 0, int d = 0) {
    return std::string{static_cast<char>(operation), static_cast<char>(first),
                       static_cast<char>(a),         static_cast<char>(b),
                       static_cast<char>(c),         static_cast<char>(d)};
  };
  auto at = [](int position) { return position + 4; };
  const std::string steps(1, '\x01');
  WriteSeed("fuzz_char_equipment", "fashion_weapons",
            steps + op(5, 1, 1, 1) + op(0, at(0), 1, 0, 10) + op(0, at(7), 3, 7, 10) +
                op(0, at(8), 8, 8, 10) + op(0, at(21), 2, 21, 10) + op(0, at(22), 8, 22, 10) +
                op(6, 0x81, 0x01, 0, 0, 3) + op(2, 1, 3) + op(1, at(21), 0) + op(1, at(21), 5) +
                op(4, at(7), 1, 0, 0, 9));
  WriteSeed("fuzz_char_equipment", "try_on_and_outside",
            steps + op(3, at(3), 1) + op(3, at(8), 4) + op(3, at(20), 6) + op(2, 1, 0) +
                op(3, at(13), 2) + op(3, at(14), 2) + op(4, at(30), 1) + op(0, at(-1), 1) +
                op(1, at(28), 5) + op(2, 200, 4) + op(3, at(2), 1));
  WriteSeed("fuzz_char_equipment", "cosplay_refuses",
            steps + op(0, at(0), 1, 0, 10) + op(5, 2, 0, 3) + op(2, 0, 3) + op(0, at(5), 6, 5, 10) +
                op(5, 0, 0, 2) + op(2, 0, 3));
}

// fuzz_player_string_property: a message of string properties (count at
// byte 10, entries of type, length and text from byte 11), whole, cut and
// with long or zero-holding texts.
void playerStringPropertySeeds() {
  auto entry = [](char type, const std::string& text) {
    return std::string(1, type) + static_cast<char>(text.size()) + text;
  };
  const std::string head(10, '\0');
  WriteSeed("fuzz_player_string_property", "both",
            head + '\x02' + entry(55, "groom") + entry(56, "bride"));
  WriteSeed(
      "fuzz_player_string_property", "long_and_other",
      head + '\x03' + entry(55, std::string(31, 'x')) + entry(57, "other") + entry(-1, "skip"));
  WriteSeed("fuzz_player_string_property", "cut",
            head + '\x02' + entry(56, std::string("ab\0cd", 5)) +
                std::string("\x37\x28"
                            "abc"));
}

// fuzz_object_state: objectState.xml documents with states, effects with
// and without their attributes, tutors, and a broken one.
void objectStateSeeds() {
  WriteSeed("fuzz_object_state", "states",
            "<root><NPC id=\"500\"><state id=\"257\">"
            "<effect effectname=\"glow\" effectpos=\"2\"/><effect effectname=\"x\"/>"
            "<effect effectname=\"smoke\" effectpos=\" 0 \"/></state>"
            "<state id=\"7x\"><effect effectname=\"y\" effectpos=\"1\"/></state></NPC>"
            "<NPC id=\"-3\"><state id=\"2\"><effect effectname=\"z\" effectpos=\"4294967295\"/>"
            "</state></NPC></root>");
  WriteSeed("fuzz_object_state", "tutors",
            "<root><tutor job=\"3\" race=\"2\" dbid=\"100\"/><tutor job=\"3\" race=\"2\" "
            "dbid=\"101\"/><tutor job=\"65539\" race=\"+1\"/><tutor dbid=\"1.5\"/></root>");
  WriteSeed("fuzz_object_state", "broken",
            "<root><NPC id=\"1\"><state id=\"1\"><effect effectname=\"a\" effectpos=\"1\"/>"
            "</NPC>");
}

// fuzz_char_properties: steps of an id byte, a little-endian value and a
// byte that advances the regeneration timers.
void charPropertySeeds() {
  auto step = [](uint8_t id, int32_t value, uint8_t time) {
    std::string one(6, '\0');
    one[0] = static_cast<char>(id);
    std::memcpy(one.data() + 1, &value, 4);
    one[5] = static_cast<char>(time);
    return one;
  };
  WriteSeed("fuzz_char_properties", "rates",
            step(25, 500, 0) + step(23, 900, 100) + step(66, 7, 250) + step(66, -3, 250) +
                step(46, 150, 0) + step(22, 9, 0));
  WriteSeed("fuzz_char_properties", "maxima_below",
            step(23, 9, 0) + step(25, 2, 0) + step(24, 40, 9) + step(67, 100, 255) +
                step(63, -5, 1) + step(70, 1, 0));
}

// The movement targets: fuzz_character_motion takes steps of an operation
// byte and four floats; fuzz_ground_steps the old and new points, height,
// radius and a flags byte; fuzz_paths a count byte, the points and then one
// byte per step (0 run, 1 arrive, 2 clear).
void movementSeeds() {
  auto floats = [](std::initializer_list<float> values) {
    std::string out(values.size() * 4, '\0');
    size_t at = 0;
    for (float v : values) {
      std::memcpy(out.data() + at, &v, 4);
      at += 4;
    }
    return out;
  };
  auto step = [&](uint8_t op, float a, float b, float c, float d) {
    return std::string(1, static_cast<char>(op)) + floats({a, b, c, d});
  };
  WriteSeed("fuzz_character_motion", "run_and_frames",
            step(21, 0, 0, 0, 4) + step(4, 1, 0, 0, 0) + step(23, 0, 0, 0, 0.1f) +
                step(23, 0, 0, 0, 0.1f) + step(6, 0, 0, 0, 0.2f) + step(23, 0, 0, 0, 0.3f));
  WriteSeed("fuzz_character_motion", "sync_and_jump",
            step(15, 3, 0, 0, 1) + step(10, 0, 8, 0, 0.5f) + step(23, 0, 0, 0, 0.1f) +
                step(16, 9, 0, 9, 2) + step(18, 0, 0, 0, 1) + step(23, 0, 0, 0, 0.05f));
  WriteSeed("fuzz_ground_steps", "onto_step", floats({2, 0, 0, 5, 0, 0, 1.9f, 0.5f}) + "\x03");
  WriteSeed("fuzz_ground_steps", "into_wall", floats({0, 0, 6, 0, 0, 10, 1.9f, 0.5f}) + "\x01");
  WriteSeed("fuzz_ground_steps", "off_ledge", floats({0, 5, 0, 3, 5, 3, 1.0f, 0.3f}) + "\x00");
  WriteSeed("fuzz_paths", "three_points",
            std::string("\x03") + floats({1, 0, 0, 2, 0, 0, 3, 0, 3}) + "\x00\x01\x01\x01\x00\x02");
}

}  // namespace

// Four bytes of sizes, shift and level count, then the layout elements.
void AtlasLayoutSeeds() {
  using orvix::test::LayoutComponent;
  using orvix::test::LayoutElement;
  const auto seed = [](const char* name, std::vector<uint8_t> head,
                       const std::vector<LayoutElement>& elements) {
    const std::string text = orvix::test::EngineLayoutXml(elements);
    head.insert(head.end(), text.begin(), text.end());
    WriteSeed("fuzz_atlas_layout", name, head);
  };
  seed("defaults", {9, 9, 0, 10}, {});
  seed(
      "both", {6, 7, 1, 3},
      {{false, "256,256,512,64", {{12, 0.5f, 0.25f, 0.125f, 0.125f}, {{}, 0.9f, 0.9f, 0.1f, 0.1f}}},
       {true, "2048,2048", {{2, -0.25f, 0.75f, 0.5f, 0.5f}, {3, 0.5f, 0.5f, 0.0001f, 0.5f}}}});
  seed("bad-sizes", {8, 2, 3, 0},
       {{false, "300,-1,65536,0", {{40, 2.0f, 2.0f, 1.0f, 1.0f}}},
        {true, "0,512", {{-1, 0.0f, 0.0f, 1.0f, 1.0f}}}});
}

// Weapon charts of the test tree's writer: two entries, a count that claims
// more than the message holds, and a cut second entry.
void WeaponChartSeeds() {
  using cvchars::test::ChartEntryBytes;
  ChartEntryBytes blade;
  blade.first = 1;
  blade.second = 2;
  blade.third = 3;
  blade.fourth = -4;
  blade.name = "Blade";
  blade.item.nID = 500;
  blade.item.wCountOrEndure = 7;
  blade.table = cvchars::test::chartNumberTable(9);
  ChartEntryBytes axe = blade;
  axe.name = std::string(66, 'a');
  axe.item.nUID = 77;
  axe.table = cvchars::test::chartNumberTable(-1);
  WriteSeed("fuzz_weapon_chart", "two", cvchars::test::weaponChartMessage(2, {blade, axe}));
  WriteSeed("fuzz_weapon_chart", "claims-more", cvchars::test::weaponChartMessage(5, {blade}));
  std::vector<uint8_t> cut = cvchars::test::weaponChartMessage(2, {blade, axe});
  cut.resize(cut.size() - 500);
  WriteSeed("fuzz_weapon_chart", "cut", cut);
}

void CharacterSeeds() {
  AtlasLayoutSeeds();
  ModelFileSeeds();
  WeaponChartSeeds();
  const orvix::test::TempDir folder;
  const std::string root = folder.root() + "/";
  for (int bones : {2, 5}) {
    for (int influences : {1, 4}) {
      const std::string tag = std::to_string(bones) + "-" + std::to_string(influences);
      CalCoreSkeletonPtr skeleton = orvix::test::BuildChainSkeleton(bones);
      CalCoreMeshPtr mesh = orvix::test::BuildSkinnedMesh(bones, influences, {0, 2}, 7);
      std::vector<int> tracked;
      for (int i = 0; i < bones; ++i) tracked.push_back(i);
      CalCoreAnimationPtr animation = orvix::test::BuildAnimation(tracked, 1.0f, 2);
      CalSaver::saveCoreSkeleton(root + "s.csf", skeleton.get());
      CalSaver::saveCoreMesh(root + "m.cmf", mesh.get());
      CalSaver::saveCoreAnimation(root + "a.caf", animation.get());
      WriteSeed("fuzz_cal3d_files", "skeleton-" + tag,
                withKind(0, orvix::test::Cal3dFileBytes(root + "s.csf")));
      WriteSeed("fuzz_cal3d_files", "mesh-" + tag,
                withKind(1, orvix::test::Cal3dFileBytes(root + "m.cmf")));
      WriteSeed("fuzz_cal3d_files", "animation-" + tag,
                withKind(2, orvix::test::Cal3dFileBytes(root + "a.caf")));
    }
  }
  WriteSeed("fuzz_skin_slots", "empty", engine::WriteSkinSlots({}));
  WriteSeed("fuzz_skin_slots", "slots",
            engine::WriteSkinSlots({{"head", {"h1.skin", "", "h3.skin"}}, {"", {"a"}}}));
  WriteSeed("fuzz_pose_text", "pose",
            std::string("r \"bone0\" 0.500000 0.000000 -0.250000\r\n"
                        "t \"bone1\" 1.000000 2.000000 3.000000\r\n"
                        "S \"bone4\" 2 1.5 1\nx \"bone2\" 1 2 3\nr \"nobone\" 1 1 1"));
  WriteSeed("fuzz_action_element", "actions",
            std::string("<actions><action id=\"3\" animation=\"walk.caf\" time=\"1.5\"/>"
                        "<action id=\"-4\" animation=\"/abs/run.caf\" ktime=\"0.25\"/>"
                        "<action animation=\"x.caf\"/></actions>"));
  // The first byte is the length of the base directory.
  WriteSeed("fuzz_skin_info", "textures",
            std::string("\x03<s tex0=\"a.dds\" tex1=\"/abs/b.dds\" tone1=\"0.5,0.5\"/>"));
  WriteSeed("fuzz_skin_info", "skin", std::string("\x10<s skin=\"x.skin\" tone0=\"1,2,3,4\"/>"));
  WriteSeed("fuzz_skin_info", "material", std::string("\x01<s skin2=\"Body_Mat\"/>"));
  WriteSeed("fuzz_action_id_lists", "ids", std::string("3, 12,-4,x,"));
  WriteSeed("fuzz_bone_binds", "bind", std::string("hand:/items/sword.keyframe"));
  WriteSeed("fuzz_bone_binds", "no-extension", std::string("head:hat"));
  // The first byte is the length of the base directory.
  WriteSeed("fuzz_charsimple", "shows",
            std::string("\x04<c csf=\"m.csf\"><show id=\"0\" mesh=\"a.cmf\" tex0=\"a.png\"/>"
                        "<show id=\"1\" skinslot=\"2\"><skin index=\"1\" skin=\"b.skin\"/>"
                        "<mesh file=\"/abs/b.cmf\"/></show>"
                        "<action id=\"3\" animation=\"w.caf\"/></c>"));
  WriteSeed("fuzz_charsimple", "no-skeleton", std::string("\x01<c><show id=\"0\"/></c>"));
  // The first byte is the length of the base directory.
  WriteSeed(
      "fuzz_player_core", "sections",
      std::string("\x03<p><skeleton file=\"a.csf\"/><bonedef weapon_back=\"b\"/>"
                  "<components rendertype=\"1\"><tous><p id=\"1\" mesh=\"H.cmf\" tex0=\"h.png\"/>"
                  "</tous><shentis><p mesh=\"b.cmf\" robe=\"1\" bigsleeve=\"1\"/></shentis>"
                  "</components><skins><toufas><s id=\"2\" skin2=\"m\"/></toufas></skins>"
                  "<weapons scale=\"2\"/><pifengs><p id=\"1\" mesh=\"&lt;node/&gt;\"/>"
                  "<p id=\"2\" mesh=\"C.cmf\" skin=\"c.skin\"/></pifengs>"
                  "<actiongroup weapon=\"2\"><a id=\"0\" animation=\"w.caf\" time=\"1\"/>"
                  "<a animation=\"x.caf\"/></actiongroup></p>"));
  WriteSeed("fuzz_player_core", "no-root", std::string("\x01text only"));
  WriteSeed("fuzz_equiplook", "looks",
            std::string("<l><weapon id=\"1\" class=\"Ncharsimple\" pack=\"1\" actiongroup=\"2\""
                        " effpos=\"1,2\" effsize=\"2,4,6\"/><weapon id=\"2\" magicball=\"1\""
                        " double=\"1\"/><weapon packonback=\"1\" claw=\"1\"/>"
                        "<offhand id=\"3\"/><helm id=\"1\" cuthair=\"1\"/>"
                        "<shoulder id=\"1\"/><shoulder id=\"1\" left=\"1\"><node/></shoulder>"
                        "<effect id=\"1\" class=\"Nparticlesys\"/></l>"));
  WriteSeed("fuzz_equiplook", "no-root", std::string("no element"));
  {
    using orvix::test::KeyframeConfigPlan;
    KeyframeConfigPlan tables;
    tables.defaults = {{"0", "bend", "", ""}, {"1", "half", "0.5", "0.25"}, {"", "x", "", ""}};
    tables.models = {{"/m/bar.kfm", {{"2", "still", "", ""}, {"2", "bend", "1", ""}}},
                     {"/m/bar.kfm", {{"-3", "half", "", ""}}}};
    WriteSeed("fuzz_charkeyframe", "tables", orvix::test::KeyframeConfigFile(tables));
    KeyframeConfigPlan noFile;
    noFile.models = {{"/m/a.kfm", {{"4", "bend", "", ""}}}, {"", {{"5", "bend", "", ""}}}};
    WriteSeed("fuzz_charkeyframe", "char-without-file", orvix::test::KeyframeConfigFile(noFile));
    KeyframeConfigPlan noRoot;
    noRoot.root = false;
    WriteSeed("fuzz_charkeyframe", "no-root", orvix::test::KeyframeConfigFile(noRoot));
    WriteSeed("fuzz_skins_text", "pairs", std::string("(0,1)(2,1) (5, 7)(-1,x)(3"));
  }
  actorAnswerSeeds();
  charBufferSeeds();
  charEquipmentSeeds();
  charPropertySeeds();
  playerStringPropertySeeds();
  objectStateSeeds();
  movementSeeds();
}

}  // namespace orvix::seeds
