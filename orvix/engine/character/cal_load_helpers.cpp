/*
 * Loads skeletons, meshes and animations for the character library out of the source streams of
 * engine resources. Each helper hands the stream's buffer to CalLoader and keeps the result in a
 * counted reference. Mesh and animation helpers also tie in side records kept elsewhere, which
 * must be removed before the last reference goes.
 */
#include "orvix/engine/character/cal_load_helpers.h"

#include <string>

#include "cal3d/loader.h"
#include "orvix/engine/character/animation_callback.h"
#include "orvix/engine/character/core_animation_actions.h"
#include "orvix/engine/character/core_mesh_parts.h"
#include "orvix/kernel/vfs/file_stream.h"

namespace orvix::engine {

CalSKLoadHelper::~CalSKLoadHelper() = default;

// Creates the core model even when the stream is absent or the skeleton does not load; the return
// value tells whether a skeleton was set. The base call comes last, after the buffer has been
// read.
bool CalSKLoadHelper::loadToDevice() {
  kernel::FileStream* stream = getSourceStream();
  coreModel_ = std::make_unique<CalCoreModel>(std::string(getPath()) + getFileName());
  bool loaded = false;
  if (stream != nullptr && stream->getBuffer() != nullptr) {
    CalCoreSkeletonPtr skeleton = CalLoader::loadCoreSkeleton(stream->getBuffer(), stream->size());
    if (skeleton) {
      coreModel_->setCoreSkeleton(skeleton.get());
      loaded = true;
    }
  }
  q5Resource::loadToDevice();
  return loaded;
}

CalMeshLoadHelper::~CalMeshLoadHelper() {
  // The last owner takes the tag with it.
  if (coreMesh_ && coreMesh_->getRefCount() == 1) ForgetCoreMeshPart(coreMesh_.get());
}

bool CalMeshLoadHelper::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->getBuffer() == nullptr) return false;
  CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(stream->getBuffer(), stream->size());
  // The old mesh's tag has to go while coreMesh_ still holds the mesh, as the assignment below may
  // destroy it. A count of 1 means that no one else shares it.
  if (coreMesh_ && coreMesh_->getRefCount() == 1) ForgetCoreMeshPart(coreMesh_.get());
  coreMesh_ = mesh;
  if (!coreMesh_) return false;
  SetCoreMeshPart(coreMesh_.get(), partTag_);
  // An empty object name leaves the loaded mesh's name alone.
  if (GetObjectName()[0] != '\0') coreMesh_->setName(GetObjectName());
  return true;
}

CalActionLoadHelper::~CalActionLoadHelper() {
  // The last owner takes the record entry with it.
  if (coreAnimation_ && coreAnimation_->getRefCount() == 1)
    ForgetCoreAnimationAction(coreAnimation_.get());
}

bool CalActionLoadHelper::loadFromSource() {
  if (!q5Resource::loadFromSource()) return false;
  kernel::FileStream* stream = getSourceStream();
  if (stream == nullptr || stream->getBuffer() == nullptr) return false;
  coreAnimation_ = CalLoader::loadCoreAnimation(stream->getBuffer(), stream->size());
  if (!coreAnimation_) return false;
  coreAnimation_->setFilename(getFileName());
  coreAnimation_->registerCallback(&CharacterAnimationCallback::instance(), 0.0f);
  return true;
}

}  // namespace orvix::engine
