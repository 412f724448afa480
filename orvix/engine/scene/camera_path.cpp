// Camera paths: their three tracks and copies.
#include "orvix/engine/camera_path.h"

#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

namespace {

// A new "Path" made through the object factory, holding its one reference.
utils::AutoRef<Path> newPath() {
  kernel::AutorefObject object = q5Kernel_CreateObject("Path");
  return utils::AutoRef<Path>(object);
}

}  // namespace

CameraPath::CameraPath_ScriptInterface& CameraPath::CameraPath_ScriptInterface::instance() {
  static CameraPath_ScriptInterface table;
  return table;
}

CameraPath::CameraPath_ScriptInterface::CameraPath_ScriptInterface()
    : ScriptInterfaceTable(&kernel::q5Object::q5Object_ScriptInterface::Instance()) {}

bool CameraPath::copyFrom(const CameraPath* source) {
  if (source == nullptr) return false;
  utils::AutoRef<Path> tracks[3] = {newPath(), newPath(), newPath()};
  const Path* sources[3] = {source->eye_.get(), source->target_.get(), source->up_.get()};
  for (const utils::AutoRef<Path>& track : tracks) {
    if (track) continue;
    kernel::LogError("[CameraPath::copyFrom] cannot create a Path.\r\n");
    return false;
  }
  // A missing source track copies nothing: its new path stays empty.
  for (int i = 0; i < 3; ++i) tracks[i]->copyFrom(sources[i]);
  eye_ = std::move(tracks[0]);
  target_ = std::move(tracks[1]);
  up_ = std::move(tracks[2]);
  ignoreParentRotation_ = source->ignoreParentRotation_;
  return true;
}

}  // namespace orvix::engine
