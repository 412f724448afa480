// Adding batches to the render queue: the choice of material, technique,
// bucket list and flags for Skin2 and old-style batches, and the entries
// built from them.
#include <cmath>

#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::glrender::IShader;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

namespace {

// Turns a batch, that is render data with its matrices, node and material, into a pooled entry
// filed in one of the queue's lists. The two Impl methods choose technique, list and flags, and
// may swap the material for a shadow or fogged variant. Old-style batches that find no shader and
// are not self-drawn are sent on to the Skin2 path with the default material. Both paths then
// build the entry through prepareEntry, let the optional filter reject it, and hand it to
// addToRenderBatch. Camera, world matrix and fog range come from the owning collector, so these
// must be set before batches are added.
constexpr int kSortState = 2;
// fileEntry puts sorts 2 and 3 into the same _byState list, so the two values do not order batches
// against each other.
constexpr int kSortStateLate = 3;
constexpr int kSortBlended = 4;
constexpr int kSortPriority = 5;

// A static list lets callers hold a pointer or reference to "no textures" without a null case.
const TexMapGroupList& noGroups() {
  static const TexMapGroupList empty;
  return empty;
}

// A batch without a node counts as fully opaque.
float nodeOpacity(Node* node) { return node != nullptr ? node->getEffectiveColor().w : 1.0f; }

// The view direction column of a camera-to-world matrix and its length
// squared.
Vector3f viewColumn(const float* m) { return {m[2], m[6], m[10]}; }

Pass2* firstPass(Technique2* technique) {
  return technique != nullptr ? technique->getPass(0) : nullptr;
}

}  // namespace

// Measures from the eye, in elements 3, 7 and 11 of the view matrix, to the box centre after the
// owner's world transform. An eye at (0, 0, 10) and a centre at (3, 4, 10) give 5. Without a main
// camera the result is 0. renderDatas is read only when node is null.
float RenderQueue::computeDistance(RenderDatas* renderDatas, Node* node) {
  if (_owner == nullptr || _owner->_mainCamera == nullptr) return 0.0f;
  const float* view = _owner->_mainCamera->getViewMatrix();
  Vector3f center, half;
  if (node != nullptr) {
    const Box& box = node->getBoundingBox(true);
    center.Set(box.center[0], box.center[1], box.center[2]);
  } else {
    renderDatas->getBoundingBox(center, half);
  }
  Matrix44f::TransformPoint(center, _owner->_world, center);
  const float dx = view[3] - center.x, dy = view[7] - center.y, dz = view[11] - center.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// True only when no corner of the box lies nearer than the fog end along the view axis. With the
// eye at the origin, axis (0, 0, 1), centre (0, 0, -100) and half size 10, the corners lie at 90
// and 110: a fog end of 80 gives true, 95 gives false.
bool RenderQueue::isBeyondFarDistance(RenderDatas* renderDatas) {
  PassCamera* camera = _owner != nullptr ? _owner->getCamera() : nullptr;
  if (camera == nullptr) return false;
  const float* m = camera->getViewMatrix();
  const float d[3] = {m[2], m[6], m[10]};
  const float eye[3] = {m[3], m[7], m[11]};
  const float limit = (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * _owner->_fogEnd;
  Vector3f center, half;
  renderDatas->getBoundingBox(center, half);
  const float c[3] = {center.x, center.y, center.z};
  const float h[3] = {half.x, half.y, half.z};
  auto nearEnough = [&](const float sign[3]) {
    float along = 0.0f;
    for (int i = 0; i < 3; ++i) along += (eye[i] - c[i] + sign[i] * h[i]) * d[i];
    // The comparison is strict, so a corner exactly at the limit counts as beyond.
    return along - limit < 0.0f;
  };
  // The corner nearest along the view decides at once when it is near.
  float nearest[3];
  // The sign opposite to the axis component makes each term, and so the sum, as small as possible.
  for (int i = 0; i < 3; ++i) nearest[i] = d[i] > 0.0f ? -1.0f : 1.0f;
  if (nearEnough(nearest)) return false;
  // Bits 0 to 2 of corner pick the signs for x, y and z; corner 5 is (+, -, +).
  for (int corner = 0; corner < 8; ++corner) {
    const float sign[3] = {(corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                           (corner & 4) ? 1.0f : -1.0f};
    if (nearEnough(sign)) return false;
  }
  return true;
}

// Returns null when the skin is not ready, which makes the caller drop the batch.
Technique2* RenderQueue::chooseTechniqueForDistance(Node* node, Skin2* skin2, float distance) {
  if (!skin2->isReady(node)) return nullptr;
  bool lod = false;
  if (g_bOptimizeTech && skin2->getTechCount() > 1) {
    PassCamera* camera = _owner != nullptr ? _owner->getCamera() : nullptr;
    const float lengthSquared =
        camera != nullptr ? viewColumn(camera->getViewMatrix()).LengthSquared() : 1.0f;
    const float r = node != nullptr ? node->getLodDistance() : 0.0f;
    // With a unit view axis and a LOD distance of 100, the switch comes at 80. A LOD distance of
    // 0.001 or less turns it off.
    lod = r > 0.001f && distance >= r * lengthSquared * 0.8f;
  }
  Technique2* before = skin2->getChosenTechnique();
  Technique2* chosen =
      skin2->chooseTechnique(lod ? Skin2Config::getInstance().defaultName() : nullptr);
  // Readiness was checked for the earlier technique, so a changed choice has to be checked again.
  if (chosen != before && !skin2->isReady(node)) return nullptr;
  return chosen;
}

void RenderQueue::addSkin2RenderDatasImpl(IRenderDevice* device, int bucket,
                                          RenderDatas* renderDatas, const Matrix44f& world,
                                          const Matrix44f& projection, Node* node, Skin2* skin2,
                                          int passHint) {
  (void)device;
  if (renderDatas == nullptr) return;
  uint32_t flags = 0;
  const float distance = computeDistance(renderDatas, node);
  const bool shadowPass = (_passFlags & kPassShadow) != 0;
  // Shadow batches count as far from the start, which gives them kFlagFar and skips the fog test.
  bool far = shadowPass;
  if (!shadowPass && bucket == 1 && skin2 != nullptr) {
    Pass2* fogPass = firstPass(skin2->getTech(nullptr));
    far = fogPass != nullptr && fogPass->_bEnableFog && isBeyondFarDistance(renderDatas);
  }

  Technique2* technique = nullptr;
  uint32_t shaderId = 0;
  if (skin2 != nullptr) {
    // Passes with flags and far batches keep the technique already chosen, so they never switch
    // the skin's level of detail.
    if (_passFlags != 0 || far)
      technique = skin2->isReady(node) ? skin2->getChosenTechnique() : nullptr;
    else
      technique = chooseTechniqueForDistance(node, skin2, distance);
    // Only a batch that has a skin can be dropped here; with a null skin it goes on with no
    // technique and shader id 0.
    if (technique == nullptr || technique->getPassCount() == 0) return;
    shaderId = skin2->_nShaderId;
  }
  renderDatas->setTechnique(technique);

  Pass2* first = firstPass(technique);
  const bool blended = (first != nullptr && first->_bEnableAlphaBlend) || nodeOpacity(node) < 1.0f;
  const bool alphaTested = !blended && first != nullptr && first->_bEnableAlphaTest;
  // The hint is itself the sort value, except that bucket 0 overrides it and a hint of 1 means
  // "choose here".
  int sort = passHint;
  if (bucket == 0) {
    sort = kSortPriority;
    // One opaque batch in bucket 0 is enough to clear this; clear() sets it back to true.
    if (!blended && !alphaTested) _backgroundTranslucent = false;
  } else if (passHint == 1) {
    sort = kSortStateLate;
    // Tested before blending, so a refracting batch that also blends gets the refraction flag and
    // no depth prepass.
    if (technique != nullptr && technique->_bEnableRefraction) {
      sort = kSortBlended;
      flags = RenderQueueEntry::kFlagRefraction;
    } else if (blended) {
      sort = kSortBlended;
      if (first != nullptr && first->_bEnableZWrite) flags = RenderQueueEntry::kFlagDepthPrepass;
      // Keeps a blended batch away from the fogged variant below, which would file it in the state
      // list.
      far = false;
    }
  }
  if (far) flags |= RenderQueueEntry::kFlagFar;

  const MaterialVariants& variants = GetMaterialVariants();
  // Shadow variants go to bucket 1 whatever bucket was asked for, and a skin without a variant
  // queues nothing.
  if (shadowPass) {
    TextureRef texture;
    Skin2* shadow = skin2 != nullptr && variants.chooseProjectShadow != nullptr
                        ? variants.chooseProjectShadow(skin2, texture)
                        : nullptr;
    if (shadow != nullptr)
      queueSkin2Batch(renderDatas, world, projection, shadow, node, 1, kSortState, distance,
                      shadow->_nShaderId, flags, texture);
    return;
  }
  // Past the shadow return, far implies that the fog test ran, so skin2 is not null here. A null
  // variant falls through to normal queueing.
  if (far && variants.chooseFogged != nullptr) {
    TextureRef texture;
    if (Skin2* fogged = variants.chooseFogged(skin2, texture)) {
      queueSkin2Batch(renderDatas, world, projection, fogged, node, 1, kSortState, distance,
                      fogged->_nShaderId, flags, texture);
      return;
    }
  }
  if (technique != nullptr && technique->_bEnableCartoon) {
    _outlineNeeded = true;
    flags |= RenderQueueEntry::kFlagCartoon;
  }
  queueSkin2Batch(renderDatas, world, projection, skin2, node, bucket, sort, distance, shaderId,
                  flags, TextureRef());
}

void RenderQueue::addRenderDatasImpl(IRenderDevice* device, int bucket, RenderDatas* renderDatas,
                                     const Matrix44f& world, const Matrix44f& projection,
                                     Node* node, RenderSkin* skin, int passHint) {
  if (renderDatas == nullptr) return;
  // The override applies even when it is null, and the batch is then treated as having no skin.
  if (_useOverrideSkin) skin = _overrideSkin.get();
  if (skin != nullptr && skin->updateLoadState() != 3) skin = nullptr;
  IShader* shader = nullptr;
  const TexMapGroupList* textures = &noGroups();
  if (skin != nullptr) {
    const char* name = skin->shaderName();
    if (device != nullptr && name != nullptr && name[0] != '\0')
      shader = device->LookupShader(name);
    textures = &skin->texMapGroups();
  }
  const MaterialVariants& variants = GetMaterialVariants();
  if (shader == nullptr && !renderDatas->_selfDrawn) {
    Skin2* fallback = variants.defaultMaterial != nullptr ? variants.defaultMaterial() : nullptr;
    addSkin2RenderDatas(device, bucket, renderDatas, world, projection, node, fallback, passHint);
    return;
  }

  auto* first = shader != nullptr && shader->GetNumPasses() > 0 ? shader->GetPass(0) : nullptr;
  const float opacity = nodeOpacity(node);
  bool blended = first != nullptr && first->Desc().GetAlphaEnable();
  bool alphaTestedOpaque = false;
  if (!blended) {
    blended = opacity < 1.0f;
    alphaTestedOpaque = opacity >= 1.0f && first != nullptr && first->Desc().GetAlphaTestEnable();
  }
  const uint32_t shaderId = shader != nullptr ? shader->GetId() : 0;
  int sort = kSortStateLate;
  if (bucket == 0) {
    sort = kSortPriority;
    if (!blended && !alphaTestedOpaque) _backgroundTranslucent = false;
  } else if (shader != nullptr && !textures->empty()) {
    sort = passHint;
    if (passHint == 1) sort = blended ? kSortBlended : kSortState;
  }

  const float distance = computeDistance(renderDatas, node);
  const bool shadowPass = (_passFlags & kPassShadow) != 0;
  const bool far = shadowPass || (bucket == 1 && !blended && isBeyondFarDistance(renderDatas));
  if (shadowPass) {
    // An old skin without a shadow variant casts no shadow.
    TextureRef texture;
    Skin2* shadow = variants.chooseProjectShadowForOldSkin != nullptr
                        ? variants.chooseProjectShadowForOldSkin(shader, *textures, texture)
                        : nullptr;
    if (shadow != nullptr)
      queueSkin2Batch(renderDatas, world, projection, shadow, node, 1, kSortState, distance,
                      shadow->_nShaderId, RenderQueueEntry::kFlagFar, texture);
    return;
  }
  if (far) {
    TextureRef texture;
    Skin2* fogged = variants.chooseFoggedForOldSkin != nullptr
                        ? variants.chooseFoggedForOldSkin(shader, *textures, texture)
                        : nullptr;
    if (fogged != nullptr) {
      queueSkin2Batch(renderDatas, world, projection, fogged, node, 1, kSortState, distance,
                      fogged->_nShaderId, RenderQueueEntry::kFlagFar, texture);
      return;
    }
    // Without a fogged variant the batch keeps its own shader, but its sort is reset whatever the
    // hint was.
    sort = kSortStateLate;
  }
  queueShaderBatch(device, renderDatas, world, projection, shader, *textures, bucket, sort, node,
                   skin, distance, shaderId);
}

// Takes an entry from the pool and fills what both batch kinds share; the caller adds the
// material. The entry must then go to addToRenderBatch or releaseEntry, or it is lost to the pool.
RenderQueueEntry* RenderQueue::prepareEntry(RenderDatas* renderDatas, Node* node, float distance,
                                            uint32_t shaderId, uint32_t flags,
                                            const Matrix44f& world, const Matrix44f& projection) {
  RenderQueueEntry* entry = takeEntry();
  entry->renderDatas = renderDatas;
  entry->distance = distance;
  entry->shaderId = shaderId;
  if (node != nullptr) {
    entry->sourceNode = node;
    entry->nodeBox = node->getBoundingBox(false);
    // Paired with lowerQueuedEntries in releaseEntry, which runs only while sourceNode is set.
    node->raiseQueuedEntries();
    if (!node->renderCallbacks().empty()) entry->callbacks = node->renderCallbacks();
  }
  if (_owner != nullptr) {
    if (_owner->_billboard != 0) flags |= RenderQueueEntry::kFlagBillboard;
    if (_owner->_cameraRelative != 0) flags |= RenderQueueEntry::kFlagCameraRelative;
    // The owner's state is copied now, because it may change before the entry is drawn.
    entry->queuedWorld = _owner->_world;
    for (int i = 0; i < 4; ++i) entry->clipRect[i] = static_cast<float>(_owner->_clipRect[i]);
  }
  entry->flags = flags;
  entry->world = world;
  entry->projection = _useOwnProjection ? _ownProjection : projection;
  return entry;
}

void RenderQueue::queueShaderBatch(IRenderDevice*, RenderDatas* renderDatas, const Matrix44f& world,
                                   const Matrix44f& projection, IShader* shader,
                                   const TexMapGroupList& textures, int bucket, int sort,
                                   Node* node, RenderSkin*, float distance, uint32_t shaderId) {
  RenderQueueEntry* entry =
      prepareEntry(renderDatas, node, distance, shaderId, 0, world, projection);
  entry->shader = shader;
  // Set before filing, because addToRenderBatch derives the state key from the textures.
  entry->textures = textures;
  if (_filter != nullptr && !_filter(*this, bucket, 3, *entry)) {
    releaseEntry(entry);
    return;
  }
  addToRenderBatch(bucket, sort, entry);
}

void RenderQueue::queueSkin2Batch(RenderDatas* renderDatas, const Matrix44f& world,
                                  const Matrix44f& projection, Skin2* skin2, Node* node, int bucket,
                                  int sort, float distance, uint32_t shaderId, uint32_t flags,
                                  const TextureRef& textureOverride) {
  RenderQueueEntry* entry =
      prepareEntry(renderDatas, node, distance, shaderId, flags, world, projection);
  entry->skin2 = skin2;
  entry->textureOverride = textureOverride;
  if (_filter != nullptr && !_filter(*this, bucket, 3, *entry)) {
    // A rejected entry was never filed, so clear() would not reach it; releasing it also lowers
    // the node's queued count.
    releaseEntry(entry);
    return;
  }
  // The override texture, if set, supplies the serial in the sort key. Shader id 7, serial 5 and
  // distance 12.5 give 7 << 48 | 5 << 16 | 120, the distance being cut to 12 before it is
  // multiplied by 10.
  addToRenderBatch(bucket, sort, entry);
}

}  // namespace orvix::engine
