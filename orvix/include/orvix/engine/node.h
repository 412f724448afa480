#pragma once
// The base of every scene object: parent link, world matrix and inverse,
// bounding box refreshed at most once per frame tick, the colours that tint
// it, render callbacks, cull and level-of-detail distances, the node script,
// eight occlusion records, an optional physics world and collision space,
// and free texts. Nodes are kernel objects created by class name and held
// through counted and weak references.
#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "orvix/engine/color_track.h"
#include "orvix/engine/material/material_source.h"
#include "orvix/geometry/aabb.h"
#include "orvix/kernel/attrib_types.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/object.h"
#include "orvix/kernel/script_interface.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector4f.h"

struct lua_State;

namespace orvix::glrender {
class IRenderDevice;
class IHardwareOccludeQuery;
}  // namespace orvix::glrender

namespace orvix::engine {

class RenderCallback;
class RenderCollector;
class RenderQueueEntry;

using Matrix44 = orvix::math::Matrix44f;
using Color4 = orvix::math::Vector4f;
using Box = orvix::geometry::Aabb<float>;

// A ray test against a tree: the creator fills ray (origin x, y, z,
// direction x, y, z of any length, range; range 0 is an unbounded ray) and
// reads hits in the order the nodes were tested.
struct PickQuery {
  struct Hit {
    orvix::kernel::AutorefObject node;
    float distance = 0.0f;
  };
  std::vector<Hit> hits;
  float ray[7] = {0, 0, 0, 0, 0, 1, 0};
};

// One camera slot's occlusion query and its last result.
struct OcclusionRecord {
  orvix::glrender::IHardwareOccludeQuery* query = nullptr;
  bool pending = false;
  uint32_t visibleSamples = 1000;
  uint32_t lastTestFrame = 0;
};

// The physics world and collision space a node owns (ODE identifiers).
struct OdeWorldRef {
  void* world = nullptr;
};
struct OdeSpaceRef {
  void* space = nullptr;
};

class Node : public virtual orvix::kernel::q5Object, public MaterialSource {
 public:
  class Node_ScriptInterface;
  // What the node's materials read of it.
  int32_t materialPriority() const override { return priority_; }
  void* materialQuery(const char* name) override { return reservedQuery(name); }
  const Matrix44& materialWorldMatrix() const override { return worldMatrix_; }
  static constexpr int kOcclusionSlots = 8;
  static constexpr uint32_t kFlagReflection = 1u << 0;
  static constexpr uint32_t kFlagRefraction = 1u << 1;
  static constexpr uint32_t kFlagCastShadow = 1u << 2;
  static constexpr uint32_t kFlagProjectable = 1u << 3;

  Node();
  ~Node() override;

  // Reads the attribute table, then "refaabb" into the reference box.
  bool loadAttribute(TiXmlElement* element) override;
  // Writes the attribute table, then "refaabb" when loaded with a box.
  bool saveAttribute(TiXmlElement* element) override;

  // The node's 37 operations, in their fixed order.
  virtual void writeToPGSFile() {}
  virtual void setMatrices(const Matrix44& world, const Matrix44& inverseWorld, bool notify);
  virtual void getMatrices(Matrix44 out[2], RenderCollector& collector);
  virtual void reservedHook(orvix::glrender::IRenderDevice*, void*, void*) {}
  virtual bool isDebugVisible() { return false; }
  virtual void addRenderCallback(RenderCallback* callback);
  virtual void removeRenderCallback(RenderCallback* callback);
  virtual void clearRenderCallbacks();
  virtual void removeRenderCallbackByName(const char* name);
  virtual void updateColor();
  virtual void setParent(Node* parent) { parent_ = parent; }
  virtual void updateTime(uint32_t, float) {}
  virtual void update(uint32_t tick, float dt);
  virtual void collectRenderDatas(orvix::glrender::IRenderDevice*, RenderCollector*) {}
  // The visibility pass: skipped outside the collector's layer mask, when
  // hidden, culled or not loaded; fades the node over the last 5 units
  // before its cull distance in the normal pass, then collects.
  virtual void cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector);
  virtual void pickRay(PickQuery& query);
  virtual bool load(orvix::glrender::IRenderDevice* device, const char* file);
  virtual bool isLoaded() { return loaded_; }
  virtual const Box& getBoundingBox(bool refresh);
  virtual const Box& getParentSpaceBox(bool refresh);
  virtual Box& getWorldBox(Box& out, bool refresh);
  virtual orvix::utils::AutoRef<Node>& clone(orvix::utils::AutoRef<Node>& out,
                                             orvix::glrender::IRenderDevice* device);
  virtual bool updateBounds();
  virtual void updateMaxScale();
  virtual void setCullDistance(float distance) { cullDistance_ = distance; }
  virtual void setLodDistance(float distance) { lodDistance_ = distance; }
  virtual void* reservedQuery(const char*) { return nullptr; }
  virtual void updateSortKey();
  virtual OdeWorldRef* getODEWorld();
  virtual void createODEWorld();
  virtual OdeSpaceRef* getCollisionSpace();
  virtual void createODESpace();
  virtual void syncPhysics() {}
  virtual void setUpdateEnabled(bool enabled);
  virtual bool needsUpdate();
  // Draws the node's box as the entry queued it inside the occlusion query
  // of the main camera's slot, once per occlusion frame; a box that may reach the near plane
  // counts as visible without a query, and a device without queries leaves
  // the node visible.
  virtual void testOcclusion(orvix::glrender::IRenderDevice* device, RenderCollector* collector,
                             RenderQueueEntry* entry);
  virtual Node* findByExInfo(const std::string& text);

  // Colours: each setter recomputes the effective colour.
  void setNodeColor(const Color4& color);
  void setColor(const Color4& color);
  void setNodeColorRGB(float red, float green, float blue);
  void setNodeAlpha(float alpha);
  void setFadeFactor(float factor);
  float getFadeFactor() const { return fadeFactor_; }
  // The fade for a cull margin: linear over the last 5 units, recomputing
  // the colour only when it moved by more than 0.01 or returns to 1.
  void applyDistanceFade(float margin);
  const Color4& getNodeColor() const { return nodeColor_; }
  const Color4& getColor() const { return color_; }
  const Color4& getEffectiveColor() const { return effectiveColor_; }

  // Sets this node's flag and marks every ancestor dirty.
  void setBoundsDirty(bool dirty);
  bool isBoundsDirty() const { return boundsDirty_; }
  RenderCallback* findRenderCallback(const char* name) const;
  const std::set<RenderCallback*>& renderCallbacks() const { return renderCallbacks_; }
  // resourceName_, or null when empty; a null text stores the empty one.
  const char* getResourceName() const;
  void setResourceName(const char* name);
  float getCullDistance(bool forceDefault) const;
  float getLodDistance() const;
  float getMaxScale() const { return maxScale_; }
  // Null for a slot outside 0 to 7.
  OcclusionRecord* getOcclusionRecord(int slot);
  void setNodeTime(float seconds) { nodeTime_ = seconds; }
  float getNodeTime() const { return nodeTime_; }
  Node* getParent() const { return parent_; }
  const Matrix44& getWorldMatrix() const { return worldMatrix_; }
  const Matrix44& getInverseWorldMatrix() const { return inverseWorldMatrix_; }
  // The node-space box itself, for classes that compute it.
  Box& box() { return box_; }
  const float* getReferenceBox() const { return referenceBox_; }
  int32_t getSortKey() const { return sortKey_; }
  bool isUpdateEnabledFlag() const { return updateEnabled_; }
  int32_t getScriptStatus() const { return scriptStatus_; }
  bool physicsSync() const { return physicsSync_; }
  void setPhysicsSync(bool sync) { physicsSync_ = sync; }
  void* userData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }
  int32_t getBacklighting() const { return backlighting_; }
  void setBacklighting(int32_t value) { backlighting_ = value; }
  float getUpdateSpeed() const { return updateSpeed_; }
  void setUpdateSpeed(float speed) { updateSpeed_ = speed; }
  int32_t getShow() const { return show_; }
  void setShow(int32_t show) { show_ = show; }
  uint32_t getFlags() const { return flags_; }
  // Render-queue entries that refer to the node, counted atomically (the
  // queue raises it on the collecting thread and lowers it on clearing).
  void raiseQueuedEntries() { std::atomic_ref<int32_t>(queuedEntries_).fetch_add(1); }
  void lowerQueuedEntries() { std::atomic_ref<int32_t>(queuedEntries_).fetch_sub(1); }
  int32_t getQueuedEntries() const {
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(queuedEntries_)).load();
  }

  // The per-frame update set (see node_update.cpp).
  void queueUpdateStateChange();
  static void updateAll(float dt);
  static void clearUpdateLists();
  // Number of nodes in the update set, for reports and checks.
  static size_t updateSetSize();
  void setScript(const std::string& text);
  const std::string& getScript() const { return scriptText_; }
  void setDynaNodeColor(const std::vector<orvix::kernel::AttribVec4>& colors);
  void setDynaNodeColorTime(const std::vector<float>& times);
  void rebuildDynaColorKeys();
  const ColorTrack& colorTrack() const { return dynaColorTrack_; }

  // Attribute accessors of the table (node_attributes.cpp).
  orvix::kernel::AttribVec4 attribNodeColor() const;
  void setAttribNodeColor(const orvix::kernel::AttribVec4& color);
  std::vector<orvix::kernel::AttribVec4> attribDynaNodeColor() const { return dynaNodeColor_; }
  std::vector<float> attribDynaNodeColorTime() const { return dynaNodeColorTime_; }
  int32_t attribReflection() const { return flagBit(kFlagReflection); }
  void setAttribReflection(const int32_t& on) { setFlagBit(kFlagReflection, on); }
  int32_t attribRefraction() const { return flagBit(kFlagRefraction); }
  void setAttribRefraction(const int32_t& on) { setFlagBit(kFlagRefraction, on); }
  int32_t attribCastShadow() const { return flagBit(kFlagCastShadow); }
  void setAttribCastShadow(const int32_t& on) { setFlagBit(kFlagCastShadow, on); }
  int32_t attribProjectable() const { return flagBit(kFlagProjectable); }
  void setAttribProjectable(const int32_t& on) { setFlagBit(kFlagProjectable, on); }
  int32_t attribShow() const { return show_; }
  void setAttribShow(const int32_t& show) { show_ = show; }
  int32_t attribBacklighting() const { return backlighting_; }
  void setAttribBacklighting(const int32_t& value) { backlighting_ = value; }
  float attribUpdateSpeed() const { return updateSpeed_; }
  void setAttribUpdateSpeed(const float& speed) { updateSpeed_ = speed; }
  float attribForSky() const { return forSky_; }
  void setAttribForSky(const float& value) { forSky_ = value; }
  float attribCullDistance() const { return cullDistance_; }
  // The attribute's way in from scene files and scripts: a distance that is
  // not a finite number is refused with an Error line and the old one stays.
  void setAttribCullDistance(const float& distance);
  int32_t attribPriority() const { return priority_; }
  void setAttribPriority(const int32_t& priority) { priority_ = priority; }
  std::string attribDesc() const { return desc_; }
  void setAttribDesc(const std::string& text) { desc_ = text; }
  std::string attribScript() const { return scriptText_; }
  void setAttribScript(const std::string& text) { setScript(text); }
  std::string attribExInfo() const { return exInfo_; }
  void setAttribExInfo(const std::string& text) { exInfo_ = text; }

 protected:
  // load with the resource name (null when empty), kept as the load state.
  bool loadSelf(orvix::glrender::IRenderDevice* device);
  void setSortKeyValue(int32_t key) { sortKey_ = key; }
  void setLoadedFlag(bool loaded) { loaded_ = loaded; }
  void setWorldMatrixOnly(const Matrix44& world, const Matrix44& inverse) {
    worldMatrix_ = world;
    inverseWorldMatrix_ = inverse;
  }

 private:
  int32_t flagBit(uint32_t bit) const { return (flags_ & bit) != 0 ? 1 : 0; }
  void setFlagBit(uint32_t bit, int32_t on) { flags_ = on != 0 ? (flags_ | bit) : (flags_ & ~bit); }
  void startScript();
  void resumeScript();
  void releaseScriptThread();
  void destroyPhysics();

  Node* parent_ = nullptr;
  Matrix44 worldMatrix_;
  Matrix44 inverseWorldMatrix_;
  bool boundsDirty_ = true;
  uint32_t boundsRefreshTick_ = 0;
  Box box_;
  uint32_t flags_ = 0;
  std::set<RenderCallback*> renderCallbacks_;
  float forSky_ = 0.0f;
  bool loaded_ = false;
  std::string resourceName_;
  float nodeTime_ = 0.0f;
  float updateSpeed_ = 1.0f;
  Color4 nodeColor_{1, 1, 1, 1};
  std::vector<orvix::kernel::AttribVec4> dynaNodeColor_;
  std::vector<float> dynaNodeColorTime_;
  ColorTrack dynaColorTrack_;
  Color4 color_{1, 1, 1, 1};
  float fadeFactor_ = 1.0f;
  Color4 effectiveColor_{1, 1, 1, 1};
  float maxScale_ = 0.0f;
  float cullDistance_ = 0.0f;
  float lodDistance_ = 0.0f;
  int32_t show_ = 1;
  int32_t backlighting_ = 0;
  alignas(std::atomic_ref<int32_t>::required_alignment) int32_t queuedEntries_ = 0;
  std::string scriptText_;
  bool scriptPending_ = false;
  lua_State* scriptThread_ = nullptr;
  int32_t scriptThreadRef_ = 0;
  int32_t scriptStatus_ = 0;
  int32_t priority_ = 0;
  int32_t sortKey_ = 0;
  float referenceBox_[6] = {0, 0, 0, 0, 0, 0};
  OdeWorldRef* odeWorld_ = nullptr;
  OdeSpaceRef* odeSpace_ = nullptr;
  bool physicsSync_ = true;
  std::string desc_;
  bool updateEnabled_ = false;
  OcclusionRecord occlusion_[kOcclusionSlots];
  void* userData_ = nullptr;
  std::string exInfo_;
};

// Reads a "refaabb" text (centre x, y, z, half-extents x, y, z, comma
// separated) into out; false, with out unchanged, unless all six numbers are
// there, and after an Error line when one of them is not a finite number.
bool parseReferenceBox(const char* text, float out[6]);

// Node's attribute table: 16 persistent attributes chained to q5Object's.
// Its address is Node's type id in the object factory.
class Node::Node_ScriptInterface : public orvix::kernel::ScriptInterfaceTable {
 public:
  static Node_ScriptInterface& instance();

 private:
  Node_ScriptInterface();
};

}  // namespace orvix::engine
