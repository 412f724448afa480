// Camera paths: their tracks as counted references, and copies that build
// tracks of their own.
#include <gtest/gtest.h>

#include "orvix/engine/camera_path.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::CameraPath;
using orvix::engine::Path;
using PathRef = orvix::utils::AutoRef<Path>;
using CameraPathRef = orvix::utils::AutoRef<CameraPath>;

// The reference checks compare against a count taken beforehand, which keeps them independent of
// how many references the test itself holds.
class CameraPathTest : public SceneTest {
 protected:
  // Makes a track with a single key whose y and z are 0, so time and x are enough to recognise it
  // in a copy.
  static PathRef newPath(int32_t time, float x) {
    PathRef path(q5Kernel_CreateObject("Path"));
    path->insertKey(time, {x, 0, 0});
    return path;
  }
  // Takes a raw pointer, so asking for the count does not change it.
  static int32_t references(Path* path) { return path->getRefCount(); }
};

TEST_F(CameraPathTest, SettersCountTheirTracks) {
  CameraPathRef camera(q5Kernel_CreateObject("CameraPath"));
  ASSERT_TRUE(camera);
  EXPECT_STREQ(camera->GetClassName(), "CameraPath");
  EXPECT_EQ(camera->getTargetPath(), nullptr);
  EXPECT_EQ(camera->getUpPath(), nullptr);
  EXPECT_FALSE(camera->getIgnoreParentRotation());

  PathRef first = newPath(0, 1), second = newPath(0, 2);
  // Baseline while no camera holds the track; each later count is this value or one more.
  const int32_t alone = references(first.get());
  camera->setTargetPath(first.get());
  EXPECT_EQ(references(first.get()), alone + 1);
  camera->setTargetPath(first.get());  // the same one again: nothing changes
  EXPECT_EQ(references(first.get()), alone + 1);
  // Replacing a track must release the previous one, bringing its count from alone + 1 back to
  // alone.
  camera->setTargetPath(second.get());
  EXPECT_EQ(references(first.get()), alone);
  EXPECT_EQ(camera->getTargetPath(), second.get());
  camera->setUpPath(first.get());
  EXPECT_EQ(camera->getUpPath(), first.get());
  EXPECT_EQ(references(first.get()), alone + 1);
  // Null empties the slot and gives up the reference it held.
  camera->setUpPath(nullptr);
  EXPECT_EQ(references(first.get()), alone);
}

TEST_F(CameraPathTest, CopyMakesNewTracksAndTakesTheFlag) {
  CameraPathRef source(q5Kernel_CreateObject("CameraPath"));
  CameraPathRef copy(q5Kernel_CreateObject("CameraPath"));
  // Different times and x values, so a copy that swapped the two tracks would be noticed.
  PathRef eye = newPath(10, 1), target = newPath(20, 2);
  eye->setInterp(Path::INTERP_SPLINE);
  source->setEyePath(eye.get());
  source->setTargetPath(target.get());
  source->setIgnoreParentRotation(true);
  PathRef old = newPath(0, 9);
  copy->setUpPath(old.get());
  // The copy already holds this track, so one is taken off to get the count expected after its
  // release.
  const int32_t oldAlone = references(old.get()) - 1;

  // A null source is refused before anything changes: the up track set above is still there.
  EXPECT_FALSE(copy->copyFrom(nullptr));
  EXPECT_EQ(copy->getUpPath(), old.get());
  ASSERT_TRUE(copy->copyFrom(source.get()));
  EXPECT_EQ(references(old.get()), oldAlone);  // the old track was released
  EXPECT_TRUE(copy->getIgnoreParentRotation());
  // Raw pointers add no references, so a count of 1 below means the copy is the sole owner.
  Path* tracks[3] = {copy->getEyePath(), copy->getTargetPath(), copy->getUpPath()};
  // All three must exist, even the up track that the source lacks, and none may be shared with the
  // source.
  for (Path* track : tracks) {
    ASSERT_NE(track, nullptr);
    EXPECT_NE(track, eye.get());
    EXPECT_NE(track, target.get());
    EXPECT_EQ(references(track), 1);
  }
  ASSERT_EQ(tracks[0]->keys().size(), 1u);
  EXPECT_EQ(tracks[0]->keys()[0].time, 10);
  EXPECT_EQ(tracks[0]->getInterp(), Path::INTERP_SPLINE);
  ASSERT_EQ(tracks[1]->keys().size(), 1u);
  EXPECT_EQ(tracks[1]->keys()[0].value.x, 2.0f);
  EXPECT_TRUE(tracks[2]->keys().empty());  // the source has no up track
  // The source's eye now has two keys; the copy's must still have one, which shows the keys were
  // duplicated too.
  eye->insertKey(30, {3, 0, 0});
  EXPECT_EQ(tracks[0]->keys().size(), 1u);
}

}  // namespace
}  // namespace orvix::test
