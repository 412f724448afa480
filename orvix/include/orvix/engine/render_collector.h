#pragma once
// The context of one render pass, which every node's collect operation
// receives: a render queue with the cameras, the current world transform,
// the view and projection matrices, the culling switches and the culling
// test of nodes, the fog and light environment, the pass's light table with
// the choice of at most four lights per batch, the projected ground decals
// and the clip rectangle. Each camera owns two: it collects into one while
// the other is drawn.
//
// The operations nodes call (cullNode, cullBox, addLight, addProjectedDecal,
// worldFor, drawUnitBox and the queue's adding operations) are virtual, so
// tests can watch a traversal through a collector of their own.
//
// Threads: the traversal (culling, adding batches, decals and lights,
// reset) runs on the main thread; applyEnvironment, worldFor,
// setLightsForEntry and getLightBySlot run where the queue is drawn.
#include <cstdint>
#include <list>
#include <vector>

#include "orvix/engine/frustum.h"
#include "orvix/engine/render_queue.h"
#include "orvix/geometry/aabb.h"
#include "orvix/glrender/light_desc.h"
#include "orvix/math/matrix44f.h"

namespace orvix::engine {

class PassCamera;

// A light of the pass's table: the device light, then its device id (-1
// while not on the device), whether it lights the current batch, its slot
// among the batch's lights (0 to 3) and its order of preference (lower
// first).
struct LightRecord : orvix::glrender::LightDesc {
  int32_t id = -1;
  bool active = false;
  int32_t slot = 0;
  float key = 0.0f;
};

// A texture projected onto the ground below a projector.
struct ProjectedDecal {
  orvix::math::Matrix44f projector;
  orvix::utils::AutoRef<RenderSkin> skin;
  orvix::utils::AutoRef<Node> node;
  std::set<RenderCallback*> callbacks;
  float intensity = 1.0f;
  // The ground rectangle the projector's unit square covers.
  float minX = 0.0f;
  float maxX = 0.0f;
  float minZ = 0.0f;
  float maxZ = 0.0f;
  // Eye-space position to texture coordinates.
  orvix::math::Matrix44f textureProjection;
  orvix::glrender::IShader* shader = nullptr;
  TexMapGroupList groups;
};

// Turns a world matrix towards the camera (billboards); filled by the
// billboard node. Until then billboard batches keep their matrix.
using FaceCameraFunction = void (*)(int type, orvix::math::Matrix44f& world,
                                    const orvix::math::Matrix44f& cameraToWorld);
void SetFaceCameraFunction(FaceCameraFunction function);

class RenderCollector : public RenderQueue, public DrawContext {
 public:
  // Results of cullNode and cullBox.
  static constexpr int kVisible = 0;
  static constexpr int kOutsideFrustum = 1;
  static constexpr int kBeyondCullDistance = 2;
  static constexpr int kCulledByObject = 4;
  // _cullFlags values.
  static constexpr uint32_t kCullWithCullCamera = 1;
  static constexpr uint32_t kCullNoFrustum = 4;
  static constexpr uint32_t kCullOwnFrustum = 8;
  static constexpr int kMaxBatchLights = 4;

  RenderCollector();
  ~RenderCollector() override { releaseCollector(); }

  // As in the queue, every virtual operation is defined here and forwards
  // to its ...Impl form, so that the class has no key function.

  // The override camera when set, else the main camera.
  PassCamera* getCamera() const;
  orvix::math::Matrix44f* getTransform() { return &_projection; }
  // The world transform to draw an entry with: its world matrix when
  // useEntryWorld, else the one it was queued under, faced to the camera,
  // mirrored or moved with the camera as its flags and the pass ask.
  virtual orvix::math::Matrix44f worldFor(const RenderQueueEntry& entry, bool useEntryWorld) const {
    return worldForImpl(entry, useEntryWorld);
  }
  // Sets the device's world transform and draws the shared unit box (corners
  // at ±0.5) with its raw streams: the shape of an occlusion test.
  virtual void drawUnitBox(orvix::glrender::IRenderDevice* device,
                           const orvix::math::Matrix44f& world) {
    drawUnitBoxImpl(device, world);
  }
  // 0 visible, 1 outside the frustum, 2 beyond its cull distance, 4 hidden
  // by the main camera's cull object.
  virtual int cullNode(Node& node) { return cullNodeImpl(node); }
  // The frustum and cull-object steps of cullNode for a box in the current
  // local space.
  virtual int cullBox(const orvix::geometry::Aabb<float>& box, Node& node) {
    return cullBoxImpl(box, node);
  }

  // A record for the caller to fill, first in the table when atFront.
  // Owned by the collector; valid until the next addLight.
  virtual LightRecord* addLight(bool atFront, float key) { return addLightImpl(atFront, key); }
  // The active record with that slot, else light A when it holds it.
  const LightRecord* getLightBySlot(int slot) const;
  // Fog, ambient and lights to the device before the queue is drawn.
  void applyEnvironment(orvix::glrender::IRenderDevice* device);
  // Chooses, and with fixedFunction switches on, the lights of one batch.
  void setLightsForEntry(orvix::glrender::IRenderDevice* device, const RenderQueueEntry& entry,
                         bool useEntryWorld, bool fixedFunction);

  // Queues a ground decal; false (logged) for a projector that cannot be
  // inverted, whose texture coordinates would be meaningless.
  virtual bool addProjectedDecal(orvix::glrender::IRenderDevice* device,
                                 const orvix::math::Matrix44f& projector, RenderSkin* skin,
                                 Node* node) {
    return addProjectedDecalImpl(device, projector, skin, node);
  }
  // Whether a decal reaches a batch queued under queuedWorld.
  static bool decalTouches(const ProjectedDecal& decal, RenderDatas& renderDatas,
                           const orvix::math::Matrix44f& queuedWorld);
  // Start of a collection: the queue cleared and the per-frame state reset.
  void reset();

  // The draw context of the pass.
  const orvix::math::Matrix44f* viewMatrix() const override { return &_view; }
  const orvix::math::Matrix44f* inverseViewMatrix() const override { return &_inverseView; }
  const orvix::glrender::LightDesc* light(int slot) const override { return getLightBySlot(slot); }
  // Every operation that writes the light table or chooses the lights of a
  // batch (addLight, reset, applyEnvironment, setLightsForEntry) gives the
  // slots it may change new stamps. A record that addLight hands out is
  // filled before the queue is drawn, and applyEnvironment marks every slot
  // again then.
  const uint64_t* lightStamps() const override { return _lightStamps; }
  bool fog(float* color4, float* start, float* end, float* density) const override {
    return fogImpl(color4, start, end, density);
  }
  uint32_t ambient() const override { return ambientImpl(); }
  float environmentValue(int index) const override {
    return index == 0 ? _envValue1 : (index == 1 ? _envValue2 : 0.0f);
  }

  orvix::math::Matrix44f worldForImpl(const RenderQueueEntry& entry, bool useEntryWorld) const;
  void drawUnitBoxImpl(orvix::glrender::IRenderDevice* device, const orvix::math::Matrix44f& world);
  int cullNodeImpl(Node& node);
  int cullBoxImpl(const orvix::geometry::Aabb<float>& box, Node& node);
  LightRecord* addLightImpl(bool atFront, float key);
  bool addProjectedDecalImpl(orvix::glrender::IRenderDevice* device,
                             const orvix::math::Matrix44f& projector, RenderSkin* skin, Node* node);
  bool fogImpl(float* color4, float* start, float* end, float* density) const;
  uint32_t ambientImpl() const;
  const float* environmentVector() const override { return _envVector; }

  orvix::math::Matrix44f _world;
  PassCamera* _mainCamera = nullptr;
  PassCamera* _overrideCamera = nullptr;
  PassCamera* _cullCamera = nullptr;
  PassCamera* _cullCamera2 = nullptr;
  Frustum _frustum;
  // The portal the pass collects through: a stamp of the sector walk (0
  // for none), with its frustum in _frustum (carried into local spaces by
  // transform nodes while kCullOwnFrustum is set, else in world space).
  uint32_t _portalStamp = 0;
  uint32_t _layerMask = 0;
  uint32_t _cullFlags = 0;
  int32_t _frustumResult = 0;
  float _cullMargin = 0.0f;
  std::vector<LightRecord> _lights;
  uint32_t _lightCount = 0;
  float _ambient[3] = {1.0f, 1.0f, 1.0f};
  float _lightAColor[3] = {0.5f, 0.8f, 0.8f};
  float _lightBColor[3] = {1.0f, 1.0f, 0.5f};
  float _lightASpecular[3] = {0.0f, 0.0f, 0.0f};
  float _lightBSpecular[3] = {0.0f, 0.0f, 0.0f};
  LightRecord _lightA;
  LightRecord _lightB;
  float _lightADirection[3] = {1.0f, 0.0f, 0.0f};
  float _lightBDirection[3] = {1.0f, 0.0f, 0.0f};
  float _fogStart = 200.0f;
  float _fogEnd = 400.0f;  // also the far-material distance
  float _fogColor[3] = {1.0f, 1.0f, 1.0f};
  float _envVector[3] = {1.0f, 0.0f, 0.0f};
  float _envValue1 = 0.5f;
  float _envValue2 = 1.0f;
  bool _jitterFlag = false;
  bool _jitterOn = false;
  float _jitterX = 0.0f;
  float _jitterY = 0.0f;
  orvix::math::Matrix44f _view;
  orvix::math::Matrix44f _projection;
  orvix::math::Matrix44f _inverseView;
  orvix::math::Matrix44f _mirror;
  orvix::math::Matrix44f _extraMatrix;
  int32_t _cameraRelative = 0;
  int32_t _billboard = 0;
  int32_t _billboard2 = 0;
  int32_t _billboard3 = 0;
  float _priorityBias = 0.0f;
  std::list<ProjectedDecal> _decals;
  int32_t _clipRect[4] = {1, 0, 0, 0};
  int32_t _hudRect[4] = {1, 0, 0, 0};
  // The camera's viewport when the pass was collected: the draw sets it,
  // so a resize on the main thread reaches the next collected frame and not
  // the one being drawn.
  int32_t _viewport[4] = {1, 0, 0, 0};
  // The camera's near plane when the pass was collected, for the draw's
  // occlusion tests: a level change on the main thread sets the camera's
  // own for the next frame.
  float _nearPlane = 0.0f;

 private:
  // New stamps for the light slots of the mask (bit k: slot k).
  void lightsChanged(uint32_t slots);
  // What getLightBySlot answers for slots 0 to 7.
  void slotLights(const LightRecord* out[8]) const;
  // setLightsForEntry's choice, without the stamps.
  void chooseLightsForEntry(orvix::glrender::IRenderDevice* device, const RenderQueueEntry& entry,
                            bool useEntryWorld, bool fixedFunction);

  uint64_t _lightStamps[8] = {};
  void releaseCollector();
  int frustumTest(const orvix::geometry::Aabb<float>& box);
  float cullDistanceMargin(Node& node, bool& beyond);
};

}  // namespace orvix::engine
