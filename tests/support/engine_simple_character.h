#pragma once
// The engine's own simple character as "Ncharsimple", in place of the scene
// tests' stand-in (scene_test_nodes.h), for the figures and actor scripts
// that build characters. Each call registers it again: the factory may be a
// later kernel start's, or an earlier test may have put the stand-in back.
#include "orvix/engine/character/ncharsimple.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object_factory.h"

namespace orvix::test {

inline void UseEngineSimpleCharacter() {
  q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("Ncharsimple");
  q5Kernel_RegisterObjectType("Ncharsimple",
                              &orvix::engine::createEngineObject<orvix::engine::Ncharsimple>,
                              &orvix::engine::destroyEngineObject<orvix::engine::Ncharsimple>,
                              &orvix::engine::Ncharsimple::Ncharsimple_ScriptInterface::instance());
}

}  // namespace orvix::test
