// The scene graph's start-up hooks in the engine start-up.
#include "orvix/engine/font/scene_startup.h"

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

void startCollisionLibraryAtStartUp() {
  if (!startCollisionLibrary())
    orvix::kernel::LogError("[q5Font_Init]: the collision library did not start.\n");
}

}  // namespace

void installSceneStartHooks() {
  q5Font_SetCollisionStart(&startCollisionLibraryAtStartUp);
  q5Font_SetClassRegistration(&registerEngineObjectTypes);
  setEngineClass<Ntextsegment>("Ntextsegment",
                               &Ntextsegment::Ntextsegment_ScriptInterface::instance());
  // GPU program scripts: their names in the material interface, and the
  // script step every program runs when it loads.
  InstallGPUProgramScripts();
  // The character classes, their script classes and their teardown steps.
  InstallCharacterStartHooks();
}

}  // namespace orvix::engine
