#pragma once
// The render queue of one pass: every batch that the visibility pass hands
// over becomes one pooled entry, filed into one of five buckets by how it
// is to be ordered (by priority, by material state, blended, unsorted).
// Entries come from a process-wide free list and go back to it when the
// queue is cleared, so steady frames allocate nothing. Every queued render
// data is listed once per entry for the device update of the next frame.
//
// The queue decides per batch which material and technique draw it: far
// batches and shadow passes take variant materials, an old-style skin
// without a shader takes the default material.
//
// Once collected, the queue is sorted (sortQueue, on the collecting thread)
// and drawn (draw, on the drawing thread): bucket by bucket and list by
// list, each entry with its transforms, its material passes and its render
// data, with the special passes (occlusion queries, decals, outlines, the
// depth pre-pass of blended batches, refraction copies, scissors).
//
// Threads: filled, cleared and walked by one thread at a time (collection
// on the main thread, drawing on the main or render thread); nothing here
// is locked, only the node's queued-entry counter is atomic.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/node.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"
#include "orvix/math/matrix44f.h"

namespace orvix::glrender {
class IRenderDevice;
class IShader;
}  // namespace orvix::glrender

namespace orvix::engine {

class PassCamera;
class RenderCallback;
class RenderCollector;
class RenderDatas;
class RenderQueue;
class RenderQueueEntry;
class Technique2;
struct ProjectedDecal;

using TexMapGroupList = std::vector<orvix::utils::AutoRef<orvix::glrender::TexMapGroup>>;
using TextureRef = orvix::utils::AutoRef<orvix::glrender::ITexture>;

// An old-style skin as the queue reads it; the skin resource implements it.
class RenderSkin : public virtual orvix::kernel::q5Object {
 public:
  // The skin's load state after polling it; 3 when it can be drawn.
  virtual uint32_t updateLoadState() = 0;
  // The name of the device shader that draws the skin; null or empty: none.
  virtual const char* shaderName() const = 0;
  // The texture-map groups in order; a slot may be empty.
  virtual const TexMapGroupList& texMapGroups() const = 0;
};

// The material variants (fogged, shadow and default materials). Every
// member may be null: the queue then finds no variant. A chooser answers
// the material (kept alive by the variant side) or null; when it answers
// one it may set texture to the texture that replaces the material's first.
struct MaterialVariants {
  Skin2* (*chooseFogged)(Skin2* material, TextureRef& texture) = nullptr;
  Skin2* (*chooseProjectShadow)(Skin2* material, TextureRef& texture) = nullptr;
  Skin2* (*chooseFoggedForOldSkin)(orvix::glrender::IShader* shader, const TexMapGroupList& groups,
                                   TextureRef& texture) = nullptr;
  Skin2* (*chooseProjectShadowForOldSkin)(orvix::glrender::IShader* shader,
                                          const TexMapGroupList& groups,
                                          TextureRef& texture) = nullptr;
  // The material of batches that have none of their own, or null.
  Skin2* (*defaultMaterial)() = nullptr;
  // The outline pass that draws a cartoon material's outline, or null.
  Pass2* (*chooseOutline)(Skin2* material) = nullptr;
};
// Installed by the material-variant side at start-up; replaces the whole set.
void SetMaterialVariants(const MaterialVariants& variants);
const MaterialVariants& GetMaterialVariants();
// Installs the choices of the process-wide FoggedOptimize (its materials
// are built by its checkInited).
void InstallFoggedOptimize();

// The dynamic scenery doodads one pass collects; terrain supplies the kind.
class DoodadList {
 public:
  virtual ~DoodadList() = default;
  // Drops every collected doodad.
  virtual void clear() = 0;
  // Draws the doodads of the layer whose blending equals blended.
  virtual void draw(orvix::glrender::IRenderDevice* device, int layer, bool blended) = 0;
};
using DoodadListFactory = std::unique_ptr<DoodadList> (*)();
// Queues made afterwards get a list from the factory; null: no list.
void SetDoodadListFactory(DoodadListFactory factory);

// The steps of a camera's post-effect queue that the queue's drawing
// reaches; the post effects override them, and a step they leave does
// nothing.
class PostEffectSteps {
 public:
  virtual ~PostEffectSteps() = default;
  // The collector drawn this frame (normal passes only).
  virtual void beginFrame(RenderCollector*) {}
  // After the opaque scene (buckets 0 and 1 and their doodads).
  virtual void afterOpaque(orvix::glrender::IRenderDevice*) {}
  // Inside the main scene bucket, before its unsorted and blended lists.
  virtual void inScene(orvix::glrender::IRenderDevice*) {}
  // Before a refraction batch: a fresh copy of the screen, or, with
  // reuseLast, the last copy again.
  virtual void screenCopy(orvix::glrender::IRenderDevice*, bool /*reuseLast*/) {}
};
// The post-effect queue of a camera (the camera's own, `postEffectSteps`,
// unless a lookup is installed), or null: a camera without one draws as
// with an empty queue.
using PostEffectLookup = PostEffectSteps* (*)(PassCamera* camera);
void SetPostEffectLookup(PostEffectLookup lookup);
PostEffectSteps* GetPostEffects(PassCamera* camera);

class MergedRenderDatasPool;
// Joins the geometry of a group of at least three screen-space entries that
// share their state into one entry that draws what they would, with a
// merged render data of the HUD list's pool (MergeHudGroup, the default).
// On success it appends to drawList what is drawn in the group's place (the
// entries it could not merge, then the merged entry) and to made the
// entries it took from the entry pool, every drawn render data listed for
// update, and answers true. False appends nothing: the entries are drawn
// separately. Null: no merging.
using HudMergeFunction = bool (*)(const std::vector<RenderQueueEntry*>& group, RenderQueue& queue,
                                  MergedRenderDatasPool& pool,
                                  std::vector<RenderQueueEntry*>& drawList,
                                  std::vector<RenderQueueEntry*>& made);
void SetHudMerger(HudMergeFunction merger);

// One queued batch. As a draw context it gives the batch's matrices, node
// and render data; the collector gives the pass's views, lights and fog.
class RenderQueueEntry : public DrawContext {
 public:
  static constexpr uint32_t kFlagFar = 1;  // far or shadow variant
  static constexpr uint32_t kFlagBillboard = 2;
  static constexpr uint32_t kFlagCameraRelative = 4;
  static constexpr uint32_t kFlagRefraction = 8;
  static constexpr uint32_t kFlagDepthPrepass = 16;  // blended pass that writes depth
  static constexpr uint32_t kFlagCartoon = 32;

  RenderQueueEntry() = default;
  RenderQueueEntry(const RenderQueueEntry&) = delete;
  RenderQueueEntry& operator=(const RenderQueueEntry&) = delete;

  const orvix::math::Matrix44f* worldMatrix() const override { return &world; }
  const orvix::math::Matrix44f* projectionMatrix() const override { return &projection; }
  MaterialSource* node() const override { return sourceNode.get(); }
  const void* renderData() const override { return renderDatas; }

  orvix::math::Matrix44f world;
  orvix::math::Matrix44f projection;
  float distance = 0.0f;
  uint32_t shaderId = 0;
  uint32_t flags = 0;
  // The serial number of the texture that orders the batch; 0 for none.
  uint32_t stateKey = 0;
  RenderDatas* renderDatas = nullptr;
  orvix::math::Matrix44f queuedWorld;
  // The source node's bounding box when it was queued, for the occlusion
  // test of the draw: the main thread may change the node's own box (and
  // its dirty flag) for the next frame while this one is drawn.
  Box nodeBox;
  float clipRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  orvix::glrender::IShader* shader = nullptr;
  TexMapGroupList textures;
  Skin2::Ref skin2;
  TextureRef textureOverride;
  // The source node (named apart from the draw context's node()).
  orvix::utils::AutoRef<Node> sourceNode;
  std::set<RenderCallback*> callbacks;
  RenderQueueEntry* nextFree = nullptr;
};

// The screen-space entries of bucket 3. With merging on ("_bMergeHUD")
// each entry keeps the rectangle it covers, clipped to the collector's clip
// rectangle, and prepare groups entries that may be drawn as one; with it
// off the entries are drawn as they were added.
class HudList {
 public:
  struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool clipped = false;
  };

  HudList();
  ~HudList();
  HudList(const HudList&) = delete;
  HudList& operator=(const HudList&) = delete;

  void add(RenderQueueEntry* entry, RenderCollector* owner);
  // Groups and merges (merging on): the drawn entries in group order.
  void prepare(RenderQueue& queue, uint32_t key);
  // Every entry (and merged entry) back to the pool; the merged render
  // data free again.
  void clear();
  // What draw walks: the drawn entries once prepared, else the added ones.
  const std::vector<RenderQueueEntry*>& drawList() const { return prepared_ ? drawn_ : entries_; }
  const std::vector<RenderQueueEntry*>& added() const { return entries_; }
  const std::vector<Rect>& rects() const { return rects_; }
  const std::vector<std::vector<size_t>>& groups() const { return groups_; }
  std::vector<RenderQueueEntry*>::const_iterator begin() const { return entries_.begin(); }
  std::vector<RenderQueueEntry*>::const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  bool joins(size_t first, size_t candidate, const std::vector<bool>& grouped) const;

  std::vector<RenderQueueEntry*> entries_;
  std::vector<Rect> rects_;
  std::vector<std::vector<size_t>> groups_;
  std::vector<RenderQueueEntry*> drawn_;
  std::vector<RenderQueueEntry*> merged_;        // made by the merge, released with the list
  std::unique_ptr<MergedRenderDatasPool> pool_;  // made by the first merge
  bool merging_ = false;
  bool prepared_ = false;
};

// The five lists of one bucket, by sort kind.
struct RenderBucket {
  using StateItem = std::pair<uint64_t, RenderQueueEntry*>;
  std::multimap<float, RenderQueueEntry*> _byPriority;  // kind 5
  // Kinds 2 and 3, appended in queueing order and put into ascending key
  // order (stable: equal keys keep their queueing order) by sortQueue, or
  // by the first draw when the queue was not sorted.
  std::vector<StateItem> _byState;
  bool _byStateSorted = true;
  std::vector<RenderQueueEntry*> _listA;     // filled by the drawing side
  std::vector<RenderQueueEntry*> _blended;   // kind 4
  std::vector<RenderQueueEntry*> _unsorted;  // kind 0 (buckets 0, 1, 2, 4)
  HudList _hud;                              // kind 0 in bucket 3
  // Orders _byState by key (stable) when entries came since the last sort.
  void sortByState();
};

class RenderQueue {
 public:
  static constexpr int kBucketCount = 5;
  static constexpr uint32_t kPassShadow = 4;  // _passFlags bit of the shadow-map pass
  // Bits of the draw key that each bucket is drawn with.
  static constexpr uint32_t kKeyShadow = 4;
  static constexpr uint32_t kKeyOutline = 32;
  static constexpr uint32_t kKeyScissor = 0x1c00;  // buckets 2, 3 and 4
  static constexpr uint32_t kKeyBackground = 8192;
  static constexpr uint32_t kKeyMainScene = 0x4000;
  static constexpr uint32_t kKeyBlended = 0x8000;
  // The key sortQueue hands each bucket, and the one draw hands it.
  uint32_t sortKey(int bucket) const;
  uint32_t drawKey(int bucket) const;
  // A veto over new entries, called as (queue, bucket, 3, entry); false
  // drops the entry. The shadow cascades install their caster callback here.
  using EntryFilter = bool (*)(RenderQueue& queue, int bucket, int kind, RenderQueueEntry& entry);

  explicit RenderQueue(RenderCollector* owner);
  // Clears (entries back to the pool) and drops the doodads and the skin.
  virtual ~RenderQueue() { releaseQueue(); }
  RenderQueue(const RenderQueue&) = delete;
  RenderQueue& operator=(const RenderQueue&) = delete;

  // Every virtual operation is defined here and forwards to its ...Impl
  // form, so the class has no key function and its type information is
  // emitted wherever it is needed.

  // A batch with an old-style skin or none; a null render data is ignored.
  virtual void addRenderDatas(orvix::glrender::IRenderDevice* device, int bucket,
                              RenderDatas* renderDatas, const orvix::math::Matrix44f& world,
                              const orvix::math::Matrix44f& projection, Node* node,
                              RenderSkin* skin, int passHint) {
    addRenderDatasImpl(device, bucket, renderDatas, world, projection, node, skin, passHint);
  }
  // A batch with a Skin2 material (or none: drawn as a default entry).
  virtual void addSkin2RenderDatas(orvix::glrender::IRenderDevice* device, int bucket,
                                   RenderDatas* renderDatas, const orvix::math::Matrix44f& world,
                                   const orvix::math::Matrix44f& projection, Node* node,
                                   Skin2* skin2, int passHint) {
    addSkin2RenderDatasImpl(device, bucket, renderDatas, world, projection, node, skin2, passHint);
  }
  void addRenderDatasImpl(orvix::glrender::IRenderDevice* device, int bucket,
                          RenderDatas* renderDatas, const orvix::math::Matrix44f& world,
                          const orvix::math::Matrix44f& projection, Node* node, RenderSkin* skin,
                          int passHint);
  void addSkin2RenderDatasImpl(orvix::glrender::IRenderDevice* device, int bucket,
                               RenderDatas* renderDatas, const orvix::math::Matrix44f& world,
                               const orvix::math::Matrix44f& projection, Node* node, Skin2* skin2,
                               int passHint);

  void queueShaderBatch(orvix::glrender::IRenderDevice* device, RenderDatas* renderDatas,
                        const orvix::math::Matrix44f& world,
                        const orvix::math::Matrix44f& projection, orvix::glrender::IShader* shader,
                        const TexMapGroupList& textures, int bucket, int sort, Node* node,
                        RenderSkin* skin, float distance, uint32_t shaderId);
  void queueSkin2Batch(RenderDatas* renderDatas, const orvix::math::Matrix44f& world,
                       const orvix::math::Matrix44f& projection, Skin2* skin2, Node* node,
                       int bucket, int sort, float distance, uint32_t shaderId, uint32_t flags,
                       const TextureRef& textureOverride);
  // A pool entry filled from the record (its matrices from the record's
  // node when it has one), filed with addToRenderBatch.
  void queueEntry(int bucket, int sort, const RenderQueueEntry& record);
  // Files an entry; an invalid sort kind is logged and the entry released.
  void addToRenderBatch(int bucket, int sort, RenderQueueEntry* entry);
  // Start of a frame: every entry back to the pool, doodads cleared.
  void clear();
  // Every entry with a node takes its matrices from the node again.
  void refreshEntryMatrices();

  // Sorting, once per frame after collection on the collecting thread:
  // the lists of every bucket, the unsorted lists of buckets 2 and 4 by
  // "ForSky", and the screen-space list's grouping and merge.
  void sortQueue();
  // Ascending distance; with key 0x4000 or 0x8000 split around the nearest
  // water batch as seen from the camera's height.
  void sortEntries(std::vector<RenderQueueEntry*>& list, uint32_t key) const;
  // Draws the queue, once per frame between the device's frame brackets.
  void draw(orvix::glrender::IRenderDevice* device);
  void drawBucket(orvix::glrender::IRenderDevice* device, int bucket, uint32_t key);
  void drawEntry(RenderQueueEntry& entry, orvix::glrender::IRenderDevice* device, uint32_t key);
  void setEntryTransforms(orvix::glrender::IRenderDevice* device, RenderQueueEntry& entry);
  void drawShaderEntry(RenderQueueEntry& entry, orvix::glrender::IRenderDevice* device,
                       uint32_t key);
  // False when nothing was drawn (the material has no technique).
  bool drawSkin2Entry(RenderQueueEntry& entry, orvix::glrender::IRenderDevice* device,
                      uint32_t key);
  bool drawPasses(RenderQueueEntry& entry, orvix::glrender::IRenderDevice* device, Skin2* material,
                  uint32_t key);
  void drawPass(RenderQueueEntry& entry, orvix::glrender::IRenderDevice* device, Pass2* pass,
                uint32_t key);
  // The pass applied for the entry and the render data drawn raw once. The
  // apply is skipped when the device still holds the pass's states from
  // the batch drawn just before (see appliedPass_). With states (the render
  // callbacks' record) those are applied in place of the pass's own, and
  // the pass is not taken as applied for the next batch.
  void drawWithPass(RenderQueueEntry& entry, orvix::glrender::IRenderDevice* device, Pass2* pass,
                    const PassDrawStates* states = nullptr);
  void drawDefaultEntry(RenderQueueEntry& entry, orvix::glrender::IRenderDevice* device,
                        uint32_t key);
  // The projected decals over bucket 1's state-sorted and drawing-side lists.
  void drawDecals(orvix::glrender::IRenderDevice* device);
  void drawEntryWithDecal(orvix::glrender::IRenderDevice* device, RenderQueueEntry& entry,
                          ProjectedDecal& decal);
  // The occlusion queries of bucket 1's entries (new occlusion frames only).
  void drawOcclusionQueries(orvix::glrender::IRenderDevice* device);
  bool isBackgroundTranslucent() const { return _backgroundTranslucent; }
  RenderBucket& bucket(int index) { return _buckets[index]; }
  RenderCollector* owner() const { return _owner; }
  DoodadList* doodads() const { return _doodads.get(); }

  // The state-sort key: the material id's low 16 bits, the texture serial
  // (zero-extended) and the whole distance times 10, modulo 65536.
  static uint64_t stateSortKey(uint32_t shaderId, uint32_t textureSerial, float distance);
  // The texture identity of an entry, as addToRenderBatch computes it.
  static uint32_t entryStateKey(RenderQueueEntry& entry);

  // The process-wide entry pool. takeEntry never fails; releaseEntry drops
  // the entry's references (lowering its node's queued count) and keeps it.
  static RenderQueueEntry* takeEntry();
  static void releaseEntry(RenderQueueEntry* entry);
  struct PoolCounts {
    size_t created = 0;  // entries ever built
    size_t free = 0;     // entries on the free list now
  };
  static PoolCounts poolCounts();
  // The process-wide list of render data to update before the next draw.
  static std::vector<RenderDatas*>& pendingUpdates();
  // Updates every listed render data in list order, then empties the list.
  static void updatePendingRenderDatas(orvix::glrender::IRenderDevice* device);

  // Distance of the batch from the main camera's eye (Euclidean).
  float computeDistance(RenderDatas* renderDatas, Node* node);
  // True when the whole box lies beyond the far distance along the view.
  bool isBeyondFarDistance(RenderDatas* renderDatas);
  Technique2* chooseTechniqueForDistance(Node* node, Skin2* skin2, float distance);

  EntryFilter _filter = nullptr;
  RenderBucket _buckets[kBucketCount];
  bool _topDownOrtho = false;
  bool _useOwnProjection = false;
  bool _useOwnView = false;
  bool _useOverrideSkin = false;
  uint32_t _passFlags = 0;
  orvix::math::Matrix44f _ownProjection;
  orvix::math::Matrix44f _ownView;
  orvix::utils::AutoRef<RenderSkin> _overrideSkin;
  RenderCollector* _owner = nullptr;
  bool _backgroundTranslucent = true;
  std::unique_ptr<DoodadList> _doodads;
  bool _outlineNeeded = false;

 private:
  void releaseQueue();
  // Start of a blended list: no refraction copy made for water yet.
  static void beginBlendedList();
  void drawEntryList(orvix::glrender::IRenderDevice* device,
                     const std::vector<RenderQueueEntry*>& list, uint32_t key);
  void drawStateList(orvix::glrender::IRenderDevice* device, RenderBucket& bucket, uint32_t key);
  bool occluded(RenderQueueEntry& entry) const;
  RenderQueueEntry* prepareEntry(RenderDatas* renderDatas, Node* node, float distance,
                                 uint32_t shaderId, uint32_t flags,
                                 const orvix::math::Matrix44f& world,
                                 const orvix::math::Matrix44f& projection);
  void fileEntry(int bucket, int sort, RenderQueueEntry* entry);
  void releaseBucket(RenderBucket& bucket);
  // Whether the device holds every state that applying the pass would set.
  bool stillApplied(Pass2* pass) const;
  // After an apply: the pass is remembered when its states are the same
  // for every batch (Pass2::appliesAlikeForEveryBatch), else nothing is.
  void rememberApplied(Pass2* pass);
  // Anything may have changed the device's states since the last apply.
  void forgetApplied() { appliedPass_ = nullptr; }

  // The pass whose states the device holds from the batch drawn last, and
  // its stage textures' serial numbers then; null after anything else that
  // may set states (other passes and entry kinds, callbacks, render data of
  // a derived kind, the occlusion batch, decals, hooks between the lists).
  // One drawing thread at a time draws a queue.
  Pass2* appliedPass_ = nullptr;
  uint32_t appliedTextures_[8] = {};
};

}  // namespace orvix::engine
