#pragma once
// InitClient: the configuration values the client forces, the kernel (whose
// run log lands below the local folder), the remote store's downloads, the
// mounts of the virtual file system with their reports to the launcher,
// the resource groups and vfsex.xml. The parts whose subsystems are not
// built yet come through hooks; an empty hook is skipped.
#include <functional>

namespace client::shell {

class ClientStartup;

struct InitClientHooks {
  // The image, render, font and network classes.
  std::function<void()> registerClasses;
  // The check of the group "initial" with the start-up's progress
  // callback, and the background check of "login".
  std::function<void(ClientStartup&)> checkResourceGroups;
  // engine.xml and the texture size limits.
  std::function<void()> readEngineConfig;
};

// The virtual file system's mount points, in their order, with their kind
// (2 a folder of the system, 5 an alias, 6 the remote store) and target
// ("" for "/game": the local folder).
struct ClientMount {
  const char* point;
  int kind;
  const char* target;
};
inline constexpr ClientMount kClientMounts[] = {
    {"/game", 2, ""},
    {"/data", 6, ""},
    {"/font", 5, "/data/font"},
    {"/skin2", 5, "/data/skin/skin2"},
    {"/skingui", 5, "/data/skin/image/gui"},
    {"/script", 5, "/data/script"},
    {"/local", 5, "/data/script/client/local"},
    {"/client_config", 5, "/data/script/client/config"},
    {"/common_config", 5, "/data/script/common/config"},
    {"/region", 5, "/data/level/region"},
    {"/config", 5, "/data/config"},
    {"/gui", 5, "/data/gui"},
};

void InitClient(ClientStartup& startup, const InitClientHooks& hooks);

}  // namespace client::shell
