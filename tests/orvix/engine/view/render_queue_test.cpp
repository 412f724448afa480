// The render queue: which list, sort kind, flags and key each batch gets,
// variant materials, the pool and the pending-update list.
#include <gtest/gtest.h>

#include "render_queue_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Node;

// The key packs three fields: the low 16 bits of the shader id from bit 48, the 32-bit texture
// serial from bit 16, and ten times the truncated distance in the low 16 bits. A plain integer
// comparison then orders by material first, texture second and distance last.
TEST(RenderQueueKey, OrdersByMaterialThenTextureThenWholeDistance) {
  struct Case {
    const char* label;
    uint32_t shaderId;
    uint32_t serial;
    float distance;
    uint64_t key;
  };
  // The distance field truncates before it multiplies, so 3.9 becomes 3 and then 30, the same as
  // 3.0. It also wraps: 6554 gives 65540, which leaves 4 in 16 bits, so that batch sorts ahead of
  // one at distance 1 (key 10) with the same material and texture. A negative distance is held at
  // 0 and borrows nothing from the serial above it.
  const Case cases[] = {
      {"plain", 1, 2, 3.0f, (1ull << 48) | (2ull << 16) | 30},
      // The serial's top bit stays in the texture field: no sign extension.
      {"high serial", 1, 0xFFFFFFF0u, 0.0f, (1ull << 48) | (0xFFFFFFF0ull << 16)},
      {"material keeps its low 16 bits", 0x12345, 0, 0.0f, 0x2345ull << 48},
      {"fraction dropped", 0, 0, 3.9f, 30},
      {"wraps at 6554", 0, 0, 6554.0f, (65540u & 0xFFFF)},
      {"negative distance", 0, 0, -5.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderQueue::stateSortKey(c.shaderId, c.serial, c.distance), c.key) << c.label;
  // A texture serial with its top bit set never outranks a higher material.
  EXPECT_LT(RenderQueue::stateSortKey(1, 0xFFFFFFFFu, 6000.0f),
            RenderQueue::stateSortKey(2, 1, 0.0f));
  // Distance 6000 becomes 60000, which still fits its 16 bits, so serial 5 stays below serial 6
  // however far away its batch is.
  EXPECT_LT(RenderQueue::stateSortKey(1, 5, 6000.0f), RenderQueue::stateSortKey(1, 6, 0.0f));
}

// Serial 0 has to stay unused by real textures, because it is the stateKey of a batch that has
// none.
TEST(RenderQueueKey, TexturesNumberThemselvesApart) {
  QueueTexture first, second;
  EXPECT_NE(first.GetSerial(), 0u);
  EXPECT_NE(first.GetSerial(), second.GetSerial());
}

// Skin2 batches: bucket, list, flags and the frame flags of the queue.
// A pooled entry given back and taken again carries nothing of its last
// batch that a taker who sets only some fields would draw with.
TEST(RenderQueuePool, ATakenEntryHasNoFlagsOfItsLastBatch) {
  // The flags are dirtied before the release, so a zero read afterwards comes from the pool
  // clearing them and not from an entry that never had any.
  RenderQueueEntry* entry = RenderQueue::takeEntry();
  entry->flags = RenderQueueEntry::kFlagBillboard | RenderQueueEntry::kFlagCameraRelative;
  RenderQueue::releaseEntry(entry);
  RenderQueueEntry* again = RenderQueue::takeEntry();
  // The pool hands out the entry released last. Without this check a different entry with zero
  // flags would let the next line pass and prove nothing.
  EXPECT_EQ(again, entry);
  EXPECT_EQ(again->flags, 0u);
  // Entries in use are counted as created minus free for the whole pool, so a taken entry has to
  // go back even in a test that never queues it.
  RenderQueue::releaseEntry(again);
}

// Each case queues one batch into a freshly reset collector and reads it back with the name of the
// list that holds it. The same pass can end up in different lists, since bucket, hint, pass state
// and node opacity all take part in the choice.
TEST_F(RenderQueueTest, Skin2BatchesToListsAndFlags) {
  struct Case {
    const char* label;
    int bucket;
    int passHint;
    PassSetup pass;
    float opacity;
    const char* list;
    // Written as numbers: 16 for a blended or faded batch that writes depth, 8 for refraction, 32
    // for cartoon. A blended pass with zWrite off gets 0.
    uint32_t flags;
    // Stays true unless a bucket 0 batch is fully opaque. Blending or alpha testing in that batch
    // leaves it true, and so do batches of the other buckets.
    bool backgroundTranslucent;
    bool outline;
  };
  // With hint 1, bucket 0 uses the priority list whatever the pass is, while bucket 1 picks state
  // or blended from the pass and the opacity. The other hints choose the list themselves: hint 4
  // puts an opaque pass into the blended list with no flag, hint 5 puts a bucket 1 batch into the
  // priority list, and hint 0 means unsorted in bucket 2 but hud in bucket 3.
  const Case cases[] = {
      {"opaque scene batch", 1, 1, {}, 1.0f, "state", 0, true, false},
      {"blended writing depth", 1, 1, {.blend = true}, 1.0f, "blended", 16, true, false},
      {"blended without depth",
       1,
       1,
       {.blend = true, .zWrite = false},
       1.0f,
       "blended",
       0,
       true,
       false},
      {"faded node", 1, 1, {}, 0.5f, "blended", 16, true, false},
      {"refraction", 1, 1, {.refraction = true}, 1.0f, "blended", 8, true, false},
      {"cartoon", 1, 1, {.cartoon = true}, 1.0f, "state", 32, true, true},
      {"opaque background", 0, 1, {}, 1.0f, "priority", 0, false, false},
      {"alpha-tested background", 0, 1, {.alphaTest = true}, 1.0f, "priority", 0, true, false},
      {"blended background", 0, 1, {.blend = true}, 1.0f, "priority", 0, true, false},
      {"hint 0", 2, 0, {}, 1.0f, "unsorted", 0, true, false},
      {"hint 0 on screen", 3, 0, {}, 1.0f, "hud", 0, true, false},
      {"hint 4", 4, 4, {}, 1.0f, "blended", 0, true, false},
      {"hint 5", 1, 5, {}, 1.0f, "priority", 0, true, false},
  };
  for (const Case& c : cases) {
    collector->reset();
    // The pending list belongs to the class and not to one collector, so it is emptied by hand;
    // the count of 1 further down must come from this case alone.
    RenderQueue::pendingUpdates().clear();
    Skin2::Ref skin = makeSkin2(7, c.pass);
    auto node = create<Node>("Node");
    node->setNodeAlpha(c.opacity);
    // The node's box (at its origin) is carried by the current world.
    collector->_world.MakeTranslation(0, 0, -10);
    auto data = boxAt(0, 0, 0);
    collector->addSkin2RenderDatas(device, c.bucket, data.get(), identity, identity, node.get(),
                                   skin.get(), c.passHint);
    auto queued = entries(*collector, c.bucket);
    ASSERT_EQ(queued.size(), 1u) << c.label;
    EXPECT_EQ(queued[0].first, c.list) << c.label;
    EXPECT_EQ(queued[0].second->flags, c.flags) << c.label;
    EXPECT_EQ(queued[0].second->shaderId, 7u) << c.label;
    EXPECT_EQ(queued[0].second->skin2.get(), skin.get()) << c.label;
    EXPECT_FLOAT_EQ(queued[0].second->distance, 10.0f) << c.label;
    EXPECT_EQ(collector->isBackgroundTranslucent(), c.backgroundTranslucent) << c.label;
    EXPECT_EQ(collector->_outlineNeeded, c.outline) << c.label;
    // The node counts its entries while they are queued. The reset at the end of the loop gives
    // the entry back and must bring the count down to 0.
    EXPECT_EQ(node->getQueuedEntries(), 1) << c.label;
    // The screen-space list lists its render data when it is prepared.
    collector->sortQueue();
    // Lists other than the screen-space one have their data listed at queueing time, so a size of
    // 1 after sortQueue also shows that sorting lists nothing twice.
    ASSERT_EQ(RenderQueue::pendingUpdates().size(), 1u) << c.label;
    EXPECT_EQ(RenderQueue::pendingUpdates()[0], data.get()) << c.label;
    collector->reset();
    EXPECT_EQ(node->getQueuedEntries(), 0) << c.label;
  }
}

// Old-style batches: the shader's first pass and the skin's groups decide.
TEST_F(RenderQueueTest, OldStyleBatchesToLists) {
  struct Case {
    const char* label;
    int bucket;
    int passHint;
    bool blend;
    bool alphaTest;
    // Whether the skin gets a texture group. Without one the batch still queues under its shader,
    // with no textures and a stateKey of 0.
    bool groups;
    float opacity;
    const char* list;
    bool backgroundTranslucent;
  };
  // Opacity 0.5 sends an opaque shader to the blended list just as a blending first pass does. In
  // bucket 0 the list is priority in each case, and blend or alphaTest decides only whether the
  // background counts as translucent.
  const Case cases[] = {
      {"opaque", 1, 1, false, false, true, 1.0f, "state", true},
      {"blended", 1, 1, true, false, true, 1.0f, "blended", true},
      {"faded", 1, 1, false, false, true, 0.5f, "blended", true},
      {"no groups", 1, 1, false, false, false, 1.0f, "state", true},
      {"hint 0", 2, 0, false, false, true, 1.0f, "unsorted", true},
      {"background opaque", 0, 1, false, false, true, 1.0f, "priority", false},
      {"background alpha-tested", 0, 1, false, true, true, 1.0f, "priority", true},
      {"background blended", 0, 1, true, false, true, 1.0f, "priority", true},
  };
  auto texture = makeTexture();
  for (const Case& c : cases) {
    collector->reset();
    // The skin refers to its shader by name, so each case uses a name of its own and cannot pick
    // up the blend or alpha-test state of an earlier case.
    const std::string name = std::string("shader ") + c.label;
    orvix::glrender::IShader* shader = makeShader(name, c.blend, c.alphaTest);
    auto skin = create<TestSkin>("TestSkin");
    skin->shader = name;
    if (c.groups) skin->groups.push_back(makeGroup(texture.get()));
    auto node = create<Node>("Node");
    node->setNodeAlpha(c.opacity);
    auto data = boxAt(0, 0, -10);
    collector->addRenderDatas(device, c.bucket, data.get(), identity, identity, node.get(),
                              skin.get(), c.passHint);
    auto queued = entries(*collector, c.bucket);
    ASSERT_EQ(queued.size(), 1u) << c.label;
    EXPECT_EQ(queued[0].first, c.list) << c.label;
    RenderQueueEntry* entry = queued[0].second;
    EXPECT_EQ(entry->shader, shader) << c.label;
    EXPECT_EQ(entry->shaderId, shader->GetId()) << c.label;
    EXPECT_EQ(entry->textures.size(), c.groups ? 1u : 0u) << c.label;
    // The state key of an old-style batch is the serial of its group's texture, the value that
    // goes into the middle field of the sort key.
    EXPECT_EQ(entry->stateKey, c.groups ? texture->GetSerial() : 0u) << c.label;
    EXPECT_EQ(collector->isBackgroundTranslucent(), c.backgroundTranslucent) << c.label;
  }
}

// The variant hooks below capture nothing and read their results from these globals. The pointers
// own nothing: the Skin2::Ref or texture in the running test keeps the object alive, so a test
// sets the ones its hooks read before it queues a batch.
Skin2* g_defaultMaterial = nullptr;
Skin2* g_foggedMaterial = nullptr;
Skin2* g_shadowMaterial = nullptr;
orvix::glrender::ITexture* g_variantTexture = nullptr;

// Answers a variant hook in both ways at once: the material is the return value, and the texture
// that replaces the batch's own goes out through the reference.
Skin2* variantWithTexture(Skin2* material, orvix::engine::TextureRef& texture) {
  texture = g_variantTexture;
  return material;
}

// One batch is queued three times with one condition changed each time: a default material is
// available, the data draw themselves, and finally no default material exists.
TEST_F(RenderQueueTest, SkinWithoutShaderTakesTheDefaultMaterialUnlessSelfDrawn) {
  Skin2::Ref fallback = makeSkin2(99);
  g_defaultMaterial = fallback.get();
  MaterialVariants variants;
  variants.defaultMaterial = [] { return g_defaultMaterial; };
  orvix::engine::SetMaterialVariants(variants);
  auto skin = create<TestSkin>("TestSkin");
  // No shader of this name is made, so the lookup finds nothing and the batch falls back to the
  // default material with its id 99.
  skin->shader = "missing";
  auto data = boxAt(0, 0, -10);
  collector->addRenderDatas(device, 1, data.get(), identity, identity, nullptr, skin.get(), 1);
  auto queued = entries(*collector, 1);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].second->skin2.get(), fallback.get());
  EXPECT_EQ(queued[0].second->shaderId, 99u);

  // A skin that is not loaded counts as none; self-drawn data keep no
  // material and sort late.
  collector->reset();
  skin->state = 1;
  // The default material hook is still installed here, so the null skin2 below is due to this flag
  // and not to a lack of a fallback.
  data->_selfDrawn = true;
  collector->addRenderDatas(device, 1, data.get(), identity, identity, nullptr, skin.get(), 1);
  queued = entries(*collector, 1);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].first, "state");
  EXPECT_EQ(queued[0].second->skin2.get(), nullptr);
  EXPECT_EQ(queued[0].second->shader, nullptr);

  // Without any default material the batch still queues, as a default entry.
  collector->reset();
  // An empty set of variants removes the hook. Self-drawing is switched off as well, so the batch
  // would take a default material if there were one.
  orvix::engine::SetMaterialVariants(MaterialVariants());
  data->_selfDrawn = false;
  collector->addRenderDatas(device, 1, data.get(), identity, identity, nullptr, skin.get(), 1);
  queued = entries(*collector, 1);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].second->skin2.get(), nullptr);
  EXPECT_EQ(queued[0].second->shaderId, 0u);
}

TEST_F(RenderQueueTest, FarBatchesTakeTheFoggedMaterial) {
  Skin2::Ref own = makeSkin2(5);
  Skin2::Ref fogged = makeSkin2(6);
  auto texture = makeTexture();
  g_foggedMaterial = fogged.get();
  g_variantTexture = texture.get();
  auto near = boxAt(0, 0, -399, 0.5f);  // its nearest face is nearer than 400
  // The centre lies 1 unit beyond the limit of 400 and the size of 0.5 takes off less than that,
  // so even the nearest face is farther than 400.
  auto far = boxAt(0, 0, -401, 0.5f);

  // No fogged variant: the own material, marked far.
  collector->addSkin2RenderDatas(device, 1, far.get(), identity, identity, nullptr, own.get(), 1);
  auto queued = entries(*collector, 1);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].second->skin2.get(), own.get());
  // The far flag depends on distance alone. It is set although no hook exists to supply another
  // material.
  EXPECT_EQ(queued[0].second->flags, RenderQueueEntry::kFlagFar);

  MaterialVariants variants;
  variants.chooseFogged = [](Skin2*, orvix::engine::TextureRef& t) {
    return variantWithTexture(g_foggedMaterial, t);
  };
  orvix::engine::SetMaterialVariants(variants);
  collector->reset();
  collector->addSkin2RenderDatas(device, 1, near.get(), identity, identity, nullptr, own.get(), 1);
  collector->addSkin2RenderDatas(device, 1, far.get(), identity, identity, nullptr, own.get(), 1);
  // Only bucket 1 asks about distance.
  collector->addSkin2RenderDatas(device, 2, far.get(), identity, identity, nullptr, own.get(), 1);
  queued = entries(*collector, 1);
  ASSERT_EQ(queued.size(), 2u);
  // The near batch comes first by queueing order and by key alike, since material 5 sorts before
  // material 6, so the indices below are stable.
  EXPECT_EQ(queued[0].second->skin2.get(), own.get());
  EXPECT_EQ(queued[0].second->flags, 0u);
  EXPECT_EQ(queued[1].second->skin2.get(), fogged.get());
  EXPECT_EQ(queued[1].second->shaderId, 6u);
  EXPECT_EQ(queued[1].second->flags, RenderQueueEntry::kFlagFar);
  EXPECT_EQ(queued[1].second->textureOverride.get(), texture.get());
  // The override texture also supplies the state key, so fogged batches are grouped by the texture
  // they are drawn with.
  EXPECT_EQ(queued[1].second->stateKey, texture->GetSerial());
  ASSERT_EQ(entries(*collector, 2).size(), 1u);
  EXPECT_EQ(entries(*collector, 2)[0].second->skin2.get(), own.get());

  // A material drawn without fog is never far.
  collector->reset();
  Skin2::Ref unfogged = makeSkin2(8, {.fog = false});
  // The fogged hook is still installed and the box is still beyond 400; the pass without fog is
  // what keeps the batch on its own material.
  collector->addSkin2RenderDatas(device, 1, far.get(), identity, identity, nullptr, unfogged.get(),
                                 1);
  ASSERT_EQ(entries(*collector, 1).size(), 1u);
  EXPECT_EQ(entries(*collector, 1)[0].second->skin2.get(), unfogged.get());
}

// In a shadow pass a batch is queued only if a hook supplies a shadow material. Both kinds of
// batch are therefore tried first without hooks, where nothing may be queued, and then with them.
TEST_F(RenderQueueTest, ShadowPassQueuesOnlyShadowVariants) {
  collector->_passFlags = RenderQueue::kPassShadow;
  Skin2::Ref own = makeSkin2(5);
  auto data = boxAt(0, 0, -10);
  auto skin = create<TestSkin>("TestSkin");
  skin->shader = "old";
  makeShader("old", false, false);
  collector->addSkin2RenderDatas(device, 1, data.get(), identity, identity, nullptr, own.get(), 1);
  collector->addRenderDatas(device, 1, data.get(), identity, identity, nullptr, skin.get(), 1);
  EXPECT_EQ(totalEntries(*collector), 0u);

  Skin2::Ref shadow = makeSkin2(12);
  g_shadowMaterial = shadow.get();
  MaterialVariants variants;
  variants.chooseProjectShadow = [](Skin2*, orvix::engine::TextureRef&) {
    return g_shadowMaterial;
  };
  // An old-style skin has no Skin2 to pass on, so its hook chooses from the shader and the texture
  // groups instead.
  variants.chooseProjectShadowForOldSkin = [](orvix::glrender::IShader*, const TexMapGroupList&,
                                              orvix::engine::TextureRef&) {
    return g_shadowMaterial;
  };
  orvix::engine::SetMaterialVariants(variants);
  // Buckets 0 and 2 are asked for on purpose: the shadow pass ignores them and puts both batches
  // into bucket 1.
  collector->addSkin2RenderDatas(device, 0, data.get(), identity, identity, nullptr, own.get(), 1);
  collector->addRenderDatas(device, 2, data.get(), identity, identity, nullptr, skin.get(), 1);
  auto queued = entries(*collector, 1);
  ASSERT_EQ(queued.size(), 2u);
  for (auto& [list, entry] : queued) {
    EXPECT_EQ(list, "state");
    EXPECT_EQ(entry->skin2.get(), shadow.get());
    EXPECT_EQ(entry->shaderId, 12u);
    // The data are only 10 units away, so the far flag here comes from the shadow pass and not
    // from the distance.
    EXPECT_EQ(entry->flags, RenderQueueEntry::kFlagFar);
  }
}

TEST_F(RenderQueueTest, StateListOrdersByMaterialTextureAndDistance) {
  auto textureA = makeTexture();
  auto textureB = makeTexture();
  // The expected order relies on the texture made first having the lower serial, so this is
  // checked before anything is queued.
  ASSERT_LT(textureA->GetSerial(), textureB->GetSerial());
  struct Batch {
    const char* label;
    uint32_t material;
    orvix::glrender::ITexture* texture;
    float distance;
  };
  const Batch batches[] = {
      {"material 2", 2, textureA.get(), 1.0f}, {"far B", 1, textureB.get(), 4.0f},
      {"near B", 1, textureB.get(), 3.2f},     {"near B again", 1, textureB.get(), 3.9f},
      {"far A", 1, textureA.get(), 50.0f},
  };
  // Entries hold plain pointers to their render data. Keeping every object in this vector keeps
  // those pointers valid until the list is read, and lets the index lead back to the batch label.
  std::vector<std::unique_ptr<RenderDatas>> data;
  for (const Batch& b : batches) {
    Skin2::Ref skin = makeSkin2(b.material);
    data.push_back(boxAt(0, 0, -b.distance, 0.0f));
    // Material id, texture and distance are passed in directly, so each field of the sort key is
    // exactly the one in the table and does not depend on a box or a pass.
    collector->queueSkin2Batch(data.back().get(), identity, identity, skin.get(), nullptr, 1, 2,
                               b.distance, b.material, 0, orvix::engine::TextureRef(b.texture));
  }
  std::vector<std::string> order;
  collector->sortQueue();
  // Entries carry no label, so each is matched to its batch by the address of its render data.
  // "far A" leads at distance 50 because its texture serial is lower. Distances 3.2 and 3.9 both
  // become 30 and keep their queueing order, and 4.0 becomes 40.
  for (auto& [key, entry] : collector->bucket(1)._byState)
    for (size_t i = 0; i < data.size(); ++i)
      if (data[i].get() == entry->renderDatas) order.push_back(batches[i].label);
  // Equal whole distances keep their queueing order.
  EXPECT_EQ(order,
            (std::vector<std::string>{"far A", "near B", "near B again", "far B", "material 2"}));
}

// With a bias of 10, the nodes' values 1 and 3 give keys 11 and 13. A batch without a node gets 0,
// not the bare bias. The batches are queued from highest to lowest and read without sortQueue, so
// the list must be in ascending order as soon as they are in it.
TEST_F(RenderQueueTest, PriorityListAddsTheBiasToForSky) {
  auto low = create<Node>("Node");
  auto high = create<Node>("Node");
  low->setAttribForSky(1.0f);
  high->setAttribForSky(3.0f);
  collector->_priorityBias = 10.0f;
  Skin2::Ref skin = makeSkin2(1);
  auto data = boxAt(0, 0, -5);
  collector->addSkin2RenderDatas(device, 0, data.get(), identity, identity, high.get(), skin.get(),
                                 1);
  collector->addSkin2RenderDatas(device, 0, data.get(), identity, identity, low.get(), skin.get(),
                                 1);
  collector->addSkin2RenderDatas(device, 0, data.get(), identity, identity, nullptr, skin.get(), 1);
  std::vector<float> keys;
  for (auto& [key, entry] : collector->bucket(0)._byPriority) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<float>{0.0f, 11.0f, 13.0f}));
}

// Mend: an entry of an unknown sort kind is logged and goes back to the
// pool, so its node is no longer counted as queued.
TEST_F(RenderQueueTest, InvalidSortKindReturnsTheEntry) {
  Skin2::Ref skin = makeSkin2(1);
  auto node = create<Node>("Node");
  auto data = boxAt(0, 0, -5);
  collector->addSkin2RenderDatas(device, 1, data.get(), identity, identity, nullptr, skin.get(), 1);
  // Created minus free is the number of entries in use, 1 at this point. Comparing the difference
  // allows the pool to grow for the rejected batch, as long as that entry comes back.
  const RenderQueue::PoolCounts before = RenderQueue::poolCounts();
  collector->addSkin2RenderDatas(device, 2, data.get(), identity, identity, node.get(), skin.get(),
                                 7);
  EXPECT_EQ(loggedCount("[RenderQueue::addToRenderBatch]invalid sort = 7"), 1);
  EXPECT_EQ(node->getQueuedEntries(), 0);
  const RenderQueue::PoolCounts after = RenderQueue::poolCounts();
  EXPECT_EQ(after.created - after.free, before.created - before.free);
  EXPECT_EQ(totalEntries(*collector), 1u);
  // The one listed item is from the valid batch; the rejected one must not add its data to the
  // list.
  EXPECT_EQ(RenderQueue::pendingUpdates().size(), 1u);
}

int g_filterCalls = 0;

TEST_F(RenderQueueTest, RefusingFilterReturnsTheEntryAndListsNothing) {
  g_filterCalls = 0;
  // The filter is asked once per batch, before the entry joins a list, and false turns it away.
  // Here it refuses bucket 1 and lets bucket 2 through, so the same batch is tried both ways.
  collector->_filter = [](RenderQueue&, int bucket, int kind, RenderQueueEntry&) {
    ++g_filterCalls;
    EXPECT_EQ(kind, 3);
    return bucket != 1;
  };
  Skin2::Ref skin = makeSkin2(1);
  auto node = create<Node>("Node");
  auto data = boxAt(0, 0, -5);
  collector->addSkin2RenderDatas(device, 1, data.get(), identity, identity, node.get(), skin.get(),
                                 1);
  EXPECT_EQ(node->getQueuedEntries(), 0);
  // Data are listed for update only after the filter has accepted the entry; otherwise a refused
  // batch would still be updated.
  EXPECT_TRUE(RenderQueue::pendingUpdates().empty());
  collector->addSkin2RenderDatas(device, 2, data.get(), identity, identity, node.get(), skin.get(),
                                 1);
  EXPECT_EQ(g_filterCalls, 2);
  EXPECT_EQ(totalEntries(*collector), 1u);
}

TEST_F(RenderQueueTest, EntriesCarryTheCollectorsPassState) {
  auto node = create<Node>("Node");
  // The matrices all differ from one another, so a field filled from the wrong source cannot match
  // by chance.
  Matrix44f world, projection, own;
  world.MakeTranslation(1, 2, 3);
  projection.MakeScale(2, 2, 2);
  own.MakeScale(3, 3, 3);
  collector->_world.MakeTranslation(0, 0, -20);
  collector->_billboard = 1;
  collector->_cameraRelative = 1;
  collector->_clipRect[0] = 4, collector->_clipRect[1] = 5;
  collector->_clipRect[2] = 6, collector->_clipRect[3] = 7;
  Skin2::Ref skin = makeSkin2(1);
  auto data = boxAt(0, 0, 0);
  collector->addSkin2RenderDatas(device, 1, data.get(), world, projection, node.get(), skin.get(),
                                 1);
  // Set after the first batch is queued. An entry takes its projection at queueing time, so the
  // first keeps the one passed in and the second gets the collector's own.
  collector->_useOwnProjection = true;
  collector->_ownProjection = own;
  collector->addSkin2RenderDatas(device, 1, data.get(), world, projection, nullptr, skin.get(), 1);
  auto queued = entries(*collector, 1);
  ASSERT_EQ(queued.size(), 2u);
  RenderQueueEntry* first = queued[0].second;
  EXPECT_EQ(first->flags, RenderQueueEntry::kFlagBillboard | RenderQueueEntry::kFlagCameraRelative);
  EXPECT_EQ(first->world, world);
  EXPECT_EQ(first->projection, projection);
  EXPECT_EQ(first->queuedWorld, collector->_world);
  // The translation (1, 2, 3) passed as the batch's world plays no part in this distance; the 20
  // comes from the z of -20 in _world.
  EXPECT_FLOAT_EQ(first->distance, 20.0f);  // node box at its origin, carried by _world
  EXPECT_EQ(std::vector<float>(first->clipRect, first->clipRect + 4),
            (std::vector<float>{4, 5, 6, 7}));
  EXPECT_EQ(queued[1].second->projection, own);

  // The node's matrices replace the entry's on refresh.
  Matrix44f moved;
  moved.MakeTranslation(9, 9, 9);
  node->setMatrices(moved, moved, false);
  collector->_projection = projection;
  collector->refreshEntryMatrices();
  EXPECT_EQ(first->world, moved);
  // The node was given the moved matrix for its projection too, but with false as the last
  // argument the entry takes the collector's _projection, which has to be set before the refresh.
  EXPECT_EQ(first->projection, projection);
  EXPECT_EQ(queued[1].second->world, world);  // no node: untouched
}

// Entries are reused across frames: after the first frame has filled the pool, equal frames must
// create no more of them.
TEST_F(RenderQueueTest, SteadyFramesTakeAllEntriesFromThePool) {
  Skin2::Ref skin = makeSkin2(1);
  auto texture = makeTexture();
  auto oldSkin = create<TestSkin>("TestSkin");
  oldSkin->shader = "old";
  oldSkin->groups.push_back(makeGroup(texture.get()));
  makeShader("old", false, false);
  auto node = create<Node>("Node");
  std::vector<std::unique_ptr<RenderDatas>> data;
  for (int i = 0; i < 50; ++i) data.push_back(boxAt(0, 0, -1.0f - i));
  // The reset has to come first. It returns the last frame's 50 entries before 50 more are taken;
  // in the other order the pool would have to grow. Even indices queue Skin2 batches in bucket 1,
  // odd ones old-style batches spread over buckets 0 to 4.
  auto frame = [&] {
    collector->reset();
    RenderQueue::updatePendingRenderDatas(device);
    for (size_t i = 0; i < data.size(); ++i) {
      if (i % 2 == 0)
        collector->addSkin2RenderDatas(device, 1, data[i].get(), identity, identity, node.get(),
                                       skin.get(), 1);
      else
        collector->addRenderDatas(device, static_cast<int>(i % 5), data[i].get(), identity,
                                  identity, node.get(), oldSkin.get(), 1);
    }
  };
  frame();
  // Read after one whole frame, when the pool has reached the size that this load needs.
  const size_t created = RenderQueue::poolCounts().created;
  for (int i = 0; i < 5; ++i) {
    frame();
    EXPECT_EQ(RenderQueue::poolCounts().created, created);
    EXPECT_EQ(totalEntries(*collector), data.size());
    EXPECT_EQ(node->getQueuedEntries(), static_cast<int32_t>(data.size()));
  }
  collector->reset();
  EXPECT_EQ(node->getQueuedEntries(), 0);
  // With nothing queued, each entry ever created must be free again, so an entry lost on any path
  // shows up here.
  EXPECT_EQ(RenderQueue::poolCounts().free, RenderQueue::poolCounts().created);
}

// Covers null data on both entry points and two unready materials: one with no technique, and one
// whose technique has no pass. Each must be turned away before the data are listed for update, so
// the pending list stays empty as well.
TEST_F(RenderQueueTest, NullRenderDataAndUnreadyMaterialsQueueNothing) {
  Skin2::Ref skin = makeSkin2(1);
  collector->addSkin2RenderDatas(device, 1, nullptr, identity, identity, nullptr, skin.get(), 1);
  collector->addRenderDatas(device, 1, nullptr, identity, identity, nullptr, nullptr, 1);
  Skin2::Ref empty = create<Skin2>("Skin2");  // no technique
  auto data = boxAt(0, 0, -5);
  collector->addSkin2RenderDatas(device, 1, data.get(), identity, identity, nullptr, empty.get(),
                                 1);
  Skin2::Ref passless = create<Skin2>("Skin2");
  passless->addNewTech("default");
  collector->addSkin2RenderDatas(device, 1, data.get(), identity, identity, nullptr, passless.get(),
                                 1);
  EXPECT_EQ(totalEntries(*collector), 0u);
  EXPECT_TRUE(RenderQueue::pendingUpdates().empty());
}

}  // namespace
}  // namespace orvix::test
