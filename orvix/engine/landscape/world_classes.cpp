// The world classes in the engine class table.
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/environment/npolygonsoup.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/landscape/nlandscape.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/landscape/patch_indices.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"
#include "orvix/engine/node_script.h"
#include "orvix/engine/view.h"

namespace orvix::engine {

// Enters the world's classes in the engine class table, pairing each name with its type and the
// script interface it answers through, then adds a teardown step for the terrain's shared index
// buffers. Some classes take the interface of a more general one: landscape::PatchEx uses Node's,
// both large-terrain classes use Group's. The polygon soup and water classes are entered by their
// own functions.
void registerWorldClasses() {
  setEngineClass<HeightField>("HeightField",
                              &orvix::basic::q5Image::q5Image_ScriptInterface::Instance());
  setEngineClass<Nlevelconfig>("Nlevelconfig",
                               &Nlevelconfig::Nlevelconfig_ScriptInterface::instance());
  // The initializer of a function-local static runs once, so the level config scripts are added a
  // single time even if this function is called again.
  static const bool scripts = [] {
    addNodeScriptRegistration(&registerLevelConfigScripts);
    return true;
  }();
  (void)scripts;
  registerSoupClasses();
  registerWaterClasses();
  setEngineClass<landscape::Terrain>(
      "landscape::Terrain", &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
  setEngineClass<Nlandscape>("Nlandscape", &Nlandscape::Nlandscape_ScriptInterface::instance());
  setEngineClass<landscape::PatchEx>("landscape::PatchEx", &Node::Node_ScriptInterface::instance());
  setEngineClass<landscape::TerrainLg>("landscape::TerrainLg",
                                       &Group::Group_ScriptInterface::instance());
  setEngineClass<landscape::PatchLg>("landscape::PatchLg",
                                     &Group::Group_ScriptInterface::instance());
  // The shared index lists are the device's arrays: the view's teardown
  // forgets them, so a device made later never meets them.
  SetTeardownStep(TeardownStep::kTerrainPatches, [] {
    landscape::PatchExIndexCache::instance().forget();
    // This also advances the cache's generation, so an upload still queued for the render thread
    // drops its work.
    landscape::PatchLg::releaseSharedIndexBuffers();
  });
}

}  // namespace orvix::engine
