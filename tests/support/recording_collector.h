#pragma once
// A render collector that records each batch handed to it instead of
// queueing it: the render class, a copy of the batch's positions, texture
// coordinates (stage 0), colours and triangle count, both matrices, the
// clip and item rectangles in force, and the skin's or material's name.
// Shared by the interface, text and character tests for headless checks of
// what a node would draw.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/math/matrix44f.h"

namespace orvix::test {

class RecordingCollector : public orvix::engine::RenderCollector {
 public:
  struct Batch {
    int renderClass = 0;
    // The last argument of the add call (a particle bucket, a pass hint; for
    // the effects' draws 1: the queue chooses, 4: blended).
    int hint = 0;
    const orvix::engine::RenderDatas* data = nullptr;
    orvix::engine::Node* node = nullptr;
    std::vector<orvix::math::Vector3f> positions;
    std::vector<orvix::math::Vector2f> texCoords;
    std::vector<uint32_t> colours;
    uint32_t triangles = 0;
    orvix::math::Matrix44f world;
    orvix::math::Matrix44f model;
    int32_t clip[4] = {0, 0, 0, 0};
    int32_t item[4] = {0, 0, 0, 0};
    std::string skinName;   // the old-style skin's object name; empty for none
    bool material = false;  // added with a Skin2 material (or its default)
    orvix::engine::Skin2* skin2 = nullptr;
  };

  // A main camera with a viewport of the given size and an identity view,
  // and a clip rectangle covering it.
  explicit RecordingCollector(int32_t width = 320, int32_t height = 240) {
    camera.setViewport(0, 0, width, height);
    _mainCamera = &camera;
    setClip(0, 0, width, height);
  }
  ~RecordingCollector() override { _mainCamera = nullptr; }

  void setClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    _clipRect[0] = x;
    _clipRect[1] = y;
    _clipRect[2] = width;
    _clipRect[3] = height;
  }

  void addRenderDatas(orvix::glrender::IRenderDevice*, int bucket, orvix::engine::RenderDatas* data,
                      const orvix::math::Matrix44f& world, const orvix::math::Matrix44f& model,
                      orvix::engine::Node* node, orvix::engine::RenderSkin* skin,
                      int hint) override {
    if (data == nullptr) return;
    Batch& batch = record(bucket, *data, world, model, node);
    batch.hint = hint;
    if (skin != nullptr) batch.skinName = skin->GetObjectName();
  }
  void addSkin2RenderDatas(orvix::glrender::IRenderDevice*, int bucket,
                           orvix::engine::RenderDatas* data, const orvix::math::Matrix44f& world,
                           const orvix::math::Matrix44f& model, orvix::engine::Node* node,
                           orvix::engine::Skin2* skin, int hint) override {
    if (data == nullptr) return;
    Batch& batch = record(bucket, *data, world, model, node);
    batch.hint = hint;
    batch.material = true;
    batch.skin2 = skin;
  }

  // The batches of one node, in the order they came.
  std::vector<const Batch*> of(const orvix::engine::Node* node) const {
    std::vector<const Batch*> found;
    for (const Batch& batch : batches)
      if (batch.node == node) found.push_back(&batch);
    return found;
  }

  std::vector<Batch> batches;
  orvix::engine::PassCamera camera;

 private:
  Batch& record(int bucket, const orvix::engine::RenderDatas& data,
                const orvix::math::Matrix44f& world, const orvix::math::Matrix44f& model,
                orvix::engine::Node* node) {
    Batch batch;
    batch.renderClass = bucket;
    batch.data = &data;
    batch.node = node;
    batch.positions = data._positions;
    batch.texCoords = data._texCoords2[0];
    batch.colours = data._colors;
    batch.triangles = data._primitiveCount;
    batch.world = world;
    batch.model = model;
    std::memcpy(batch.clip, _clipRect, sizeof batch.clip);
    std::memcpy(batch.item, _hudRect, sizeof batch.item);
    batches.push_back(std::move(batch));
    return batches.back();
  }
};

}  // namespace orvix::test
