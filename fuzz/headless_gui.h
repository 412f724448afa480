#pragma once
// The start of a fuzz target that drives dialogs without a display: the
// kernel with its log kept private, the interface's widget classes and a
// 640 x 480 screen. Dialogs whose layouts are not there have no window.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"

inline void startHeadlessGui() {
  keepKernelLogPrivate();
  q5Kernel_GetKernelServer()->Initialize();
  orvix::engine::RegisterGUIClasses();
  const int32_t screen[4] = {0, 0, 640, 480};
  orvix::engine::GUIManager::instance().setRect(screen);
}

// The dialogs' layouts (name below "/data/gui", text) written into a
// folder mounted at "/data/gui"; a target that cannot set them up stops.
inline void mountHeadlessLayouts(
    const std::string& folder, std::initializer_list<std::pair<const char*, std::string>> layouts) {
  q5Kernel_CreateDirectory("/data");
  q5Kernel_CreateDirectory("/data/gui");
  if (!q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder.c_str()))
    std::abort();
  for (const auto& [name, text] : layouts) {
    std::FILE* file = std::fopen((folder + name).c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fputs(text.c_str(), file);
    std::fclose(file);
  }
}
