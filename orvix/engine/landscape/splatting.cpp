// The splatting material: the packed alpha texture and the factory call.
#include "orvix/engine/landscape/splatting.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/material/prepare_load.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/res_loader.h"
#include "script/script_call.h"

namespace orvix::engine::landscape {

using orvix::math::Matrix44f;

namespace {

// Indexed by the number of layers. Slot 0 is not looked up, since GetSkin returns before the
// script call when there are no layers and refuses more than four.
constexpr const char* kFactories[5] = {nullptr, "createSkin2_TerrainD1", "createSkin2_TerrainD2",
                                       "createSkin2_TerrainD3", "createSkin2_TerrainD4"};
constexpr uint32_t kAlphaTextureFlags = 0x82;

// diag(tile, tile, 1, 1) × m: the tiling multiplies the u and v m gives.
Matrix44f tiled(int32_t tile, const Matrix44f& m) {
  // Works on a copy, so the same base matrix can serve several layers with different tilings.
  Matrix44f out = m;
  float* e = out.data();
  for (int column = 0; column < 4; ++column) {
    e[column] *= static_cast<float>(tile);
    e[4 + column] *= static_cast<float>(tile);
  }
  return out;
}

// An image that has been requested but has not reached this state counts as not ready, the same as
// one that is absent.
bool isReadyImage(const SplatLayer& layer) {
  auto* image = layer.alphaImage.get();
  return image != nullptr && image->getState() == orvix::kernel::RES_STATE_ON_DEVICE;
}

// Byte k of a one-byte image, 0 beyond it or for other formats.
uint8_t alphaByte(const orvix::basic::q5Image& image, size_t k) {
  // k counts over a square of kSplatAlphaSide, not over the image: k = kSplatAlphaSide + 3 is row
  // 1, column 3. A smaller image is therefore padded with 0 and a larger one cropped, without
  // scaling. Rows are found through GetRowBytes, as a row may take more bytes than its width.
  const int32_t format = image.getFormat();
  if (format != orvix::basic::PF_A8 && format != orvix::basic::PF_L8) return 0;
  const size_t width = static_cast<size_t>(image.getWidth());
  const size_t height = static_cast<size_t>(image.getHeight());
  if (image.getData() == nullptr || width == 0) return 0;
  const size_t side = kSplatAlphaSide;
  const size_t r = k / side, c = k % side;
  if (r >= height || c >= width) return 0;
  return image.getData()[r * image.GetRowBytes() + c];
}

// Asks for the alpha images of layers 1.. that have none yet; true when
// every one is there and ready.
bool requestAlphaImages(std::vector<SplatLayer>& layers) {
  // Layer 0 is the base and needs no alpha. The loop goes on after a layer that is not ready, so
  // one call requests all the images instead of one per call.
  bool ready = true;
  for (size_t i = 1; i < layers.size(); ++i) {
    SplatLayer& layer = layers[i];
    if (!layer.alphaImage && !layer.alphaFile.empty()) {
      auto resource = orvix::kernel::ResLoader::instance().Load(
          "q5Image", "", layer.alphaFile.c_str(), true, 0, false);
      // If the resource is not a q5Image the cast leaves the reference null, and the next call
      // asks for it again.
      layer.alphaImage = orvix::utils::AutoRef<orvix::basic::q5Image>(
          dynamic_cast<orvix::basic::q5Image*>(resource.get()));
    }
    if (!isReadyImage(layer)) ready = false;
  }
  return ready;
}

// The fallback is the name noLightMapTexture creates its texture under, so a material without a
// light map refers to that shared texture.
std::string textureNameOf(orvix::glrender::ITexture* texture) {
  if (texture == nullptr || texture->GetName() == nullptr) return kNoLightMapTexture;
  return texture->GetName();
}

// The factory of n layers with its arguments (see the table in the
// header's comment of GetSkin).
void callFactory(lua_State* L, int n, luabind::object& factory,
                 const std::vector<SplatLayer>& layers, const Matrix44f& patchMatrix,
                 const Matrix44f& lightMapMatrix, const std::string& alphaName,
                 const std::string& lightName, bool tiledTerrain) {
  // The factory reads the names by position: the n layer textures, n - 1 placeholders, the alpha
  // texture, then the light map. Three layers give seven names; a single layer gives two, its
  // texture and the light map.
  luabind::object names = luabind::globals(L)["stl_vector_cstr"]();
  auto add = [&](const std::string& text) {
    luabind::call_member<void>(names, "push_back", text.c_str());
  };
  for (int i = 0; i < n; ++i) add(layers[static_cast<size_t>(i)].texture);
  if (n >= 2) {
    for (int i = 0; i < n - 1; ++i) add("dummy");
    add(alphaName);
  }
  add(lightName);
  // The tiling is applied to a different base by case: a single layer tiles patchMatrix, while two
  // or more tile lightMapMatrix and pass patchMatrix as an argument of its own.
  auto detail = [&](int i, const Matrix44f& base) {
    return luabind::object(L, tiled(layers[static_cast<size_t>(i)].tile, base));
  };
  const luabind::object p(L, patchMatrix), m(L, lightMapMatrix);
  switch (n) {
    case 1: factory(names, detail(0, patchMatrix), m, tiledTerrain); break;
    case 2:
      factory(names, detail(0, lightMapMatrix), detail(1, lightMapMatrix), p, m, tiledTerrain);
      break;
    case 3:
      factory(names, detail(0, lightMapMatrix), detail(1, lightMapMatrix),
              detail(2, lightMapMatrix), p, m, tiledTerrain);
      break;
    default:
      factory(names, detail(0, lightMapMatrix), detail(1, lightMapMatrix),
              detail(2, lightMapMatrix), detail(3, lightMapMatrix), p, m, tiledTerrain);
      break;
  }
}

}  // namespace

SplattingLg::SplattingLg() {
  for (auto& constant : layerConstants) constant[0] = 1.0f;
}

// The material is released before the textures it was built with.
SplattingLg::~SplattingLg() {
  material = nullptr;
  alphaTexture = nullptr;
  lightMap = nullptr;
}

orvix::utils::AutoRef<orvix::glrender::ITexture> noLightMapTexture(
    orvix::glrender::IRenderDevice* device) {
  // Looks the texture up by name before creating it, so later calls share the one white pixel.
  // Without a device the result is null.
  if (device == nullptr) return nullptr;
  orvix::utils::AutoRef<orvix::glrender::ITexture> found = device->FindTexture(kNoLightMapTexture);
  if (found) return found;
  const uint8_t white[4] = {255, 255, 255, 255};
  return device->CreateTexture(kNoLightMapTexture, white, 1, 1, 1, 0, kAlphaTextureFlags);
}

// Packs one layer per byte of each pixel: layer 1 into byte 2, layer 2 into byte 1, layer 3 into
// byte 0, with byte 3 left at 0. Three layers thus give 0, layer 2, layer 1, 0. out is resized and
// zeroed even when the result is false.
bool SplattingLg::packAlpha(const std::vector<SplatLayer>& layers, std::vector<uint8_t>& out) {
  const size_t n = layers.size();
  const size_t pixels = static_cast<size_t>(kSplatAlphaSide) * kSplatAlphaSide;
  out.assign(pixels * 4, 0);
  // All images are checked up front because the loop below dereferences them without a test.
  for (size_t i = 1; i < n && i < 4; ++i)
    if (!isReadyImage(layers[i])) return false;
  for (size_t k = 0; k < pixels; ++k) {
    if (n == 4) out[k * 4 + 0] = alphaByte(*layers[3].alphaImage, k);
    if (n >= 3) out[k * 4 + 1] = alphaByte(*layers[2].alphaImage, k);
    if (n >= 2) out[k * 4 + 2] = alphaByte(*layers[1].alphaImage, k);
  }
  return true;
}

Skin2::Ref SplattingLg::GetSkin(orvix::glrender::IRenderDevice* device,
                                std::vector<SplatLayer>& layers, const Matrix44f& patchMatrix,
                                const Matrix44f& lightMapMatrix,
                                orvix::utils::AutoRef<orvix::glrender::ITexture>& alphaTexture,
                                orvix::glrender::ITexture* lightMap, bool tiledTerrain,
                                const char* textureName, int32_t loadPriority) {
  // A null result can mean "not yet": while alpha images are still loading nothing is created, and
  // the caller may simply call again with the same layers, which keep the images requested so far.
  const int n = static_cast<int>(layers.size());
  if (n > 4) return nullptr;
  if (n >= 2) {
    if (!requestAlphaImages(layers)) return nullptr;
    std::vector<uint8_t> pixels;
    if (!packAlpha(layers, pixels) || device == nullptr) return nullptr;
    // Without a name the device names it, each its own: the material
    // names it to find it.
    alphaTexture = device->CreateTexture(textureName, pixels.data(), kSplatAlphaSide,
                                         kSplatAlphaSide, 1, 0, kAlphaTextureFlags);
  }
  Skin2::Ref material(q5Kernel_CreateObject("Skin2"));
  if (!material) return nullptr;
  // A patch far from the focus already has the lowest priority: its
  // textures stay there rather than wrap round to the highest.
  material->setTexturePriority(
      static_cast<int32_t>(std::max<int64_t>(INT32_MIN, int64_t{loadPriority} - 16384)));
  material->_nType = 4;
  // With no layers there is nothing for a factory to combine; the material goes back with just its
  // priority and type set.
  if (n == 0) return material;
  // Read after the texture is created, because the device picks the name when textureName is null.
  // With a single layer callFactory ignores it.
  const std::string alphaName = textureNameOf(alphaTexture.get());
  const std::string lightName = lightMap != nullptr ? textureNameOf(lightMap) : kNoLightMapTexture;
  // The lambda can't return from GetSkin itself, so it reports an absent factory through this
  // flag.
  bool missing = false;
  orvix::script::ScriptCall("SplattingLg::GetSkin", [&](lua_State* L) {
    luabind::object load = PrepareLoad();
    if (!load.is_valid()) return;
    // The factory is not given the material as an argument; this field is how the script gets at
    // it, so it must be set before the call.
    load["skin2"] = material.get();
    // The field goes back to nil however the call ends.
    struct Reset {
      luabind::object& load;
      ~Reset() { load["skin2"] = luabind::object(); }
    } reset{load};
    luabind::object factory = luabind::globals(L)[kFactories[n]];
    if (luabind::type(factory) != LUA_TFUNCTION) {
      missing = true;
      return;
    }
    callFactory(L, n, factory, layers, patchMatrix, lightMapMatrix, alphaName, lightName,
                tiledTerrain);
  });
  if (missing) return nullptr;
  // The images were needed for packing alone. They are let go at this point and not earlier, so
  // that an attempt that fails can be repeated without loading them again.
  for (SplatLayer& layer : layers) layer.alphaImage = nullptr;
  return material;
}

// Makes the material on the first call that succeeds and returns the same one from then on. Null
// means the load budget is spent, the alpha images are still on their way, or the material could
// not be made; the next call tries again.
Skin2::Ref SplattingLg::getSkin(orvix::glrender::IRenderDevice* device) {
  if (material) return material;
  orvix::kernel::ResLoader& loader = orvix::kernel::ResLoader::instance();
  if (loader.isLoadBudgetSpent()) return nullptr;
  const uint32_t start = orvix::kernel::GetTickMs();
  char name[512];
  // The directory, column and row keep each patch's texture name distinct: directory "a", column
  // 3, row 5 give "$detailalpha_a_3_5". snprintf cuts the name to 511 characters.
  std::snprintf(name, sizeof name, "$detailalpha_%s_%d_%d", directory.c_str(), column, row);
  material = GetSkin(device, layers, patchMatrix, lightMapMatrix, alphaTexture, lightMap.get(),
                     false, name, loadPriority);
  // The time is added for failed attempts too. The unsigned difference stays right when the tick
  // counter wraps, and relaxed order is enough for a plain running total.
  orvix::kernel::loadToDeviceTicks.fetch_add(orvix::kernel::GetTickMs() - start,
                                             std::memory_order_relaxed);
  return material;
}

}  // namespace orvix::engine::landscape
