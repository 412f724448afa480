// Virtual paths through the video player's path conversion, with a disk
// folder (holding a few files and a sub-folder) mounted at "/videos".
// Oracle: a path is refused unless it is absolute with a file name after
// its last "/"; an accepted one names either the memory source or a host
// file inside the mounted folder, never a host path outside it.
#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine_fuzz_world.h"
#include "orvix/engine/audio/video_player.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/temp_dir.h"

namespace {

void fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "video path conversion broken: %s for \"%s\"\n", what, path.c_str());
  std::abort();
}

struct World {
  orvix::test::TempDir outside;
  orvix::test::TempDir disk;
  std::string root;
  World() {
    startEngineClassesForFuzzing();
    outside.write("secret.ogv", "outside");
    disk.write("intro.ogv", "clip");
    disk.write("sub/end.ogv", "clip");
    root = std::filesystem::weakly_canonical(disk.root()).string() + "/";
    q5Kernel_CreateDirectory("/videos");
    if (!q5Kernel_MountVFS("/videos", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()))
      std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string path(reinterpret_cast<const char*>(data), size);
  if (path.find('\0') != std::string::npos) return 0;
  std::string uri = "untouched";
  const bool accepted = orvix::engine::VideoPlayer::toNativePath(path.c_str(), uri);
  const size_t slash = path.rfind('/');
  const bool wellFormed = !path.empty() && path[0] == '/' && slash + 1 < path.size();
  if (accepted != wellFormed) fail("accepted differs from the form", path);
  if (!accepted) {
    if (uri != "untouched") fail("a refusal wrote its output", path);
    return 0;
  }
  if (uri == "appsrc://") return 0;
  gchar* host = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
  if (host == nullptr) fail("neither memory nor a file URI", path);
  const std::string real = std::filesystem::weakly_canonical(host).string();
  g_free(host);
  if (real.compare(0, world.root.size(), world.root) != 0) fail("a host path outside", path);
  return 0;
}
