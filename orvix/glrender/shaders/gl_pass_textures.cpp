// The OpenGL pass's texture units: each stage binds its map's texture on
// the unit of the same number, with the target its type flags name; a
// stage whose combiners read no texture runs on a blank one; the first
// stage without a ready texture it reads, or without operations, ends the
// chain and every unit above it is switched off. The map decides the unit's
// texture matrix, sampling state and coordinate generation.
#include "d3d9_pass_stages.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/logger.h"
#include "orvix/math/matrix44f.h"

namespace orvix::glrender {

using namespace pass_stages;
using orvix::math::Matrix44f;

namespace {

// The device's texture targets.
constexpr TextureKind kTarget1D = static_cast<TextureKind>(0);
constexpr TextureKind kTarget2D = static_cast<TextureKind>(1);
constexpr TextureKind kTarget3D = static_cast<TextureKind>(2);
constexpr TextureKind kTargetCube = static_cast<TextureKind>(3);

void DisableTargets(IRenderDevice* device) {
  for (TextureKind target : {kTarget1D, kTarget2D, kTarget3D, kTargetCube})
    device->EnableTexture(target, false);
}

Matrix44f CameraMatrix(IRenderDevice* device) {
  float m[16];
  device->GetTransform(TRANSFORM_CAMERA, m);
  return Matrix44f(reinterpret_cast<const float(&)[16]>(m));
}

// Enables the target the texture's type flags name and binds it; false
// when the flags name none of the four.
bool EnableAndBind(IRenderDevice* device, ITexture* texture) {
  const uint32_t flags = texture->GetTypeFlags();
  if (flags & TEXTURE_CUBEMAP) {
    device->EnableTexture(kTargetCube, true);
  } else if (flags & TEXTURE_1D) {
    device->EnableTexture(kTarget1D, true);
    for (TextureKind target : {kTarget2D, kTarget3D, kTargetCube})
      device->EnableTexture(target, false);
  } else if (flags & TEXTURE_2D) {
    device->EnableTexture(kTarget2D, true);
    for (TextureKind target : {kTarget3D, kTargetCube}) device->EnableTexture(target, false);
  } else if (flags & TEXTURE_3D) {
    device->EnableTexture(kTarget3D, true);
    device->EnableTexture(kTargetCube, false);
  } else {
    return false;
  }
  device->BindTexture(texture);
  return true;
}

}  // namespace

void IGLShaderPass::SetTextures() {
  TexMapGroup* group = GetTexMapGroup();
  const int stages = desc_.GetNumberStages();
  int stage = 0;
  for (; stage < stages; ++stage) {
    device_->ActivateTextureLayer(stage);
    TexMap* map = nullptr;
    if (group != nullptr && static_cast<uint32_t>(stage) < group->GetlayerCount())
      map = dynamic_cast<TexMap*>(group->GetlayerTexMap(stage));
    ITexture* texture = map != nullptr ? map->GetTexture() : nullptr;
    int colorOp, alphaOp, a1, a2, a3, scale;
    desc_.GetColorOp(stage, &colorOp, &a1, &a2, &a3, &scale);
    desc_.GetAlphaOp(stage, &alphaOp, &a1, &a2, &a3, &scale);
    const bool operates = colorOp != TEXTUREOP_DISABLE && alphaOp != TEXTUREOP_DISABLE;
    if (texture == nullptr && operates && !StageNeedsTexture(desc_, stage)) {
      // A stage that combines only colours (the node colour's tint) still
      // runs: the unit gets a white texture it never reads.
      device_->BindBlankTexture();
      continue;
    }
    if (texture == nullptr || !operates || !texture->checkLoaded()) {
      DisableTargets(device_);
      break;
    }
    if (!EnableAndBind(device_, texture)) {
      orvix::kernel::LogInfo("[IGLShaderPass::SetTextures] Invalid texture flags.\n");
      return;
    }
    bool textureMatrixSet = false;
    if ((texture->GetTypeFlags() & TEXTURE_CUBEMAP) && map->useWorldRotation) {
      Matrix44f rotation = CameraMatrix(device_);
      rotation.data()[3] = rotation.data()[7] = rotation.data()[11] = 0.0f;
      device_->SetTransform(TRANSFORM_TEXTURE, rotation.data());
      textureMatrixSet = true;
    }
    SetupTexMapCoords(map, textureMatrixSet);
  }
  const int units = TextureUnits();
  for (int unit = stage; unit < units; ++unit) {
    device_->ActivateTextureLayer(unit);
    DisableTargets(device_);
  }
}

void IGLShaderPass::SetupTexMapCoords(TexMap* map, bool textureMatrixSet) {
  if (map == nullptr) return;
  if (map->projected) {
    // Eye-space position through the projector's projection into 0..1.
    Matrix44f scale;
    scale.MakeScale(0.5f, 0.5f, 1.0f);
    Matrix44f bias;
    bias.set(0, 3, 0.5f);
    bias.set(1, 3, 0.5f);
    Matrix44f t = map->projectionMatrix;
    t.PostMultiply(CameraMatrix(device_));
    t.PostMultiply(scale);
    t.PostMultiply(bias);
    if (map->animatedTransform) t.PostMultiply(map->currentMatrix);
    device_->SetTransform(TRANSFORM_TEXTURE, t.data());
    map->coordSource = TEXCOORD_EYESPACE;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) map->texGenPlanes[row][col] = row == col ? 1.0f : 0.0f;
  } else if (map->animatedTransform) {
    device_->SetTransform(TRANSFORM_TEXTURE, map->currentMatrix.data());
  } else if (!textureMatrixSet) {
    device_->LoadIdentity(TRANSFORM_TEXTURE);
  }

  if (map->GetKind() == TEXMAP_ANIMATED) {
    auto* animated = static_cast<IAnimatedTexMap*>(map);
    for (uint32_t frame = 0; frame < animated->GetFrameCount(); ++frame) {
      ITexture* texture = animated->GetFrameTexture(frame);
      if (texture == nullptr) continue;
      device_->EnableAnisotropicFilter(texture, map->anisotropic, kKeepFlag);
      SetSampling(texture, *map);
      SetGeneration(*map, nullptr);
      SetPlanes(*map);
    }
    return;
  }
  ITexture* texture = map->GetTexture();
  if (texture == nullptr) return;
  SetSampling(texture, *map);
  SetGeneration(*map, texture);
  SetPlanes(*map);
}

void IGLShaderPass::SetSampling(ITexture* texture, const TexMap& map) {
  for (int axis = 0; axis < 3; ++axis)
    device_->SetTextureWrapping(texture, axis, static_cast<WrapMode>(map.address[axis]), kKeepFlag);
  device_->SetTextureFilter(texture, 0, static_cast<FilterMode>(map.minFilter), kKeepFlag);
  device_->SetTextureFilter(texture, 1, static_cast<FilterMode>(map.magFilter), kKeepFlag);
}

// The coordinate source goes through as the generation mode: s and t always,
// r and q as the source asks (sphere maps leave both off, reflection and
// normal maps generate r only). A plain map's texture (null for animated
// frames, which set it before) takes its anisotropy between the two.
void IGLShaderPass::SetGeneration(const TexMap& map, ITexture* plainTexture) {
  const auto mode = static_cast<TexGenMode>(map.coordSource);
  const bool animated = plainTexture == nullptr;
  device_->SetTextureGenMode(TEXCOORD_S, mode, kKeepFlag);
  device_->SetTextureGenMode(TEXCOORD_T, mode, kKeepFlag);
  if (!animated) device_->EnableAnisotropicFilter(plainTexture, map.anisotropic, kKeepFlag);
  if (map.coordSource == TEXCOORD_SPHEREMAP) {
    device_->SetTextureGenMode(TEXCOORD_R, TEXGEN_OFF, kKeepFlag);
    device_->SetTextureGenMode(TEXCOORD_Q, TEXGEN_OFF, kKeepFlag);
    return;
  }
  device_->SetTextureGenMode(TEXCOORD_R, mode, kKeepFlag);
  if (map.coordSource == TEXCOORD_REFLECTIONMAP || map.coordSource == TEXCOORD_NORMALMAP)
    device_->SetTextureGenMode(TEXCOORD_Q, TEXGEN_OFF, kKeepFlag);
  else if (animated)
    device_->SetTextureGenMode(TEXCOORD_Q, mode, kKeepFlag);
}

// Planes are given with identity world and camera matrices, so they reach
// the device as written.
void IGLShaderPass::SetPlanes(const TexMap& map) {
  const bool eye = map.coordSource == TEXCOORD_EYESPACE;
  if (!eye && map.coordSource != TEXCOORD_OBJECTSPACE) return;
  device_->PushMatrix(TRANSFORM_WORLD);
  device_->PushMatrix(TRANSFORM_CAMERA);
  device_->LoadIdentity(TRANSFORM_WORLD);
  device_->LoadIdentity(TRANSFORM_CAMERA);
  for (int coord = 0; coord < 4; ++coord) {
    const auto c = static_cast<TexCoord>(coord);
    if (eye)
      device_->SetTextureGenEyePlane(c, map.texGenPlanes[coord], kKeepFlag);
    else
      device_->SetTextureGenObjectPlane(c, map.texGenPlanes[coord], kKeepFlag);
  }
  device_->PopMatrix(TRANSFORM_WORLD);
  device_->PopMatrix(TRANSFORM_CAMERA);
}

}  // namespace orvix::glrender
