// The lens flare: the light's place on screen, the elements' squares, their
// skins and shaders, the occlusion test quad and the fade before each draw.
#include "orvix/engine/effects/nlensflare.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/occlusion_query.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/texture_lookup.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/resource.h"

namespace orvix::engine {

using orvix::kernel::AttribVec3;
using orvix::math::Vector3f;
namespace gl = orvix::glrender;

namespace {

constexpr int kFlareGroup = 1;
constexpr int kFlareBucket = 1;
constexpr float kCornerDepth = 0.01f;
// The light has only a direction, so a point this far out against it stands in for its place. It
// goes through the view matrix as a point, so the camera's own position shifts it slightly.
constexpr float kLightDistance = 1000.0f;
// The element textures: loaded with this flag, in the texture's own format.
constexpr uint32_t kTextureFlags = 128;

// Without a main camera the caller gets a default-constructed matrix, the same value that
// collectRenderDatas uses as its identity.
Matrix44 cameraMatrix(const RenderCollector& collector) {
  Matrix44 out;
  if (collector._mainCamera != nullptr)
    std::copy_n(collector._mainCamera->getViewMatrix(), 16, out.data());
  return out;
}

// The first "<pattern><n>" with n = 0, 1, 2, ... that known does not answer.
template <class Known>
std::string firstFreeName(const char* pattern, Known known) {
  // The loop has no upper bound and ends only on a free name. If "$lfShader0" and "$lfShader1" are
  // taken, the result is "$lfShader2". Patterns must leave room for the digits within 64 bytes,
  // because snprintf would cut them off and the same name would be tried again and again.
  char name[64];
  for (int n = 0;; ++n) {
    std::snprintf(name, sizeof name, pattern, n);
    if (!known(name)) return name;
  }
}

// Gives null when no shader can be allocated, but a shader without a pass when AddPass fails. That
// is why beginRender checks the number of passes before it touches pass 0.
gl::IShader* makeShader(gl::IRenderDevice* device, float alpha) {
  const std::string name = firstFreeName(
      "$lfShader%d", [device](const char* n) { return device->LookupShader(n) != nullptr; });
  gl::IShader* shader = device->AllocShader(name.c_str());
  if (shader == nullptr) return nullptr;
  gl::IShaderPass* pass = shader->AddPass();
  if (pass == nullptr) return shader;
  gl::ShaderPassDesc& d = pass->Desc();
  d.SetStreamMask(0x80000001u);
  while (d.GetNumberStages() < 1) d.AddStage();
  d.SetNumberStages(1);
  d.SetColorOp(0, gl::TEXTUREOP_REPLACE, gl::TEXTUREARG_TEXTURE, gl::TEXTUREARG_PREVIOUS,
               gl::TEXTUREARG_NONE, 1);
  // Additive blending: the texture times the constant alpha is added to what is already on screen.
  // A texel of 0.6 at alpha 0.5 adds 0.3, and at alpha 0 the square leaves no trace. Depth is
  // neither tested nor written, so hiding the flare behind objects depends entirely on the
  // occlusion count.
  d.SetAlphaEnable(true);
  d.SetAlphaSrcBlend(gl::BLENDFUNC_CONSTALPHA);
  d.SetAlphaDestBlend(gl::BLENDFUNC_ONE);
  d.SetZWriteEnable(false);
  d.SetZTestEnable(false);
  d.SetLightEnable(false);
  d.SetStateDirty(true);
  d.SetStateChanged(true);
  d.SetBlendColor(1.0f, 1.0f, 1.0f, alpha);
  return shader;
}

// A failed allocation, or a map that is not a normal texture map, skips the setup and is returned
// as it came, so the result may be null.
orvix::utils::AutoRef<gl::ITexMap> makeTexMap(gl::IRenderDevice* device,
                                              const orvix::utils::AutoRef<gl::ITexture>& texture) {
  const std::string name = firstFreeName(
      "$lfTexmap%d", [device](const char* n) { return bool(device->LookupTexMap(n)); });
  orvix::utils::AutoRef<gl::ITexMap> map = device->AllocTexMap(gl::TEXMAP_NORMAL, name.c_str());
  if (auto* normal = dynamic_cast<gl::INormalTexMap*>(map.get())) {
    normal->SetTexture(texture);
    // Clamping keeps the linear filter from mixing in texels of the opposite edge along the
    // square's border.
    normal->address[0] = normal->address[1] = gl::WRAP_CLAMP_TO_EDGE;
    normal->minFilter = normal->magFilter = gl::FILTER_LINEAR;
    normal->anisotropic = false;
  }
  return map;
}

// The skin refers to its shader by name, and beginRender finds the shader again through that same
// name. The skin is put together in memory, so its state is set to on-device by hand at the end.
Skin::Ref makeSkin(gl::IShader* shader, gl::ITexMap* map) {
  Skin::Ref skin(q5Kernel_CreateObject("Skin"));
  if (!skin) return skin;
  skin->setShaderName(shader != nullptr ? shader->GetName() : "");
  Skin::GroupRef group(dynamic_cast<gl::TexMapGroup*>(q5Kernel_CreateObject("TexMapGroup").get()));
  if (group) {
    group->SetlayerCount(1);
    group->SetlayerTexMap(0, map);
    skin->setTexMapGroupCount(1);
    skin->setTexMapGroup(0, group);
  }
  skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  return skin;
}

gl::INormalTexMap* firstLayerMap(Skin& skin) {
  if (skin.getTexMapGroupCount() == 0 || skin.getTexMapGroup(0) == nullptr) return nullptr;
  return dynamic_cast<gl::INormalTexMap*>(skin.getTexMapGroup(0)->GetlayerTexMap(0));
}

}  // namespace

// Each call refreshes the blend colour of every element's shader, not just the one this square
// uses. The colour is the element's alpha times the owner's visibility from the last occlusion
// test: alpha 0.8 at visibility 0.5 gives 0.4. False is returned when the flare is fully hidden or
// there are no primitives.
bool LensFlareRenderDatas::beginRender(gl::IRenderDevice* device) {
  const float v = owner_->visibility();
  if (v == 0.0f) return false;
  const auto& elements = owner_->elements();
  const auto& materials = owner_->materials();
  for (size_t k = 0; k < materials.size() && k < elements.size(); ++k) {
    if (device == nullptr || !materials[k]) continue;
    const float a = elements[k].alpha * v;
    gl::IShader* shader = device->LookupShader(materials[k]->getShaderName());
    if (shader == nullptr || shader->GetNumPasses() == 0) continue;
    shader->GetPass(0)->Desc().SetBlendColor(a, a, a, a);
  }
  return _primitiveCount > 0;
}

// The render datas go first because they hold plain pointers back to this node.
Nlensflare::~Nlensflare() {
  renderDatas_.clear();
  materials_.clear();
  elements_.clear();
}

void Nlensflare::setParam(const std::vector<AttribVec3>& param) {
  param_ = param;
  rebuildElements();
}

// The flag tells buildMaterials to put the new textures into skins that already exist; without it
// they would keep showing the old ones.
void Nlensflare::setTex(const std::vector<std::string>& tex) {
  tex_ = tex;
  texturesChanged_ = true;
  rebuildElements();
}

// The two lists arrive through separate setters in either order, so both setters rebuild from
// whatever is present and the shorter list decides: three params with two textures give two
// elements. Rebuilt elements have neither a texture nor a screen position until the next collect.
void Nlensflare::rebuildElements() {
  elements_.clear();
  const size_t count = std::min(param_.size(), tex_.size());
  for (size_t k = 0; k < count; ++k) {
    Element element;
    element.name = tex_[k];
    element.dis = param_[k].v[0];
    element.alpha = param_[k].v[1];
    element.size = param_[k].v[2];
    elements_.push_back(std::move(element));
  }
}

void Nlensflare::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  out[0] = cameraMatrix(collector);
}

// The node's own position plays no part in culling. Whether the flare shows is decided in
// updateScreenPosition, from the light alone.
void Nlensflare::cullAndCollect(gl::IRenderDevice* device, RenderCollector* collector) {
  if (collector != nullptr && collector->_layerMask == 0) collectRenderDatas(device, collector);
}

// Places the flare for the first light of the collector and answers whether it is on screen. The
// fields written here are also read by collectRenderDatas and testOcclusion. visible_ is cleared
// first, so each early return leaves it false.
bool Nlensflare::updateScreenPosition(RenderCollector& collector) {
  visible_ = false;
  if (collector._lightCount == 0 || collector._lights.empty()) return false;
  const float* d = collector._lights[0].direction;
  Vector3f v(d[0] * -1.0f * kLightDistance, d[1] * -1.0f * kLightDistance,
             d[2] * -1.0f * kLightDistance);
  Matrix44::TransformPoint(v, collector._view, v);
  // In view space the camera looks along negative z, so a positive z means the light is behind it.
  if (v.z > 0.0f) return false;
  Vector3f c;
  Matrix44::TransformPoint(c, *collector.getTransform(), v);
  // Written as a negated "inside" test so that a NaN coordinate is rejected too.
  if (!(c.x >= -1.0f && c.x <= 1.0f && c.y >= -1.0f && c.y <= 1.0f)) return false;
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (collector._mainCamera != nullptr) collector._mainCamera->getViewport(x, y, w, h);
  // A window without area (minimised) shows no flare.
  if (w <= 0 || h <= 0) {
    visibility_ = 0.0f;
    return false;
  }
  aspect_ = static_cast<float>(w) / static_cast<float>(h);
  screen_[0] = c.x;
  screen_[1] = c.y;
  // Maps -1..1 onto the viewport: x = 0 in a window 800 wide gives (0 + 1) * 800 * 0.5 = 400.
  pixel_[0] = static_cast<int32_t>((c.x + 1.0f) * static_cast<float>(w) * 0.5f);
  pixel_[1] = static_cast<int32_t>((c.y + 1.0f) * static_cast<float>(h) * 0.5f);
  visible_ = true;
  for (Element& e : elements_) {
    // Elements lie on the line from the light through the centre of the screen: dis 0 is the light
    // itself, 0.5 the centre, 1 the mirrored point. With the light at x = 0.6, dis 0.25 gives 0.6
    // + 0.25 * -1.2 = 0.3.
    e.screen[0] = c.x + e.dis * (-c.x - c.x);
    e.screen[1] = c.y + e.dis * (-c.y - c.y);
  }
  return true;
}

// Textures are fetched first, and one that is missing ends the call before any skin is made or
// texturesChanged_ is cleared, so the work is taken up again on the next collect. Skins and render
// datas grow together and are not shrunk here; loops over them must also stop at the element
// count.
bool Nlensflare::buildMaterials(gl::IRenderDevice* device) {
  for (Element& e : elements_) {
    if (!e.texture)
      e.texture = gl::GetOrCreateTexture(device, e.name.c_str(), kTextureFlags, -1, 0);
    if (!e.texture) return false;
  }
  const size_t n = elements_.size();
  if (materials_.size() < n) {
    const size_t first = materials_.size();
    materials_.resize(n);
    renderDatas_.resize(n);
    for (size_t k = first; k < n; ++k) {
      auto data = std::make_unique<LensFlareRenderDatas>(this);
      data->_pNode = this;
      data->_indexed = false;
      data->releaseBuffers();
      data->_streamFlags = RenderDatas::kPositionFlag |
                           RenderDatas::stageBits(0, static_cast<uint32_t>(data->_texCoordSize[0]));
      // Four corners drawn as a fan make the two triangles. The texture coordinates run top left,
      // bottom left, bottom right, top right, and collectRenderDatas must add its positions in
      // that same order.
      data->_primitiveType = gl::PRIMITIVE_TRIANGLE_FAN;
      data->_primitiveCount = 2;
      data->clearTexCoords(0);
      data->addTexCoord(0, 0.0f, 0.0f);
      data->addTexCoord(0, 0.0f, 1.0f);
      data->addTexCoord(0, 1.0f, 1.0f);
      data->addTexCoord(0, 1.0f, 0.0f);
      renderDatas_[k] = std::move(data);
      // This alpha is only a starting value; beginRender replaces it with the faded one.
      gl::IShader* shader = makeShader(device, elements_[k].alpha);
      orvix::utils::AutoRef<gl::ITexMap> map = makeTexMap(device, elements_[k].texture);
      materials_[k] = makeSkin(shader, map.get());
    }
  }
  if (texturesChanged_) {
    texturesChanged_ = false;
    for (size_t k = 0; k < materials_.size() && k < n; ++k) {
      if (!materials_[k]) continue;
      gl::INormalTexMap* map = firstLayerMap(*materials_[k]);
      if (map == nullptr) continue;
      map->SetTexture(elements_[k].texture);
      materials_[k]->resetTextureStep();
    }
  }
  return true;
}

void Nlensflare::collectRenderDatas(gl::IRenderDevice* device, RenderCollector* collector) {
  if (collector == nullptr || !updateScreenPosition(*collector)) return;
  // The result can be ignored, since the loop below is bounded by the render datas that exist.
  buildMaterials(device);
  const Matrix44 camera = cameraMatrix(*collector);
  static const Matrix44 identity;
  for (size_t k = 0; k < elements_.size() && k < renderDatas_.size(); ++k) {
    LensFlareRenderDatas& data = *renderDatas_[k];
    // Every square carries the light's pixel, not the pixel of its own element.
    data.pixel[0] = pixel_[0];
    data.pixel[1] = pixel_[1];
    const Element& e = elements_[k];
    const float h = e.size * 0.5f;
    // Stretching the height by the aspect keeps the element square in pixels. In an 800 by 400
    // window, size 0.2 gives a half width of 0.1 * 400 = 40 pixels and a half height of 0.2 * 200
    // = 40.
    const float ha = h * aspect_;
    const float x = e.screen[0], y = e.screen[1];
    data.clearPositions();
    data.addPosition(x - h, y + ha, kCornerDepth);
    data.addPosition(x - h, y - ha, kCornerDepth);
    data.addPosition(x + h, y - ha, kCornerDepth);
    data.addPosition(x + h, y + ha, kCornerDepth);
    data._ready = false;
    // The corners are already screen coordinates, so the world matrix is the identity.
    collector->addRenderDatas(device, kFlareGroup, &data, camera, identity, this,
                              materials_[k] ? renderSkinOf(materials_[k].get()) : nullptr,
                              kFlareBucket);
  }
}

// Reads the result of an earlier query, then draws a small quad at the light's place inside a new
// one, so the visibility lags the picture by at least one test. The query and its count are kept
// per camera slot.
void Nlensflare::testOcclusion(gl::IRenderDevice* device, RenderCollector* collector,
                               RenderQueueEntry*) {
  if (device == nullptr || collector == nullptr || collector->_mainCamera == nullptr) return;
  OcclusionRecord* rec = getOcclusionRecord(collector->_mainCamera->occlusionSlot);
  if (rec == nullptr) return;
  // Further calls within the same occlusion frame must not start the query again.
  if (rec->lastTestFrame == gl::g_OcclusionFrame) return;
  rec->lastTestFrame = gl::g_OcclusionFrame;
  // A new record starts with a count of zero, so the flare stays dark until a first result has
  // been read. If no query could be created, the next test tries again.
  if (rec->query == nullptr) {
    rec->query = device->CreateOcclusionQuery();
    rec->pending = false;
    rec->visibleSamples = 0;
  }
  int x = 0, y = 0, w = 0, h = 0;
  device->GetViewport(&x, &y, &w, &h);
  if (w <= 0 || h <= 0) {
    visibility_ = 0.0f;
    return;
  }
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  if (rec->query != nullptr) {
    if (rec->pending) {
      // A query still pending keeps the last known count.
      uint32_t pixels = rec->visibleSamples;
      rec->pending = rec->query->Poll(&pixels);
      if (!rec->pending) rec->visibleSamples = pixels;
    }
    // Only the scale and the offset to the light are set; the other entries rely on the default
    // matrix. The width is scaled by the aspect, which the division at the end takes into account.
    Matrix44 m;
    m.set(0, 0, aspect * kQuadScale);
    m.set(1, 1, kQuadScale);
    m.set(0, 3, screen_[0]);
    m.set(1, 3, screen_[1]);
    device->SetTransform(gl::TRANSFORM_WORLD, m.data());
    // With camera and projection set to the identity, the quad's world matrix places it directly
    // on screen. Both pushes need their pops below, or later draws would lose their camera.
    device->PushMatrix(gl::TRANSFORM_CAMERA);
    device->PushMatrix(gl::TRANSFORM_PROJECTION);
    device->SetTransform(gl::TRANSFORM_CAMERA, Matrix44::Identity.data());
    device->SetTransform(gl::TRANSFORM_PROJECTION, Matrix44::Identity.data());
    rec->query->Begin();
    // The occlusion pass has the unit box's streams bound for the nodes'
    // boxes: the quad binds its own and gives the box's back.
    if (RenderDatas* quad = getScreenQuadRenderDatas(device)) {
      quad->update(device);
      quad->bindStreams(device, nullptr);
      quad->renderRaw(device, nullptr);
      if (RenderDatas* box = getUnitBoxRenderDatas(device)) box->bindStreams(device, nullptr);
    }
    rec->query->End();
    // Read on the next test: a query is looked at once, and a look straight
    // after the draw would only find the unknown count.
    rec->pending = true;
    device->PopMatrix(gl::TRANSFORM_CAMERA);
    device->PopMatrix(gl::TRANSFORM_PROJECTION);
  }
  // Seen samples over the samples the whole quad would cover: its area grows with the width, the
  // height and the aspect. Half of that number gives 0.5. The size check above keeps the divisor
  // from being zero because of an empty viewport.
  visibility_ = static_cast<float>(
      static_cast<double>(rec->visibleSamples) /
      (static_cast<double>(w) * kQuadShare * static_cast<double>(h) * static_cast<double>(aspect)));
}

Nlensflare::Nlensflare_ScriptInterface& Nlensflare::Nlensflare_ScriptInterface::instance() {
  static Nlensflare_ScriptInterface table;
  return table;
}

Nlensflare::Nlensflare_ScriptInterface::Nlensflare_ScriptInterface()
    : ScriptInterfaceTable(&Node::Node_ScriptInterface::instance()) {
  using orvix::kernel::PersistentAttribAccessor;
  // The order named in the description is the order in which rebuildElements reads the three
  // components.
  add(std::make_unique<PersistentAttribAccessor<Nlensflare, std::vector<AttribVec3>>>(
      "param", "float3(dis, alpha, size)", &Nlensflare::setParam, &Nlensflare::getParam,
      std::vector<AttribVec3>()));
  add(std::make_unique<PersistentAttribAccessor<Nlensflare, std::vector<std::string>>>(
      "tex", "filter=texture|*.dds;*.png;*.tga||filename", &Nlensflare::setTex, &Nlensflare::getTex,
      std::vector<std::string>()));
}

void registerLensFlare() {
  setEngineClass<Nlensflare>("Nlensflare", &Nlensflare::Nlensflare_ScriptInterface::instance());
}

}  // namespace orvix::engine
