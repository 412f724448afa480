#pragma once
// Starts the kernel and registers every class built so far, in start-up
// order: image, render, engine (the classes whose subsystems have filled
// the engine's class table, and the interface classes), network. Later
// registrations of a name are dropped, so calling it twice is harmless.
#include "orvix/basic/q5_image.h"
#include "orvix/engine/audio/audio_device_al.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/scene_startup.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/netio/net_tcp.h"

namespace orvix::test {

inline void RegisterClassesBuiltSoFar() {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::basic::RegisterImageClasses();
  orvix::glrender::RegisterRenderClasses();
  orvix::engine::RegisterCharacterLoaderClasses();
  orvix::engine::InstallCharacterStartHooks();
  // The interface classes, the text segment and the height field, which
  // their subsystems fill in the engine's class table.
  orvix::engine::RegisterGUIClasses();
  orvix::engine::RegisterGUINodeClasses();
  orvix::engine::installSceneStartHooks();
  orvix::engine::registerWorldClasses();
  orvix::engine::registerEffectClasses();
  orvix::engine::registerAudioClasses();
  // Every class whose subsystem has filled its entry of the engine's class
  // table, in table order.
  orvix::engine::registerEngineObjectTypes();
  orvix::netio::NetIO_Init();
}

}  // namespace orvix::test
