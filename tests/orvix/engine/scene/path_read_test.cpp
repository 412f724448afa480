// Path files read from disk through the virtual file system: the "type"
// element, keys, several top-level elements, missing attributes and bad
// numbers.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/path.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/vfs.h"
#include "scene_fixture.h"
#include "support/path_file_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Path;
using orvix::engine::PathKey;

// Path texts are written to a temporary directory mounted at "/pathtest", opened as kernel streams
// and handed to Path::read, after which the tests look at the return value, the modes, the keys
// and the log. The fixture owns the directory and the mount, and readText is the way from a text
// to a path. The log gathers messages across reads, so a test that reads several files has to
// clear it in between.
const char kInvalidFile[] = "[Path::read]: This path file is invalid.\r\n";

class PathReadTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    q5Kernel_CreateDirectory("/pathtest");
    // A failed assertion here is fatal and gtest then skips the test body, so no test runs without
    // the mount.
    ASSERT_TRUE(
        q5Kernel_MountVFS("/pathtest", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    // The mount goes while its directory still exists: disk_ is a member and is destroyed only
    // after TearDown.
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/pathtest");
    SceneTest::TearDown();
  }

  // Writes the text as a file and reads it into the path.
  bool readText(Path& path, const std::string& text) {
    // The counter gives every file of one test its own name, p0.path, p1.path and so on, so no
    // read can meet an earlier text.
    const std::string name = "p" + std::to_string(files_++) + ".path";
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the file before the kernel opens it. Binary mode keeps the bytes as given.
    std::ofstream(disk_.path() / name, std::ios::binary) << text;
    // The kernel's mode bit 1 is read.
    orvix::kernel::FileStream* stream =
        q5Kernel_OpenStream(("/pathtest/" + name).c_str(), 1, false, 0);
    EXPECT_NE(stream, nullptr) << name;
    // EXPECT_NE only records the failure, so the null stream still has to be turned away here.
    if (stream == nullptr) return false;
    EXPECT_TRUE(stream->load() || text.empty()) << name;  // an empty file loads nothing
    const bool read = path.read(stream);
    q5Kernel_CloseStream(stream);
    return read;
  }

  TempDir disk_;
  int files_ = 0;
};

// One file text and the state expected after reading it. As a path starts with modes 1 and 1,
// those values in a row can also mean that the file left the modes alone.
struct ReadCase {
  const char* label;
  std::string text;
  bool result;
  int32_t interp, mode;                         // before reading: 1, 1
  // Only time and x are compared; y and z matter just where they make a read fail.
  std::vector<std::pair<int32_t, float>> keys;  // time and x of each key, in order
  bool logsInvalid;
};

TEST_F(PathReadTest, FilesGiveTheirModesAndKeys) {
  // Times take the leading integer, so "12.7" gives 12, "+40x" gives 40 and "abc" gives 0. Of keys
  // with equal times the later one comes first: 2147483648 and 99999999999 both clamp to
  // INT32_MAX, and x = 3 precedes x = 1. A refused file keeps the keys read before the bad element
  // and drops those after it.
  const ReadCase cases[] = {
      {"spline loop, keys out of order",
       PathFileWriter().type("spline", "loop").key(500, 2, 0, 0).key(0, 1, 0, 0).text(),
       true,
       2,
       0,
       {{0, 1}, {500, 2}},
       false},
      {"names in any case, other elements skipped",
       PathFileWriter()
           .element("comment", {{"text", "x"}})
           .element("TYPE", {{"Interp", "step"}, {"interp", "STEP"}, {"repeat", "Identity"}})
           .element("Key", {{"time", "7"}, {"x", "3"}, {"y", "0"}, {"z", "0"}})
           .element("keys")
           .text(),
       true,
       0,
       2,
       {{7, 3}},
       false},
      {"unknown texts leave both modes",
       PathFileWriter().type("cubic", "bounce").key(1, 1, 1, 1).text(),
       true,
       1,
       1,
       {{1, 1}},
       false},
      {"repeat is optional", PathFileWriter().type("linear").text(), true, 1, 1, {}, false},
      {"a later type wins",
       PathFileWriter().type("step", "loop").type("spline").text(),
       true,
       2,
       0,
       {},
       false},
      {"times as integers",
       PathFileWriter()
           .key("12.7", "0", "0", "0")
           .key("  -5", "1", "0", "0")
           .key("abc", "2", "0", "0")
           .key("+40x", "3", "0", "0")
           .text(),
       true,
       1,
       1,
       {{-5, 1}, {0, 2}, {12, 0}, {40, 3}},
       false},
      {"times beyond 32 bits are clamped",
       PathFileWriter()
           .key("99999999999", "1", "0", "0")
           .key("-99999999999", "2", "0", "0")
           .key("2147483648", "3", "0", "0")
           .text(),
       true,
       1,
       1,
       {{INT32_MIN, 2}, {INT32_MAX, 3}, {INT32_MAX, 1}},
       false},
      {"coordinates with fraction and exponent",
       PathFileWriter().key("1", "2.5e1", " -0.25", "7abc").text(),
       true,
       1,
       1,
       {{1, 25}},
       false},
      {"type without interp",
       PathFileWriter()
           .key(1, 1, 0, 0)
           .element("type", {{"repeat", "loop"}})
           .key(2, 2, 0, 0)
           .text(),
       false,
       1,
       1,
       {{1, 1}},
       true},
      {"key without z keeps the keys before",
       PathFileWriter()
           .key(1, 1, 0, 0)
           .element("key", {{"time", "2"}, {"x", "1"}, {"y", "1"}})
           .key(3, 3, 0, 0)
           .text(),
       false,
       1,
       1,
       {{1, 1}},
       true},
      {"key without time",
       PathFileWriter().element("key", {{"x", "1"}, {"y", "1"}, {"z", "1"}}).text(),
       false,
       1,
       1,
       {},
       true},
      {"coordinate beyond the float range",
       PathFileWriter().key("1", "1e39", "0", "0").text(),
       false,
       1,
       1,
       {},
       true},
      {"coordinate not a number",
       PathFileWriter().key("1", "0", "nan", "0").text(),
       false,
       1,
       1,
       {},
       true},
      {"infinite coordinate",
       PathFileWriter().key("1", "0", "0", "-inf").text(),
       false,
       1,
       1,
       {},
       true},
      {"no element", "just text", false, 1, 1, {}, false},
      {"empty file", "", false, 1, 1, {}, false},
  };
  for (const ReadCase& c : cases) {
    // Without this, a message from an earlier row would satisfy the check in a later one.
    log_.clear();
    Path path;
    // No row expects time -1000, so a read that added to the old keys, even a refused one, would
    // show.
    path.insertKey(-1000, {9, 9, 9});  // replaced by every read
    EXPECT_EQ(readText(path, c.text), c.result) << c.label;
    EXPECT_EQ(path.getInterp(), c.interp) << c.label;
    EXPECT_EQ(path.getTimeMode(), c.mode) << c.label;
    EXPECT_TRUE(path.isSplineDirty()) << c.label;
    std::vector<std::pair<int32_t, float>> keys;
    for (const PathKey& key : path.keys()) keys.emplace_back(key.time, key.value.x);
    EXPECT_EQ(keys, c.keys) << c.label;
    // Compared as a flag, so an unexpected message fails a row just as a missing one does.
    EXPECT_EQ(log_.contains(kInvalidFile), c.logsInvalid) << c.label;
  }
}

// The 100000 elements are opened and never closed; the read has to come back with false and the
// usual message.
TEST_F(PathReadTest, DeeplyNestedTextIsRefused) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<a>";
  Path path;
  EXPECT_FALSE(readText(path, text));
  EXPECT_TRUE(log_.contains(kInvalidFile));
}

TEST_F(PathReadTest, NoStreamIsRefused) {
  Path path;
  // Unlike a refused file, a null stream leaves the existing key in place.
  path.insertKey(5, {1, 1, 1});
  EXPECT_FALSE(path.read(nullptr));
  EXPECT_TRUE(log_.contains("[Path::read]: Invalid params.\r\n"));
  EXPECT_EQ(path.keys().size(), 1u);
}

TEST_F(PathReadTest, AReadPathEvaluates) {
  Path path;
  ASSERT_TRUE(readText(
      path, PathFileWriter().type("linear", "loop").key(0, 0, 0, 0).key(1000, 10, 20, 30).text()));
  // The keys span 0 to 1000 and the path loops, so 1250 wraps to 250, a quarter of the way: 10, 20
  // and 30 give 2.5, 5 and 7.5.
  const auto value = path.evaluate(1250);
  EXPECT_FLOAT_EQ(value.x, 2.5f);
  EXPECT_FLOAT_EQ(value.y, 5.0f);
  EXPECT_FLOAT_EQ(value.z, 7.5f);
}

}  // namespace
}  // namespace orvix::test
