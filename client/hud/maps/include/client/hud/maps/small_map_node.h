#pragma once
// GUIVSmallMap: the node that draws the mini-map's background in place of
// its dot map's own picture: a mosaic of up to four map tiles, each cropped
// to the part the mini-map's view covers and laid side by side so that
// together they fill the dot map. Slot 0 draws on the node's own render
// data; slots 1 to 3 on render data of their own. Each slot is a triangle
// strip of four vertices with a material of its own whose one pass shows
// the slot's tile picture. The mini-map sets the slots (crop, share of the
// node, picture) whenever its view moves; the node rebuilds the quads when
// the shares or crops changed and a slot's material only when its picture
// name changed, so a view move inside the same tiles loads no texture. The
// slots belong to the node. The dot map's dots stay its children and are
// drawn over the tiles. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/autoref.h"

namespace client::hud {

class GUIVSmallMap : public orvix::engine::NodeContainerV {
 public:
  static constexpr const char* kClassName = "GUIVSmallMap";
  static constexpr int kSlots = 4;
  // Texture units taken off the crops on the mosaic's inner edges.
  static constexpr float kSeamInset = 0.001f;
  // The bucket the quads are queued in.
  static constexpr int kBucket = 3;

  struct TileSlot {
    float texMin[2] = {0.0f, 0.0f};
    float texMax[2] = {1.0f, 1.0f};
    float share[2] = {0.0f, 0.0f};
    bool enabled = false;
    std::string picture;
    bool pictureChanged = false;
    // How often the slot's material was given a new picture.
    uint32_t materialBuilds = 0;
  };

  GUIVSmallMap();
  ~GUIVSmallMap() override;

  // ---- the tile slots (k outside 0..3 is ignored) ----
  // The crop's upper-left texture coordinate; the lower right back to (1, 1).
  void setTileTexMin(int k, float u, float v);
  void setTileTexMax(int k, float u, float v);
  // The fraction of the node's width and height the slot covers; the slot
  // is drawn unless both are 0 or less.
  void setTileShare(int k, float across, float down);
  // A name other than the stored one is stored and loaded on the next
  // frame; null changes nothing.
  void setTilePicture(int k, const char* name);
  const TileSlot& tileSlot(int k) const { return slots_[static_cast<size_t>(clampSlot(k))]; }

  // ---- the container's steps ----
  // The tiles take the place of the dot map's picture: nothing to load.
  void loadImage(orvix::glrender::IRenderDevice* /*device*/) override {}
  void rebuild() override {}
  void setupGeometry() override;
  void buildPositions() override;
  void buildTexCoords() override;
  void collectSelf(orvix::glrender::IRenderDevice* device,
                   orvix::engine::RenderCollector* collector) override;

  // ---- read-outs ----
  // The split between the columns and rows of the mosaic, in the node's
  // pixels: slot 0's share of the width and height, truncated.
  int32_t splitX() const;
  int32_t splitY() const;
  orvix::engine::RenderDatas& quad(int k);
  orvix::engine::Skin2* tileMaterial(int k) const;
  const orvix::math::Matrix44f& lastWorld() const { return lastWorld_; }

 private:
  static int clampSlot(int k) { return k < 0 ? 0 : (k >= kSlots ? kSlots - 1 : k); }
  static bool validSlot(int k) { return k >= 0 && k < kSlots; }
  orvix::engine::Skin2::Ref& materialRef(int k);
  // The slot's material, made when it has none, with technique "default"
  // holding one pass that shows the slot's picture.
  void buildTileMaterial(int k);
  orvix::math::Matrix44f worldMatrix(orvix::engine::RenderCollector* collector);

  std::array<TileSlot, kSlots> slots_;
  orvix::engine::RenderDatas extraQuads_[kSlots - 1];
  orvix::engine::Skin2::Ref extraMaterials_[kSlots - 1];
  orvix::math::Matrix44f lastWorld_;
};

// Registers the class with the object factory (once).
void RegisterSmallMapNodeClass();
// A new node made by the object factory; null without a kernel.
orvix::utils::AutoRef<GUIVSmallMap> MakeSmallMapNode();

}  // namespace client::hud
