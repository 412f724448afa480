#pragma once
// The tiled-terrain tests' world: the kernel running with a temporary
// folder mounted at "/tr", the world classes registered, a recording device
// published as "$RenderDevice" that hands out stub textures for texture
// files, the loader synchronous, a collision space, and log lines
// captured. Height images are written as 8-bit grey PNGs.
#include <gtest/gtest.h>
#include <ode/ode.h>

// Before the image libraries' headers, whose FAR and NEAR macros would
// break the frustum's plane names in the tests batched after this one.
#include "orvix/engine/frustum.h"
// clang-format off
#include <fstream>
#include <functional>
#include <string>

#include "orvix/basic/library_fixtures.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/landscape/patch_indices.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/background_loads.h"
#include "support/capture_appender.h"
#include "support/landscape_writer.h"
#include "support/recording_device.h"
#include "support/stub_texture.h"
#include "support/temp_dir.h"
// clang-format on

namespace orvix::test {

// A texture whose readiness the test sets.
class TerrainTestTexture : public StubTexture {
 public:
  bool ready = true;
  bool checkLoaded() override { return ready; }
};

// A recording device that also loads texture files: "LoadTextureFile
// <file> <flags>", answered with a new test texture.
class TerrainTestDevice : public RecordingDevice {
 public:
  bool texturesReady = true;
  std::vector<orvix::utils::AutoRef<TerrainTestTexture>> loaded;
  AutoRef<ITexture> LoadTextureFile(const char* name, const char* fileName, uint32_t flags, int,
                                    uint32_t) override {
    record(std::string("LoadTextureFile ") + fileName + " " + std::to_string(flags));
    // Made by the factory, which destroys it at its last release.
    auto texture = orvix::utils::AutoRef<TerrainTestTexture>(
        dynamic_cast<TerrainTestTexture*>(q5Kernel_CreateObject("TerrainTestTexture").get()));
    if (!texture) return nullptr;
    texture->ready = texturesReady;
    texture->setFileName(name);
    loaded.push_back(texture);
    return AutoRef<ITexture>(texture.get());
  }
};

class TerrainTest : public ::testing::Test {
 protected:
  using TerrainRef = orvix::utils::AutoRef<orvix::engine::landscape::Terrain>;

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
    static bool registered = [] {
      orvix::engine::registerWorldClasses();
      for (const char* name : {"HeightField", "landscape::Terrain", "landscape::PatchEx"}) {
        const auto entry = orvix::engine::engineClassEntry(orvix::engine::engineClassIndex(name));
        q5Kernel_RegisterObjectType(name, entry.create, entry.destroy, entry.typeId);
      }
      auto* typeId = &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance();
      q5Kernel_RegisterObjectType(
          "TerrainTestDevice",
          [] { return static_cast<orvix::kernel::q5Object*>(new TerrainTestDevice()); },
          [](orvix::kernel::q5Object* object) { delete dynamic_cast<TerrainTestDevice*>(object); },
          typeId);
      q5Kernel_RegisterObjectType(
          "TerrainTestTexture",
          [] { return static_cast<orvix::kernel::q5Object*>(new TerrainTestTexture()); },
          [](orvix::kernel::q5Object* object) { delete dynamic_cast<TerrainTestTexture*>(object); },
          typeId);
      return true;
    }();
    (void)registered;
    q5Kernel_CreateDirectory("/tr");
    ASSERT_TRUE(q5Kernel_MountVFS("/tr", orvix::kernel::VFS_TYPE_PHYSICS, disk_.path().c_str()));
    device_ = orvix::utils::AutoRef<TerrainTestDevice>(dynamic_cast<TerrainTestDevice*>(
        q5Kernel_CreateObject("TerrainTestDevice", "$RenderDevice").get()));
    ASSERT_TRUE(device_);
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    // Every test meets the cache of released resources off and empty, as
    // the teardown of an earlier one leaves it: otherwise a terrain released
    // in the test would wait there and be found again by its name.
    orvix::kernel::q5Resource::clearCache();
    ASSERT_TRUE(orvix::engine::startCollisionLibrary());
    space_.space = dSimpleSpaceCreate(nullptr);
    dSpaceSetCleanup(static_cast<dSpaceID>(space_.space), 0);
    orvix::engine::landscape::PatchExIndexCache::instance().forget();
    std::filesystem::create_directories(disk_.path() / "terrain");
  }
  void TearDown() override {
    // A finished background request holds its resource (a terrain, its
    // height field) under its name, where a later test would find it.
    SettleBackgroundLoads();
    terrains_.clear();
    orvix::engine::landscape::PatchExIndexCache::instance().forget();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    device_->SetObjectName(nullptr);
    device_ = nullptr;
    // Released resources wait in the cache until it is emptied; the tiles
    // go before the space they are in.
    orvix::kernel::q5Resource::clearCache();
    dSpaceDestroy(static_cast<dSpaceID>(space_.space));
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/tr");
  }

  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary) << bytes;
  }
  // A grey height image of side pixels, the sample of each (column, row).
  void putHeights(const std::string& name, uint32_t side,
                  const std::function<uint8_t(uint32_t, uint32_t)>& sample) {
    Bytes data(static_cast<size_t>(side) * side);
    for (uint32_t r = 0; r < side; ++r)
      for (uint32_t c = 0; c < side; ++c) data[static_cast<size_t>(r) * side + c] = sample(c, r);
    const Bytes png = WritePng(side, side, PNG_COLOR_TYPE_GRAY, 8, data);
    put(name, std::string(png.begin(), png.end()));
  }
  void putFlat(const std::string& name, uint32_t side) {
    putHeights(name, side, [](uint32_t, uint32_t) { return uint8_t(0); });
  }
  // A description with the height map and light map in "/tr/terrain".
  static LandscapeText description(size_t tiles) {
    LandscapeText text;
    text.heightFile = "/tr/terrain/height.png";
    text.lightFile = "/tr/terrain/light.dds";
    text.withTiles(tiles);
    return text;
  }
  // The terrain of the file, made, loaded and checked as the landscape
  // loader would (without its queueing), with the fixture's space.
  TerrainRef loadTerrain(const std::string& file, const std::string& text) {
    put(file, text);
    const std::string path = "/tr/" + file;
    auto object = q5Kernel_CreateObject("landscape::Terrain", path.c_str());
    TerrainRef terrain(dynamic_cast<orvix::engine::landscape::Terrain*>(object.get()));
    if (!terrain) return terrain;
    terrain->setFileName(path.c_str());
    terrain->collisionSpace = &space_;
    terrain->setPriority(orvix::engine::landscape::Terrain::kLoadPriority);
    orvix::kernel::ResLoader::instance().load(terrain.get(), true);
    terrains_.push_back(terrain);
    return terrain;
  }
  bool logged(const std::string& text) const {
    for (const std::string& line : log_.lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  TempDir disk_;
  CaptureAppender log_;
  orvix::utils::AutoRef<TerrainTestDevice> device_;
  orvix::engine::OdeSpaceRef space_;
  std::vector<TerrainRef> terrains_;
  bool wasAsync_ = true;
};

}  // namespace orvix::test
