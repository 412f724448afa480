// Region collision: the lazily built model mesh, its box and the point test.
#include "orvix/engine/environment/region_collision.h"

#include <ode/ode.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "orvix/engine/collide_ray.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/geom_handle.h"
#include "orvix/kernel/attrib_text.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"

namespace orvix::engine {

namespace {

constexpr int kRegionContacts = 64;
// A point this close to the box centre is the centre.
constexpr float kCentreRadius = 1e-6f;

// The ray from origin along direction (not zero) for length against the
// geom; the number of contacts.
int castRay(const float origin[3], const float direction[3], float length, dGeomID target,
            dContactGeom* contacts) {
  GeomHandle ray(GeomHandle::Ray{length});
  if (ray.geom == nullptr) return 0;
  ray.setRay(origin[0], origin[1], origin[2], direction[0], direction[1], direction[2]);
  return dCollide(ray.geom, target, kRegionContacts, contacts, sizeof(dContactGeom));
}

// True the first time a file is named: regions that share a model file
// report its extra meshes once. Regions are read on the level loader's
// thread too.
bool firstNoteOf(const std::string& file) {
  static std::mutex lock;
  static std::set<std::string> noted;
  std::lock_guard<std::mutex> hold(lock);
  return noted.insert(file).second;
}

}  // namespace

RegionCollisionModel::RegionCollisionModel() {
  for (int i = 0; i < 16; ++i) matrix_[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

RegionCollisionModel::~RegionCollisionModel() { dropMesh(); }

void RegionCollisionModel::dropMesh() { object_.reset(); }

void RegionCollisionModel::dropMeshAndBox() {
  dropMesh();
  std::fill(boxCentre_, boxCentre_ + 3, 0.0f);
  std::fill(boxHalfExtent_, boxHalfExtent_ + 3, 0.0f);
}

void RegionCollisionModel::setModelFile(const std::string& file) { file_ = file; }

void RegionCollisionModel::setMatrix(const float matrix[16]) {
  std::copy(matrix, matrix + 16, matrix_);
}

bool RegionCollisionModel::read(const TiXmlElement* element) {
  if (element != nullptr) {
    if (const char* soup = element->Attribute("polygonsoup")) file_ = soup;
    if (const char* text = element->Attribute("matrix")) {
      orvix::kernel::AttribValue value{orvix::kernel::AttribMat44()};
      // The reader refuses a placement that is not finite, which would give
      // the region a box without order: the model keeps the matrix it had.
      if (orvix::kernel::AttribScalarFromText(text, value))
        setMatrix(value.get<orvix::kernel::AttribMat44>()->m);
      else
        orvix::kernel::LogError(
            "[RegionCollisionModel::load]matrix of %s is not 128 hexadecimal digits of finite "
            "numbers; the matrix is kept.\r\n",
            file_.c_str());
    }
  }
  dirty_ = true;
  return true;
}

bool RegionCollisionModel::load(TiXmlElement* element) {
  read(element);
  rebuild();
  return true;
}

dGeomID RegionCollisionModel::takeModel() {
  if (!file_.empty()) {
    model_ = orvix::kernel::ResLoader::instance().Load("CoreDrawable", "", file_.c_str(), false, 0,
                                                       true);
  } else {
    model_.reset();
  }
  return model_ && model_->checkLoaded() ? static_cast<dGeomID>(model_->collisionGeometry(0))
                                         : nullptr;
}

bool RegionCollisionModel::placeBox(float boxCentre[3], float boxHalfExtent[3]) const {
  orvix::math::Vector3f centre, size;
  model_->getBox(centre, size);
  // The box around the eight corners of the model's box as placed.
  float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
  for (int corner = 0; corner < 8; ++corner) {
    const float p[3] = {centre.x + ((corner & 1) ? 0.5f : -0.5f) * size.x,
                        centre.y + ((corner & 2) ? 0.5f : -0.5f) * size.y,
                        centre.z + ((corner & 4) ? 0.5f : -0.5f) * size.z};
    for (int row = 0; row < 3; ++row) {
      const float* m = matrix_ + row * 4;
      const float v = m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3];
      low[row] = std::min(low[row], v);
      high[row] = std::max(high[row], v);
    }
  }
  for (int axis = 0; axis < 3; ++axis) {
    boxCentre[axis] = (low[axis] + high[axis]) / 2;
    boxHalfExtent[axis] = (high[axis] - low[axis]) / 2;
  }
  const bool finite =
      orvix::kernel::AllFiniteFloats({boxCentre[0], boxCentre[1], boxCentre[2], boxHalfExtent[0],
                                      boxHalfExtent[1], boxHalfExtent[2]});
  // A placement so large that the box leaves the float range would give
  // the region a box without order: no mesh test, as for a missing model.
  if (!finite)
    orvix::kernel::LogError("[RegionCollisionModel::rebuild]%s: placed box is not finite.\r\n",
                            file_.c_str());
  return finite;
}

bool RegionCollisionModel::placedModelBox(float centre[3], float halfExtent[3]) {
  return takeModel() != nullptr && placeBox(centre, halfExtent);
}

void RegionCollisionModel::rebuild() {
  if (!dirty_) return;
  dirty_ = false;
  const dGeomID mesh = takeModel();
  if (mesh == nullptr) {
    dropMeshAndBox();
    return;
  }
  if (model_->renderDataCount() > 1 && firstNoteOf(file_))
    orvix::kernel::LogInfo("[RegionCollisionModel::rebuild]%s: %d meshes, the first one tests.\r\n",
                           file_.c_str(), static_cast<int>(model_->renderDataCount()));
  try {
    object_ = std::make_unique<GeomHandle>(GeomHandle::wrapInTransform(mesh, nullptr));
    if (!SetGeomTransform(object_.get(), matrix_) || !placeBox(boxCentre_, boxHalfExtent_)) {
      dropMeshAndBox();
      return;
    }
    orvix::math::Vector3f centre, size;
    model_->getBox(centre, size);
    // The centre test, in model space against the mesh itself: the ray
    // reaches past the model whatever its place (its whole diagonal + 1).
    // It leans off the x axis a little: from the centre of a box-like model
    // the axis meets a face exactly on the edge between its two triangles,
    // which the mesh collider misses when the ray leaves the face's back.
    const float origin[3] = {centre.x, centre.y, centre.z};
    const float along[3] = {1, 0.0123f, 0.0071f};
    const float reach = std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z) + 1.0f;
    dContactGeom contacts[kRegionContacts];
    const int n = castRay(origin, along, reach, mesh, contacts);
    if (n > 0) {
      int nearest = 0;
      for (int i = 1; i < n; ++i)
        if (contacts[i].depth < contacts[nearest].depth) nearest = i;
      if (contacts[nearest].normal[0] > 0) centreInside_ = true;
    }
  } catch (const OdeCheckFailed&) {
    dropMeshAndBox();  // already logged: the box alone decides
  }
}

bool RegionCollisionModel::testPoint(const float point[3], float* distance) {
  if (object_ == nullptr) return true;
  const float d[3] = {point[0] - boxCentre_[0], point[1] - boxCentre_[1], point[2] - boxCentre_[2]};
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // At the centre there is no direction to cast along: the centre's answer.
  if (!(length >= kCentreRadius)) {
    if (distance != nullptr) *distance = 0;
    return centreInside_;
  }
  dContactGeom contacts[kRegionContacts];
  int n = 0;
  try {
    n = castRay(boxCentre_, d, length, object_->geom, contacts);
  } catch (const OdeCheckFailed&) {
    n = 0;  // already logged; judged as crossing nothing
  }
  if (n <= 0) {
    if (distance != nullptr) *distance = 0;
    return centreInside_;
  }
  int last = 0;
  for (int i = 1; i < n; ++i)
    if (contacts[i].depth > contacts[last].depth) last = i;
  if (distance != nullptr) *distance = length - static_cast<float>(contacts[last].depth);
  const dReal* normal = contacts[last].normal;
  return d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2] < 0;
}

void CRegionCollision::takeModelBox() const {
  const float* c = model_.boxCentre();
  const float* h = model_.boxHalfExtent();
  const float low[3] = {c[0] - h[0], c[1] - h[1], c[2] - h[2]};
  const float high[3] = {c[0] + h[0], c[1] + h[1], c[2] + h[2]};
  // The box is the region's own state, kept up to date by the const test.
  const_cast<CRegionCollision*>(this)->setBox(low, high);
}

bool CRegionCollision::init(TiXmlElement* element) {
  if (!CRegion::init(element)) return false;
  model_.load(element);
  if (model_.hasMesh()) takeModelBox();
  return true;
}

bool CRegionCollision::getDistance(const float point[3], float* distance) const {
  if (model_.dirty()) {
    model_.rebuild();
    if (model_.hasMesh()) takeModelBox();
  }
  if (!CRegion::getDistance(point, distance)) return false;
  return model_.testPoint(point, distance);
}

}  // namespace orvix::engine
