/*
 * Builds a player test world in layers over CharacterWorld: classes go into the kernel's factory
 * by name, player files go into the base's disk folder, and a second folder mounted at
 * /data/config holds the look text. A look that names Nparticlesys gets a TestParticles, whose
 * attribute table passes values set by name to setters that tests can read back. TearDown releases
 * the shared look table and core cache while the kernel and its mounts still stand.
 */
#pragma once
// The fixture of the look table and player core tests: the character world
// with the player files in "/fig", "equiplook.xml" in "/data/config", the
// engine's own classes of the avatar, the simple character and the
// transform node, and a particle-system stand-in that records what the
// table sets on it.
#include <fstream>
#include <memory>
#include <string>

#include "char_render_fixture.h"
#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/core_character_player.h"
#include "orvix/engine/character/equip_look.h"
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/attrib_accessor.h"
#include "player_files.h"

namespace orvix::test {

// Records the emission box, the box width, its texture and its loads.
class TestParticles : public orvix::engine::Node {
 public:
  class Table : public orvix::kernel::ScriptInterfaceTable {
   public:
    // SetUp hands this table's address to the kernel's factory, so it must outlive each fixture;
    // the function-local static is built on the first call and kept until the program ends.
    static Table& instance() {
      static Table table;
      return table;
    }

   private:
    using Vec = orvix::kernel::AttribVec3;
    Table() : ScriptInterfaceTable(&orvix::engine::Node::Node_ScriptInterface::instance()) {
      using orvix::kernel::PersistentAttribAccessor;
      // Each add binds an attribute name to a setter and getter, so a value set by name ends in
      // the field the test reads.
      add(std::make_unique<PersistentAttribAccessor<TestParticles, Vec>>(
          "EmitRangeMin", nullptr, &TestParticles::setMin, &TestParticles::min));
      add(std::make_unique<PersistentAttribAccessor<TestParticles, Vec>>(
          "EmitRangeMax", nullptr, &TestParticles::setMax, &TestParticles::max));
      add(std::make_unique<PersistentAttribAccessor<TestParticles, Vec>>(
          "AABBWidth", nullptr, &TestParticles::setWidth, &TestParticles::width));
      add(std::make_unique<PersistentAttribAccessor<TestParticles, std::string>>(
          "texture", nullptr, &TestParticles::setTexture, &TestParticles::texture));
    }
  };

  bool load(orvix::glrender::IRenderDevice* device, const char* file) override {
    // The count goes up before Node loads, so a failed load is counted too.
    ++loads;
    return Node::load(device, file);
  }
  orvix::kernel::AttribVec3 min() const { return min_; }
  void setMin(const orvix::kernel::AttribVec3& v) { min_ = v; }
  orvix::kernel::AttribVec3 max() const { return max_; }
  void setMax(const orvix::kernel::AttribVec3& v) { max_ = v; }
  orvix::kernel::AttribVec3 width() const { return width_; }
  void setWidth(const orvix::kernel::AttribVec3& v) { width_ = v; }
  std::string texture() const { return texture_; }
  void setTexture(const std::string& t) { texture_ = t; }

  int loads = 0;

 private:
  orvix::kernel::AttribVec3 min_{}, max_{}, width_{};
  std::string texture_;
};

inline std::string Triple(const orvix::kernel::AttribVec3& v) {
  char text[64];
  // %g drops trailing zeros, so 2, 0.5 and 3 give "2 0.5 3"; three such numbers stay well under
  // the 64 bytes.
  std::snprintf(text, sizeof text, "%g %g %g", v.v[0], v.v[1], v.v[2]);
  return text;
}

class PlayerWorld : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    orvix::engine::InstallCharacterStartHooks();
    for (const char* name :
         {"Group", "Ntransform", "Ncharsimple", "CoreCharacterSimple", "EquipLook",
          "CoreCharacterPlayer", "CharacterPlayer", "Ncharplayer"}) {
      const orvix::engine::EngineClassEntry entry =
          orvix::engine::engineClassEntry(orvix::engine::engineClassIndex(name));
      q5Kernel_RegisterObjectType(name, entry.create, entry.destroy, entry.typeId);
    }
    q5Kernel_RegisterObjectType(
        "Nparticlesys", []() -> orvix::kernel::q5Object* { return new TestParticles; },
        [](orvix::kernel::q5Object* object) { delete dynamic_cast<TestParticles*>(object); },
        &TestParticles::Table::instance());
    WritePlayerFiles(disk_);
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, config_.root().c_str()));
    writeLooks(kEquipLookText);
  }
  void TearDown() override {
    orvix::engine::EquipLook::releaseInstance();
    orvix::engine::Ncharsimple::ClearCoreCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
    CharacterWorld::TearDown();
  }
  // Opening truncates, so a second call replaces the whole table text, and the temporary stream
  // closes at the end of the statement, so the text is on disk on return.
  void writeLooks(const std::string& text) {
    std::ofstream(config_.root() + "/equiplook.xml") << text;
  }
  orvix::engine::EquipLook& looks() {
    orvix::engine::EquipLook* table = orvix::engine::EquipLook::instance();
    EXPECT_NE(table, nullptr);
    return *table;
  }
  int linesWith(const std::string& text) const {
    int count = 0;
    // A line adds one however often it holds the text, since the comparison gives 0 or 1; an empty
    // text matches each line.
    for (const std::string& line : log_.lines()) count += line.find(text) != std::string::npos;
    return count;
  }
  TempDir config_;
};

}  // namespace orvix::test
