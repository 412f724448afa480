// The grass nodes: the grass distance of wind grass, and the billboards of
// billboard grass with their drawing.
#include "orvix/engine/environment/grass.h"

#include <tinyxml.h>

#include <algorithm>

#include "orvix/engine/material/fogged_optimize.h"
#include "orvix/engine/render_collector.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/attrib_text.h"

namespace orvix::engine {

namespace {

// Keeps one cull distance shared by the wind grass nodes and draws billboard grass from quads
// collapsed onto an anchor, with the corner offsets carried in an extra texture coordinate set.
// The billboards are built once, on the first collect that finds the model loaded, and later
// collects reuse them. Each one is paired with the material slot of the same index, so the two
// lists must keep the same order.
float g_grassDistance = Nwindgrass::kDefaultGrassDistance;

}  // namespace

float Nwindgrass::grassDistance() { return g_grassDistance; }

void Nwindgrass::setGrassDistance(float distance) { g_grassDistance = distance; }

void Nwindgrass::cullAndCollect(orvix::glrender::IRenderDevice* device,
                                RenderCollector* collector) {
  // Set before the base call, which then works with the shared distance, so a change through
  // setGrassDistance reaches the node on its next collect. With grass at 0 the node keeps its own
  // cull distance.
  if (grass != 0) setCullDistance(g_grassDistance);
  Node::cullAndCollect(device, collector);
}

Nwindgrass::Nwindgrass_ScriptInterface& Nwindgrass::Nwindgrass_ScriptInterface::instance() {
  static Nwindgrass_ScriptInterface table;
  return table;
}

Nwindgrass::Nwindgrass_ScriptInterface::Nwindgrass_ScriptInterface()
    : ScriptInterfaceTable(&Npolygonsoup::Npolygonsoup_ScriptInterface::instance()) {
  add(std::make_unique<orvix::kernel::NodeMemberAttribAcccessor<Nwindgrass, int32_t>>(
      "grass", nullptr, &Nwindgrass::grass, 0));
}

Nbbgrass::Nbbgrass() { setAttribCollision(0); }

bool Nbbgrass::saveAttribute(TiXmlElement* element) {
  if (!Nwindgrass::saveAttribute(element)) return false;
  // Added only when the base class hasn't written it, so a saved node names its collision value
  // even where that is the 0 set by the constructor.
  if (element->Attribute("collision") == nullptr)
    orvix::kernel::WriteAttribXml(*element, "collision",
                                  orvix::kernel::AttribValue(attribCollision()));
  return true;
}

Skin2* Nbbgrass::untexturedMaterial() {
  FoggedOptimize& materials = FoggedOptimize::instance();
  // The default material is fetched only after the initialisation check, so this order has to
  // stay.
  materials.checkInited();
  return materials.defaultMaterial();
}

// Builds a billboard copy of one part of the model; the source stays unchanged. Indices, normals
// and the first texture coordinates are taken over as they are, so the new vertices must keep the
// source's count and order.
std::unique_ptr<RenderDatas> Nbbgrass::buildBillboard(const RenderDatas& source,
                                                      orvix::kernel::q5Object* owner) {
  auto data = std::make_unique<RenderDatas>();
  data->_pNode = owner;
  data->_indices = source._indices;
  data->_indexed = source._indexed;
  data->_normals = source._normals;
  data->_texCoords2[0] = source._texCoords2[0];
  data->_primitiveType = source._primitiveType;
  data->_primitiveCount = source._primitiveCount;
  data->_texCoordSize[kCornerStage] = 3;
  // The normals and first texture coordinates are announced only when they hold data, while
  // positions and corners are announced in any case.
  data->_streamFlags = RenderDatas::kPositionFlag | RenderDatas::stageBits(kCornerStage, 3) |
                       (data->_normals.empty() ? 0u : RenderDatas::kNormalFlag) |
                       (data->_texCoords2[0].empty() ? 0u : RenderDatas::stageBits(0, 2));
  const std::vector<orvix::math::Vector2f>& t = source._texCoords2[1];
  // Without the second coordinate set there are no offsets to work from. The result has no
  // positions, and collectRenderDatas skips it.
  if (t.empty()) return data;
  const std::vector<orvix::math::Vector3f>& p = source._positions;
  const size_t count = p.size();
  std::vector<orvix::math::Vector3f>& positions = data->mutablePositions();
  std::vector<orvix::math::Vector3f>& corners = data->_texCoords3[kCornerStage];
  // Sized for all source vertices so that the copied indices stay in range. Vertices left over
  // after the last full group of four remain zero: of 10, the last 2.
  positions.assign(count, orvix::math::Vector3f(0, 0, 0));
  corners.assign(count, orvix::math::Vector3f(0, 0, 0));
  constexpr float kSide[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
  for (size_t first = 0; first + 4 <= count && first + 4 <= t.size(); first += 4) {
    // The first two corners give the middle and half width, and the first corner's offset is taken
    // off its height. With corners at (2, 5) and (4, 5) and an offset of 1, the anchor is (3, 4)
    // and half is 1.
    const float anchorX = (p[first].x + p[first + 1].x) * 0.5f;
    const float anchorY = p[first].y - t[first].x;
    const float half = (p[first + 1].x - p[first].x) * 0.5f;
    for (size_t k = 0; k < 4; ++k) {
      positions[first + k] = orvix::math::Vector3f(anchorX, anchorY, p[first + k].z);
      // The side follows the corner order left, right, right, left: with half 1 the first values
      // are -1, 1, 1, -1. The source's second coordinates follow unchanged.
      corners[first + k] = orvix::math::Vector3f(kSide[k] * half, t[first + k].x, t[first + k].y);
    }
  }
  data->_texCoordDirty[kCornerStage] = true;
  return data;
}

void Nbbgrass::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                  RenderCollector* collector) {
  CoreDrawableModel* core = model();
  // A model that isn't loaded yet leaves billboardsBuilt_ unset, so the build is tried again on
  // the next collect.
  if (core == nullptr || !core->checkLoaded()) return;
  if (!billboardsBuilt_) {
    billboards_.clear();
    for (size_t i = 0; i < core->renderDataCount(); ++i) {
      const RenderDatas* source = core->renderData(i);
      // A missing part still gets an empty entry; skipping it would shift the later billboards
      // onto the wrong material slots.
      billboards_.push_back(source != nullptr ? buildBillboard(*source, this)
                                              : std::make_unique<RenderDatas>());
    }
    billboardsBuilt_ = true;
  }
  updateMaterials(device);
  if (collector == nullptr) return;
  // The billboards keep the model they were built from; a later model may
  // have fewer material slots.
  const std::vector<MaterialSlot>& slots = materialSlots();
  const size_t count = std::min(billboards_.size(), slots.size());
  const int bucket = renderOrder() == 0 ? 1 : 0;
  for (size_t i = 0; i < count; ++i) {
    RenderDatas* billboard = billboards_[i].get();
    if (billboard->_positions.empty()) continue;
    Skin2* material = slots[i].skin2.get();
    if (material == nullptr || !material->isReady(this)) material = untexturedMaterial();
    collector->addSkin2RenderDatas(device, bucket, billboard, collector->_world,
                                   *collector->getTransform(), this, material, 1);
  }
}

}  // namespace orvix::engine
