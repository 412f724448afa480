#pragma once
// The ground-projected polygon: a rectangle in the node's XZ plane as an
// n × n grid (n = "Density" + 2), carried to world space at every draw and
// lifted onto the ground by the process-wide height function (0.01 above
// what it answers; flat at the first corner's height without one). Drawn
// as n − 1 indexed triangle strips with the plain skin; its colour moves
// by the kernel's frame interval each time it is collected while playing.
// Its children are never drawn.
//
// Threads: the main thread (visibility pass, scripts, the client's
// start-up that installs the height function).
#include <cstdint>
#include <functional>

#include "orvix/engine/effects/nsebase.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/script_interface.h"

namespace orvix::engine {

class Nunderpolygon : public Nsebase {
 public:
  class Nunderpolygon_ScriptInterface;
  // The ground height at (x, z) near the reference height.
  using HeightFunction = std::function<float(float x, float z, float reference)>;
  // "Density" is held within this range: 256 × 256 vertices still fit
  // 16-bit indices.
  static constexpr int32_t kMaxDensity = 254;

  Nunderpolygon();
  ~Nunderpolygon() override = default;

  // Installs the process-wide height function; an empty one removes it.
  static void setHeightFunction(HeightFunction function);
  static const HeightFunction& heightFunction();

  // The second matrix is the collector's projection; the first stays as
  // given, because the vertices are in world space already.
  void getMatrices(Matrix44 out[2], RenderCollector& collector) override;
  // While playing: the colour steps by the frame interval, the grid
  // follows the node and the ground, and goes to bucket 1 with the plain
  // skin once that is loaded (no alpha or density test).
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override;
  // The grid when new or after "Density" changed, the colours when
  // changed, then the material.
  bool load(orvix::glrender::IRenderDevice* device, const char* directory) override;
  // n − 1 strips of 2·(n − 1) triangles from the bound index stream.
  void render(orvix::glrender::IRenderDevice* device) override;
  // Back to the start colour.
  void reset(int32_t value) override;

  const float* currentColor() const { return currentColor_; }
  // Vertices per side of the grid built last (0 before the first).
  int32_t gridSide() const { return gridSide_; }
  // Grid builds so far.
  uint32_t gridBuilds() const { return gridBuilds_; }

  // The attributes.
  float getWidth() const { return width_; }
  void setWidth(const float& value);
  float getHeight() const { return height_; }
  void setHeight(const float& value);
  int32_t getDensity() const { return density_; }
  // Values outside 0 … kMaxDensity are held at the nearer end, with one
  // Info line naming the node.
  void setDensity(const int32_t& value);
  orvix::kernel::AttribVec4 getColor() const;
  void setColor(const orvix::kernel::AttribVec4& value);
  orvix::kernel::AttribVec4 getColorChange() const;
  void setColorChange(const orvix::kernel::AttribVec4& value);

 private:
  void buildGrid();
  void placeVertices(const Matrix44& world);

  float width_ = 1.0f;
  float height_ = 1.0f;
  float color_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool colorDirty_ = true;
  float currentColor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float colorChange_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t density_ = 0;
  bool gridDirty_ = true;
  int32_t gridSide_ = 0;
  uint32_t gridBuilds_ = 0;
};

// "Width", "Height", "Density", "Color", "ColorChange", then Nsebase's.
class Nunderpolygon::Nunderpolygon_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Nunderpolygon_ScriptInterface& instance();

 private:
  Nunderpolygon_ScriptInterface();
};

}  // namespace orvix::engine
