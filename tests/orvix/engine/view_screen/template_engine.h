#pragma once
// The engine as the view's screen checks start it: the kernel with the
// render, image, Skin2 and engine classes, and the material templates of
// tests/data/skin2 read where the engine's script registration reads them.
#include "orvix/basic/q5_image.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_util.h"

namespace orvix::test {

inline void StartScreenEngine() {
  q5Kernel_GetKernelServer()->Initialize();
  orvix::glrender::RegisterRenderClasses();
  orvix::basic::RegisterImageClasses();
  orvix::engine::Skin2::registerClass();
  orvix::engine::registerEngineObjectTypes();
}

// Mounts the templates as "/skin2" and runs the engine's script
// registration, or only the template entry script again when an earlier
// test of this process registered. False when the mount or the script
// fails; the caller unmounts "/skin2".
inline bool LoadTemplateScripts() {
  q5Kernel_CreateDirectory("/skin2");
  if (!q5Kernel_MountVFS("/skin2", orvix::kernel::VFS_TYPE_PHYSICS, ORVIX_TEST_SKIN2)) return false;
  return orvix::engine::registerEngineScripts() || LuaUtil::DoFile("/skin2/template/s2t_entry.lua");
}

}  // namespace orvix::test
