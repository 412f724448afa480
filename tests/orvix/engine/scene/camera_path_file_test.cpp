// Camera path files: every form the reader accepts or refuses, with its
// Error line, and a file loaded through the resource loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/camera_path.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "scene_fixture.h"
#include "support/camera_path_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::CameraPath;
using orvix::engine::Path;

// Reported when no root is found: for empty text, for text that is not XML, and for a root that
// differs from the expected name only in case.
constexpr const char* kNoRoot =
    "[Path::loadFromSource]: This camerapath is invalid. no root item.\r\n";
// An eye track that is present but has no keys gives this line and refuses the file. An absent eye
// is accepted, and an at track without keys is only skipped.
constexpr const char* kNoEyeKey =
    "[Path::read]: This camerapath is invalid.There is no key in eye.\r\n";
// Shared by the malformed rows: a key lacking a coordinate and a type lacking its interpolation
// both end here, whichever track they are in.
constexpr const char* kBadTrack = "[Path::read]: This path file is invalid.\r\n";

// Both keys carry the same x, at times 0 and 1000, so a healthy track made here adds exactly 2 to
// a key count.
PathFileWriter twoKeys(float x) { return PathFileWriter().key(0, x, 0, 0).key(1000, x, 1, 0); }

// A null track counts as 0, so an expected 0 in the table does not tell an absent track from an
// empty one.
size_t keyCount(const Path* path) { return path != nullptr ? path->keys().size() : 0; }

// One text and the state expected after reading it. The counts and flags apply to refused texts
// too, where they pin down what the failed read leaves in the object.
struct CameraPathCase {
  const char* label;
  std::string text;
  bool accepted;
  const char* error;  // the Error line, or null for none
  size_t eyeKeys;
  size_t atKeys;
  // Only the presence of the up track is compared, not its keys, so a track that failed on its
  // first key still counts as present.
  bool hasUp;
  bool ignoreParentRotation;
};

// Joins the captured lines with nothing between them, for the message of a failed expectation.
std::string allLines(const CaptureAppender& log) {
  std::string out;
  for (const std::string& line : log.lines()) out += line;
  return out;
}

// Each row changes one thing about an otherwise plain file, so a failing label points at a single
// rule of the reader.
std::vector<CameraPathCase> cameraPathCases() {
  using W = CameraPathWriter;
  // Reading stops at the first bad element and keeps what came before it. In "key without z" the
  // first key is stored and the second refused, leaving 1; in "type without interp" the bad
  // element precedes the key, leaving 0; in "bad up" the eye keeps its 2 keys. Repeated tracks
  // accumulate: 2 keys plus 1 give 3. Track names ignore case, the root's name does not, and a
  // flag of 2 reads as true.
  return {
      {"eye, at and up",
       W().track("eye", twoKeys(1)).track("at", twoKeys(2)).track("up", twoKeys(3)).text(), true,
       nullptr, 2, 2, true, false},
      {"track names in any case", W().track("EYE", twoKeys(1)).track("At", twoKeys(2)).text(), true,
       nullptr, 2, 2, false, false},
      {"root only in lower case", W("Path").track("eye", twoKeys(1)).text(), false, kNoRoot, 0, 0,
       false, false},
      {"no root", "<camera><eye /></camera>", false, kNoRoot, 0, 0, false, false},
      {"empty text", "", false, kNoRoot, 0, 0, false, false},
      {"not XML", "garbage < <", false, kNoRoot, 0, 0, false, false},
      {"the first path element is the root",
       W().prefix("<other />\n").track("eye", twoKeys(1)).text(), true, nullptr, 2, 0, false,
       false},
      {"flag 2", W().attribute("ignoreparentrotation", "2").track("eye", twoKeys(1)).text(), true,
       nullptr, 2, 0, false, true},
      {"flag 0", W().attribute("ignoreparentrotation", "0").track("eye", twoKeys(1)).text(), true,
       nullptr, 2, 0, false, false},
      {"at without keys is skipped", W().track("eye", twoKeys(1)).track("at").text(), true, nullptr,
       2, 0, false, false},
      {"eye without keys", W().track("eye").track("at", twoKeys(2)).text(), false, kNoEyeKey, 0, 0,
       false, false},
      {"no eye at all", W().track("at", twoKeys(2)).text(), true, nullptr, 0, 2, false, false},
      {"two eyes add to one track",
       W().track("eye", twoKeys(1)).track("eye", PathFileWriter().key(500, 9, 9, 9)).text(), true,
       nullptr, 3, 0, false, false},
      {"other elements are skipped",
       W().track("camera", twoKeys(5)).track("eye", twoKeys(1).element("note")).text(), true,
       nullptr, 2, 0, false, false},
      {"key without z",
       W().track("eye", PathFileWriter()
                            .key(0, 1, 2, 3)
                            .element("key", {{"time", "5"}, {"x", "1"}, {"y", "1"}}))
           .text(),
       false, kBadTrack, 1, 0, false, false},
      {"type without interp",
       W().track("eye", PathFileWriter().element("type", {{"repeat", "loop"}}).key(0, 1, 1, 1))
           .text(),
       false, kBadTrack, 0, 0, false, false},
      {"bad up refuses the file",
       W().track("eye", twoKeys(1))
           .track("up", PathFileWriter().element("key", {{"time", "1"}}))
           .text(),
       false, kBadTrack, 2, 0, true, false},
  };
}

class CameraPathFileTest : public SceneTest {};

TEST_F(CameraPathFileTest, FormsAreAcceptedOrRefusedWithTheirLines) {
  for (const CameraPathCase& c : cameraPathCases()) {
    SCOPED_TRACE(c.label);
    // Without this, an Error line from an earlier row could satisfy this row's check or break a
    // row that expects none.
    log_.clear();
    // A new object for each row, because tracks add up and the counts must come from this text
    // alone.
    orvix::utils::AutoRef<CameraPath> camera(q5Kernel_CreateObject("CameraPath"));
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->readText(c.text), c.accepted);
    if (c.error != nullptr) {
      EXPECT_TRUE(log_.contains(c.error)) << allLines(log_);
    } else {
      // Rows without an expected line must log no error at all, which also covers elements that
      // are skipped silently.
      EXPECT_FALSE(log_.contains("<Error>")) << allLines(log_);
    }
    EXPECT_EQ(keyCount(camera->getEyePath()), c.eyeKeys);
    EXPECT_EQ(keyCount(camera->getTargetPath()), c.atKeys);
    EXPECT_EQ(camera->getUpPath() != nullptr, c.hasUp);
    EXPECT_EQ(camera->getIgnoreParentRotation(), c.ignoreParentRotation);
  }
}

// "type" in a track: an unknown interpolation keeps the track's, linear
// for a new one; a known one and the repeat mode are taken.
TEST_F(CameraPathFileTest, TypeSetsTheTracksInterpolationAndRepeat) {
  orvix::utils::AutoRef<CameraPath> camera(q5Kernel_CreateObject("CameraPath"));
  // The eye track gets two unknown words and the at track two known ones in odd case, so one read
  // covers both the fallback and the case-blind match.
  const std::string text =
      CameraPathWriter()
          .track("eye", PathFileWriter().type("bezier", "sometimes").key(0, 1, 1, 1))
          .track("at", PathFileWriter().type("SPLINE", "Loop").key(0, 1, 1, 1))
          .text();
  ASSERT_TRUE(camera->readText(text));
  EXPECT_EQ(camera->getEyePath()->getInterp(), Path::INTERP_LINEAR);
  // The unknown repeat word "sometimes" does not refuse the file; the track ends up clamped.
  EXPECT_EQ(camera->getEyePath()->getTimeMode(), Path::TIME_CLAMP);
  EXPECT_EQ(camera->getTargetPath()->getInterp(), Path::INTERP_SPLINE);
  EXPECT_EQ(camera->getTargetPath()->getTimeMode(), Path::TIME_LOOP);
}

// Through the resource loader from a real file: loaded with its tracks, and
// a refused file fails its load with its line.
TEST_F(CameraPathFileTest, FilesLoadThroughTheResourceLoader) {
  // Declared first, so the folder on disk outlives the mount that is taken down at the end of the
  // test.
  TempDir disk;
  disk.write(
      "fly.xml",
      CameraPathWriter().attribute("ignoreparentrotation", "1").track("eye", twoKeys(4)).text());
  disk.write("broken.xml", CameraPathWriter().track("eye").text());
  q5Kernel_CreateDirectory("/campaths");
  ASSERT_TRUE(q5Kernel_MountVFS("/campaths", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str()));
  {
    // The inner scope drops both references before the cache is cleared and the folder unmounted.
    orvix::utils::AutoRef<CameraPath> flight(
        q5Kernel_LoadResource("CameraPath", "/campaths/fly.xml", true, 0, true));
    ASSERT_TRUE(flight);
    ASSERT_NE(flight->getEyePath(), nullptr);
    EXPECT_EQ(flight->getEyePath()->keys().size(), 2u);
    EXPECT_TRUE(flight->getIgnoreParentRotation());

    // Clears the log so that the line found below comes from the broken file.
    log_.clear();
    orvix::utils::AutoRef<CameraPath> broken(
        q5Kernel_LoadResource("CameraPath", "/campaths/broken.xml", true, 0, true));
    EXPECT_TRUE(log_.contains(kNoEyeKey)) << allLines(log_);
    // The loader may hand back an object or nothing for a refused file; if there is an object, it
    // must have no eye track.
    if (broken) EXPECT_EQ(broken->getEyePath(), nullptr);
  }
  // Emptied while the folder is still mounted, so the cache is cleared before its files' mount
  // goes away.
  orvix::kernel::q5Resource::clearCache();
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/campaths");
}

}  // namespace
}  // namespace orvix::test
