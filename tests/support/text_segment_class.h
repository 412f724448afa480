#pragma once
// The text node class in the kernel's object factory, as the engine's start
// registers it; once per program.
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/font/ntextsegment.h"
#include "orvix/kernel/flat_objects.h"

namespace orvix::test {

inline void registerTextSegmentClass() {
  static const bool registered = [] {
    q5Kernel_RegisterObjectType(
        "Ntextsegment", &orvix::engine::createEngineObject<orvix::engine::Ntextsegment>,
        &orvix::engine::destroyEngineObject<orvix::engine::Ntextsegment>,
        &orvix::engine::Ntextsegment::Ntextsegment_ScriptInterface::instance());
    return true;
  }();
  (void)registered;
}

}  // namespace orvix::test
