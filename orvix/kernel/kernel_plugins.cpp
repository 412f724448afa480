// The kernel server's plug-ins: loaded once per description, unloaded at
// shutdown.
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/plugin.h"

namespace orvix::kernel {

// The key is the plug-in's own description, known only after Open, so a repeated library is opened
// before it is recognised; it then counts as success.
bool q5KernelServer::LoadPlugin(const char* name) {
  if (name == nullptr) {
    LogInfo("[q5KernelServer::LoadPlugin] Invalid arguments: 0x%08X.\n", 0u);
    return false;
  }
  auto plugin = std::make_unique<q5Plugin>(this);
  if (!plugin->Open(name)) {
    LogInfo("Invalid plugin library %s.\n", name);
    return false;
  }
  if (plugins_.count(plugin->description()) != 0) return true;  // the new one closes as it goes
  plugin->RegisterObjectTypes();
  LogInfo("Plugin %s loaded.\n", plugin->description().c_str());
  // The key gets its own copy, so that emplace needs nothing from plugin while taking it over.
  std::string description = plugin->description();
  plugins_.emplace(std::move(description), std::move(plugin));
  return true;
}

void q5KernelServer::UnloadAllPlugins() {
  for (auto& [description, plugin] : plugins_) {
    // The types are unregistered while the library is still open. The emptied entries stay in the
    // map until clear, which keeps the loop's iteration valid.
    plugin->UnregisterObjectTypes();
    plugin->Close();
    plugin.reset();
    LogInfo("Plugin %s unloaded.\n", description.c_str());
  }
  plugins_.clear();
}

}  // namespace orvix::kernel

bool q5Kernel_LoadPlugin(const char* name) {
  orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer();
  return server != nullptr && server->LoadPlugin(name);
}
