#pragma once
// The player avatar's test files: a skeleton of the figure's bones and the
// equipment bones, one box mesh per body-part slot with the slot as its
// material thread id (all saved by the character library's own saver), a
// player core file with every section (render type chosen by the writer),
// a simple character used as weapon and offhand model, and "equiplook.xml"
// with weapons of each pack kind, double, claw and magic-ball weapons,
// offhands, both shoulder sides and particle effects.
#include <fstream>
#include <string>

#include "figure_files.h"

namespace orvix::test {

// Figure bones 0..5, then the equipment bones in bone-slot order.
inline constexpr int kAvatarBones = 18;
inline const char* const kAvatarBoneNames[kAvatarBones] = {
    "root",         "spine",       "upperarm",       "forearm",       "hand",         "head",
    "weapon",       "weapon_l",    "offhand",        "shoulder_r",    "shoulder_l",   "back",
    "weapon_waist", "weapon_back", "weapon_l_waist", "weapon_l_back", "offhand_back", "magicball"};

inline CalCoreSkeleton* BuildAvatarSkeleton() {
  static const int kParents[kAvatarBones] = {-1, 0, 1, 2, 3, 1, 4, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 4};
  static const float kOffsets[kAvatarBones][3] = {
      {0, 0, 0},           {0, 0, 1},        {0.3f, 0, 0.6f},  {0.5f, 0, 0},       {0.4f, 0, 0},
      {0, 0, 0.8f},        {0.1f, 0, 0},     {-0.4f, 0, 0.5f}, {-0.4f, 0, 0.4f},   {0.3f, 0, 0.7f},
      {-0.3f, 0, 0.7f},    {0, 0.2f, 0.5f},  {0.3f, 0, 0.9f},  {0.1f, 0.2f, 0.6f}, {-0.3f, 0, 0.9f},
      {-0.1f, 0.2f, 0.6f}, {0, 0.25f, 0.3f}, {0.2f, 0, 0}};
  return BuildBoneTree(kAvatarBones, kAvatarBoneNames, kParents, kOffsets);
}

// The player core file; rendertype 0 has no peaceful stance.
inline std::string PlayerCoreText(int renderType) {
  return "<player>\n"
         "  <skeleton file=\"avatar.csf\"/>\n"
         "  <bonedef weapon_waist=\"weapon_waist\" weapon_back=\"weapon_back\""
         " weapon_l_waist=\"weapon_l_waist\" weapon_l_back=\"weapon_l_back\""
         " offhand_back=\"offhand_back\"/>\n"
         "  <components rendertype=\"" +
         std::to_string(renderType) +
         "\">\n"
         "    <Tous><p id=\"0\" mesh=\"head0.cmf\" tex0=\"head.png\"/>"
         "<p id=\"1\" mesh=\"Head1.CMF\" tex0=\"head.png\"/></Tous>\n"
         "    <toushis><p id=\"0\" mesh=\"ornament0.cmf\"/>"
         "<p id=\"2\" mesh=\"ornament2.cmf\" skinhairid=\"3\"/></toushis>\n"
         "    <mianjus><p id=\"0\" mesh=\"mask0.cmf\"/></mianjus>\n"
         "    <shentis><p id=\"0\" mesh=\"body0.cmf\" tex0=\"body.png\"/>"
         "<p id=\"1\" mesh=\"robe1.cmf\" robe=\"1\" bigsleeve=\"1\"/>"
         "<p id=\"5\" robe=\"1\"/></shentis>\n"
         "    <shous><p id=\"0\" mesh=\"hands0.cmf\"/></shous>\n"
         "    <jiaos><p id=\"0\" mesh=\"feet0.cmf\"/></jiaos>\n"
         "    <tuis><p id=\"0\" mesh=\"legs0.cmf\"/><p id=\"1\" mesh=\"legs1.cmf\""
         " bigtrousering=\"1\"/></tuis>\n"
         "    <pifengs><p id=\"0\" mesh=\"cape0.cmf\"/></pifengs>\n"
         "    <other><p id=\"0\" mesh=\"ignored.cmf\"/></other>\n"
         "  </components>\n"
         "  <skins>\n"
         "    <pifus><s id=\"0\" tex0=\"skin0.png\"/><s id=\"1\" tex0=\"skin1.png\"/></pifus>\n"
         "    <TOUFAS><s id=\"0\" tex0=\"hair0.png\"/><s id=\"3\" tex0=\"hair3.png\"/></TOUFAS>\n"
         "    <yanjings><s id=\"0\" tex0=\"eye0.png\"/></yanjings>\n"
         "    <head><s id=\"0\" tex0=\"face0.png\"/><s tex0=\"noid.png\"/></head>\n"
         "  </skins>\n"
         "  <weapons scale=\"2\"/>\n"
         "  <offhands scale=\"0.5\"/>\n"
         "  <pifengs>\n"
         "    <p id=\"0\" mesh=\"cape0.cmf\" tex0=\"cape.png\"/>\n"
         "    <p id=\"1\" mesh=\"&lt;node class=&quot;Ntransform&quot; "
         "ExInfo=&quot;cape&quot;/&gt;\"/>\n"
         "    <p id=\"2\" mesh=\"Cape2.CMF\" tex0=\"cape.png\"/>\n"
         "    <p id=\"3\"/>\n"
         "  </pifengs>\n"
         "  <helms scale=\"1.5\"/>\n"
         "  <actiongroup weapon=\"0\"><a id=\"0\" animation=\"wave.caf\"/>"
         "<a id=\"1\" animation=\"bow.caf\" time=\"2\"/><a id=\"4\" animation=\"bow.caf\"/>"
         "<a id=\"5\" animation=\"missing.caf\"/></actiongroup>\n"
         "  <actiongroup weapon=\"2\"><a id=\"0\" animation=\"bow.caf\"/>"
         "<a id=\"1\" animation=\"bow.caf\" time=\"2\"/><a id=\"4\" animation=\"wave.caf\"/>"
         "<a id=\"5\" animation=\"missing2.caf\"/></actiongroup>\n"
         "  <actiongroup weapon=\"-1\"><a id=\"0\" animation=\"wave.caf\"/></actiongroup>\n"
         "  <actiongroup weapon=\"3\"><a animation=\"x.caf\"/></actiongroup>\n"
         "</player>\n";
}

// Weapons: 1 on the back with group 2 and an effect place, 2 at the waist,
// 3 a double weapon, 4 a claw carried nowhere, 5 a magic ball, 6 a model
// that cannot be built, one without id; offhands 1 (effect place) and 2
// (not buildable); both sides of shoulder 1, a shoulder without id;
// effects 1 and 2 of the particle system.
inline const char* const kEquipLookText =
    "<looks>\n"
    "  <weapon id=\"1\" class=\"Ncharsimple\" file=\"/fig/sword.charsimple\" pack=\"1\""
    " actiongroup=\"2\" effpos=\"0.1,0.2,0.3\" effsize=\"2,4,6\"/>\n"
    "  <weapon id=\"2\" class=\"Ncharsimple\" file=\"/fig/sword.charsimple\" pack=\"0\""
    " effpos=\"1\"/>\n"
    "  <weapon id=\"3\" class=\"Ncharsimple\" file=\"/fig/sword.charsimple\" pack=\"0\""
    " double=\"1\" actiongroup=\"2\"/>\n"
    "  <weapon id=\"4\" class=\"Ncharsimple\" file=\"/fig/sword.charsimple\" claw=\"1\""
    " pack=\"3\"/>\n"
    "  <weapon id=\"5\" class=\"Ncharsimple\" file=\"/fig/sword.charsimple\" magicball=\"1\""
    " pack=\"0\" double=\"1\"/>\n"
    "  <weapon id=\"6\" class=\"NoSuchClass\"/>\n"
    "  <weapon id=\"7\" class=\"Ntransform\" pack=\"0\" packonback=\"1\"/>\n"
    "  <weapon id=\"8\" class=\"Ntransform\" packonback=\"1\" actiongroup=\"x\"/>\n"
    "  <weapon class=\"Ntransform\"/>\n"
    "  <offhand id=\"1\" class=\"Ncharsimple\" file=\"/fig/sword.charsimple\""
    " effpos=\"1,2,3\" effsize=\"2,4,6\"/>\n"
    "  <offhand id=\"2\" class=\"NoSuchClass\"/>\n"
    "  <helm id=\"1\" cuthair=\"1\" effsize=\"3,3,3\"/>\n"
    "  <shoulder id=\"1\" class=\"Ntransform\" ExInfo=\"right\"/>\n"
    "  <shoulder id=\"1\" left=\"1\" class=\"Ntransform\" ExInfo=\"left\"/>\n"
    "  <shoulder id=\"2\" left=\"1\" class=\"NoSuchClass\"/>\n"
    "  <shoulder class=\"Ntransform\"/>\n"
    "  <effect id=\"1\" class=\"Nparticlesys\" texture=\"spark.png\"/>\n"
    "  <effect id=\"2\" class=\"Nparticlesys\" texture=\"glow.png\"/>\n"
    "  <other id=\"9\"/>\n"
    "</looks>\n";

// The simple character that weapons and offhands show.
inline const char* const kSwordCharsimple =
    "<charsimple csf=\"figure.csf\">\n"
    "  <show id=\"0\" mesh=\"torso.cmf\"/>\n"
    "  <action id=\"0\" animation=\"wave.caf\"/>\n"
    "  <action id=\"1\" animation=\"bow.caf\"/>\n"
    "  <action id=\"4\" animation=\"bow.caf\"/>\n"
    "</charsimple>\n";

// The body-part meshes by slot: "head0", "head1", "ornament0", "ornament2",
// "mask0", "body0", "robe1", "hands0", "feet0", "legs0", "legs1", "cape0",
// "cape2" (the back pieces in slot 7).
inline void WritePlayerFiles(const TempDir& folder) {
  const std::string root = folder.root() + "/";
  CalCoreSkeletonPtr skeleton = BuildAvatarSkeleton();
  CalSaver::saveCoreSkeleton(root + "avatar.csf", skeleton.get());
  struct Part {
    const char* name;
    int bone;
    int slot;
  };
  static const Part kParts[] = {
      {"head0", 5, 0}, {"head1", 5, 0},  {"ornament0", 5, 1}, {"ornament2", 5, 1}, {"mask0", 5, 2},
      {"body0", 1, 3}, {"robe1", 1, 3},  {"hands0", 4, 4},    {"feet0", 0, 5},     {"legs0", 0, 6},
      {"legs1", 0, 6}, {"cape0", 11, 7}, {"cape2", 11, 7}};
  for (const Part& part : kParts) {
    CalCoreMeshPtr mesh = BuildBoxMesh(part.bone, CalVector(0, 0, 0.2f * part.slot), part.slot);
    CalSaver::saveCoreMesh(root + part.name + ".cmf", mesh.get());
  }
  std::ofstream(root + "avatar.xml") << PlayerCoreText(0);
  std::ofstream(root + "avatar_cv.xml") << PlayerCoreText(1);
  std::ofstream(root + "sword.charsimple") << kSwordCharsimple;
}

}  // namespace orvix::test
