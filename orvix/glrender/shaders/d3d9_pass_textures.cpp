// The pass's texture layers: its texture-map group is brought up to date,
// each stage binds its map's texture, and the stage's texture matrix,
// coordinate generation and sampling state follow the map.
#include "d3d9_pass_stages.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/math/matrix44f.h"

namespace orvix::glrender {

using namespace pass_stages;
using orvix::math::Matrix44f;

namespace {

// Clip space to texture space: x and y from -1..1 to 0..1.
Matrix44f ClipToTexture() {
  Matrix44f bias;
  bias.set(0, 3, 0.5f);
  bias.set(1, 3, 0.5f);
  Matrix44f scale;
  scale.MakeScale(0.5f, 0.5f, 1.0f);
  Matrix44f out;
  Matrix44f::Multiply(out, scale, bias);
  return out;
}

Matrix44f DeviceTransform(IRenderDevice* device, TransformType type) {
  float m[16];
  device->GetTransform(type, m);
  return Matrix44f(reinterpret_cast<const float(&)[16]>(m));
}

// Whether the pass's stream mask gives texture set `layer` two or three
// components (the upper of its two bits).
bool HasWideCoordinates(uint32_t streamMask, int layer) {
  // The guard keeps the shift in range: layer 0 tests bit 31, layer 1 bit 29 and layer 15 bit 1,
  // while layer 16 would shift by a negative amount. A mask of 0x20000000 thus marks only layer 1.
  if (layer < 0 || layer > 15) return false;
  return (streamMask >> (31 - 2 * layer)) & 1u;
}

}  // namespace

// Brings the group's maps up to date and tells whether any changed. It must run before
// BindStageTextures, which binds whatever texture each map then holds. Without a group it returns
// false.
bool IShaderPass::UpdateTexMaps(uint32_t startTime) {
  TexMapGroup* group = GetTexMapGroup();
  if (group == nullptr) return false;
  bool changed = false;
  // The time is read once so that all layers animate to the same moment.
  const uint32_t now = device_->Tick();
  for (uint32_t layer = 0; layer < group->GetlayerCount() && layer < TexMapGroup::kLayers;
       ++layer) {
    // The call stands left of the || so that it runs even when an earlier layer has already
    // changed; reversed, short-circuiting would skip it. Pending layers are resolved before the
    // map is fetched, so the update sees the result.
    if (group->IsPending(layer)) changed = group->ResolvePending(layer, device_) || changed;
    auto* map = dynamic_cast<TexMap*>(group->GetlayerTexMap(layer));
    if (map != nullptr) changed = map->Update(now, startTime) || changed;
  }
  return changed;
}

// Binds a texture for each stage until one lacks a texture its combiners read, then clears the
// remaining layers. With 4 stages, 8 units and no texture for a stage 2 that needs one, stages 0
// and 1 are bound and layers 2 to 7 are emptied.
void ID3D9ShaderPass::BindStageTextures() {
  TexMapGroup* group = GetTexMapGroup();
  int stage = 0;
  for (; stage < desc_.GetNumberStages(); ++stage) {
    device_->ActivateTextureLayer(stage);
    TexMap* map = nullptr;
    if (group != nullptr && static_cast<uint32_t>(stage) < group->GetlayerCount())
      map = dynamic_cast<TexMap*>(group->GetlayerTexMap(stage));
    ITexture* texture = map != nullptr ? map->GetTexture() : nullptr;
    if (texture != nullptr) {
      device_->BindTexture(texture);
      bool cube = false;
      if (texture->GetTypeFlags() & TEXTURE_CUBEMAP) {
        if (map->useWorldRotation) {
          Matrix44f rotation = DeviceTransform(device_, TRANSFORM_CAMERA);
          // Clearing the translation leaves only the camera's rotation, so moving the camera does
          // not shift the cube map lookup.
          rotation.data()[3] = rotation.data()[7] = rotation.data()[11] = 0.0f;
          device_->SetTransform(TRANSFORM_TEXTURE, rotation.data());
          // Tells SetStageCoordinates not to replace this matrix with the identity. A projected or
          // animated map still overrides it.
          cube = true;
        } else {
          device_->SetTransform(TRANSFORM_TEXTURE, Matrix44f::Identity.data());
        }
      }
      SetStageCoordinates(map, cube);
      continue;
    }
    if (!StageNeedsTexture(desc_, stage)) continue;
    device_->BindTexture(nullptr);
    StageOff(device_);
    // Switching the stage off overwrote combiners the description still wants, so it is marked for
    // a full resend. Apply clears its flags before calling this method, so the marks survive until
    // the next Apply.
    desc_.SetStateDirty(true);
    desc_.SetStateChanged(true);
    break;
  }
  // stage is either the one switched off or the stage count, so this loop starts at the first
  // layer without a texture in use.
  const int units = TextureUnits();
  for (int layer = stage; layer < units; ++layer) {
    device_->ActivateTextureLayer(layer);
    device_->BindTexture(nullptr);
  }
}

// Chooses the texture matrix in order of priority: projection, animated transform, then identity
// unless a cube rotation is already set. With an effect enabled the matrix is left alone and only
// sampling state is sent.
void ID3D9ShaderPass::SetStageCoordinates(TexMap* map, bool cube) {
  if (!desc_.GetEffectEnable()) {
    if (map->projected) {
      Matrix44f projection;
      Matrix44f::Multiply(projection, map->projectionMatrix,
                          DeviceTransform(device_, TRANSFORM_CAMERA));
      Matrix44f::Multiply(projection, projection, ClipToTexture());
      if (map->animatedTransform) Matrix44f::Multiply(projection, map->currentMatrix, projection);
      device_->SetTransform(TRANSFORM_TEXTURE, projection.data());
      // Eye-space generation from the default planes feeds the matrix.
      map->coordSource = TEXCOORD_EYESPACE;
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) map->texGenPlanes[row][col] = row == col ? 1.0f : 0.0f;
    } else if (map->animatedTransform) {
      device_->EnableTextureGen(TEXCOORD_S, true, kKeepFlag);
      const int layer = device_->GetActiveTextureLayer();
      if (map->coordSource != TEXCOORD_IDENTITY) {
        device_->SetTransform(TRANSFORM_TEXTURE, map->currentMatrix.data());
        device_->SetTextureTransformFlags(layer, 2);
      } else if (HasWideCoordinates(desc_.GetStreamMask(), layer)) {
        // Works on a copy so that the map's own matrix keeps its layout for later frames.
        Matrix44f m = map->currentMatrix;
        float* e = m.data();
        // Two-component coordinates reach the matrix as (u, v, 1), so the translation has to sit
        // in the third column rather than the fourth. With no rotation or scale and an offset of
        // 0.25, u = 0.5 then becomes 0.75.
        e[2] = e[3];
        e[6] = e[7];
        e[3] = e[7] = 0.0f;
        device_->SetTransform(TRANSFORM_TEXTURE, e);
        device_->SetTextureTransformFlags(layer, 2);
      }
    } else if (!cube) {
      device_->LoadIdentity(TRANSFORM_TEXTURE);
      device_->SetTransform(TRANSFORM_TEXTURE, nullptr);
    }
  }
  SetSamplingState(map);
}

void ID3D9ShaderPass::SetSamplingState(TexMap* map) {
  // An animated map is represented by its first frame here, whichever frame is showing. Without a
  // texture nothing is sent, including the generation mode.
  ITexture* texture = map->GetKind() == TEXMAP_ANIMATED
                          ? static_cast<IAnimatedTexMap*>(map)->GetFrameTexture(0)
                          : map->GetTexture();
  if (texture == nullptr) return;
  device_->SetTextureFilter(texture, 0, static_cast<FilterMode>(map->minFilter), kKeepFlag);
  device_->SetTextureFilter(texture, 1, static_cast<FilterMode>(map->magFilter), kKeepFlag);
  for (int axis = 0; axis < 3; ++axis)
    device_->SetTextureWrapping(texture, axis, static_cast<WrapMode>(map->address[axis]),
                                kKeepFlag);
  device_->SetTextureGenMode(TEXCOORD_S, static_cast<TexGenMode>(map->coordSource), kKeepFlag);
}

}  // namespace orvix::glrender
