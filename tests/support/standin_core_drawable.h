#pragma once
// A stand-in for the static model resource "CoreDrawable": the models are
// defined in code by file name (meshes of positions, normals and 16-bit
// indices), each mesh gets its render data and one ODE triangle mesh that
// the model owns (none for a mesh whose indices form no triangle list), and the test decides when a
// model is ready and whether it counts as read from its optimised form. Writing the optimised form
// writes "OPT_PGS" and the mesh count.
#include <ode/ode.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/core_drawable.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/object_factory.h"

namespace orvix::test {

struct StandInMesh {
  std::vector<orvix::math::Vector3f> positions;
  std::vector<orvix::math::Vector3f> normals;
  std::vector<uint16_t> indices;
};

struct StandInModel {
  std::vector<StandInMesh> meshes;
  bool ready = true;
  bool optimised = false;
  int loads = 0;  // models made under the name
  // When set, handed out as every mesh's collision geometry in place of the
  // model's own (the test owns it).
  dGeomID collisionStandIn = nullptr;
};

inline std::map<std::string, StandInModel>& standInModels() {
  static std::map<std::string, StandInModel> models;
  return models;
}

// A name as the resource loader keys it: lower case.
inline std::string standInKey(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// Forgets every model, after the resources released by the test have left
// the kernel's cache of released resources (which would hand them out again
// by name).
inline void clearStandInModels() {
  const int32_t capacity = orvix::kernel::q5Resource::cacheCapacity();
  orvix::kernel::q5Resource::clearCache();
  orvix::kernel::q5Resource::setCacheSize(capacity);
  standInModels().clear();
}

inline StandInModel& defineStandInModel(const std::string& name, std::vector<StandInMesh> meshes) {
  StandInModel& model = standInModels()[standInKey(name)];
  model = StandInModel();
  model.meshes = std::move(meshes);
  return model;
}

// A wall of width w and height h in the plane z = 0, from x = -w/2 to w/2
// and y = 0 to h: two triangles facing +z.
inline StandInMesh standInWall(float width, float height) {
  StandInMesh mesh;
  const float x = width * 0.5f;
  mesh.positions = {{-x, 0, 0}, {x, 0, 0}, {x, height, 0}, {-x, height, 0}};
  mesh.normals.assign(4, orvix::math::Vector3f(0, 0, 1));
  mesh.indices = {0, 1, 2, 0, 2, 3};
  return mesh;
}

class StandInCoreDrawable : public orvix::engine::CoreDrawable {
 public:
  ~StandInCoreDrawable() override {
    for (size_t i = 0; i < geoms_.size(); ++i) {
      if (geoms_[i] != nullptr) dGeomDestroy(geoms_[i]);
      if (data_[i] != nullptr) dGeomTriMeshDataDestroy(data_[i]);
    }
  }
  bool openSource() override {
    auto& models = standInModels();
    const std::string name = standInKey(getFileName());
    for (auto& [key, model] : models) {
      if (name.size() < key.size() || name.compare(name.size() - key.size(), key.size(), key) != 0)
        continue;
      model_ = &model;
      ++model.loads;
      for (const StandInMesh& mesh : model.meshes) {
        auto data = std::make_unique<orvix::engine::RenderDatas>();
        data->addPositions(mesh.positions.data(), static_cast<uint32_t>(mesh.positions.size()));
        if (!mesh.normals.empty())
          data->addNormals(mesh.normals.data(), static_cast<uint32_t>(mesh.normals.size()));
        if (!mesh.indices.empty())
          data->addIndices(mesh.indices.data(), static_cast<uint32_t>(mesh.indices.size()));
        data->_streamFlags = orvix::engine::RenderDatas::kPositionFlag |
                             (mesh.normals.empty() ? 0u : orvix::engine::RenderDatas::kNormalFlag);
        data->_indexed = !mesh.indices.empty();
        data->_primitiveCount = static_cast<uint32_t>(
            (mesh.indices.empty() ? mesh.positions.size() : mesh.indices.size()) / 3);
        renderDatas_.push_back(std::move(data));
        indices_.emplace_back(mesh.indices.begin(), mesh.indices.end());
        bool triangles = !mesh.indices.empty() && mesh.indices.size() % 3 == 0;
        for (uint16_t index : mesh.indices) triangles = triangles && index < mesh.positions.size();
        if (!triangles) {  // no collision mesh of its own
          data_.push_back(nullptr);
          geoms_.push_back(nullptr);
          continue;
        }
        // As the model resource does: the library's allocator is in place
        // before its first geometry, which it frees later through that
        // allocator.
        orvix::engine::startCollisionLibrary();
        dTriMeshDataID tri = dGeomTriMeshDataCreate();
        dGeomTriMeshDataBuildSingle(tri, renderDatas_.back()->_positions.data(), 12,
                                    static_cast<int>(mesh.positions.size()), indices_.back().data(),
                                    static_cast<int>(mesh.indices.size()), 3 * sizeof(dTriIndex));
        data_.push_back(tri);
        geoms_.push_back(dCreateTriMesh(nullptr, tri, nullptr, nullptr, nullptr));
      }
      return true;
    }
    return false;
  }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override { return true; }
  bool checkLoaded() override { return model_ != nullptr && model_->ready; }

  size_t renderDataCount() const override { return renderDatas_.size(); }
  orvix::engine::RenderDatas* renderData(size_t index) override {
    return index < renderDatas_.size() ? renderDatas_[index].get() : nullptr;
  }
  void* collisionGeometry(size_t index) override {
    if (index < geoms_.size() && model_->collisionStandIn != nullptr)
      return model_->collisionStandIn;
    return index < geoms_.size() ? geoms_[index] : nullptr;
  }
  void getBox(orvix::math::Vector3f& centre, orvix::math::Vector3f& size) override {
    orvix::math::Vector3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
    for (const auto& data : renderDatas_)
      for (const auto& p : data->_positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
    centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    size = {high.x - low.x, high.y - low.y, high.z - low.z};
  }
  bool isOptimisedForm() override { return model_ != nullptr && model_->optimised; }
  bool writeOptimised(orvix::kernel::q5File* file) override {
    const std::string text = "OPT_PGS " + std::to_string(renderDatas_.size());
    return q5Kernel_WriteFile(file, text.data(), static_cast<uint32_t>(text.size())) == text.size();
  }

 private:
  StandInModel* model_ = nullptr;
  std::vector<std::unique_ptr<orvix::engine::RenderDatas>> renderDatas_;
  std::vector<std::vector<dTriIndex>> indices_;
  std::vector<dTriMeshDataID> data_;
  std::vector<dGeomID> geoms_;
};

// Adds a closed box of outward-facing triangles to the mesh.
inline void addStandInClosedBox(StandInMesh& mesh, orvix::math::Vector3f low,
                                orvix::math::Vector3f high) {
  const orvix::math::Vector3f c((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
  const orvix::math::Vector3f h((high.x - low.x) / 2, (high.y - low.y) / 2, (high.z - low.z) / 2);
  // Outward normal n and tangents u, v with u x v = n.
  const int faces[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  const float sign[6] = {1, -1, 1, -1, 1, -1};
  for (int f = 0; f < 6; ++f) {
    const int n = faces[f][0], u = faces[f][1], v = faces[f][2];
    const uint16_t first = static_cast<uint16_t>(mesh.positions.size());
    for (int corner = 0; corner < 4; ++corner) {
      const float a = (corner == 1 || corner == 2) ? 1.0f : -1.0f;  // along u
      const float b = (corner >= 2) ? 1.0f : -1.0f;                 // along v
      float p[3] = {c.x, c.y, c.z};
      const float half[3] = {h.x, h.y, h.z};
      p[n] += sign[f] * half[n];
      p[u] += a * half[u];
      p[v] += b * half[v];
      mesh.positions.emplace_back(p[0], p[1], p[2]);
      float normal[3] = {0, 0, 0};
      normal[n] = sign[f];
      mesh.normals.emplace_back(normal[0], normal[1], normal[2]);
    }
    // Corners 0 (-u -v), 1 (+u -v), 2 (+u +v), 3 (-u +v): counter-clockwise
    // seen from outside, since u x v points out.
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (uint16_t i : quad) mesh.indices.push_back(static_cast<uint16_t>(first + i));
  }
}

// Puts the stand-in in place of whatever class "CoreDrawable" names (the
// factory keeps a name's first class, so a program's earlier test may have
// registered the engine's own model). A test that puts it in place calls
// removeStandInCoreDrawable at its end, so that a later test meets the
// engine's class again.
inline void registerStandInCoreDrawable() {
  q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("CoreDrawable");
  q5Kernel_RegisterObjectType("CoreDrawable",
                              &orvix::engine::createEngineObject<StandInCoreDrawable>,
                              &orvix::engine::destroyEngineObject<StandInCoreDrawable>,
                              &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
}

// Takes the stand-in away; the engine's model class takes the name again
// when its table holds one, as its registration of the table would give.
inline void removeStandInCoreDrawable() {
  q5Kernel_GetKernelServer()->GetFactory()->UnregisterObjectType("CoreDrawable");
  const orvix::engine::EngineClassEntry entry =
      orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("CoreDrawable"));
  if (entry.create != nullptr)
    q5Kernel_RegisterObjectType("CoreDrawable", entry.create, entry.destroy, entry.typeId);
}

}  // namespace orvix::test
