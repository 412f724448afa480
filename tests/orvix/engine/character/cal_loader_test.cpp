// Skeleton, mesh and animation files through the loader resources, at once
// and in the background, and the broken variants the bounded loader
// refuses.
#include "orvix/engine/character/cal_load_helpers.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cal3d/coreskeleton.h"
#include "cal3d/loader.h"
#include "cal_files.h"
#include "orvix/engine/character/animation_callback.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/core_mesh_parts.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

using namespace orvix::engine;
using orvix::kernel::q5Resource;
using orvix::kernel::ResLoader;

// Fixture with two folders: disk_ is mounted as /chars, while saved_ is where the library's saver
// writes the good samples. A loader therefore sees just what a test has put into disk_, and the
// samples stay in memory as the source of the variants.
class CalLoaders : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterCharacterLoaderClasses();
    q5Kernel_CreateDirectory("/chars");
    ASSERT_TRUE(q5Kernel_MountVFS("/chars", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    samples_ = WriteCal3dSamples(saved_);
  }
  // The load mode and the resource cache are shared by the whole process and would carry over into
  // the next test, which mounts another folder under the same /chars path. The cache is emptied
  // while the mount still stands.
  void TearDown() override {
    ResLoader::instance().setAsyncLoad(wasAsync_);
    q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/chars");
  }
  void put(const std::string& name, const Cal3dBytes& bytes) {
    // The stream is a temporary, closed and flushed at the end of the statement, so a load that
    // follows finds the whole file.
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // Loads by class name and casts to T. The result is null when nothing was made or the object is
  // of another type, so callers assert it before use. In the background case it waits, so the
  // state can be read on return in both modes.
  template <class T>
  orvix::utils::AutoRef<T> load(const char* className, const std::string& name, bool sync) {
    auto resource = ResLoader::instance().Load(className, "/chars/", name.c_str(), true, 0, sync);
    if (resource && !sync) resource->waitLoaded();
    return orvix::utils::AutoRef<T>(dynamic_cast<T*>(resource.get()));
  }

  TempDir disk_, saved_;
  Cal3dSampleFiles samples_;
  CaptureAppender log_;
  // Read when the fixture is constructed, before a test body can change the mode, so TearDown puts
  // back the value found.
  bool wasAsync_ = ResLoader::instance().isAsyncLoad();
};

// Runs the same expectations twice, first with sync loads and then with the loader in async mode.
// The numbers come from the sample defaults: three bones, two influences per vertex.
TEST_F(CalLoaders, FilesLoadAtOnceAndInTheBackground) {
  put("body.csf", samples_.skeleton);
  put("body.cmf", samples_.mesh);
  put("walk.caf", samples_.animation);
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "at once");
    // Without this the second pass could get the resources of the first one from the cache and
    // never load in the background.
    q5Resource::clearCache();
    ResLoader::instance().setAsyncLoad(background);
    auto skeleton = load<CalSKLoadHelper>("CalSKLoadHelper", "body.csf", !background);
    ASSERT_TRUE(skeleton);
    EXPECT_EQ(skeleton->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
    ASSERT_NE(skeleton->coreModel(), nullptr);
    ASSERT_NE(skeleton->coreModel()->getCoreSkeleton(), nullptr);
    EXPECT_EQ(skeleton->coreModel()->getCoreSkeleton()->getVectorCoreBone().size(), 3u);
    // The chain's bones are named bone0 to bone2, so the name's number is also the id.
    EXPECT_EQ(skeleton->coreModel()->getCoreSkeleton()->getCoreBoneId("bone2"), 2);

    // The mesh loader is made per request and gets its tag first.
    orvix::utils::AutoRef<CalMeshLoadHelper> mesh(
        q5Kernel_CreateObject("CalMeshLoadHelper", "arm"));
    ASSERT_TRUE(mesh);
    // Path, file name and tag must be set before the load starts: the object is handed over as it
    // stands, and in the background case the load may already be running when the call returns.
    mesh->setPath("/chars/");
    mesh->setFileName("body.cmf");
    mesh->setPartTag(3);
    ResLoader::instance().load(mesh.get(), !background);
    if (background) mesh->waitLoaded();
    EXPECT_EQ(mesh->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
    ASSERT_NE(mesh->coreMesh(), nullptr);
    // The tag 3 and the object name "arm" reach the core mesh through the load; the name comes
    // from the factory call, not from body.cmf.
    EXPECT_EQ(GetCoreMeshPart(mesh->coreMesh()), 3);
    EXPECT_EQ(mesh->coreMesh()->getName(), "arm");
    ASSERT_EQ(mesh->coreMesh()->getCoreSubmeshCount(), 1);
    EXPECT_EQ(mesh->coreMesh()->getCoreSubmesh(0)->getVertexCount(), 8);

    auto walk = load<CalActionLoadHelper>("CalActionLoadHelper", "walk.caf", !background);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
    ASSERT_NE(walk->coreAnimation(), nullptr);
    // Both values go back to the builder call: a duration of 1.5 and one track for each of the
    // bones 0, 1 and 2.
    EXPECT_FLOAT_EQ(walk->coreAnimation()->getDuration(), 1.5f);
    EXPECT_EQ(walk->coreAnimation()->getTrackCount(), 3u);
    // The animation keeps the bare file name, without the /chars/ path.
    EXPECT_EQ(walk->coreAnimation()->getFilename(), "walk.caf");
    // The loader adds the shared callback object to the animation. A count of one also shows that
    // it isn't registered twice.
    ASSERT_EQ(walk->coreAnimation()->getCallbackList().size(), 1u);
    EXPECT_EQ(walk->coreAnimation()->getCallbackList()[0].callback,
              &CharacterAnimationCallback::instance());
  }
}

// Feeds damaged copies of the good samples to the loaders. A case changes one field, or two for
// the mesh without vertices, or cuts bytes off the end, so a refusal can be traced to that change.
// Face id 8 is the nearest bad value: with 8 vertices the valid ids are 0 to 7.
TEST_F(CalLoaders, BrokenFilesFailWithTheKernelsLine) {
  using L = Cal3dLayout;
  const Cal3dBytes& m = samples_.mesh;
  const Cal3dBytes& a = samples_.animation;
  const Cal3dBytes& s = samples_.skeleton;
  // One damaged file. File names must not repeat in the table: a repeated one could be answered
  // from the cache, or find its log line already written by an earlier case.
  struct Case {
    const char* what;
    const char* className;
    const char* file;
    Cal3dBytes bytes;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"bone count raised", "CalSKLoadHelper", "a.csf", L::With(s, L::kSkeletonBoneCount, 1 << 28)},
      {"bone count negative", "CalSKLoadHelper", "b.csf", L::With(s, L::kSkeletonBoneCount, -3)},
      {"root's parent past the bones", "CalSKLoadHelper", "d.csf", L::With(s, L::kSkeletonFirstParent, 7)},
      {"root's parent below -1", "CalSKLoadHelper", "e.csf", L::With(s, L::kSkeletonFirstParent, -2)},
      {"skeleton cut short", "CalSKLoadHelper", "c.csf", Cal3dBytes(s.begin(), s.end() - 5)},
      {"submesh count raised", "CalMeshLoadHelper", "a.cmf", L::With(m, L::kMeshSubmeshCount, 1 << 30)},
      {"vertex count raised", "CalMeshLoadHelper", "b.cmf", L::With(m, L::kMeshVertexCount, 1 << 24)},
      {"vertex count negative", "CalMeshLoadHelper", "c.cmf", L::With(m, L::kMeshVertexCount, -1)},
      {"face count raised", "CalMeshLoadHelper", "d.cmf", L::With(m, L::kMeshFaceCount, 1 << 24)},
      {"spring count raised", "CalMeshLoadHelper", "e.cmf", L::With(m, L::kMeshSpringCount, 1 << 24)},
      {"texture coordinates raised", "CalMeshLoadHelper", "f.cmf", L::With(m, L::kMeshTexCoordCount, 1 << 28)},
      {"texture coordinates past the bytes without vertices", "CalMeshLoadHelper", "l.cmf",
       L::With(L::With(m, L::kMeshVertexCount, 0), L::kMeshTexCoordCount, 1 << 27)},
      {"influence count raised", "CalMeshLoadHelper", "g.cmf", L::With(m, L::kMeshFirstInfluenceCount, 1 << 26)},
      {"influence bone negative", "CalMeshLoadHelper", "h.cmf", L::With(m, L::kMeshFirstInfluenceBone, -2)},
      {"face id at the vertex count", "CalMeshLoadHelper", "i.cmf", L::With(m, L::LastFace(m), 8)},
      {"face id negative", "CalMeshLoadHelper", "j.cmf", L::With(m, L::LastFace(m), -1)},
      {"mesh cut short", "CalMeshLoadHelper", "k.cmf", Cal3dBytes(m.begin(), m.end() - 1)},
      {"track count raised", "CalActionLoadHelper", "a.caf", L::With(a, L::kAnimationTrackCount, 1 << 28)},
      {"keyframe count raised", "CalActionLoadHelper", "b.caf", L::With(a, L::kAnimationFirstKeyframeCount, 1 << 26)},
      {"track bone negative", "CalActionLoadHelper", "c.caf", L::With(a, L::kAnimationFirstTrackBone, -1)},
      {"animation cut short", "CalActionLoadHelper", "d.caf", Cal3dBytes(a.begin(), a.end() - 3)},
  };
  // clang-format on
  // The layout reader sees what the builders wrote.
  ASSERT_EQ(L::Get(s, L::kSkeletonBoneCount), 3);
  // These checks guard the offsets. With a wrong one a variant would damage some other field, and
  // could still be refused without testing what its name says. Here the offset is 12 + 4 + 6 + 56
  // = 78, and -1 marks a bone without a parent.
  ASSERT_EQ(L::Get(s, L::kSkeletonFirstParent), -1);
  ASSERT_EQ(L::Get(m, L::kMeshVertexCount), 8);
  ASSERT_EQ(L::Get(m, L::kMeshFirstInfluenceCount), 2);
  ASSERT_EQ(L::Get(a, L::kAnimationFirstKeyframeCount), 3);
  for (const Case& c : cases) {
    put(c.file, c.bytes);
    // Loaded with sync set, so the state is final when the call returns. A failed load still gives
    // an object; the failure shows in its state.
    auto resource = ResLoader::instance().Load(c.className, "/chars/", c.file, true, 0, true);
    ASSERT_TRUE(resource) << c.what;
    EXPECT_EQ(resource->getState(), orvix::kernel::RES_STATE_FAILED) << c.what;
    // The logged stage depends on the class: a skeleton fails in loadToDevice, meshes and
    // animations in loadFromSource. For a.cmf the line is "[loadFromSource]failed. /chars/a.cmf".
    const bool skeleton = std::string(c.className) == "CalSKLoadHelper";
    const std::string line =
        std::string(skeleton ? "[loadToDevice]failed. " : "[loadFromSource]failed. ") + "/chars/" +
        c.file;
    EXPECT_TRUE(log_.contains(line)) << c.what;
    if (auto* mesh = dynamic_cast<CalMeshLoadHelper*>(resource.get()))
      EXPECT_EQ(mesh->coreMesh(), nullptr) << c.what;
    if (auto* walk = dynamic_cast<CalActionLoadHelper*>(resource.get()))
      EXPECT_EQ(walk->coreAnimation(), nullptr) << c.what;
    // Unlike the other two loaders, which give null, a failed skeleton load leaves a core model
    // without a skeleton, so users of coreModel() have to check the skeleton as well.
    if (auto* bones = dynamic_cast<CalSKLoadHelper*>(resource.get())) {
      ASSERT_NE(bones->coreModel(), nullptr) << c.what << ": the model stays";
      EXPECT_EQ(bones->coreModel()->getCoreSkeleton(), nullptr) << c.what;
    }
  }
}

// Calls the library's loader directly on memory, without files or resources, with the lengths from
// 0 up to one byte less than the file.
TEST_F(CalLoaders, EveryShortPrefixIsRefusedWithinItsBytes) {
  // Each prefix is copied to a block of exactly its length, so a read past
  // it is caught by the address checker.
  for (const Cal3dBytes* file : {&samples_.skeleton, &samples_.mesh, &samples_.animation}) {
    for (size_t length = 0; length < file->size(); ++length) {
      // At length 0 the vector is empty and data() may be null, so the loader has to refuse on the
      // length before it reads.
      std::vector<unsigned char> block(file->begin(), file->begin() + static_cast<long>(length));
      const unsigned int n = static_cast<unsigned int>(length);
      if (file == &samples_.skeleton)
        EXPECT_FALSE(CalLoader::loadCoreSkeleton(block.data(), n)) << length;
      else if (file == &samples_.mesh)
        EXPECT_FALSE(CalLoader::loadCoreMesh(block.data(), n)) << length;
      else
        EXPECT_FALSE(CalLoader::loadCoreAnimation(block.data(), n)) << length;
    }
  }
  // The counter-check for the mesh: the uncut bytes load from memory, so the refusals above come
  // from the missing bytes.
  EXPECT_TRUE(CalLoader::loadCoreMesh(samples_.mesh.data(),
                                      static_cast<unsigned int>(samples_.mesh.size())));
}

}  // namespace
}  // namespace orvix::test
