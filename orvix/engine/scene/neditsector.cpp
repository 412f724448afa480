// The editor's sector node (its contents built from its scene file on the
// first visit, dropped and built again from the kept document) and portal
// node (its box and its geometry in world space).
#include "orvix/engine/neditsector.h"

#include <atomic>
#include <cctype>
#include <memory>

#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/data_names.h"

namespace orvix::engine {

using orvix::math::Vector3f;

// ---- Neditsector ------------------------------------------------------------

void Neditsector::setFile(const std::string& file) {
  if (file == file_) return;
  file_ = file;
  fileChanged_ = true;
}

bool Neditsector::load(orvix::glrender::IRenderDevice* device, const char*) {
  // A name that gives no scene file leaves no resource behind, so that no
  // later visit builds the file named before.
  if (fileChanged_) {
    fileChanged_ = false;
    clear();
    if (file_.empty()) {
      dropScene();
      return true;
    }
    // Lowered as the resource loader lowers the paths it shares resources by.
    for (char& c : file_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (file_.find('.') == std::string::npos) {
      orvix::kernel::LogError("[Neditsector::loadResource]load %s faild.\r\n.", file_.c_str());
      dropScene();
      return true;
    }
    // The name comes with the level's data: it may not climb out of the
    // virtual tree or name a root of the host.
    if (!orvix::kernel::IsSafeDataFileName(file_)) {
      orvix::kernel::LogError("[Neditsector::loadResource]file name %s refused.\r\n",
                              file_.c_str());
      dropScene();
      return true;
    }
    scene_ = orvix::utils::AutoRef<SceneResource>(
        q5Kernel_LoadResource("SceneResource", file_.c_str(), true, 0, false));
  }
  if (!scene_) return true;
  // The stamp is the loader's until the resource is ready: read after.
  if (!scene_->checkLoaded()) return false;
  if (scene_->loadStamp() == builtStamp_) return true;
  builtStamp_ = scene_->loadStamp();
  // Held for the build: a node of the file may drop other references.
  orvix::utils::AutoRef<SceneResource> scene = scene_;
  SceneIO::instance().loadChildren(device, &scene->document(), scene->getPath(), this);
  setLoadedFlag(true);
  if (updateBounds()) setBoundsDirty(false);
  return true;
}

void Neditsector::cullAndCollect(orvix::glrender::IRenderDevice* device,
                                 RenderCollector* collector) {
  if (!isLoaded()) {
    // The load's time joins the frame's upload time once: uploads that the
    // resource counted itself meanwhile are not counted again.
    orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
    std::atomic<uint32_t>& spent = orvix::kernel::loadToDeviceTicks;
    const uint32_t start = loader.tick();
    const uint32_t counted = spent.load(std::memory_order_relaxed);
    setLoadedFlag(load(device, nullptr));
    const uint32_t elapsed = loader.tick() - start;
    const uint32_t countedMeanwhile = spent.load(std::memory_order_relaxed) - counted;
    if (elapsed > countedMeanwhile)
      spent.fetch_add(elapsed - countedMeanwhile, std::memory_order_relaxed);
  }
  Group::cullAndCollect(device, collector);
}

bool Neditsector::updateBounds() {
  if (!isLoaded()) {
    Node::updateBounds();
    return false;
  }
  return Group::updateBounds();
}

void Neditsector::unload() {
  setLoadedFlag(false);
  builtStamp_ = 0;
  clear();
}

Neditsector::Neditsector_ScriptInterface& Neditsector::Neditsector_ScriptInterface::instance() {
  static Neditsector_ScriptInterface table;
  return table;
}

Neditsector::Neditsector_ScriptInterface::Neditsector_ScriptInterface()
    : ScriptInterfaceTable(&Group::Group_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  add(std::make_unique<PersistentAttribAccessor<Neditsector, std::string>>(
      "file", nullptr, &Neditsector::setFile, &Neditsector::getFile, std::string()));
  add(std::make_unique<PersistentAttribAccessor<Neditsector, std::string>>(
      "collidefile", nullptr, &Neditsector::setCollideFile, &Neditsector::getCollideFile,
      std::string()));
}

// ---- Neditportal ------------------------------------------------------------

bool Neditportal::load(orvix::glrender::IRenderDevice*, const char*) {
  if (portalLoaded_) return true;
  setCullDistance(-1.0f);
  portalLoaded_ = true;
  return true;
}

bool Neditportal::updateBounds() {
  Box& bounds = box();
  const float centre[3] = {0.0f, 0.0f, -0.25f};
  const float half[3] = {1.0f, 1.0f, 0.5f};
  for (int axis = 0; axis < 3; ++axis) {
    bounds.center[axis] = centre[axis];
    bounds.extent[axis] = half[axis];
  }
  return true;
}

void Neditportal::getPortalGeometry(Vector3f corners[4], Vector3f& direction) const {
  const Matrix44& world = getWorldMatrix();
  const Vector3f square[4] = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
  for (int i = 0; i < 4; ++i) Matrix44::TransformPoint(corners[i], world, square[i]);
  Matrix44::transformPoint(direction, world, Vector3f(0.0f, 0.0f, -1.0f));
}

Neditportal::Neditportal_ScriptInterface& Neditportal::Neditportal_ScriptInterface::instance() {
  static Neditportal_ScriptInterface table;
  return table;
}

Neditportal::Neditportal_ScriptInterface::Neditportal_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  add(std::make_unique<PersistentAttribAccessor<Neditportal, std::string>>(
      "SourceSectorName", "Source Sector Name", &Neditportal::setSourceSectorName,
      &Neditportal::getSourceSectorName, std::string()));
  add(std::make_unique<PersistentAttribAccessor<Neditportal, std::string>>(
      "DestSectorName", "Dest Sector Name", &Neditportal::setDestSectorName,
      &Neditportal::getDestSectorName, std::string()));
}

}  // namespace orvix::engine
