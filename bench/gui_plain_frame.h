#pragma once
// The plain side of the interface frame benchmarks: the batches the render
// collector was handed in an engine frame, drawn again directly through
// the OpenGL device (their device arrays bound with SetStreamSource and
// drawn with RenderStreams, the same shaders, materials and textures, the
// state set once per run of equal materials); and the captions' font with
// the glyph pages' text materials that both sides draw with.
#include <GL/gl.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gl_device/gl_device.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/res_loader.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "support/text_skin_scripts.h"

namespace orvix::bench {

// What the collector was handed for one batch, kept for the plain frame.
struct PlainBatch {
  orvix::engine::RenderDatas* renderDatas = nullptr;
  orvix::glrender::IShader* shader = nullptr;
  orvix::utils::AutoRef<orvix::glrender::TexMapGroup> textures;
  orvix::engine::Skin2::Ref material;
  orvix::math::Matrix44f world;
  orvix::math::Matrix44f projection;
  bool screenSpace = false;
  std::array<int, 4> clip = {0, 0, 0, 0};
};

// The draw context of a plain batch: its matrices and render data.
class PlainContext : public orvix::engine::DrawContext {
 public:
  explicit PlainContext(const PlainBatch& batch) : batch_(batch) {}
  const orvix::math::Matrix44f* worldMatrix() const override { return &batch_.world; }
  const orvix::math::Matrix44f* projectionMatrix() const override { return &batch_.projection; }
  const void* renderData() const override { return batch_.renderDatas; }

 private:
  const PlainBatch& batch_;
};

// The batches of the collector's last frame, in the queue's drawing order
// of each list; their count.
inline size_t CaptureBatches(orvix::engine::RenderCollector& collector,
                             std::vector<PlainBatch>& batches) {
  using orvix::engine::RenderQueue;
  using orvix::engine::RenderQueueEntry;
  batches.clear();
  auto keep = [&batches](RenderQueueEntry* entry) {
    if (entry == nullptr || entry->renderDatas == nullptr) return;
    PlainBatch batch;
    batch.renderDatas = entry->renderDatas;
    batch.shader = entry->shader;
    if (!entry->textures.empty()) batch.textures = entry->textures[0];
    batch.material = entry->skin2;
    batch.world = entry->world;
    batch.projection = entry->projection;
    batch.screenSpace = entry->renderDatas->_screenSpace;
    for (int i = 0; i < 4; ++i)
      batch.clip[static_cast<size_t>(i)] = static_cast<int>(entry->clipRect[i]);
    batches.push_back(std::move(batch));
  };
  for (int index = 0; index < RenderQueue::kBucketCount; ++index) {
    orvix::engine::RenderBucket& bucket = collector.bucket(index);
    for (const auto& item : bucket._byPriority) keep(item.second);
    for (const auto& item : bucket._byState) keep(item.second);
    for (RenderQueueEntry* entry : bucket._unsorted) keep(entry);
    for (RenderQueueEntry* entry : bucket._hud.drawList()) keep(entry);
    for (RenderQueueEntry* entry : bucket._blended) keep(entry);
  }
  return batches.size();
}

// The device arrays of a render data bound stream by stream.
inline void BindArrays(orvix::glrender::IGLDevice* device, const orvix::engine::RenderDatas& data) {
  using orvix::engine::RenderDatas;
  device->ResetStreamSources();
  if (data._positionArray != nullptr)
    device->SetStreamSource(data._positionArray, data._positionArray->GetFormat());
  if (data._colorArray != nullptr)
    device->SetStreamSource(data._colorArray, RenderDatas::kColorFlag);
  for (int stage = 0; stage < 2; ++stage)
    if (data._texCoordArray[stage] != nullptr)
      device->SetStreamSource(
          data._texCoordArray[stage],
          RenderDatas::stageBits(stage, static_cast<uint32_t>(data._texCoordSize[stage])));
}

// One batch's draw: a material's pass is on the device already (a raw
// draw); a shader batch is drawn through the shader's passes.
inline void DrawPlainBatch(orvix::glrender::IGLDevice* device, const PlainBatch& batch) {
  namespace gl = orvix::glrender;
  const orvix::engine::RenderDatas& data = *batch.renderDatas;
  BindArrays(device, data);
  const auto type = static_cast<gl::PrimitiveType>(data._drawPrimitiveType);
  const int count = static_cast<int>(data._drawPrimitiveCount);
  if (batch.material && data._indexed)
    device->RenderStreamsIndexed(data._indexArray, type, count, static_cast<int>(data._firstIndex),
                                 0, 0);
  else if (batch.material)
    device->RenderStreams(type, count);
  else if (data._indexed)
    device->RenderStreamsIndexed(data._indexArray, type, count, static_cast<int>(data._firstIndex),
                                 data._createTick);
  else
    device->RenderStreams(type, count, data._createTick);
}

// The batches drawn directly, after a clear to black, with the collector's
// view.
inline void DrawPlainBatches(orvix::glrender::IGLDevice* device, const orvix::math::Matrix44f& view,
                             const std::vector<PlainBatch>& batches) {
  namespace gl = orvix::glrender;
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  static const orvix::math::Matrix44f kIdentity;
  device->SetTransform(gl::TRANSFORM_WORLD, kIdentity.data());
  device->SetTransform(gl::TRANSFORM_CAMERA, view.data());
  const void* lastState = nullptr;
  const gl::TexMapGroup* lastTextures = nullptr;
  std::array<int, 4> lastClip = {-1, -1, -1, -1};
  for (const PlainBatch& batch : batches) {
    if (batch.clip != lastClip) {
      device->SetScissorRect(batch.clip.data());
      lastClip = batch.clip;
    }
    if (batch.material) {
      orvix::engine::Technique2* technique = batch.material->getChosenTechnique();
      orvix::engine::Pass2* pass = technique != nullptr ? technique->getPass(0) : nullptr;
      if (pass == nullptr) continue;
      if (lastState != pass) {
        const PlainContext context(batch);
        pass->apply(&context);
        device->SetStreamMask(pass->_nStreamMask);
        lastState = pass;
      }
    } else if (batch.shader != nullptr) {
      if (lastState != batch.shader || lastTextures != batch.textures.get()) {
        for (int index = 0; index < batch.shader->GetNumPasses(); ++index)
          if (gl::IShaderPass* pass = batch.shader->GetPass(index))
            pass->SetTexMapGroup(batch.textures.get());
        device->SetShader(batch.shader);
        lastState = batch.shader;
        lastTextures = batch.textures.get();
      }
    }
    if (!batch.screenSpace) device->SetTransform(gl::TRANSFORM_WORLD, batch.world.data());
    device->SetTransform(gl::TRANSFORM_PROJECTION, batch.projection.data());
    DrawPlainBatch(device, batch);
  }
  static const int kNoScissor[4] = {0, 0, 0, 0};
  device->SetScissorRect(kNoScissor);
}

// The back buffer's side x side pixels after a draw.
inline std::vector<uint8_t> ReadBack(int side, void (*draw)()) {
  draw();
  glFinish();
  std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// Prints how many pixels of the two frames differ, and how many are not
// black.
inline void CompareFrames(int side, void (*engineDraw)(), void (*plainDraw)()) {
  const std::vector<uint8_t> engine = ReadBack(side, engineDraw);
  const std::vector<uint8_t> plain = ReadBack(side, plainDraw);
  size_t differ = 0, drawn = 0;
  for (size_t i = 0; i < engine.size(); i += 4) {
    if (engine[i] != plain[i] || engine[i + 1] != plain[i + 1] || engine[i + 2] != plain[i + 2])
      ++differ;
    if (engine[i] != 0 || engine[i + 1] != 0 || engine[i + 2] != 0) ++drawn;
  }
  std::printf("frames compared: %zu of %d pixels drawn, %zu differ\n", drawn, side * side, differ);
}

constexpr const char* kBenchFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Starts the font system, loads the bench font at size 12 as every
// caption's font, and runs the glyph pages' text material scripts. Null,
// with the reason on stderr, when the font is missing.
inline orvix::font::FontHandle StartCaptionFont() {
  if (!q5Font_Init()) return nullptr;
  std::ifstream in(kBenchFontPath, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.empty() ||
      !ovFont_LoadFont(bytes.data(), static_cast<uint32_t>(bytes.size()), "DejaVuSans.ttf")) {
    std::fprintf(stderr, "no font %s (scripts/install-deps installs fonts-dejavu-core)\n",
                 kBenchFontPath);
    return nullptr;
  }
  orvix::font::FontHandle font =
      ovFont_CreateFont("DejaVuSans.ttf", "", 12, 936, nullptr, "", 0, nullptr);
  if (font == nullptr) return nullptr;
  lua_State* L = LuaManager::getInstance()->getMainState();
  orvix::script::regMathTypes(L);
  orvix::engine::registerSkin2Interface(L);
  if (!LuaManager::getInstance()->DoString(orvix::test::kTextSkinScripts)) return nullptr;
  return font;
}

// Registers the render, image, material, widget and node classes that an
// interface frame draws with, and loads resources synchronously.
inline void RegisterGuiFrameClasses() {
  orvix::glrender::RegisterRenderClasses();
  orvix::basic::RegisterImageClasses();
  orvix::engine::Skin2::registerClass();
  orvix::engine::RegisterGUIClasses();
  orvix::engine::RegisterGUINodeClasses();
  orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  orvix::glrender::g_FrameTick = 1;
}

// The device as the render device of a side x side interface: published
// under its name, without depth test and culling.
inline void PrepareGuiFrameDevice(orvix::glrender::IGLDevice* device, int side) {
  device->addRef();
  device->SetObjectName("$RenderDevice");
  device->SetViewport(0, 0, side, side);
  device->EnableZTest(false, false);
  device->SetCullMode(orvix::glrender::CULLMODE_NONE, false);
}

// The engine's frame: the frame step of every node from the desktop into
// the collector, the queue sorted, pending render data updated, then drawn
// after a clear to black.
inline void DrawNodeFrame(orvix::glrender::IGLDevice* device,
                          orvix::engine::RenderCollector& collector,
                          orvix::engine::NodeContainerV* desktop, int side) {
  collector.reset();
  collector._clipRect[0] = 0;
  collector._clipRect[1] = 0;
  collector._clipRect[2] = side;
  collector._clipRect[3] = side;
  desktop->collectRenderDatas(device, &collector);
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  collector.sortQueue();
  orvix::engine::RenderQueue::updatePendingRenderDatas(device);
  collector.draw(device);
}

// A drawn frame shown and finished, so that its time is the whole draw.
inline void PresentFrame(orvix::glrender::IGLDevice* device, void (*draw)()) {
  draw();
  device->Present();
  glFinish();
}

}  // namespace orvix::bench
