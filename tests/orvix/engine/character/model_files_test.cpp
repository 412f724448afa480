// Simple and keyframe model files: files written by the test tree's own
// writer read through the buffer and through a kernel file to the same
// objects, the engine's writer gives the same bytes back, and files whose
// counts or lengths do not fit are refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/model/keyframe_model.h"
#include "orvix/engine/character/model/simple_model.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "support/capture_appender.h"
#include "support/model_file_writer.h"
#include "support/written_bytes.h"

namespace orvix::test {
namespace {

using orvix::engine::KeyframeActionInfo;
using orvix::engine::KeyframeModel;
using orvix::engine::SimpleMesh;
using orvix::engine::SimpleModel;
using orvix::kernel::MemoryStreamBuffer;
using namespace orvix::test::model_files;

// A kernel file that holds the bytes, opened for reading.
class ReadableFile {
 public:
  // Writes the bytes to a file and opens it again for reading, so a test starts at offset 0. An
  // empty string skips the write but still leaves a file of length 0, which the refusal tests need
  // for their cut at 0.
  explicit ReadableFile(const std::string& bytes) {
    kernel::q5File* out = fs_.Open("/model.bin", kernel::VFS_OPEN_WRITE);
    if (!bytes.empty()) out->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    fs_.Close(out);
    file_ = fs_.Open("/model.bin", kernel::VFS_OPEN_READ);
  }
  // Runs before the members are destroyed, so the file is closed while its file system still
  // exists.
  ~ReadableFile() { fs_.Close(file_); }
  kernel::q5File* get() const { return file_; }

 private:
  kernel::q5AbstractFS fs_;
  kernel::q5File* file_ = nullptr;
};

// Serves SimpleModel and KeyframeModel alike. A write that returns false is reported as a failure
// here, yet the bytes caught so far are still returned to the caller's comparison.
template <class Model>
std::string Written(const Model& model) {
  return WrittenBytes([&](kernel::q5File* file) { EXPECT_TRUE(model.write(file)); });
}

math::Vector3f V(const Vec3& v) { return math::Vector3f(v[0], v[1], v[2]); }

std::vector<math::Vector3f> Vs(const std::vector<Vec3>& list) {
  std::vector<math::Vector3f> out;
  for (const Vec3& v : list) out.push_back(V(v));
  return out;
}

// Compares a read mesh with the plan it was written from. The ASSERT lines guard the indexing
// below them, and a failing one leaves this helper but not the test that called it. The plan's
// decoy field is not compared.
void ExpectMesh(const SimpleMesh& mesh, const MeshPlan& plan) {
  EXPECT_EQ(mesh.name, plan.name);
  EXPECT_EQ(mesh.positions, Vs(plan.positions));
  EXPECT_EQ(mesh.normals, Vs(plan.normals));
  EXPECT_EQ(mesh.texCoords1, Vs(plan.texCoords1));
  EXPECT_EQ(mesh.texCoords2, Vs(plan.texCoords2));
  ASSERT_EQ(mesh.vertexLists.size(), plan.vertexLists.size());
  for (size_t i = 0; i < plan.vertexLists.size(); ++i)
    EXPECT_EQ(mesh.vertexLists[i], Vs(plan.vertexLists[i]));
  ASSERT_EQ(mesh.faces.size(), plan.faces.size());
  for (size_t i = 0; i < plan.faces.size(); ++i) {
    const auto& face = mesh.faces[i];
    const FacePlan& want = plan.faces[i];
    EXPECT_EQ(face.group, want.group);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(face.vertex[k], want.vertex[k]);
      EXPECT_EQ(face.texCoord1[k], want.texCoord1[k]);
      EXPECT_EQ(face.texCoord2[k], want.texCoord2[k]);
      // Reserved indices are compared like the others, since a reader that dropped them could not
      // give the same bytes back when writing.
      EXPECT_EQ(face.reserved[k], want.reserved[k]);
    }
  }
}

// Compares box, meshes, extra records and skin references. ExpectMesh returns here even after a
// fatal failure, so the meshes that follow are still compared.
void ExpectModel(const SimpleModel& model, const ModelPlan& plan) {
  EXPECT_EQ(model.boxCentre, V(plan.boxCentre));
  EXPECT_EQ(model.boxSize, V(plan.boxSize));
  ASSERT_EQ(model.meshes.size(), plan.meshes.size());
  for (size_t i = 0; i < plan.meshes.size(); ++i) ExpectMesh(model.meshes[i], plan.meshes[i]);
  EXPECT_EQ(model.extraRecords.size(), plan.extraRecords.size());
  // The count above is checked with EXPECT, so the loop is bounded by both sizes. A wrong number
  // of records is reported without reading past the shorter list, and the skin references are
  // still compared.
  for (size_t i = 0; i < plan.extraRecords.size() && i < model.extraRecords.size(); ++i)
    EXPECT_EQ(model.extraRecords[i], plan.extraRecords[i]);
  ASSERT_EQ(model.skinRefs.size(), plan.skinRefs.size());
  for (size_t i = 0; i < plan.skinRefs.size(); ++i) {
    EXPECT_EQ(model.skinRefs[i].groupName, plan.skinRefs[i].groupName);
    EXPECT_EQ(model.skinRefs[i].skinNames, plan.skinRefs[i].skinNames);
  }
}

// Every field a file can carry: names, empty and full lists, reserved
// indices, vertex lists, extra records and two sub-meshes across meshes.
ModelPlan FullModel() {
  ModelPlan model = OneQuadModel(true, true);
  // The three reserved values differ from each other and include the largest 32-bit number, so
  // swapped slots or a narrower field would show.
  model.meshes[0].faces[0].reserved = {7, 8, 0xffffffffu};
  // Three lists of lengths 1, 0 and 2. The empty one in the middle shows that an empty list keeps
  // its place.
  model.meshes[0].vertexLists = {{{1, 2, 3}}, {}, {{4, 5, 6}, {7, 8, 9}}};
  MeshPlan second = GridMesh(2, 1, true);
  // An empty name beside the named first mesh brings both forms of a text into one file, with and
  // without the closing zero byte.
  second.name = "";
  model.meshes.push_back(second);
  // Negative zero compares equal to zero as a float, so ExpectModel would not notice a lost sign.
  // The comparison of the written bytes does.
  model.extraRecords = {{1.5f, -2, 0, 4}, {0, 0, 0, -0.0f}};
  model.skinRefs.push_back({"", {"", "/abs/b.skin"}});
  return model;
}

// The name goes into the trace of a failing check, since all the plans run through one loop.
struct ModelCase {
  const char* name;
  ModelPlan plan;
};

// The quads switch normals and texture coordinates on and off separately, so empty and filled
// lists meet in each combination. The empty plan comes first and leaves just the box and the
// counts.
std::vector<ModelCase> ModelCases() {
  return {{"empty", ModelPlan{}},
          {"quad", OneQuadModel(true, true)},
          {"quad without normals", OneQuadModel(false, true)},
          {"quad without texture coordinates", OneQuadModel(true, false)},
          {"bare quad", OneQuadModel(false, false)},
          {"grid", GridModel(8, 4, true)},
          {"every field", FullModel()}};
}

class SimpleModelFiles : public ::testing::Test {};

// Reads the same bytes by three ways: from a buffer, from a file, and by loadWhole. The buffer's
// model then goes through write and the file's model through EncodeSimpleModel, so both outputs
// are held against the test writer's bytes.
TEST_F(SimpleModelFiles, BufferAndFileReadTheSameModelAndWriteTheSameBytes) {
  for (const ModelCase& one : ModelCases()) {
    SCOPED_TRACE(one.name);
    const std::string bytes = SimpleModelFile(one.plan);
    SimpleModel fromBuffer;
    MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(fromBuffer.load(&buffer));
    // The reader has to stop exactly at the end. A field read too short or too long could
    // otherwise pass unnoticed when it is the last one.
    EXPECT_EQ(buffer.position(), bytes.size());
    ExpectModel(fromBuffer, one.plan);

    SimpleModel fromFile;
    ReadableFile file(bytes);
    ASSERT_TRUE(fromFile.load(file.get()));
    EXPECT_EQ(file.get()->Tell(), static_cast<int32_t>(bytes.size()));
    ExpectModel(fromFile, one.plan);

    SimpleModel whole;
    ReadableFile again(bytes);
    ASSERT_TRUE(whole.loadWhole(again.get()));
    ExpectModel(whole, one.plan);

    EXPECT_EQ(Written(fromBuffer), bytes);
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(engine::EncodeSimpleModel(fromFile, encoded));
    EXPECT_EQ(std::string(encoded.begin(), encoded.end()), bytes);
  }
}

// An empty model takes 36 bytes: 24 for the two box vectors, then three 4-byte counts for meshes,
// extra records and skin references.
TEST_F(SimpleModelFiles, SizesOfTheSmallestForms) {
  EXPECT_EQ(Written(SimpleModel()).size(), 36u);
  EXPECT_EQ(SimpleModelFile(ModelPlan{}).size(), 36u);
  SimpleMesh mesh;
  const std::string empty = WrittenBytes([&](kernel::q5File* f) { mesh.write(f); });
  EXPECT_EQ(empty, MeshRecord(MeshPlan{}));
  // The empty mesh record is a 2-byte name length followed by six 4-byte counts, 2 + 24 = 26. No
  // closing zero is written for an empty name.
  EXPECT_EQ(empty.size(), 26u);
  // The length is passed because a string built from a bare literal would end at its first zero
  // byte and be empty.
  EXPECT_EQ(empty.substr(0, 2), std::string("\0\0", 2));
  mesh.name = "abcde";
  const std::string named = WrittenBytes([&](kernel::q5File* f) { mesh.write(f); });
  // A name that is not empty adds its letters and one closing zero, and the zero is not counted in
  // the length field, which stays 5.
  EXPECT_EQ(named.size(), 26u + 5 + 1);
  // Eight bytes: the length 5 with its low byte first, the five letters and the closing zero.
  EXPECT_EQ(named.substr(0, 8), std::string("\x05\0abcde\0", 8));
}

// A mesh record has no need of the model around it. The buffer and file results are compared
// through the mesh's own equality, after the buffer's result has been held against the plan.
TEST_F(SimpleModelFiles, AMeshRecordReadsAlone) {
  const MeshPlan plan = FullModel().meshes[0];
  const std::string bytes = MeshRecord(plan);
  SimpleMesh fromBuffer;
  MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(fromBuffer.load(&buffer));
  ExpectMesh(fromBuffer, plan);
  SimpleMesh fromFile;
  ReadableFile file(bytes);
  ASSERT_TRUE(fromFile.load(file.get()));
  EXPECT_TRUE(fromFile == fromBuffer);
  EXPECT_EQ(WrittenBytes([&](kernel::q5File* f) { fromFile.write(f); }), bytes);
  SimpleMesh copy = fromFile;
  EXPECT_TRUE(copy == fromFile);
  // A cleared mesh must equal a new one, so clear may not leave any compared field behind.
  copy.clear();
  EXPECT_TRUE(copy == SimpleMesh());
}

TEST_F(SimpleModelFiles, TheThirdIndexBlockIsTheOneKept) {
  ModelPlan plan = OneQuadModel(true, true);
  // The decoy makes copies of the face's indices in the file disagree, while ExpectModel looks for
  // the plan's real values. A reader that kept the wrong copy would fail there.
  plan.meshes[0].faces[1].decoy = 0x5a5a;
  plan.meshes[0].faces[1].reserved = {1, 2, 3};
  const std::string bytes = SimpleModelFile(plan);
  SimpleModel model;
  MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(model.load(&buffer));
  ExpectModel(model, plan);
  // Written back, the three copies agree.
  plan.meshes[0].faces[1].decoy = 0;
  EXPECT_EQ(Written(model), SimpleModelFile(plan));
}

// The large model is loaded first so that its second mesh, extra records and vertex lists would
// stay visible if the load of the small one appended to them instead of replacing them.
TEST_F(SimpleModelFiles, LoadingReplacesWhatTheModelHeld) {
  const std::string big = SimpleModelFile(FullModel());
  const std::string small = SimpleModelFile(OneQuadModel(false, false));
  SimpleModel model;
  MemoryStreamBuffer first(big.data(), static_cast<uint32_t>(big.size()));
  ASSERT_TRUE(model.load(&first));
  MemoryStreamBuffer second(small.data(), static_cast<uint32_t>(small.size()));
  ASSERT_TRUE(model.load(&second));
  ExpectModel(model, OneQuadModel(false, false));
  model.clear();
  EXPECT_TRUE(model.meshes.empty() && model.extraRecords.empty() && model.skinRefs.empty());
}

// Every cut of a file, and counts and lengths larger than the bytes behind
// them, are refused whole: an Error line, false, the model as it was and the
// source where the reading began.
TEST_F(SimpleModelFiles, FilesThatDoNotFitAreRefusedWhole) {
  const std::string good = SimpleModelFile(FullModel());
  std::vector<std::pair<std::string, std::string>> bad;
  // Steps of 7 bytes end the file inside many different fields. The first cut is at 0, so the
  // empty file is among the cases.
  for (size_t cut = 0; cut < good.size(); cut += 7) bad.push_back({"cut", good.substr(0, cut)});
  bad.push_back({"cut by one", good.substr(0, good.size() - 1)});
  // Builds a new quad file each time and overwrites four bytes at the offset, so each case has one
  // damaged place and the rest stays as written.
  auto patched = [&](size_t at, uint32_t value) {
    std::string bytes = SimpleModelFile(OneQuadModel(true, true));
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  // Offsets in the quad's file: 24 mesh count, 26+4 name "quad" ends at
  // 35, positions count at 35.
  bad.push_back({"mesh count", patched(24, 0x10000000u)});
  // At 12 bytes for each position this count needs 0x300000000 bytes, which is 0 when cut to 32
  // bits. A length check made in 32-bit arithmetic would let it pass.
  bad.push_back({"position count", patched(35, 0x40000000u)});
  // The length field has two bytes but four are patched, so the first two letters of the name
  // become zero as well. The length of 65534 alone already reaches far past the end of the file.
  bad.push_back({"name length", patched(28, 0xfffeu)});
  // Four lists of four vectors precede the faces, each with a 4-byte count and 48 bytes of data:
  // 35 + 4 * 52 = 243.
  const size_t faces = 35 + 4 + 48 + 4 + 48 + 4 + 48 + 4 + 48;
  bad.push_back({"face count", patched(faces, 1000000u)});
  // Two faces of 146 bytes follow their 4-byte count, so the vertex list count stands at 243 + 4 +
  // 292 = 539.
  const size_t lists = faces + 4 + 2 * 146;
  bad.push_back({"vertex list count", patched(lists, 0xffffffffu)});
  bad.push_back({"extra records", patched(lists + 4, 5u)});
  bad.push_back({"skin references", patched(lists + 8, 0x7fffffffu)});
  // Past the three counts from 539 on comes the group name "quad" with 2 length bytes, 4 letters
  // and a zero. The number of skin names therefore stands at 539 + 12 + 7 = 558.
  bad.push_back({"skin names", patched(lists + 12 + 2 + 5, 3u)});

  // The model each bad file is loaded over. It is a grid, unlike the damaged files, so anything
  // taken over from them would show in the comparison.
  const std::string before = SimpleModelFile(GridModel(1, 1, false));
  for (const auto& [what, bytes] : bad) {
    SCOPED_TRACE(what + " " + std::to_string(bytes.size()));
    // A new log for each case, so a message from an earlier file cannot satisfy the checks at the
    // end of the loop.
    CaptureAppender log;
    SimpleModel model;
    MemoryStreamBuffer seed(before.data(), static_cast<uint32_t>(before.size()));
    ASSERT_TRUE(model.load(&seed));
    MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(model.load(&buffer));
    EXPECT_EQ(buffer.position(), 0u);
    ReadableFile file(bytes);
    EXPECT_FALSE(model.load(file.get()));
    EXPECT_EQ(file.get()->Tell(), 0);
    // Checked after both refusals, so neither the buffer path nor the file path may have changed
    // the model.
    ExpectModel(model, GridModel(1, 1, false));
    EXPECT_TRUE(log.contains("[SimpleModel::load]"));
    EXPECT_TRUE(log.contains("the file is refused"));
  }
}

TEST_F(SimpleModelFiles, MissingSourcesAndOverlongTextsAreRefused) {
  CaptureAppender log;
  SimpleModel model;
  SimpleMesh mesh;
  // The casts choose between the two load overloads, because a bare nullptr fits both pointer
  // types.
  EXPECT_FALSE(model.load(static_cast<kernel::StreamBuffer*>(nullptr)));
  EXPECT_FALSE(model.load(static_cast<kernel::q5File*>(nullptr)));
  EXPECT_FALSE(model.loadWhole(nullptr));
  EXPECT_FALSE(model.write(nullptr));
  EXPECT_FALSE(mesh.load(static_cast<kernel::StreamBuffer*>(nullptr)));
  EXPECT_FALSE(mesh.write(nullptr));
  EXPECT_TRUE(log.contains("[SimpleModel::load]: You must appoint a VFS file to load."));
  EXPECT_TRUE(log.contains("[SimpleModel::write]: You must appoint a VFS file to write."));
  EXPECT_TRUE(log.contains("[SimpleMesh::load]: You must appoint a VFS file to load."));
  EXPECT_TRUE(log.contains("[SimpleMesh::write]: You must appoint a VFS file to write."));

  // A length field of 16 bits cannot hold the name: nothing is written.
  model.skinRefs.push_back({"g", {std::string(70000, 'a')}});
  log.clear();
  // Starts with text so that the emptiness checked below must come from the write.
  std::string written = "unset";
  written = WrittenBytes([&](kernel::q5File* f) { EXPECT_FALSE(model.write(f)); });
  EXPECT_TRUE(written.empty());
  EXPECT_TRUE(log.contains("a skin name is longer than 65535 bytes"));
  // The two bytes put in beforehand show that a failed encode empties the vector and does not
  // leave old content in it.
  std::vector<uint8_t> bytes{1, 2};
  EXPECT_FALSE(engine::EncodeSimpleModel(model, bytes));
  EXPECT_TRUE(bytes.empty());
  // 65535 is the largest length the field can hold, so the same model must now encode.
  model.skinRefs.back().skinNames[0].resize(65535);
  EXPECT_TRUE(engine::EncodeSimpleModel(model, bytes));
}

TEST_F(SimpleModelFiles, TheFactoryMakesBothClasses) {
  // The kernel server is initialised and the classes are registered before the first object is
  // asked for by class name.
  q5Kernel_GetKernelServer()->Initialize();
  engine::InstallCharacterStartHooks();
  engine::registerEngineObjectTypes();
  utils::AutoRef<SimpleModel> simple(q5Kernel_CreateObject("SimpleModel"));
  utils::AutoRef<KeyframeModel> keyframe(q5Kernel_CreateObject("KeyframeModel"));
  EXPECT_TRUE(simple);
  EXPECT_TRUE(keyframe);
}

class KeyframeModelFiles : public ::testing::Test {};

TEST_F(KeyframeModelFiles, ABendingBarReadsAndWritesBack) {
  KeyframePlan plan = BendingBar(4, 6, 1.2f);
  // The new action's name begins with byte 0xc3, which sorts after the ASCII letters when bytes
  // compare as unsigned. The value 0xbeef does not fit in a signed 16-bit field, so it also shows
  // how that field is read.
  plan.actions.push_back({"\xc3\xa9t\xc3\xa9", 1, 0xbeef, 2, 1, 24.0f});
  // Written in another order than the byte order of the names.
  std::swap(plan.actions[0], plan.actions[2]);
  const std::string bytes = KeyframeModelFile(plan);
  // Both sources run the same checks on a new model, because a load over an older one would merge
  // the actions.
  for (bool throughFile : {false, true}) {
    SCOPED_TRACE(throughFile ? "file" : "buffer");
    KeyframeModel model;
    if (throughFile) {
      ReadableFile file(bytes);
      ASSERT_TRUE(model.load(file.get()));
    } else {
      MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
      ASSERT_TRUE(model.load(&buffer));
    }
    ExpectModel(model, plan.model);
    ASSERT_EQ(model.frames.size(), plan.frames.size());
    for (size_t f = 0; f < plan.frames.size(); ++f) {
      ASSERT_EQ(model.frames[f].size(), 1u);
      ExpectMesh(model.frames[f][0], plan.frames[f][0]);
    }
    ASSERT_EQ(model.actions.size(), 4u);
    const KeyframeActionInfo half = model.actions.at("half");
    EXPECT_EQ(half.startFrame, 3);
    EXPECT_EQ(half.reserved, 7);
    EXPECT_EQ(half.frameCount, 3);
    EXPECT_EQ(half.step, 2);
    EXPECT_EQ(half.framesPerSecond, 15.0f);
    EXPECT_EQ(model.actions.at("\xc3\xa9t\xc3\xa9").reserved, 0xbeef);
    // Written back in ascending byte order: "bend", "half", "still", then
    // the name that begins with a byte above 0x7f.
    KeyframePlan sorted = plan;
    // The swap left the plan as "still", "half", "bend" and the added name. Taking entries 2, 1, 0
    // and 3 gives the ascending order.
    sorted.actions = {plan.actions[2], plan.actions[1], plan.actions[0], plan.actions[3]};
    EXPECT_EQ(Written(model), KeyframeModelFile(sorted));
  }
}

TEST_F(KeyframeModelFiles, NoFramesNoActionsIsTheSimpleFormAndTwoZeros) {
  KeyframePlan plan;
  plan.model = OneQuadModel(true, false);
  const std::string bytes = KeyframeModelFile(plan);
  // The eight zero bytes are the frame count and the action count, four bytes each, placed after
  // the simple form.
  EXPECT_EQ(bytes, SimpleModelFile(plan.model) + std::string(8, '\0'));
  KeyframeModel model;
  MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(model.load(&buffer));
  EXPECT_EQ(Written(model), bytes);
}

TEST_F(KeyframeModelFiles, AnActionWithAnEmptyNameTakesFourteenBytes) {
  KeyframePlan plan;
  plan.actions = {{"", 2, 3, 4, 5, 6.0f}};
  const std::string bytes = KeyframeModelFile(plan);
  // The model's 36 bytes, the two counts, then one action: 2 bytes of name length, four 16-bit
  // numbers and a 4-byte float make 14, with no closing zero for the empty name.
  EXPECT_EQ(bytes.size(), 36u + 4 + 4 + 14);
  KeyframeModel model;
  MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(model.load(&buffer));
  EXPECT_EQ(model.actions.at(""), (KeyframeActionInfo{2, 3, 4, 5, 6.0f}));
  EXPECT_EQ(Written(model), bytes);
}

// Frames are replaced by each load while actions gather by name. The first file brings "bend",
// "half" and "still", the second replaces "bend" and adds "new", which makes four.
TEST_F(KeyframeModelFiles, ActionsMergeByNameAndSurviveClear) {
  KeyframePlan first = BendingBar(2, 3, 0.5f);
  KeyframePlan second = BendingBar(2, 2, 0.5f);
  second.actions = {{"bend", 1, 0, 1, 1, 5.0f}, {"new", 0, 0, 2, 1, 12.0f}};
  KeyframeModel model;
  for (const KeyframePlan* plan : {&first, &second}) {
    const std::string bytes = KeyframeModelFile(*plan);
    MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(model.load(&buffer));
  }
  EXPECT_EQ(model.frames.size(), 2u);
  ASSERT_EQ(model.actions.size(), 4u);
  EXPECT_EQ(model.actions.at("bend").framesPerSecond, 5.0f);
  EXPECT_EQ(model.actions.at("still").framesPerSecond, 10.0f);
  // Clearing drops the frames, meshes and skin references but keeps the action table, so code that
  // reuses a model still finds the old actions.
  model.clear();
  EXPECT_TRUE(model.frames.empty() && model.meshes.empty() && model.skinRefs.empty());
  EXPECT_EQ(model.actions.size(), 4u);
}

TEST_F(KeyframeModelFiles, FilesThatDoNotFitAreRefusedWhole) {
  const std::string good = KeyframeModelFile(BendingBar(2, 3, 0.5f));
  KeyframeModel model;
  {
    const std::string seed = KeyframeModelFile(BendingBar(1, 2, 0.1f));
    MemoryStreamBuffer buffer(seed.data(), static_cast<uint32_t>(seed.size()));
    ASSERT_TRUE(model.load(&buffer));
  }
  // The state is kept as written bytes, so one comparison after the loop covers everything write
  // puts out, for all the refused files together.
  const std::string before = Written(model);
  std::vector<std::string> bad;
  for (size_t cut = 0; cut < good.size(); cut += 5) bad.push_back(good.substr(0, cut));
  std::string hugeFrames = KeyframeModelFile(KeyframePlan{OneQuadModel(false, false), {}, {}});
  const uint32_t frames = 0x20000000u;
  // With no frames and no actions the file ends in the two counts, so the frame count is 8 bytes
  // before the end.
  std::memcpy(hugeFrames.data() + hugeFrames.size() - 8, &frames, 4);
  bad.push_back(hugeFrames);
  std::string hugeActions = hugeFrames;
  const uint32_t zero = 0;
  const uint32_t actions = 2;
  std::memcpy(hugeActions.data() + hugeActions.size() - 8, &zero, 4);
  std::memcpy(hugeActions.data() + hugeActions.size() - 4, &actions, 4);
  // Two actions need at least 2 * 14 = 28 bytes and only 20 follow. The first one fits, so the
  // refusal must also undo or hold back what was already read.
  hugeActions += std::string(20, '\0');
  bad.push_back(hugeActions);
  for (const std::string& bytes : bad) {
    SCOPED_TRACE(bytes.size());
    CaptureAppender log;
    MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(model.load(&buffer));
    EXPECT_EQ(buffer.position(), 0u);
    ReadableFile file(bytes);
    EXPECT_FALSE(model.load(file.get()));
    EXPECT_TRUE(log.contains("[KeyframeModel::load]"));
    EXPECT_TRUE(log.contains("the file is refused"));
  }
  EXPECT_EQ(Written(model), before);
}

TEST_F(KeyframeModelFiles, LogLinesOfTheLoads) {
  CaptureAppender log;
  KeyframeModel model;
  EXPECT_FALSE(model.load(static_cast<kernel::StreamBuffer*>(nullptr)));
  EXPECT_FALSE(model.load(static_cast<kernel::q5File*>(nullptr)));
  EXPECT_FALSE(model.write(nullptr));
  const auto lines = log.messages();
  // Three calls give four lines, and the full texts are compared in order, including the line
  // ends.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "KeyframeModel::load\r\n");
  EXPECT_EQ(lines[1], "[KeyframeModel::load]: Invalid params.\r\n");
  EXPECT_EQ(lines[2], "[KeyframeModel::load]: Invalid params.\r\n");
  EXPECT_EQ(lines[3], "[KeyframeModel::write]: Invalid params.\r\n");
}

}  // namespace
}  // namespace orvix::test
