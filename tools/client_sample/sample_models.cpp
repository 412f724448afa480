#include "sample_models.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "orvix/engine/character/model/keyframe_model.h"
#include "orvix/engine/character/model/simple_model.h"
#include "sample_valley.h"

namespace orvix::sample {

namespace {

using math::Vector3f;

// The ground's cells along each side.
constexpr int kGroundCells = 16;

// One quad of a mesh: four corners counter-clockwise seen from the normal's
// side, with texture coordinates (0,0), (1,0), (1,1), (0,1).
void addQuad(engine::SimpleMesh& mesh, const std::array<Vector3f, 4>& corners,
             const Vector3f& normal) {
  const auto first = static_cast<uint32_t>(mesh.positions.size());
  static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    mesh.positions.push_back(corners[i]);
    mesh.normals.push_back(normal);
    mesh.texCoords1.push_back(Vector3f(kUv[i][0], kUv[i][1], 0.0f));
    mesh.texCoords2.push_back(Vector3f(kUv[i][0], kUv[i][1], 0.0f));
  }
  for (const std::array<uint32_t, 3>& corner :
       {std::array<uint32_t, 3>{0, 1, 2}, std::array<uint32_t, 3>{0, 2, 3}}) {
    engine::MeshFace face;
    for (int i = 0; i < 3; ++i)
      face.vertex[i] = face.texCoord1[i] = face.texCoord2[i] = first + corner[i];
    mesh.faces.push_back(face);
  }
}

bool parseSide(const std::string& text, float& side) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(value) || value <= 0.0 ||
      value > 100000.0)
    return false;
  side = static_cast<float>(value);
  return true;
}

}  // namespace

bool MakeSampleModel(const std::string& shape, const std::string& sideText, const std::string& skin,
                     std::vector<uint8_t>& bytes, bool keyframe) {
  bytes.clear();
  float side = 0.0f;
  if (!parseSide(sideText, side) || skin.empty()) return false;
  const float h = side / 2.0f;
  // A keyframe model is a simple model with frames: the simple form
  // writes only that part.
  engine::KeyframeModel model;
  engine::SimpleMesh mesh;
  mesh.name = shape;
  if (shape == "ground") {
    // A grid of cells rather than one quad: the fog's distance is taken at
    // the vertices, and across one quad reaching behind the camera it is
    // nowhere near the depth seen.
    const float cell = side / kGroundCells;
    for (int row = 0; row < kGroundCells; ++row)
      for (int column = 0; column < kGroundCells; ++column) {
        const float x = -h + column * cell, z = -h + row * cell;
        addQuad(mesh,
                {Vector3f(x, 0, z), Vector3f(x, 0, z + cell), Vector3f(x + cell, 0, z + cell),
                 Vector3f(x + cell, 0, z)},
                Vector3f(0, 1, 0));
      }
    model.boxCentre = Vector3f(0, 0, 0);
    model.boxSize = Vector3f(side, 0, side);
  } else if (shape == "box") {
    const float s = side;
    // Bottom on y = 0, top on y = side; each face seen from outside.
    addQuad(mesh, {Vector3f(-h, s, -h), Vector3f(-h, s, h), Vector3f(h, s, h), Vector3f(h, s, -h)},
            Vector3f(0, 1, 0));
    addQuad(mesh, {Vector3f(-h, 0, -h), Vector3f(h, 0, -h), Vector3f(h, 0, h), Vector3f(-h, 0, h)},
            Vector3f(0, -1, 0));
    addQuad(mesh, {Vector3f(-h, 0, h), Vector3f(h, 0, h), Vector3f(h, s, h), Vector3f(-h, s, h)},
            Vector3f(0, 0, 1));
    addQuad(mesh,
            {Vector3f(h, 0, -h), Vector3f(-h, 0, -h), Vector3f(-h, s, -h), Vector3f(h, s, -h)},
            Vector3f(0, 0, -1));
    addQuad(mesh, {Vector3f(h, 0, h), Vector3f(h, 0, -h), Vector3f(h, s, -h), Vector3f(h, s, h)},
            Vector3f(1, 0, 0));
    addQuad(mesh,
            {Vector3f(-h, 0, -h), Vector3f(-h, 0, h), Vector3f(-h, s, h), Vector3f(-h, s, -h)},
            Vector3f(-1, 0, 0));
    model.boxCentre = Vector3f(0, h, 0);
    model.boxSize = Vector3f(side, side, side);
  } else if (!MakeValleyShape(shape, side, mesh, model.boxCentre, model.boxSize)) {
    return false;
  }
  model.meshes.push_back(std::move(mesh));
  model.skinRefs.push_back(engine::MeshSkinRef{shape, {skin}});
  if (!keyframe) return engine::EncodeSimpleModel(model, bytes);
  model.frames = {model.meshes};
  model.actions["still"] = engine::KeyframeActionInfo{0, 0, 1, 1, 10.0f};
  return engine::EncodeKeyframeModel(model, bytes);
}

}  // namespace orvix::sample
