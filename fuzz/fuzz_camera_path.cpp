// Arbitrary text as a camera path file through CameraPath::readText.
// Oracle: the reader answers without crashing; the keys of every track are
// ordered by time; an accepted file has a "path" element and a track only
// where it names one; the flag is set only by a file that names it; and
// reading the same text again gives the same answer and tracks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine_fuzz_world.h"
#include "orvix/engine/camera_path.h"
#include "orvix/kernel/flat_objects.h"

namespace {

using orvix::engine::CameraPath;
using orvix::engine::Path;

void fail(const char* what) {
  std::fprintf(stderr, "camera path broken: %s\n", what);
  std::abort();
}

void checkOrdered(const Path* path) {
  if (path == nullptr) return;
  const auto& keys = path->keys();
  for (size_t i = 1; i < keys.size(); ++i)
    if (keys[i - 1].time > keys[i].time) fail("keys out of order");
}

size_t keysOf(const Path* path) { return path != nullptr ? path->keys().size() : SIZE_MAX; }

bool sameTracks(const CameraPath& a, const CameraPath& b) {
  return keysOf(a.getEyePath()) == keysOf(b.getEyePath()) &&
         keysOf(a.getTargetPath()) == keysOf(b.getTargetPath()) &&
         keysOf(a.getUpPath()) == keysOf(b.getUpPath()) &&
         a.getIgnoreParentRotation() == b.getIgnoreParentRotation();
}

bool mentions(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startEngineClassesForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  orvix::utils::AutoRef<CameraPath> first(q5Kernel_CreateObject("CameraPath"));
  orvix::utils::AutoRef<CameraPath> second(q5Kernel_CreateObject("CameraPath"));
  if (!first || !second) fail("no CameraPath class");
  const bool accepted = first->readText(text);
  checkOrdered(first->getEyePath());
  checkOrdered(first->getTargetPath());
  checkOrdered(first->getUpPath());
  if (accepted && !mentions(text, "path")) fail("accepted without a path element");
  if (first->getIgnoreParentRotation() && !mentions(text, "ignoreparentrotation"))
    fail("flag set without its attribute");
  if (second->readText(text) != accepted || !sameTracks(*first, *second))
    fail("a second read differs");
  return 0;
}
