// The barrier node: its attribute table, loading of the model, bounds,
// drawing on demand and the tool that writes the model's optimised form.
#include "orvix/engine/nbarrier.h"

#include <cstring>
#include <memory>

#include "orvix/engine/core_drawable.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file.h"

namespace orvix::engine {

using orvix::kernel::AttribAccessor;
using orvix::kernel::PersistentAttribAccessor;

Node* CollidePropertyBarrior::getOwnerNode() const { return owner; }

// The static table is built on the first call. Its constructor asks for Node's table first, so the
// parent it chains to is ready before this one points at it.
Nbarrier::Nbarrier_ScriptInterface& Nbarrier::Nbarrier_ScriptInterface::instance() {
  static Nbarrier_ScriptInterface table;
  return table;
}

Nbarrier::Nbarrier_ScriptInterface::Nbarrier_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using N = Nbarrier;
  add(std::make_unique<PersistentAttribAccessor<N, std::string>>(
      "file", "filter=polygonsoup file|*.polygonsoup||filename", &N::setAttribFile,
      &N::attribFile));
  add(std::make_unique<PersistentAttribAccessor<N, int32_t>>(
      "airwall", nullptr, &N::setAttribAirWall, &N::attribAirWall, 0));
}

Nbarrier::Nbarrier() { setSortKeyValue(kSortKey); }

// The body runs before the members go, so the geometries are destroyed first, then the properties
// they carry as user data.
Nbarrier::~Nbarrier() { releaseCollision(); }

// Null means either no resource or one of another class, so callers need only one test.
CoreDrawable* Nbarrier::drawable() const { return dynamic_cast<CoreDrawable*>(drawable_.get()); }

// The geometries hold pointers to these properties, so changing the flags in place needs no
// rebuild. Properties made later by rebuildCollision take the bit from airWall_.
void Nbarrier::setAirWall(bool on) {
  if (on == airWall_) return;
  airWall_ = on;
  for (CollidePropertyBarrior* property : collideProps_) {
    if (property == nullptr) continue;
    property->flags =
        on ? (property->flags | COLLIDE_AIR_WALL) : (property->flags & ~COLLIDE_AIR_WALL);
  }
}

bool Nbarrier::isDebugVisible() { return g_bShowBarrier; }

// Works in two stages over repeated calls: a changed name requests the resource once, then each
// call polls it until it is ready. False means still waiting. With an empty name nothing is
// outstanding and the result is true at once.
bool Nbarrier::load(orvix::glrender::IRenderDevice*, const char*) {
  if (dirty_) {
    dirty_ = false;
    drawable_ = nullptr;
    loadedModel_ = true;
    if (!file_.empty()) {
      drawable_ = q5Kernel_LoadResource("CoreDrawable", file_.c_str(), true, getSortKey(), false);
      // A resource of another class counts as no model.
      if (drawable() == nullptr) drawable_ = nullptr;
      loadedModel_ = false;
    }
  }
  if (!loadedModel_) {
    CoreDrawable* model = drawable();
    if (model != nullptr && !model->checkLoaded()) return false;
    loadedModel_ = true;
    setBoundsDirty(true);
    // Forced, because wrap() reuses a filled geoms_, whose transforms would still refer to the
    // previous model's meshes.
    rebuildCollision(true);
    setLoadedFlag(true);
  }
  return true;
}

void Nbarrier::cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) {
  // Loading does not depend on g_bShowBarrier, so a hidden barrier still gets its collision.
  if (dirty_ || !loadedModel_) {
    const uint32_t start = orvix::kernel::GetTickMs();
    load(nullptr, nullptr);
    // Unsigned subtraction survives a wrap of the tick counter: a start of 0xFFFFFFF0 and an end
    // of 0x10 give 32 ms.
    orvix::kernel::loadToDeviceTicks.fetch_add(orvix::kernel::GetTickMs() - start,
                                               std::memory_order_relaxed);
  }
  collectRenderDatas(device, collector);
}

void Nbarrier::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                  RenderCollector* collector) {
  if (!g_bShowBarrier || collector == nullptr) return;
  CoreDrawable* model = drawable();
  if (model == nullptr || !model->checkLoaded()) return;
  for (size_t i = 0; i < model->renderDataCount(); ++i) {
    collector->addRenderDatas(device, 1, model->renderData(i), collector->_world,
                              *collector->getTransform(), this, nullptr, 1);
  }
}

bool Nbarrier::updateBounds() {
  if (!isLoaded()) setLoadedFlag(load(nullptr, nullptr));
  CoreDrawable* model = drawable();
  if (model == nullptr) return false;
  orvix::math::Vector3f centre;
  orvix::math::Vector3f size;
  model->getBox(centre, size);
  Box& bounds = box();
  const float c[3] = {centre.x, centre.y, centre.z};
  const float s[3] = {size.x, size.y, size.z};
  for (int axis = 0; axis < 3; ++axis) {
    bounds.center[axis] = c[axis];
    // getBox gives full edge lengths while the box keeps half of them: a size of 4 becomes an
    // extent of 2.
    bounds.extent[axis] = s[axis] * 0.5f;
  }
  return true;
}

// Without force, an unscaled barrier keeps its transforms and only has them moved; a scaled one is
// baked again on each call.
void Nbarrier::syncPhysics() { rebuildCollision(false); }

namespace {

// A name from scene data may only name a file beside the model: no empty
// name, no absolute part and no ".." component.
bool isPlainRelativePath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  size_t start = 0;
  // The bound includes size() so that the part after the last separator is tested too. For "a/..",
  // start goes 0, then 2, where ".." is refused.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") return false;
    if (part.find(':') != std::string::npos) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

void Nbarrier::writeToPGSFile() {
  if (file_.empty()) {
    orvix::kernel::LogInfo("[Nbarrier::writeToPGSFile] Nbarrier输出出错，文件名为空 \n");
    return;
  }
  CoreDrawable* model = drawable();
  if (model == nullptr || model->isOptimisedForm()) return;
  // Checked before any folder is created or file opened.
  if (!isPlainRelativePath(file_)) {
    orvix::kernel::LogError("[Nbarrier::writeToPGSFile] refused file name <%s>\n", file_.c_str());
    return;
  }
  char dir[256] = {0};
  char name[256] = {0};
  q5Kernel_GetFileDir(file_.c_str(), dir, sizeof(dir));
  q5Kernel_GetFileName(file_.c_str(), name, sizeof(name));
  // The output goes to a subfolder under the same file name, which keeps it apart from the source
  // model.
  std::string folder = std::string(dir) + "newfile/";
  q5Kernel_CreateDirectory(folder.c_str());
  const std::string path = folder + name;
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path.c_str(), 2);
  if (file == nullptr) {
    orvix::kernel::LogInfo("[Nbarrier::writeToPGSFile] Write %s 出错 \n", path.c_str());
    return;
  }
  model->writeOptimised(file);
  q5Kernel_CloseFile(file);
}

}  // namespace orvix::engine
