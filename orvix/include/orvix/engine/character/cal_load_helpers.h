#pragma once
// Resources that turn one character-library file each into the library's
// core objects: a skeleton (into a core model of its own), a mesh and an
// animation. Each hands the whole block its stream read, with its length,
// to the library's bounded memory loader. They are created by class name
// ("CalSKLoadHelper", "CalMeshLoadHelper", "CalActionLoadHelper") and
// loaded through the kernel's resource loader; a file the library refuses
// leaves no core object and ends the resource failed with the kernel's line.
#include <memory>

#include "cal3d/coreanimation.h"
#include "cal3d/coremesh.h"
#include "cal3d/coremodel.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine {

// The skeleton is parsed in the device step, on the main thread.
class CalSKLoadHelper : public kernel::q5Resource {
 public:
  ~CalSKLoadHelper() override;
  bool loadToDevice() override;
  // The core model, named after the file, holding the skeleton when it
  // loaded; null before the device step.
  CalCoreModel* coreModel() const { return coreModel_.get(); }

 private:
  std::unique_ptr<CalCoreModel> coreModel_;
};

// Meshes and animations are parsed in the source step, which may run on a
// loader thread.
class CalMeshLoadHelper : public kernel::q5Resource {
 public:
  ~CalMeshLoadHelper() override;
  bool canLoadAsync() override { return true; }
  bool loadFromSource() override;
  // Set by the creator before the load; filed for the core mesh
  // (core_mesh_parts.h).
  void setPartTag(int32_t tag) { partTag_ = tag; }
  int32_t partTag() const { return partTag_; }
  CalCoreMesh* coreMesh() const { return coreMesh_.get(); }

 private:
  CalCoreMeshPtr coreMesh_;
  int32_t partTag_ = 0;
};

class CalActionLoadHelper : public kernel::q5Resource {
 public:
  ~CalActionLoadHelper() override;
  bool canLoadAsync() override { return true; }
  bool loadFromSource() override;
  CalCoreAnimation* coreAnimation() const { return coreAnimation_.get(); }

 private:
  CalCoreAnimationPtr coreAnimation_;
};

}  // namespace orvix::engine
