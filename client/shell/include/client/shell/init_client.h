#pragma once
// InitClient: the configuration values the client forces, the kernel (whose
// run log lands below the local folder), the remote store's downloads, the
// render and loading switches, the mounts of the virtual file system with
// their reports to the launcher, the resource groups, vfsex.xml and
// engine.xml.
#include <cstdint>
#include <functional>

namespace client::shell {

class ClientStartup;

struct InitClientHooks {
  // The image, render, font and network classes (empty: skipped).
  std::function<void()> registerClasses;
  // Empty: the remote store checks the group "initial" here, reporting
  // through the start-up's progress callback, and starts the check of
  // "login" in the background (its task kept by the start-up).
  std::function<void(ClientStartup&)> checkResourceGroups;
  // Empty: the engine configuration reads engine.xml.
  std::function<void()> readEngineConfig;
  // The character textures' layout sizes 512, 512, 512, 512, 256, 256,
  // asked for unless the extension pack "hdtex" is enabled (empty: skipped
  // until the characters' layout renderer takes them).
  std::function<void(const int32_t sizes[6])> limitCharacterTextures;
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
    {"/minimap", 5, "/data/skin/image/minimap"},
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
