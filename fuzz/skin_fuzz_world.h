#pragma once
// The kernel with the texture-map classes and "Skin" registered, for the
// skin fuzz targets. No render device: texture maps named in records are
// skipped, and light maps are never found.
#include "orvix/engine/material/skin.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "quiet_log.h"

namespace skin_fuzz {

inline orvix::kernel::q5Object* makeSkin() { return new orvix::engine::Skin; }
inline void dropSkin(orvix::kernel::q5Object* object) {
  delete dynamic_cast<orvix::engine::Skin*>(object);
}

// A new unnamed skin; the world is started on first use.
inline orvix::engine::Skin::Ref newSkin() {
  static const bool started = [] {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterTexMapClasses();
    q5Kernel_RegisterObjectType("Skin", &makeSkin, &dropSkin,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    return true;
  }();
  (void)started;
  return orvix::engine::Skin::Ref(q5Kernel_CreateObject("Skin"));
}

}  // namespace skin_fuzz
