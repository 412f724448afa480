#pragma once
// The world of the large-format patch fuzz targets: the engine's classes
// registered, a recording device published as "$RenderDevice", the loader
// synchronous, and a folder mounted at "/fz" for the patch files of a
// terrain "dir=/fz/" in the packed (version 1) or folder (version 0) form.
// checkPatch loads the patch at (0, 0) through the loader and applies the
// oracle: a refused patch has no vertices, details or surface table; an
// accepted one has 1089 positions and normals, and every surface value is
// the collide byte of one of its details with bit 0 set.
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine_fuzz_world.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/recording_device.h"
#include "support/temp_dir.h"

namespace patch_fuzz {

inline void fail(const char* what) {
  std::fprintf(stderr, "large-format patch broken: %s\n", what);
  std::abort();
}

struct World {
  World() {
    startEngineClassesForFuzzing();
    orvix::engine::registerWorldClasses();
    orvix::engine::registerEngineObjectTypes();
    orvix::basic::RegisterImageClasses();
    orvix::engine::startCollisionLibrary();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    q5Kernel_RegisterObjectType(
        "RecordingDevice",
        [] { return static_cast<orvix::kernel::q5Object*>(new orvix::test::RecordingDevice); },
        [](orvix::kernel::q5Object* object) {
          delete dynamic_cast<orvix::test::RecordingDevice*>(object);
        },
        &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    device = q5Kernel_CreateObject("RecordingDevice", "$RenderDevice");
    q5Kernel_CreateDirectory("/fz");
    if (!q5Kernel_MountVFS("/fz", orvix::kernel::VFS_TYPE_PHYSICS, disk.path().c_str()))
      fail("no folder");
  }
  orvix::test::TempDir disk;
  orvix::kernel::AutorefObject device;
};

inline void checkPatch(int32_t version) {
  using orvix::engine::landscape::PatchLg;
  using orvix::engine::landscape::TerrainLg;
  orvix::utils::AutoRef<TerrainLg> terrain(
      dynamic_cast<TerrainLg*>(q5Kernel_CreateObject("landscape::TerrainLg").get()));
  orvix::utils::AutoRef<PatchLg> patch(
      dynamic_cast<PatchLg*>(q5Kernel_CreateObject("landscape::PatchLg").get()));
  if (!terrain || !patch) fail("no terrain or patch class");
  terrain->Load("dir=/fz/;version=" + std::to_string(version) + ";size=32;");
  patch->setup(0, 0, terrain.get(), false);
  orvix::kernel::ResLoader::instance().load(patch.get(), true);
  if (patch->getState() != orvix::kernel::RES_STATE_ON_DEVICE) {
    if (!patch->_positions.empty() || !patch->_normals.empty())
      fail("a refused patch has vertices");
    return;
  }
  if (patch->_positions.size() != 1089 || patch->_normals.size() != 1089)
    fail("an accepted patch without 1089 vertices");
  if (patch->splatting.layers.size() != patch->details.size()) fail("layers and details differ");
  if (!patch->collideProperty) {
    if (!patch->details.empty()) fail("details without a surface table");
    return;
  }
  std::set<uint32_t> allowed;
  for (const auto& detail : patch->details) allowed.insert((detail.collide & 0xFF) | 1u);
  for (uint8_t value : patch->collideProperty->surface)
    if (!allowed.count(value | 1u)) fail("a surface value that is no detail's");
}

}  // namespace patch_fuzz
