// The class arrays in start-up order with every name they must hold, and
// every registered class's attribute chain against the golden tables.
// Names and tables not registered yet are printed by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "golden_attribute_tables.h"
#include "golden_interface_level_effect_tables.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "registered_classes.h"

namespace orvix::test {
namespace {

using orvix::kernel::AttribAccessorBase;
using orvix::kernel::AttribValue;
using orvix::kernel::ScriptInterfaceBase;

struct ClassArray {
  const char* module;
  std::vector<const char*> names;
};

// clang-format off
const ClassArray kClassArrays[] = {
    {"image", {"q5Image", "IJpegCodec", "IPNGCodec", "IBmpCodec", "IGifCodec", "ITiffCodec",
               "IAnyCodec", "IDDSCodec"}},
    {"render", {"q5RenderGL", "IGLWindow", "IGLDevice", "ID3D9Window", "ID3D9Device",
                "ID3D9Texture", "ID3D9CubeTexture", "TexMapGroup", "ITexMap", "INormalTexMap",
                "IAnimatedTexMap", "INormalizationCubeMap", "ILightingTexMap", "ITexture",
                "IGLTexture", "TextureDDS", "Pbuffer", "OGL_GPUProgram2", "D3D9_GPUProgram2"}},
    {"engine", {"Skin", "CoreDrawable", "CoreDrawableKeyframe", "View", "Group", "Npolygonsoup",
                "Ntransform", "Nbillboard", "Nconstpos", "Nhud3d", "Nrendertotexture", "Nkeyframe",
                "Nwater", "Nbbimage", "Nlod", "LodLoader", "Npointlight", "Nbbgrass", "Nwindgrass",
                "Neditportal", "Neditsector", "NPortalWorld", "SimpleModel", "KeyframeModel",
                "GUI_label", "GUI_button", "GUI_window", "GUI_edit", "GUI_editlog", "GUI_checkbox",
                "GUI_scrollbar", "GUI_cell", "GUI_cell_data", "GUI_listbox", "GUI_progressbar",
                "GUI_popupmenu", "GUI_listview", "GUI_listview_item", "GUI_dotmap", "GUI_dot",
                "GUI_statictext", "GUI_pagebar", "GUI_cooldown", "GUI_editgold", "NodeContainerV",
                "GUIVNode_desktop", "GUIVNode_window", "GUIVNode_edit", "GUIVNode_editlog",
                "GUIVNode_checkbox", "GUIVNode_scrollbar", "GUIVNode_cell", "GUIVNode_listbox",
                "GUIVNode_progressbar", "GUIVNode_popupmenu", "GUIVNode_listview",
                "GUIVNode_listview_item", "GUIVNode_pagebar", "GUIVNode_cooldown",
                "GUIVNode_autocast", "GUI_tree", "GUI_listwindow", "Ntextsegment", "Terrain",
                "landscape::Terrain", "landscape::PatchEx", "landscape::TerrainLg", "Nlandscape",
                "HeightField", "landscape::PatchLg", "CalMeshLoadHelper", "CalActionLoadHelper",
                "CalSKLoadHelper", "Nluamodel", "sndBuffer", "sndSource", "Nsnd", "Path",
                "CameraPath", "Skin2", "ResSkinSlotVector", "EquipLook", "CharacterPlayer",
                "Ncharsimple", "CoreCharacterPlayer", "CoreCharacterSimple", "Ncharplayer",
                "Nlevelconfig", "Nlensflare", "Npolygon", "NBGImage", "Ndynatape", "Ntape",
                "Nparticlesys", "Nparticlering", "Nparticlevertexsys", "Nfirering", "Ncluster",
                "Ntransdyna", "NShake", "NPostEffect", "Nfade", "NFaint", "BlackBackGround",
                "NSpeedUp", "Nunderpolygon", "Nsceneloadhelper", "Nsceneloadhelperex",
                "SceneResource", "PostEffectBloom", "PostEffectVolumnLight", "PostEffectGray",
                "PostEffectEmboss", "PostEffectMosaic", "PostEffectSmooth", "PostEffectSharpen",
                "PostEffectWaterColor", "PostEffectInvertColor", "PostEffectDoF", "PostEffectHDR",
                "PostEffectSSAO", "Nbarrier", "AudioDevice_al"}},
    {"network", {"NetTCPSelect", "NetTCPNBlock", "NetTCPCompIO"}},
};
// clang-format on

// Every golden table, the object, scene and character tables first.
const std::vector<const GoldenTable*>& AllGoldenTables() {
  static const std::vector<const GoldenTable*> all = [] {
    std::vector<const GoldenTable*> tables;
    for (const GoldenTable& table : kGoldenTables) tables.push_back(&table);
    for (const GoldenTable& table : kGoldenLevelEffectTables) tables.push_back(&table);
    return tables;
  }();
  return all;
}

// The golden table a class name answers with: its own, or the nearest
// base's for the classes that have none of their own.
const std::map<std::string, std::string>& TableOfClass() {
  static const std::map<std::string, std::string> map = [] {
    std::map<std::string, std::string> m;
    for (const char* c : {"Nhud3d", "Nsceneloadhelper", "Nsceneloadhelperex"}) m[c] = "Ntransform";
    for (const char* c : {"Nrendertotexture", "landscape::TerrainLg", "landscape::PatchLg"})
      m[c] = "Group";
    m["landscape::PatchEx"] = "Node";
    m["HeightField"] = "q5Image";
    for (const ClassArray& array : kClassArrays) {
      for (const char* name : array.names) {
        const std::string text = name;
        if (text.rfind("GUI_", 0) == 0) m[text] = "Widget";
        if (text.rfind("GUIVNode_", 0) == 0 || text == "NodeContainerV") m[text] = "Ntextsegment";
        if (text.rfind("PostEffect", 0) == 0) m[text] = "q5Object";
        if (m.count(name)) continue;
        for (const GoldenTable* table : AllGoldenTables())
          if (text == table->table) m[name] = name;
      }
      // Render classes, resources and loaders use the root's table.
      if (std::string(array.module) == "render")
        for (const char* name : array.names) m[name] = "q5Object";
    }
    for (const char* c : {"Skin",
                          "CoreDrawable",
                          "CoreDrawableKeyframe",
                          "LodLoader",
                          "SimpleModel",
                          "KeyframeModel",
                          "Terrain",
                          "landscape::Terrain",
                          "CalMeshLoadHelper",
                          "CalActionLoadHelper",
                          "CalSKLoadHelper",
                          "sndBuffer",
                          "sndSource",
                          "Path",
                          "CameraPath",
                          "Skin2",
                          "ResSkinSlotVector",
                          "EquipLook",
                          "CoreCharacterPlayer",
                          "CoreCharacterSimple",
                          "SceneResource",
                          "AudioDevice_al"})
      m[c] = "q5Object";
    return m;
  }();
  return map;
}

const GoldenTable* FindGolden(const std::string& name) {
  for (const GoldenTable* table : AllGoldenTables())
    if (name == table->table) return table;
  return nullptr;
}

// The rows of a table's whole chain in index order: its own first.
std::vector<const GoldenRow*> ChainRows(const std::string& table) {
  std::vector<const GoldenRow*> rows;
  for (const GoldenTable* t = FindGolden(table); t != nullptr; t = FindGolden(t->base))
    for (int i = 0; i < t->count; ++i) rows.push_back(&t->rows[i]);
  return rows;
}

std::vector<float> Components(const char* text) {
  std::vector<float> values;
  for (const char* p = text; *p != '\0';) {
    char* end = nullptr;
    float v = std::strtof(p, &end);
    if (end == p) {
      ++p;
      continue;
    }
    values.push_back(v);
    p = end;
  }
  return values;
}

// The default an entry gives, as the golden text form.
void ExpectDefault(AttribAccessorBase& entry, const GoldenRow& row, const std::string& where) {
  AttribValue value;
  ASSERT_TRUE(entry.getDefaultValue(value)) << where;
  const std::vector<float> expected = Components(row.defaultText);
  switch (row.type) {
    case orvix::kernel::ATTRIB_INT:
      EXPECT_EQ(*value.get<int32_t>(), static_cast<int32_t>(expected.at(0))) << where;
      break;
    case orvix::kernel::ATTRIB_FLOAT:
      EXPECT_FLOAT_EQ(*value.get<float>(), expected.at(0)) << where;
      break;
    case orvix::kernel::ATTRIB_STRING:
      EXPECT_EQ(*value.get<std::string>(), row.defaultText) << where;
      break;
    default: {
      const float* data = reinterpret_cast<const float*>(value.argumentPointer());
      for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(data[i], expected[i]) << where;
    }
  }
}

class ClassRegistry : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterClassesBuiltSoFar(); }
};

TEST_F(ClassRegistry, ArraysInStartUpOrderReportWhatIsMissing) {
  auto* factory = q5Kernel_GetKernelServer()->GetFactory();
  std::set<std::string> listed;
  std::ostringstream report;
  size_t missing = 0;
  for (const ClassArray& array : kClassArrays) {
    std::vector<std::string> absent;
    for (const char* name : array.names) {
      EXPECT_TRUE(listed.insert(name).second) << name << " listed twice";
      if (!factory->IsClassRegistered(name)) absent.push_back(name);
    }
    report << array.module << ": " << array.names.size() - absent.size() << " of "
           << array.names.size() << " registered";
    if (!absent.empty()) {
      report << "; missing:";
      for (const std::string& name : absent) report << ' ' << name;
    }
    report << '\n';
    missing += absent.size();
  }
  std::vector<std::string> unlisted;
  for (const std::string& name : factory->GetClassNames())
    if (!listed.count(name)) unlisted.push_back(name);
  report << "registered but in no array:";
  for (const std::string& name : unlisted) report << ' ' << name;
  std::printf("%s\n", report.str().c_str());

  // Every array has classes registered; the report lists the rest.
  EXPECT_LT(missing, listed.size());
  for (const char* name : {"q5Image", "q5RenderGL", "CalSKLoadHelper", "NetTCPNBlock"})
    EXPECT_TRUE(factory->IsClassRegistered(name)) << name;
}

TEST_F(ClassRegistry, RegisteredChainsMatchTheGoldenTables) {
  std::ostringstream unchecked;
  int checked = 0;
  for (const auto& [className, table] : TableOfClass()) {
    if (!q5Kernel_GetKernelServer()->GetFactory()->IsClassRegistered(className.c_str())) {
      unchecked << ' ' << className;
      continue;
    }
    ++checked;
    const std::vector<const GoldenRow*> rows = ChainRows(table);
    const char* cls = className.c_str();
    ASSERT_EQ(q5Kernel_GetAttribCount(cls), static_cast<int32_t>(rows.size())) << cls;
    for (size_t i = 0; i < rows.size(); ++i) {
      const GoldenRow& row = *rows[i];
      const std::string where = className + "." + row.key;
      const char* name = q5Kernel_GetAttribName(cls, static_cast<int32_t>(i));
      ASSERT_NE(name, nullptr) << where;
      EXPECT_STREQ(name, row.key) << "index " << i << " of " << cls;
      AttribAccessorBase* entry = q5Kernel_GetAttribAccessor(cls, row.key);
      ASSERT_NE(entry, nullptr) << where;
      EXPECT_EQ(entry->typeCode(), row.type) << where;
      EXPECT_STREQ(entry->description(), row.hint) << where;
      const bool persistent = row.stored == Stored::kWithDefault || row.stored == Stored::kMember ||
                              row.stored == Stored::kAlways;
      EXPECT_EQ(entry->isPersistent(), persistent) << where;
      EXPECT_EQ(entry->isReadOnly(), row.stored == Stored::kReadOnly) << where;
      EXPECT_EQ(entry->hasDefault(),
                row.stored == Stored::kWithDefault || row.stored == Stored::kMember)
          << where;
      if (entry->hasDefault()) ExpectDefault(*entry, row, where);
      // Keys compare byte for byte.
      std::string upper = row.key;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper != row.key) EXPECT_EQ(q5Kernel_GetAttribAccessor(cls, upper.c_str()), nullptr);
    }
    EXPECT_EQ(q5Kernel_GetAttribName(cls, static_cast<int32_t>(rows.size())), nullptr) << cls;
  }
  std::printf("classes checked against the golden tables: %d; not registered yet:%s\n", checked,
              unchecked.str().c_str());
  EXPECT_GT(checked, 0);
}

// Every class of the arrays answers with a golden table, and every golden
// table is reached by a registered class or reported by name: the tables
// of the classes not built yet are the contract they are built to.
TEST_F(ClassRegistry, EveryGoldenTableIsCheckedOrReportedMissing) {
  for (const ClassArray& array : kClassArrays)
    for (const char* name : array.names)
      EXPECT_TRUE(TableOfClass().count(name)) << name << " has no golden table";
  std::set<std::string> reached;
  for (const auto& [className, table] : TableOfClass()) {
    if (!q5Kernel_GetKernelServer()->GetFactory()->IsClassRegistered(className.c_str())) continue;
    for (const GoldenTable* t = FindGolden(table); t != nullptr; t = FindGolden(t->base))
      reached.insert(t->table);
  }
  std::ostringstream missing;
  for (const GoldenTable* table : AllGoldenTables()) {
    EXPECT_TRUE(table->base[0] == '\0' || FindGolden(table->base) != nullptr) << table->table;
    if (!reached.count(table->table)) missing << ' ' << table->table;
  }
  std::printf("golden tables checked: %zu of %zu; missing:%s\n", reached.size(),
              AllGoldenTables().size(), missing.str().c_str());
  for (const char* table : {"Widget", "Ntextsegment", "q5Image", "IImageCodec", "IDDSCodec",
                            "NetTCPSelect", "NetTCPNBlock", "NetTCPCompIO"})
    EXPECT_TRUE(reached.count(table)) << table;
}

// The interface classes whose own definitions start an entry away from the
// table they share: labels start disabled and uncut, check boxes, edit
// boxes and static texts align their captions otherwise, and text segments
// draw opaque black until they are given a colour. Beside them the
// sound-emitter node, whose rolloff starts at 0.5 under a declared 1.
// Billboard grass starts without the collision its shared table defaults
// to.
std::set<std::string> KnownInterfaceStarts() {
  std::set<std::string> known = {"GUI_checkbox.capalignH",   "GUI_cooldown.enable",
                                 "GUI_edit.capalignH",       "GUI_editlog.capalignH",
                                 "GUI_editlog.capalignV",    "GUI_label.enable",
                                 "GUI_label.autoCutCaption", "GUI_statictext.capalignH",
                                 "GUI_statictext.enable",    "Nsnd.rolloff"};
  // Billboard grass starts without collision under the polygon soup's
  // table; it writes "collision" always, which the grass tests check.
  known.insert("Nbbgrass.collision");
  // The particle ring and the vertex emitter start with a life of 2
  // seconds under their tables' 5.
  known.insert("Nparticlering.Life");
  known.insert("Nparticlevertexsys.Life");
  for (const auto& [className, table] : TableOfClass())
    if (table == "Ntextsegment")
      for (const char* key : {".color", ".outlinecolor"}) known.insert(className + key);
  return known;
}

// The writer leaves out a value equal to the default and the reader applies
// none, so a class whose constructor starts an entry elsewhere loses that
// value across a save and a load. Every registered class is made and each
// persistent entry with a default compared with the fresh object's value;
// only the starts above may differ.
TEST_F(ClassRegistry, FreshObjectsStartAtTheirTableDefaults) {
  const std::set<std::string> known = KnownInterfaceStarts();
  std::ostringstream disagreements;
  int compared = 0;
  for (const std::string& name : q5Kernel_GetKernelServer()->GetFactory()->GetClassNames()) {
    orvix::kernel::AutorefObject object = q5Kernel_CreateObject(name.c_str());
    if (!object) continue;  // the abstract classes
    const int32_t count = q5Kernel_GetAttribCount(name.c_str());
    for (int32_t i = 0; i < count; ++i) {
      AttribAccessorBase* entry =
          q5Kernel_GetAttribAccessor(name.c_str(), q5Kernel_GetAttribName(name.c_str(), i));
      if (entry == nullptr || !entry->isPersistent() || !entry->hasDefault()) continue;
      AttribValue fresh, expected;
      if (!entry->getValue(object.get(), fresh) || !entry->getDefaultValue(expected)) continue;
      ++compared;
      const std::string key = name + '.' + entry->name();
      if (!(fresh == expected) && !known.count(key)) disagreements << ' ' << key;
      if ((fresh == expected) && known.count(key)) disagreements << " (agrees now) " << key;
    }
  }
  std::printf("entries compared: %d; constructor and table disagree:%s\n", compared,
              disagreements.str().c_str());
  EXPECT_EQ(disagreements.str(), "");
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace orvix::test
