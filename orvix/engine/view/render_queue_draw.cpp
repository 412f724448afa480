// Drawing the render queue: the frame's order of buckets and doodads, the
// view modes (own view, top-down orthographic, jitter), each bucket's
// lists with the moved clip plane, the occlusion batch and the outline
// pass, the per-entry filters (outline, occlusion, scissor) and the decal
// pass over the main scene.
#include <cmath>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/node.h"
#include "orvix/engine/occlusion_frame.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/occlusion_query.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::math::Matrix44f;
namespace gl = orvix::glrender;

namespace {

// The view behind the screen-space batches is the identity; cleared at the
// start of every draw. One drawing thread at a time uses it.
bool g_identityView = false;

// How far decals are pulled towards the camera: as a depth bias where the
// device's bias moves polygons, else as a polygon offset (slope factor).
constexpr float kDecalDepthBias = -0.00025f;
constexpr float kDecalPolygonOffset = -1.0f;

// The top-down orthographic projection: 400 units each way around the eye.
Matrix44f topDownProjection() {
  Matrix44f out;
  out.Zero();
  float* m = out.data();
  // 0.0025 is 1/400, so a point 400 units to the side of the eye lands at 1, the edge of the view.
  m[0] = 0.0025f;
  m[5] = 0.0025f;
  // These two terms map view depth to the range 0 to 1 between 0.1 and 500 units in front of the
  // eye: z = -0.1 gives 0.00020004 - 0.00020004 = 0, and z = -500 gives 1.0002 - 0.0002 = 1. With
  // the eye lifted 400 units, the range ends 100 units below the camera's own height.
  m[10] = -0.0020004f;
  m[11] = -0.00020004f;
  m[15] = 1.0f;
  return out;
}

// The sorted lists visit the pool's entries out of memory order, so each
// entry's first read waits for memory: the entry a few places ahead is
// fetched while this one draws.
constexpr size_t kFetchAhead = 4;
void fetchEntry(const RenderQueueEntry* entry) {
  const char* bytes = reinterpret_cast<const char*>(entry);
  // One prefetch per 64 bytes covers an entry larger than that step. It is only a hint and changes
  // no data.
  for (size_t offset = 0; offset < sizeof(RenderQueueEntry); offset += 64)
    __builtin_prefetch(bytes + offset);
}

}  // namespace

// The pushes nest as own view, top-down view with its projection, then jitter, and the pops must
// run in the reverse order. Buckets 0 and 1 and the decals draw inside all three; buckets 2 to 4
// draw after the jitter and top-down matrices are popped, so at most the own view still applies to
// them.
void RenderQueue::draw(IRenderDevice* device) {
  if (device == nullptr) return;
  g_identityView = false;
  forgetApplied();
  RenderCollector* owner = _owner;
  if (_useOwnView) {
    device->PushMatrix(gl::TRANSFORM_CAMERA);
    device->SetTransform(gl::TRANSFORM_CAMERA, _ownView.data());
  }
  const bool topDown = _topDownOrtho;
  if (topDown) {
    device->PushMatrix(gl::TRANSFORM_CAMERA);
    Matrix44f current;
    // Read back from the device rather than from the owner, so an own view set just above is the
    // one looked at from the top. Elements 3, 7 and 11 hold the eye's position. The negated third
    // column, flattened to y = 0, becomes the up vector, so the camera's heading points up on the
    // screen.
    device->GetTransform(gl::TRANSFORM_CAMERA, current.data());
    const float* m = current.data();
    Matrix44f above;
    above.MakeLookAt(m[3], m[7] + 400.0f, m[11], m[3], 0.0f, m[11], -m[2], 0.0f, -m[10]);
    device->SetTransform(gl::TRANSFORM_CAMERA, above.data());
    device->PushMatrix(gl::TRANSFORM_PROJECTION);
    const Matrix44f projection = topDownProjection();
    device->SetTransform(gl::TRANSFORM_PROJECTION, projection.data());
  }
  const bool jitter = owner != nullptr && owner->_jitterOn;
  if (jitter) {
    Matrix44f shift;
    shift.MakeTranslation(owner->_jitterX * 0.1f, owner->_jitterY * 0.1f, 0.0f);
    Matrix44f shifted;
    Matrix44f::Multiply(shifted, owner->_view, shift);
    device->PushMatrix(gl::TRANSFORM_CAMERA);
    device->SetTransform(gl::TRANSFORM_CAMERA, shifted.data());
    // The owner's view has to carry the shift too: setEntryTransforms and drawOcclusionQueries
    // reload the camera from it after a screen-space batch, and an unshifted view would make later
    // batches jump against earlier ones. The inverse is recomputed so that the pair stays
    // consistent.
    owner->_view = shifted;
    owner->_inverseView = shifted;
    owner->_inverseView.invert();
  }
  device->EnableClipping(true, false);
  PostEffectSteps* postEffects = nullptr;
  if (owner != nullptr && owner->_layerMask == 0) {
    postEffects = GetPostEffects(owner->_mainCamera);
    if (postEffects != nullptr) postEffects->beginFrame(owner);
  }
  if (_doodads) _doodads->draw(device, 1, false);
  drawBucket(device, 0, drawKey(0));
  drawBucket(device, 1, drawKey(1));
  // Decals redraw geometry of bucket 1, so they come after it and before the pops below, while the
  // camera it was drawn with is still on the device.
  drawDecals(device);
  if (_doodads) _doodads->draw(device, 1, true);
  if (jitter) device->PopMatrix(gl::TRANSFORM_CAMERA);
  if (topDown) {
    device->PopMatrix(gl::TRANSFORM_PROJECTION);
    device->PopMatrix(gl::TRANSFORM_CAMERA);
  }
  if (postEffects != nullptr) postEffects->afterOpaque(device);
  if (_doodads) {
    _doodads->draw(device, 3, false);
    _doodads->draw(device, 3, true);
  }
  drawBucket(device, 2, drawKey(2));
  drawBucket(device, 3, drawKey(3));
  drawBucket(device, 4, drawKey(4));
  static const int kNoScissor[4] = {0, 0, 0, 0};
  // drawEntry sets scissor rectangles and never takes them back, so the last one is cleared here,
  // after the last bucket.
  device->SetScissorRect(kNoScissor);
  if (_useOwnView) device->PopMatrix(gl::TRANSFORM_CAMERA);
}

// g_identityView records which camera is on the device, so a run of screen-space entries sets the
// identities once. For two screen-space entries and then a world one, the first sets world and
// camera, the second only its projection, and the third reloads the owner's view and sets its own
// world. Code that changes the camera in between must keep the flag in step.
void RenderQueue::setEntryTransforms(IRenderDevice* device, RenderQueueEntry& entry) {
  static const Matrix44f kIdentity;
  if (entry.renderDatas != nullptr && entry.renderDatas->_screenSpace) {
    if (!g_identityView) {
      g_identityView = true;
      device->SetTransform(gl::TRANSFORM_WORLD, kIdentity.data());
      device->SetTransform(gl::TRANSFORM_CAMERA, kIdentity.data());
    }
  } else {
    if (g_identityView) {
      g_identityView = false;
      if (_owner != nullptr) device->SetTransform(gl::TRANSFORM_CAMERA, _owner->_view.data());
    }
    const Matrix44f world = _owner != nullptr ? _owner->worldFor(entry, true) : entry.world;
    device->SetTransform(gl::TRANSFORM_WORLD, world.data());
  }
  device->SetTransform(gl::TRANSFORM_PROJECTION, entry.projection.data());
}

void RenderQueue::drawEntryList(IRenderDevice* device, const std::vector<RenderQueueEntry*>& list,
                                uint32_t key) {
  // Each list starts after steps that may set states (hooks, doodads, the
  // occlusion batch, decals).
  forgetApplied();
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + kFetchAhead < list.size()) fetchEntry(list[i + kFetchAhead]);
    drawEntry(*list[i], device, key);
  }
}

void RenderQueue::drawStateList(IRenderDevice* device, RenderBucket& bucket, uint32_t key) {
  // Sorting puts entries with like state next to each other, which lets drawWithPass skip applying
  // a pass that is still on the device. The list is read only after the sort.
  bucket.sortByState();
  forgetApplied();
  const std::vector<RenderBucket::StateItem>& list = bucket._byState;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + kFetchAhead < list.size()) fetchEntry(list[i + kFetchAhead].second);
    drawEntry(*list[i].second, device, key);
  }
}

// Draws one bucket in a fixed order: priority list, state-sorted list, _listA, unsorted, blended,
// and the HUD list last. The occlusion batch and the outlines run between blended and HUD, and
// only when the key marks the main scene. An index out of range draws nothing.
void RenderQueue::drawBucket(IRenderDevice* device, int index, uint32_t key) {
  if (device == nullptr || index < 0 || index >= kBucketCount) return;
  RenderBucket& bucket = _buckets[index];
  if (!bucket._byPriority.empty()) {
    // The priority list (sky, background) is drawn around the eye: a clip
    // plane given in world space moves with the view's position.
    const bool clipping = device->IsClipPlaneEnabled(0);
    float plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (clipping) {
      device->GetClipPlane(0, &plane[0], &plane[1], &plane[2], &plane[3]);
      Matrix44f view;
      device->GetTransform(gl::TRANSFORM_CAMERA, view.data());
      const float* v = view.data();
      // The new distance is d minus the dot product of the normal and the eye position. For the
      // plane (0, 1, 0, -10) and an eye at height 30 it becomes -10 - 30 = -40. The normal stays
      // as it is, and the plane read above is put back after the list.
      const float moved = plane[3] - (plane[0] * v[3] + plane[1] * v[7] + plane[2] * v[11]);
      device->SetClipPlane(0, plane[0], plane[1], plane[2], moved);
    }
    forgetApplied();
    for (auto& [priority, entry] : bucket._byPriority) drawEntry(*entry, device, key);
    if (clipping) device->SetClipPlane(0, plane[0], plane[1], plane[2], plane[3]);
  }
  drawStateList(device, bucket, key);
  drawEntryList(device, bucket._listA, key);
  const bool mainScene = (key & kKeyMainScene) != 0;
  if (mainScene && _owner != nullptr && _owner->_layerMask == 0)
    if (PostEffectSteps* postEffects = GetPostEffects(_owner->_mainCamera))
      postEffects->inScene(device);
  drawEntryList(device, bucket._unsorted, key);
  // Forgets that water has copied the screen, so each bucket's blended list starts with a fresh
  // copy. Within a list, water directly following water reuses the copy: for water, water, other,
  // water among refracting entries, the second reuses, while the fourth copies again because the
  // last copy was not for water.
  beginBlendedList();
  forgetApplied();
  const std::vector<RenderQueueEntry*>& blended = bucket._blended;
  // Walks from the last entry to the first, so the list is stored in reverse drawing order. The
  // test decrements the unsigned index: with 6 entries the body sees 5 down to 0, and an empty
  // list never enters it. The prefetch therefore looks at lower indices.
  for (size_t i = blended.size(); i-- > 0;) {
    if (i >= kFetchAhead) fetchEntry(blended[i - kFetchAhead]);
    drawEntry(*blended[i], device, key);
  }
  if (mainScene) {
    drawOcclusionQueries(device);
    if (_outlineNeeded) {
      // The same two lists are drawn a second time with the outline bit, and drawEntry then lets
      // through only entries flagged as cartoon.
      drawEntryList(device, bucket._listA, key | kKeyOutline);
      drawStateList(device, bucket, key | kKeyOutline);
    }
  }
  drawEntryList(device, bucket._hud.drawList(), key);
}

// An entry whose node's query of the previous occlusion frame counted no
// pixel; a query still pending never hides anything.
bool RenderQueue::occluded(RenderQueueEntry& entry) const {
  if (!g_bEnableOccludeCulling.load(std::memory_order_relaxed) || !entry.sourceNode) return false;
  if (_owner == nullptr || _owner->_mainCamera == nullptr) return false;
  const int32_t slot = _owner->_mainCamera->occlusionSlot;
  if (slot < 0) return false;
  OcclusionRecord* record = entry.sourceNode->getOcclusionRecord(slot);
  // Only a test from the immediately preceding occlusion frame counts: at frame 120 a record from
  // 119 is used and one from 118 is ignored, so an entry not tested lately is drawn.
  if (record == nullptr || record->lastTestFrame != g_OcclusionFrame - 1) return false;
  if (record->pending && record->query != nullptr)
    record->pending = record->query->Poll(&record->visibleSamples);
  // A record that is pending without a query is never polled, stays pending and so leaves its
  // entry visible.
  return !record->pending && record->visibleSamples == 0;
}

void RenderQueue::drawEntry(RenderQueueEntry& entry, IRenderDevice* device, uint32_t key) {
  if ((key & kKeyOutline) != 0 && (entry.flags & RenderQueueEntry::kFlagCartoon) == 0) return;
  if (occluded(entry)) return;
  if ((key & kKeyScissor) != 0) {
    // The casts cut off the fraction, so 10.9 becomes 10. The rectangle stays on the device after
    // this entry.
    const int rect[4] = {static_cast<int>(entry.clipRect[0]), static_cast<int>(entry.clipRect[1]),
                         static_cast<int>(entry.clipRect[2]), static_cast<int>(entry.clipRect[3])};
    device->SetScissorRect(rect);
  }
  if (entry.skin2) {
    // False means that the material has no chosen technique, and the default material steps in. An
    // entry skipped on purpose, such as one without an outline variant, returns true and gets no
    // fallback.
    if (!drawSkin2Entry(entry, device, key)) drawDefaultEntry(entry, device, key);
  } else {
    drawShaderEntry(entry, device, key);
  }
}

void RenderQueue::drawOcclusionQueries(IRenderDevice* device) {
  if (!g_OcclusionNewFrame || _owner == nullptr) return;
  PassCamera* camera = _owner->_mainCamera;
  if (camera == nullptr || camera->occlusionSlot < 0 || camera->renderFlags == 2) return;
  // If the last batch was in screen space, the camera is still the identity and the boxes would be
  // tested in the wrong place. Clearing the flag as well makes the next screen-space entry set its
  // identities again.
  if (g_identityView) {
    g_identityView = false;
    device->SetTransform(gl::TRANSFORM_CAMERA, _owner->_view.data());
  }
  RenderDatas* box = getUnitBoxRenderDatas(device);
  if (box == nullptr) return;
  box->update(device);
  const bool clipping = device->IsClipPlaneEnabled(0);
  // The user clip plane would cut the boxes and falsify their sample counts, so it is off during
  // the tests and comes back only if it was on.
  if (clipping) device->EnableClipPlane(0, false);
  Pass2 plain;
  plain._device = orvix::utils::AutoRef<IRenderDevice>(device);
  plain.apply(nullptr);
  device->EnableFog(false, true);
  // With colour writes off, the boxes leave no visible trace in the picture.
  device->SetColorMask(false, false, false, false, true);
  device->SetTransform(gl::TRANSFORM_PROJECTION, _owner->_projection.data());
  box->bindStreams(device, nullptr);
  RenderBucket& main = _buckets[1];
  auto test = [&](RenderQueueEntry* entry) {
    if (entry->sourceNode) entry->sourceNode->testOcclusion(device, _owner, entry);
  };
  // The priority and HUD lists are not tested here. Whichever bucket led to this call, the entries
  // come from bucket 1.
  for (RenderQueueEntry* entry : main._listA) test(entry);
  for (RenderQueueEntry* entry : main._blended) test(entry);
  main.sortByState();
  for (auto& [stateKey, entry] : main._byState) test(entry);
  for (RenderQueueEntry* entry : main._unsorted) test(entry);
  device->SetColorMask(true, true, true, true, true);
  if (clipping) device->EnableClipPlane(0, true);
  // The plain pass was applied directly, without rememberApplied, so the queue's record may still
  // name an older pass. Without this, a later batch with that pass would skip its states.
  forgetApplied();
}

void RenderQueue::drawDecals(IRenderDevice* device) {
  if (_owner == nullptr || _owner->_decals.empty()) return;
  // OpenGL's depth bias is a pixel-transfer value that moves no polygon, so
  // there the decals are pulled forward with a polygon offset instead.
  const bool biasMoves = gl::GetRenderConfig()->depthBiasMovesPolygons != 0;
  if (biasMoves) {
    device->SetDepthBias(kDecalDepthBias, true);
  } else {
    device->EnablePolygonOffset(true);
    device->SetPolygonOffset(kDecalPolygonOffset);
  }
  RenderBucket& main = _buckets[1];
  auto offer = [&](RenderQueueEntry* entry) {
    if (!entry->sourceNode || entry->sourceNode->attribProjectable() == 0) return;
    if (entry->renderDatas == nullptr) return;
    // Transforms and streams are set at the first decal that touches the entry: three touching
    // decals share one setup, and an entry touched by none costs no device calls.
    bool prepared = false;
    for (ProjectedDecal& decal : _owner->_decals) {
      if (decal.shader == nullptr) continue;
      if (!RenderCollector::decalTouches(decal, *entry->renderDatas, entry->queuedWorld)) continue;
      if (!prepared) {
        const Matrix44f world = _owner->worldFor(*entry, true);
        device->SetTransform(gl::TRANSFORM_WORLD, world.data());
        device->SetTransform(gl::TRANSFORM_PROJECTION, entry->projection.data());
        entry->renderDatas->bindStreams(device, nullptr);
        prepared = true;
      }
      drawEntryWithDecal(device, *entry, decal);
    }
  };
  // Only _listA and the state-sorted list receive decals; blended, unsorted, priority and HUD
  // entries do not.
  for (RenderQueueEntry* entry : main._listA) offer(entry);
  main.sortByState();
  for (auto& [stateKey, entry] : main._byState) offer(entry);
  if (biasMoves) {
    device->SetDepthBias(0.0f, true);
  } else {
    device->SetPolygonOffset(0.0f);
    device->EnablePolygonOffset(false);
  }
  forgetApplied();
}

void RenderQueue::drawEntryWithDecal(IRenderDevice* device, RenderQueueEntry& entry,
                                     ProjectedDecal& decal) {
  gl::IShaderPass* first = decal.shader->GetPass(0);
  if (first != nullptr && !decal.groups.empty()) first->SetTexMapGroup(decal.groups[0].get());
  orvix::utils::AutoRef<Node> ownNode = entry.sourceNode;
  gl::IShader* ownShader = entry.shader;
  // The entry borrows the decal's node and shader for this draw, so code reached through the entry
  // sees the decal's. The inner block ends the callback scope before the entry's own two are put
  // back, and ownNode holds a reference to the node meanwhile.
  entry.sourceNode = decal.node;
  entry.shader = decal.shader;
  {
    RenderCallbackScope scope(device, &entry, nullptr, this, &decal.callbacks);
    if (first != nullptr) {
      if (first->Desc().GetLightEnable() && _owner != nullptr)
        entry.world = _owner->worldFor(entry, false);
      first->Compile();
      first->Apply(0, 0);
    }
    device->ActivateTextureLayer(0);
    device->EnableTextureGen(gl::TEXCOORD_S, true, true);
    device->SetTextureTransformFlags(0, 2);
    // Texture coordinates are generated from eye-space positions, so the mesh's own coordinates do
    // not matter, and the decal's texture projection must start from eye space.
    device->SetTextureGenMode(gl::TEXCOORD_S, gl::TEXGEN_EYE_LINEAR, true);
    device->SetTransform(gl::TRANSFORM_TEXTURE, decal.textureProjection.data());
    entry.renderDatas->renderRaw(device, nullptr);
  }
  entry.sourceNode = ownNode;
  entry.shader = ownShader;
}

}  // namespace orvix::engine
