#pragma once
// The world of the fuzz targets that read engine files through engine
// classes: the kernel started with its run log kept private, and the
// engine's classes registered with the object factory.
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

inline void startEngineClassesForFuzzing() {
  keepKernelLogPrivate();  // the run's log goes to a private folder
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::registerEngineObjectTypes();
}
