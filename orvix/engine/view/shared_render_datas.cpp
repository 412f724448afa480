// The two render data the whole process shares: the unit box that the
// occlusion test draws and the screen quad. Each is built when its
// primitive count is 0: on first use and after releaseSharedRenderDatas.
// One drawing thread uses them at a time.
#include "orvix/engine/render_datas.h"

namespace orvix::engine {

namespace {

// Never destroyed: their device arrays go back through
// releaseSharedRenderDatas while a device exists, not at exit.
RenderDatas& unitBox() {
  static RenderDatas* box = new RenderDatas;
  return *box;
}

RenderDatas& screenQuad() {
  static RenderDatas* quad = new RenderDatas;
  return *quad;
}

// Corner i has x from bit 0, y from bit 1 and z from bit 2.
void buildUnitBox(RenderDatas& box) {
  for (int corner = 0; corner < 8; ++corner)
    box.addPosition((corner & 1) != 0 ? 0.5f : -0.5f, (corner & 2) != 0 ? 0.5f : -0.5f,
                    (corner & 4) != 0 ? 0.5f : -0.5f);
  // Two triangles per face, wound counter-clockwise seen from outside.
  static constexpr uint16_t kFaces[36] = {
      0, 2, 3, 0, 3, 1,  // -z
      4, 5, 7, 4, 7, 6,  // +z
      0, 4, 6, 0, 6, 2,  // -x
      1, 3, 7, 1, 7, 5,  // +x
      0, 1, 5, 0, 5, 4,  // -y
      2, 6, 7, 2, 7, 3,  // +y
  };
  box.addIndices(kFaces, 36);
  box._streamFlags = RenderDatas::kPositionFlag;
  box._indexed = true;
  box._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLES;
  box._primitiveCount = 12;
}

void buildScreenQuad(RenderDatas& quad) {
  quad.addPosition(-0.5f, 0.5f, 0.9999f);
  quad.addPosition(-0.5f, -0.5f, 0.9999f);
  quad.addPosition(0.5f, -0.5f, 0.9999f);
  quad.addPosition(0.5f, 0.5f, 0.9999f);
  quad._streamFlags |= RenderDatas::kPositionFlag;
  quad._streamFlags &= ~RenderDatas::kWeightedFlag;
  quad._indexed = false;
  quad._primitiveType = orvix::glrender::PRIMITIVE_TRIANGLE_FAN;
  quad._primitiveCount = 2;
}

// Builds and uploads the shared render data when its primitive count is 0;
// otherwise returns it unchanged.
RenderDatas* built(RenderDatas& shared, void (*build)(RenderDatas&),
                   orvix::glrender::IRenderDevice* device) {
  if (shared._primitiveCount == 0) {
    shared.destroyData();
    build(shared);
    shared.update(device);
  }
  return &shared;
}

}  // namespace

RenderDatas* getUnitBoxRenderDatas(orvix::glrender::IRenderDevice* device) {
  return built(unitBox(), &buildUnitBox, device);
}

RenderDatas* getScreenQuadRenderDatas(orvix::glrender::IRenderDevice* device) {
  return built(screenQuad(), &buildScreenQuad, device);
}

void releaseSharedRenderDatas() {
  unitBox().destroyData();
  screenQuad().destroyData();
}

}  // namespace orvix::engine
