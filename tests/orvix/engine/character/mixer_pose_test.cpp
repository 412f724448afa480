// The pose mixer against a reference computed here from the bone-state
// rules: the pose is added to the animated state, its rotation applied
// before the relative rotation, its scale inherited by the descendants'
// vertex transforms but not by their positions.
#include "orvix/engine/character/mixer_pose.h"

#include <gtest/gtest.h>

#include <vector>

#include "cal3d/bone.h"
#include "cal3d/coretrack.h"
#include "cal3d/matrix.h"
#include "cal3d/renderer.h"
#include "cal3d/skeleton.h"
#include "pose_fixture.h"

namespace {

using orvix::test::BuildAnimation;
using orvix::test::PosedModel;

// Everything here is in model space. `scale` is the product of the pose scales from the root down
// to this bone, `transform` is the bone-space rotation with that scale on its rows, and
// `boneSpaceTranslation` is the offset added after it when a vertex is skinned.
struct ReferenceBone {
  CalVector translation;  // absolute
  CalQuaternion rotation;
  CalVector scale{1, 1, 1};
  CalVector boneSpaceTranslation;
  CalMatrix transform;
};

// P·R with P the pose rotation.
CalQuaternion PoseTimesRelative(const CalQuaternion& p, const CalQuaternion& r) {
  // The order of the factors matters: with P = (1, 0, 0, 0) and R = (0, 1, 0, 0), written x, y, z,
  // w, the result is (0, 0, 1, 0), while R·P would give (0, 0, -1, 0). An identity P returns R
  // unchanged.
  return CalQuaternion(
      p.w * r.x + p.x * r.w + p.y * r.z - p.z * r.y, p.w * r.y - p.x * r.z + p.y * r.w + p.z * r.x,
      p.w * r.z + p.x * r.y - p.y * r.x + p.z * r.w, p.w * r.w - p.x * r.x - p.y * r.y - p.z * r.z);
}

// The bone states of the chain skeleton at the mixer's time, from the
// tracks of the one cycle playing (bones without a track keep their rest
// state) and the pose records.
std::vector<ReferenceBone> ComputeReference(PosedModel& posed, CalCoreAnimation* animation,
                                            float time) {
  CalCoreSkeleton* core = posed.core->getCoreSkeleton();
  std::vector<ReferenceBone> out(core->getVectorCoreBone().size());
  // A bone reads the finished entry of its parent from `out`, so each parent needs a lower id than
  // its children; a later parent would still hold its default values.
  for (size_t id = 0; id < out.size(); ++id) {
    CalCoreBone* coreBone = core->getCoreBone(static_cast<int>(id));
    CalVector t = coreBone->getTranslation();
    CalQuaternion r = coreBone->getRotation();
    // The track overwrites both rest values. No blending is computed, which holds only while a
    // single cycle plays at full weight.
    if (CalCoreTrack* track = animation->getCoreTrack(static_cast<int>(id)))
      track->getState(time, t, r);
    CalVector poseScale(1, 1, 1);
    auto record = posed.pose().records().find(coreBone->getName());
    const bool posedBone = record != posed.pose().records().end();
    if (posedBone) {
      // The pose offset is added before the parent's rotation is applied below, so it is measured
      // in the parent's frame and turns with the parent.
      t += record->second.translation;
      r = PoseTimesRelative(record->second.rotation, r);
      poseScale = record->second.scale;
    }
    ReferenceBone& bone = out[id];
    const int parent = coreBone->getParentId();
    if (parent < 0) {
      bone.translation = t;
      bone.rotation = r;
      bone.scale = poseScale;
    } else {
      const ReferenceBone& up = out[static_cast<size_t>(parent)];
      // The offset is turned by the parent's rotation and then moved to the parent's position. The
      // parent's scale is left out on purpose: a parent scaled by 2 does not push its children
      // away.
      bone.translation = t;
      bone.translation *= up.rotation;
      bone.translation += up.translation;
      bone.rotation = r;
      bone.rotation *= up.rotation;
      // Scales multiply axis by axis without regard to rotation. With bone0 at (1.5, 0.5, 2) and
      // bone1 at (2, 1, 1), bone1 and the bones below it get (3, 0.5, 2).
      bone.scale =
          CalVector(up.scale.x * poseScale.x, up.scale.y * poseScale.y, up.scale.z * poseScale.z);
    }
    bone.boneSpaceTranslation = coreBone->getTranslationBoneSpace();
    // The bone-space offset is rotated by the absolute rotation and moved to the bone's position,
    // again without scale, so `bone.rotation` and `bone.translation` must be final by now.
    bone.boneSpaceTranslation *= bone.rotation;
    bone.boneSpaceTranslation += bone.translation;
    CalQuaternion boneSpace = coreBone->getRotationBoneSpace();
    boneSpace *= bone.rotation;
    CalMatrix m(boneSpace);
    // Each row produces one output coordinate, so scaling whole rows stretches the already rotated
    // vertex along the model's axes, not along the bone's own.
    m.dxdx *= bone.scale.x, m.dxdy *= bone.scale.x, m.dxdz *= bone.scale.x;
    m.dydx *= bone.scale.y, m.dydy *= bone.scale.y, m.dydz *= bone.scale.y;
    m.dzdx *= bone.scale.z, m.dzdy *= bone.scale.z, m.dzdz *= bone.scale.z;
    bone.transform = m;
  }
  return out;
}

// The tolerance is absolute and per component. `id` serves the message only; the skinning check
// passes a vertex index there.
void ExpectNear(const CalVector& a, const CalVector& b, const char* what, size_t id) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what << " of bone " << id;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what << " of bone " << id;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what << " of bone " << id;
}

TEST(MixerPose, PosedAndScaledSkeletonMatchesTheReference) {
  struct Case {
    const char* what;
    int bones;
    int influences;
    bool pose;
  };
  const Case cases[] = {
      {"no pose: the library's own result", 3, 1, false},
      {"two bones, one influence", 2, 1, true},
      {"four bones, three influences", 4, 3, true},
      {"five bones, four influences", 5, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tracks on every bone but the last, which keeps its rest state.
    std::vector<int> tracked;
    // Three bones give tracks on 0 and 1, leaving bone 2 to the rest state branch of the
    // reference.
    for (int i = 0; i + 1 < c.bones; ++i) tracked.push_back(i);
    CalCoreAnimation* animation = BuildAnimation(tracked, 2.0f);
    PosedModel posed(c.bones, true, c.influences, animation);
    const int animationId = posed.animationId;
    ASSERT_GE(animationId, 0);
    if (c.pose) {
      // The scale differs on each axis so that swapped rows or components show up, and bone1's own
      // scale on top tests the product along the chain.
      ASSERT_TRUE(posed.pose().setRotation("bone0", 0.3f, -0.2f, 0.1f));
      ASSERT_TRUE(posed.pose().setScale("bone0", CalVector(1.5f, 0.5f, 2.0f)));
      ASSERT_TRUE(posed.pose().setTranslation("bone1", CalVector(0.25f, -0.5f, 1.0f)));
      ASSERT_TRUE(posed.pose().setScale("bone1", CalVector(2.0f, 1.0f, 1.0f)));
      // The last bone has no track, so this rotation is combined with a rest rotation. In the
      // two-bone case it is bone1, which then carries translation, scale and rotation together.
      const std::string last = "bone" + std::to_string(c.bones - 1);
      ASSERT_TRUE(posed.pose().setRotation(last, 0, 0.7f, 0));
    }
    // Weight 1 with no fade-in puts the cycle at full strength from the first update, as the
    // reference assumes.
    ASSERT_TRUE(posed.mixer->blendCycle(animationId, 1.0f, 0.0f));
    posed.model->update(0.7f);
    // The time is read after the update so that the reference samples the tracks at the moment the
    // mixer used.
    const float time = posed.mixer->getAnimationTime();

    const std::vector<ReferenceBone> reference = ComputeReference(posed, animation, time);
    std::vector<CalBone*>& bones = posed.model->getSkeleton()->getVectorBone();
    // The loop indexes both lists by bone id, so a differing count has to stop the test first.
    ASSERT_EQ(bones.size(), reference.size());
    for (size_t id = 0; id < bones.size(); ++id) {
      ExpectNear(bones[id]->getTranslationAbsolute(), reference[id].translation, "position", id);
      ExpectNear(bones[id]->getScaleAbsolute(), reference[id].scale, "scale", id);
      ExpectNear(bones[id]->getTranslationBoneSpace(), reference[id].boneSpaceTranslation,
                 "bone-space translation", id);
      const CalMatrix& m = bones[id]->getTransformMatrix();
      const CalMatrix& r = reference[id].transform;
      ExpectNear(CalVector(m.dxdx, m.dxdy, m.dxdz), CalVector(r.dxdx, r.dxdy, r.dxdz), "row x", id);
      ExpectNear(CalVector(m.dydx, m.dydy, m.dydz), CalVector(r.dydx, r.dydy, r.dydz), "row y", id);
      ExpectNear(CalVector(m.dzdx, m.dzdy, m.dzdz), CalVector(r.dzdx, r.dzdy, r.dzdz), "row z", id);
    }

    // Skinned on the processor by the library's renderer.
    CalRenderer* renderer = posed.model->getRenderer();
    ASSERT_TRUE(renderer->beginRendering());
    CalCoreMesh* coreMesh = posed.core->getCoreMesh(posed.meshId);
    for (int sub = 0; sub < renderer->getSubmeshCount(0); ++sub) {
      ASSERT_TRUE(renderer->selectMeshSubmesh(0, sub));
      // The renderer writes three packed floats per vertex, so vertex v starts at 3 * v.
      std::vector<float> vertices(static_cast<size_t>(renderer->getVertexCount()) * 3);
      ASSERT_EQ(renderer->getVertices(vertices.data()), renderer->getVertexCount());
      const auto& source = coreMesh->getCoreSubmesh(sub)->getVectorVertex();
      for (size_t v = 0; v < source.size(); ++v) {
        // The sum starts at zero and gathers every influence, each bone's result weighted before
        // it is added.
        CalVector expected;
        for (const auto& influence : source[v].vectorInfluence) {
          const ReferenceBone& bone = reference[static_cast<size_t>(influence.boneId)];
          CalVector p = source[v].position;
          p *= bone.transform;
          // The scale is already in `transform`; the translation is added unscaled, matching how
          // the reference built it.
          p += bone.boneSpaceTranslation;
          expected += p * influence.weight;
        }
        ExpectNear(CalVector(vertices[3 * v], vertices[3 * v + 1], vertices[3 * v + 2]), expected,
                   "vertex", v);
      }
    }
    renderer->endRendering();
  }
}

TEST(MixerPose, PoseScaleReachesDescendantTransformsButNotPositions) {
  // Two equal models without an animation differ only in the pose, so any difference below comes
  // from the scale on bone0.
  PosedModel plain(3), scaled(3);
  ASSERT_TRUE(scaled.pose().setScale("bone0", CalVector(2, 2, 2)));
  plain.model->update(0.0f);
  scaled.model->update(0.0f);
  for (int id = 0; id < 3; ++id) {
    CalBone* a = plain.model->getSkeleton()->getBone(id);
    CalBone* b = scaled.model->getSkeleton()->getBone(id);
    ExpectNear(b->getTranslationAbsolute(), a->getTranslationAbsolute(), "position", id);
    // Bones 1 and 2 have no scale of their own and inherit 2 * 1 * 1 = 2. One entry each from the
    // x and z rows is compared.
    EXPECT_NEAR(b->getTransformMatrix().dxdx, 2 * a->getTransformMatrix().dxdx, 1e-5f) << id;
    EXPECT_NEAR(b->getTransformMatrix().dzdy, 2 * a->getTransformMatrix().dzdy, 1e-5f) << id;
  }
  // The flags live for one update: an emptied pose leaves the rest state.
  scaled.pose().clear();
  // Clearing the records does not touch the bones by itself; the next update recomputes their
  // scale.
  scaled.model->update(0.0f);
  for (int id = 0; id < 3; ++id)
    ExpectNear(scaled.model->getSkeleton()->getBone(id)->getScaleAbsolute(), CalVector(1, 1, 1),
               "scale", id);
}

TEST(MixerPose, TracksForBonesTheSkeletonLacksAreSkipped) {
  // An animation made for a larger skeleton, and one with a negative id.
  struct Case {
    const char* what;
    std::vector<int> boneIds;
  };
  // The skeleton has bones 0 to 2, so 3 is the first id past the end. Each list also holds a valid
  // id, which shows that a bad track does not stop the others.
  const Case cases[] = {
      {"bone ids at and above the count", {0, 3, 4, 1000}},
      {"negative bone id", {-1, 1}},
  };
  for (const Case& c : cases) {
    PosedModel posed(3, false, 2, BuildAnimation(c.boneIds, 1.0f));
    const int id = posed.animationId;
    // The same animation runs as an action and as a cycle, so the update meets the bad ids in both
    // kinds of playback.
    ASSERT_TRUE(posed.mixer->executeAction(id, 0.0f, 0.0f)) << c.what;
    ASSERT_TRUE(posed.mixer->blendCycle(id, 1.0f, 0.0f)) << c.what;
    posed.model->update(0.25f);  // no out-of-range bone is touched
    // The bone looked at is one with a valid track: bone 0 in the first case, bone 1 where the
    // list starts with -1.
    const CalVector moved =
        posed.model->getSkeleton()->getBone(c.boneIds[0] < 0 ? 1 : 0)->getTranslation();
    EXPECT_NE(moved, CalVector(0, 0, 0)) << c.what << ": the valid track still plays";
  }
}

}  // namespace
