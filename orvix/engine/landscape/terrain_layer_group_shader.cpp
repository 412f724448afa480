// The terrain tile's fixed-function drawing: its detail, blend-factor,
// light and base texture maps, and the shared shaders of one pass with
// 2n + 1 stages or of n + 2 blended passes (the blend states of the
// Direct3D 9 column or of the OpenGL one), bound to the tile's groups
// before every draw.
#include <algorithm>
#include <cctype>
#include <string>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/landscape/splatting.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/engine/landscape/terrain_layer_group.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine::landscape {

using namespace orvix::glrender;
using orvix::math::Matrix44f;

namespace {

constexpr const char* kMapSuffix = "&Trn";
// The most stages addPass will give a pass, and so also the limit on how many layers fit in a
// single pass.
constexpr int kPassStages = 8;

enum class MapKind { kDetail, kAlpha, kLight };

// The map of the name, or a new normal map of it with the kind's settings;
// a detail map takes the matrix again even when it existed.
AutoRef<ITexMap> mapFor(IRenderDevice* device, const std::string& name, ITexture* texture,
                        MapKind kind, const Matrix44f& matrix) {
  // A map that already exists keeps its texture and its filter and address settings; the texture
  // argument counts only when the map is made here.
  AutoRef<ITexMap> map = device->LookupTexMap(name.c_str());
  const bool made = !map;
  if (made) map = device->AllocTexMap(TEXMAP_NORMAL, name.c_str());
  auto* normal = dynamic_cast<INormalTexMap*>(map.get());
  // Covers both a failed allocation, which returns null, and a map of another type, which is
  // returned untouched.
  if (normal == nullptr) return map;
  if (made) {
    normal->SetTexture(AutoRef<ITexture>(texture));
    normal->coordSource = TEXCOORD_OBJECTSPACE;
    // Detail textures tile across the ground. Blend factors and light are clamped, since repeating
    // would let filtering mix in texels from the opposite edge.
    const uint32_t wrap = kind == MapKind::kDetail ? WRAP_REPEAT : WRAP_CLAMP_TO_EDGE;
    normal->address[0] = normal->address[1] = wrap;
    if (kind == MapKind::kLight) normal->address[2] = WRAP_CLAMP_TO_EDGE;
    normal->minFilter =
        kind == MapKind::kLight ? FILTER_LINEAR_MIPMAP_NEAREST : FILTER_LINEAR_MIPMAP_LINEAR;
    normal->magFilter = FILTER_LINEAR;
    normal->mipmap = true;
    normal->anisotropic = true;
    normal->animatedTransform = true;
    normal->currentMatrix = matrix;
  } else if (kind == MapKind::kDetail) {
    normal->currentMatrix = matrix;
  }
  return map;
}

// A null texture or one without a name gives just the suffix, so the texture's own name is what
// tells the maps apart.
std::string mapName(ITexture* texture) {
  return std::string(texture != nullptr && texture->GetName() != nullptr ? texture->GetName()
                                                                         : "") +
         kMapSuffix;
}

// The group refers to its maps by name, so each name has to be the one mapFor registered with the
// device. Returns null when the object cannot be created.
AutoRef<TexMapGroup> groupOf(const std::vector<std::string>& names) {
  AutoRef<TexMapGroup> group(
      dynamic_cast<TexMapGroup*>(q5Kernel_CreateObject("TexMapGroup").get()));
  if (!group) return group;
  group->SetlayerCount(static_cast<uint32_t>(names.size()));
  for (size_t i = 0; i < names.size(); ++i)
    group->Setlayer(static_cast<uint32_t>(i), names[i].c_str());
  return group;
}

// A new pass with count stages; every stage starts as a new pass has it.
// A device that gives no pass gets its settings written into a scratch
// record, and the shader has a pass fewer.
ShaderPassDesc& addPass(IShader& shader, int stages) {
  IShaderPass* pass = shader.AddPass();
  static ShaderPassDesc scratch;
  // The scratch record is static so that the returned reference stays valid, and it is reset here
  // so that stages and states of an earlier failed pass do not carry over.
  if (pass == nullptr) scratch = ShaderPassDesc();
  ShaderPassDesc& d = pass != nullptr ? pass->Desc() : scratch;
  // Adds only the stages the pass still lacks.
  for (int i = d.GetNumberStages(); i < stages && i < kPassStages; ++i) d.AddStage();
  return d;
}

void colorOp(ShaderPassDesc& d, int stage, int op, int a, int b = TEXTUREARG_NONE) {
  d.SetColorOp(stage, op, a, b, TEXTUREARG_NONE, 1);
}
void alphaOp(ShaderPassDesc& d, int stage, int op, int a, int b = TEXTUREARG_NONE) {
  d.SetAlphaOp(stage, op, a, b, TEXTUREARG_NONE, 1);
}
void blend(ShaderPassDesc& d, int source, int destination) {
  d.SetAlphaEnable(true);
  d.SetAlphaSrcBlend(source);
  d.SetAlphaDestBlend(destination);
}

// Asks for both the on-device state and readable bytes, because getShader computes the blend
// factors from the image data itself.
bool coverageReady(const SplatLayer& layer) {
  const auto* image = layer.alphaImage.get();
  return image != nullptr &&
         const_cast<orvix::basic::q5Image*>(image)->getState() ==
             orvix::kernel::RES_STATE_ON_DEVICE &&
         image->getData() != nullptr;
}

// The device's shader of the name, shared by every group that draws the
// same way: true only when it was made now and its passes are still to
// be described.
bool takeSharedShader(IRenderDevice* device, const char* name, IShader*& shader) {
  // When the name is already known, the caller must leave the passes alone: they are described and
  // in use by other groups. The builders therefore fill their own texture groups before they call
  // this.
  shader = device->LookupShader(name);
  if (shader != nullptr) return false;
  shader = device->AllocShader(name);
  return shader != nullptr;
}

}  // namespace

TerrainLayerGroup::TerrainLayerGroup() = default;

// Frees the textures on the device while the references are still held, then drops the references.
// Without a render device only the references go. The shaders are left alone, as other tiles may
// be using them.
TerrainLayerGroup::~TerrainLayerGroup() {
  orvix::kernel::AutorefObject object = q5Kernel_FindObject("$RenderDevice");
  if (auto* device = dynamic_cast<IRenderDevice*>(object.get())) {
    if (alphaTexture) device->FreeTexture(alphaTexture.get());
    for (auto& texture : loadedTextures)
      if (texture) device->FreeTexture(texture.get());
  }
  passGroups.clear();
  material = nullptr;
  baseMapGroup = nullptr;
  loadedTextures.clear();
  alphaTexture = nullptr;
  layers.clear();
}

// The first successful call builds the maps, groups and shaders; later calls only bind them. Null
// means that something is not ready, such as a layer's coverage, and the caller can ask again
// later.
IShader* TerrainLayerGroup::getShader(IRenderDevice* device, bool far) {
  if (shader == nullptr) {
    if (device == nullptr || layers.empty()) return nullptr;
    const uint32_t units = GetRenderConfig()->textureUnits;
    if (units < 2) return nullptr;
    const int n = static_cast<int>(layers.size());
    // The blend factors need every layer's coverage (the material builder
    // keeps its own): nothing is built until they are all there.
    if (n >= 2)
      for (const SplatLayer& layer : layers)
        if (!coverageReady(layer)) return nullptr;
    // Detail textures: those the device does not know yet are loaded.
    std::vector<AutoRef<ITexture>> details;
    // Lower-case names make layers that differ only in letter case find the same texture and share
    // one detail map.
    for (SplatLayer& layer : layers) {
      std::transform(layer.texture.begin(), layer.texture.end(), layer.texture.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      AutoRef<ITexture> texture = device->FindTexture(layer.texture.c_str());
      if (!texture) {
        texture = device->LoadTextureFile(layer.texture.c_str(), layer.texture.c_str(), 144, -1, 0);
        // Only textures loaded here are recorded for the destructor to free; one that FindTexture
        // returned belongs to someone else.
        if (texture) loadedTextures.push_back(texture);
      }
      details.push_back(texture);
    }
    // Detail maps: the tiling of the layer on the tile's matrix.
    std::vector<std::string> detailMaps, alphaMaps;
    for (int i = 0; i < n; ++i) {
      Matrix44f tiled = tileMatrix;
      for (int c = 0; c < 4; ++c) {
        // Scales the first eight entries of the matrix, four in each of two lines: with a tile of
        // 8, an entry of 0.01 becomes 0.08. The blend factor maps below use tileMatrix unscaled.
        tiled.data()[c] *= static_cast<float>(layers[static_cast<size_t>(i)].tile);
        tiled.data()[4 + c] *= static_cast<float>(layers[static_cast<size_t>(i)].tile);
      }
      const std::string name = layers[static_cast<size_t>(i)].texture + kMapSuffix;
      mapFor(device, name, details[static_cast<size_t>(i)].get(), MapKind::kDetail, tiled);
      detailMaps.push_back(name);
    }
    // Blend factors, their textures and maps.
    if (n >= 2) {
      // The first layer's size holds for all of them. The other images are not resampled: a
      // shorter one is filled up with zeros and a longer one is cut off at pixels bytes.
      const orvix::basic::q5Image& first = *layers[0].alphaImage;
      const size_t pixels = static_cast<size_t>(first.getWidth()) * first.getHeight();
      std::vector<const uint8_t*> coverage;
      std::vector<std::vector<uint8_t>> converted;
      for (SplatLayer& layer : layers) {
        orvix::basic::q5Image& image = *layer.alphaImage;
        // Converts the layer's own image in place to one byte per pixel, the layout
        // makeBlendFactorImages reads.
        image.ConvertFormat(orvix::basic::PF_A8);
        std::vector<uint8_t> bytes(pixels, 0);
        const size_t have = std::min<size_t>(pixels, image.getDataSize());
        if (image.getData() != nullptr)
          std::copy(image.getData(), image.getData() + have, bytes.begin());
        converted.push_back(std::move(bytes));
      }
      for (const auto& bytes : converted) coverage.push_back(bytes.data());
      factorImages = makeBlendFactorImages(coverage, pixels);
      const uint32_t flags = useDirect3D9 != 0 ? 0x82 : 0x80;
      for (const auto& factor : factorImages) {
        AutoRef<ITexture> texture = device->CreateTexture(
            "", factor.data(), static_cast<uint32_t>(first.getWidth()),
            static_cast<uint32_t>(first.getHeight()), 0, orvix::basic::PF_A8, flags);
        if (texture) loadedTextures.push_back(texture);
        const std::string name = mapName(texture.get());
        mapFor(device, name, texture.get(), MapKind::kAlpha, tileMatrix);
        alphaMaps.push_back(name);
      }
    }
    ITexture* lightMap = terrain != nullptr ? terrain->lightMapTexture.get() : nullptr;
    AutoRef<ITexture> standIn;
    if (lightMap == nullptr) {
      standIn = noLightMapTexture(device);
      lightMap = standIn.get();
    }
    const std::string lightName = mapName(lightMap);
    mapFor(device, lightName, lightMap, MapKind::kLight, terrainMatrix);
    // A single pass needs n detail stages, n - 1 factor stages, one for the light map and one for
    // the diffuse colour. Three layers take 7 stages and fit; four would take 9 and exceed
    // kPassStages. Without Direct3D 9 the choice is always several passes.
    const bool single =
        useDirect3D9 != 0 && units >= static_cast<uint32_t>(2 * n + 1) && 2 * n + 1 <= kPassStages;
    if (single) {
      buildSinglePass(device, n, detailMaps, alphaMaps, lightName);
      orvix::kernel::LogInfo("using multi tex\n");
    } else {
      buildMultiPass(device, n, detailMaps, alphaMaps, lightName);
      orvix::kernel::LogInfo("using multi pass\n");
    }
    buildBaseMap(device);
    if (shader == nullptr) return nullptr;
  }
  // A far tile gets the one-pass base map shader only when its shader, group and pass all exist;
  // otherwise it is drawn with the full layers.
  if (far && baseMapShader != nullptr && baseMapGroup && baseMapShader->GetNumPasses() > 0) {
    baseMapShader->GetPass(0)->SetTexMapGroup(baseMapGroup.get());
    return baseMapShader;
  }
  // The shader is shared, so a call for another tile with the same number of layers replaces these
  // groups. The draw has to come before that call.
  for (int i = 0; i < static_cast<int>(passGroups.size()) && i < shader->GetNumPasses(); ++i)
    shader->GetPass(i)->SetTexMapGroup(passGroups[static_cast<size_t>(i)].get());
  return shader;
}

void TerrainLayerGroup::buildSinglePass(IRenderDevice* device, int n,
                                        const std::vector<std::string>& detailMaps,
                                        const std::vector<std::string>& alphaMaps,
                                        const std::string& lightName) {
  std::vector<std::string> names;
  // Detail and factor maps alternate in stage order: for three layers detail 0, factor 0, detail
  // 1, factor 1, detail 2, then the light map. The seventh stage samples no map.
  for (int i = 0; i < n; ++i) {
    names.push_back(detailMaps[static_cast<size_t>(i)]);
    if (i < n - 1) names.push_back(alphaMaps[static_cast<size_t>(i)]);
  }
  names.push_back(lightName);
  passGroups.push_back(groupOf(names));
  // The layer count alone decides the stages, so it is all the name needs: every three-layer tile
  // shares MT$3$Trn.
  const std::string name = "MT$" + std::to_string(n) + "$Trn";
  if (!takeSharedShader(device, name.c_str(), shader)) return;
  if (n == 1) {
    ShaderPassDesc& d = addPass(*shader, 2);
    d.SetStreamMask(3);
    colorOp(d, 1, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS);
    d.SetLightEnable(true);
    d.SetAlphaEnable(false);
    d.SetNoFog(false);
    d.SetAllDirty();
    return;
  }
  ShaderPassDesc& d = addPass(*shader, 2 * n + 1);
  d.SetStreamMask(3);
  int stage = 0;
  for (int i = 0; i < n; ++i, ++stage) {
    if (i == 0)
      colorOp(d, stage, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE);
    else
      colorOp(d, stage, TEXTUREOP_BLENDCURRENTALPHA, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE);
    alphaOp(d, stage, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS);
    if (i < n - 1) {
      ++stage;
      // A factor stage passes the colour on unchanged and puts its factor into alpha for the next
      // detail stage.
      colorOp(d, stage, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS);
      alphaOp(d, stage, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE);
    }
  }
  // After the loop stage is 2n - 1, which is 5 for three layers and is where the light map sits in
  // the group. The diffuse colour follows in stage 6.
  colorOp(d, stage, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE);
  ++stage;
  colorOp(d, stage, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_DIFFUSE);
  alphaOp(d, stage, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS);
  d.SetLightEnable(true);
  d.SetAlphaEnable(false);
  d.SetZWriteEnable(true);
  d.SetZTestEnable(true);
  d.SetNoFog(false);
  d.EnableOverrideFogColor(false);
  d.SetAllDirty();
}

void TerrainLayerGroup::buildMultiPass(IRenderDevice* device, int n,
                                       const std::vector<std::string>& detailMaps,
                                       const std::vector<std::string>& alphaMaps,
                                       const std::string& lightName) {
  if (n == 1) {
    passGroups.push_back(groupOf({detailMaps[0], lightName}));
  } else {
    // The groups must stand in the same order as the addPass calls below, because getShader pairs
    // them by index: the first detail, one per further layer, the light, then the fog.
    passGroups.push_back(groupOf({detailMaps[0]}));
    for (int i = 1; i < n; ++i)
      passGroups.push_back(
          groupOf({alphaMaps[static_cast<size_t>(i - 1)], detailMaps[static_cast<size_t>(i)]}));
    passGroups.push_back(groupOf({lightName}));
    passGroups.push_back(groupOf({lightName}));
  }
  const std::string name = "MP$" + std::to_string(n) + "$Trn";
  if (!takeSharedShader(device, name.c_str(), shader)) return;
  if (n == 1) {
    ShaderPassDesc& d = addPass(*shader, 2);
    colorOp(d, 1, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS);
    d.SetStreamMask(1);
    d.SetDiffuseColor(1, 1, 1, 1);
    d.SetLightEnable(true);
    d.SetAlphaEnable(false);
    d.SetNoFog(false);
    d.SetAllDirty();
    return;
  }
  const bool direct3D9 = useDirect3D9 != 0;
  {
    ShaderPassDesc& d = addPass(*shader, 1);
    colorOp(d, 0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE);
    if (direct3D9) {
      d.SetStreamMask(3);
    } else {
      d.SetDiffuseColor(1, 1, 1, 1);
      d.SetStreamMask(1);
    }
    // Lighting and fog stay off until the layers are blended; the last two passes apply them once
    // to the finished sum.
    d.SetLightEnable(false);
    d.SetAlphaEnable(false);
    d.SetNoFog(true);
    d.SetAllDirty();
  }
  for (int i = 1; i < n; ++i) {
    ShaderPassDesc& d = addPass(*shader, 2);
    d.SetDiffuseColor(1, 1, 1, 1);
    if (direct3D9) {
      // Alpha carries the factor itself, so the blend functions are swapped: the detail gets 1 -
      // factor and the frame keeps factor. With 0.75, a quarter of the new layer goes over three
      // quarters of what is there.
      colorOp(d, 0, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS);
      alphaOp(d, 0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE);
      colorOp(d, 1, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE);
      alphaOp(d, 1, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE);
      blend(d, BLENDFUNC_INV_SRCALPHA, BLENDFUNC_SRCALPHA);
      d.SetStreamMask(3);
    } else {
      colorOp(d, 0, TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE, TEXTUREARG_DIFFUSE);
      // Here the factor is inverted in the stage, so the usual source alpha blend gives the same
      // mix as the other branch. Changing only the inversion or only the blend functions would
      // swap the layers.
      alphaOp(d, 0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE + TEXTUREARGMOD_INVERT,
              TEXTUREARG_PREVIOUS);
      colorOp(d, 1, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_PREVIOUS);
      alphaOp(d, 1, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE);
      blend(d, BLENDFUNC_SRCALPHA, BLENDFUNC_INV_SRCALPHA);
      d.SetStreamMask(1);
    }
    // The same geometry is drawn again at equal depth, so the test has to let equal values
    // through.
    d.SetZFunc(COMPAREFUNC_LESSEQUAL);
    d.SetZWriteEnable(false);
    d.SetLightEnable(false);
    d.SetNoFog(true);
    d.SetAllDirty();
  }
  {
    ShaderPassDesc& d = addPass(*shader, 2);
    if (direct3D9) {
      colorOp(d, 0, TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE);
      alphaOp(d, 0, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS);
      colorOp(d, 1, TEXTUREOP_MODULATE, TEXTUREARG_DIFFUSE, TEXTUREARG_PREVIOUS);
      alphaOp(d, 1, TEXTUREOP_REPLACE, TEXTUREARG_PREVIOUS);
    } else {
      colorOp(d, 0, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE);
      colorOp(d, 1, TEXTUREOP_MODULATE, TEXTUREARG_DIFFUSE, TEXTUREARG_PREVIOUS);
    }
    d.SetStreamMask(3);
    // Multiplies the frame by this pass's colour, which is the light map times the diffuse colour.
    blend(d, BLENDFUNC_ZERO, BLENDFUNC_SRCCOLOR);
    d.SetZFunc(COMPAREFUNC_LESSEQUAL);
    d.SetZWriteEnable(false);
    d.EnableOverrideFogColor(true);
    // Black fog makes the multiplier fade to zero with distance. At half fog the lit ground keeps
    // half its brightness, which leaves room for the fog colour that the last pass adds.
    d.SetFogColor(0, 0, 0);
    d.SetLightEnable(true);
    d.SetNoFog(false);
    d.SetAllDirty();
  }
  {
    ShaderPassDesc& d = addPass(*shader, 1);
    if (direct3D9) {
      // Subtracting the diffuse colour from itself gives black, so fog is the only thing that
      // lends this pass any colour.
      colorOp(d, 0, TEXTUREOP_SUB, TEXTUREARG_DIFFUSE, TEXTUREARG_DIFFUSE);
    } else {
      d.SetDiffuseColor(0, 0, 0, 0);
      colorOp(d, 0, TEXTUREOP_REPLACE, TEXTUREARG_CONSTANT);
    }
    d.SetStreamMask(1);
    // Adds the fogged black to the frame. At half fog that is half the fog colour on top of the
    // half-bright ground, the same result as fogging the lit ground in one pass.
    blend(d, BLENDFUNC_ONE, BLENDFUNC_ONE);
    d.SetZFunc(COMPAREFUNC_LESSEQUAL);
    d.SetZWriteEnable(false);
    d.SetLightEnable(false);
    d.SetNoFog(false);
    d.SetAllDirty();
  }
}

// Without a base map nothing is set here, and getShader goes on to the full layers for far tiles
// too.
void TerrainLayerGroup::buildBaseMap(IRenderDevice* device) {
  ITexture* baseMap = terrain != nullptr ? terrain->baseMapTexture.get() : nullptr;
  if (baseMap == nullptr) return;
  const std::string name = mapName(baseMap);
  // The light kind gives the clamped edges and filters that suit a map laid out by terrainMatrix
  // rather than tiled.
  mapFor(device, name, baseMap, MapKind::kLight, terrainMatrix);
  baseMapGroup = groupOf({name});
  // One shader serves all terrains, since only the texture group differs and getShader binds that
  // on each far request.
  if (!takeSharedShader(device, "Basemap$Trn", baseMapShader)) return;
  ShaderPassDesc& d = addPass(*baseMapShader, 1);
  d.SetStreamMask(3);
  // In the first stage the previous colour is the diffuse one, so this multiplies the base map by
  // the vertex lighting.
  colorOp(d, 0, TEXTUREOP_MODULATE, TEXTUREARG_PREVIOUS, TEXTUREARG_TEXTURE);
  d.SetLightEnable(true);
  d.SetAlphaEnable(false);
  d.SetZWriteEnable(true);
  d.SetNoFog(false);
  d.SetZFunc(COMPAREFUNC_LESSEQUAL);
  d.SetAllDirty();
}

}  // namespace orvix::engine::landscape
