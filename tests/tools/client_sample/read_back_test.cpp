// Each generated file read back through the client's own reader for its
// format: the remote store over nginx (filelist.bin, the "initial" pack
// through the pack stages, single files), the pack file system, the image
// codecs, the configuration-variable store, the engine configuration and
// the interface's style table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "nginx_peer.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/image_codec.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/gui_style.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/kernel/vfs/rwops.h"
#include "orvix/netio/download_hooks.h"
#include "orvix/netio/http_download.h"
#include "png_raster.h"
#include "sample_avatar.h"
#include "sample_manifest.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

namespace fs = std::filesystem;

std::string readThrough(kernel::q5FileSystem& root, const std::string& path) {
  kernel::q5File* file = root.Open(path.c_str(), kernel::VFS_OPEN_READ);
  if (file == nullptr) return "<not opened>";
  std::string read(static_cast<size_t>(root.GetSize(file)), '\0');
  EXPECT_EQ(root.Read(file, read.data(), static_cast<uint32_t>(read.size())), read.size());
  root.Close(file);
  return read;
}

// The stages a pack request reported, each once in order of first report.
struct StageLog {
  std::vector<uint32_t> stages;
  static bool note(uint32_t stage, uint32_t, uint32_t, void* user) {
    auto& stages = static_cast<StageLog*>(user)->stages;
    if (stages.empty() || stages.back() != stage) stages.push_back(stage);
    return true;
  }
};

TEST(ClientSampleOverNginx, ACachelessStoreTakesTheInitialPackThenEveryFileSingly) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  netio::test::NginxPeer nginx;
  ASSERT_TRUE(nginx.running());
  for (const auto& [name, bytes] : test::TreeFiles(tree.out()))
    if (name.rfind("pv_", 0) == 0) nginx.put("/sample/" + name, bytes, kSampleFileTime);

  orvix::test::TempDir cache;
  const std::string local = (cache.path() / "game").string();
  fs::create_directories(local);
  kernel::CoreConfig::instance().setStringVar("client_patch_version", "1.0.0.1");
  netio::InstallRemoteStoreDownloads();
  ASSERT_TRUE(netio::SetDownloadSites(nginx.url("/sample/").c_str()));
  {
    auto root = std::make_unique<kernel::q5FileSystem>();
    ASSERT_TRUE(root->CreateDirectory("/game"));
    ASSERT_TRUE(root->MountVFS("/game", kernel::VFS_TYPE_PHYSICS, local.c_str()));
    ASSERT_TRUE(root->CreateDirectory("/data"));
    // As the client mounts it: no address of its own, the download sites
    // (the launch block's URL list) in front of every path.
    ASSERT_TRUE(root->MountVFS("/data", kernel::VFS_TYPE_REMOTE, ""));
    EXPECT_EQ(test::ReadWhole(local + "/filelist.bin"), tree.served("/filelist.bin"));

    StageLog log;
    EXPECT_EQ(root->LoadFilePack("initial", &StageLog::note, &log, false), 0u);
    ASSERT_GE(log.stages.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(log.stages.begin(), log.stages.begin() + 4),
              (std::vector<uint32_t>{1, 2, 3, 4}));
    // The pack delivered every file of its group, checked against the list.
    for (const ManifestEntry& entry : test::ShippedManifest())
      if (entry.group == "initial" && entry.kind != MakeKind::Pack)
        EXPECT_EQ(test::ReadWhole(local + "/" + entry.name), tree.served("/" + entry.name))
            << entry.name;

    // The "login" pack comes the same way; an unknown group fetches
    // nothing; the files of no group come singly as they are read.
    StageLog login;
    EXPECT_EQ(root->LoadFilePack("login", &StageLog::note, &login, false), 0u);
    EXPECT_NE(std::find(login.stages.begin(), login.stages.end(), 3u), login.stages.end());
    StageLog unknown;
    EXPECT_EQ(root->LoadFilePack("nothing", &StageLog::note, &unknown, false), 0u);
    EXPECT_EQ(unknown.stages, (std::vector<uint32_t>{1}));
    for (const std::string& name : tree.result().listed)
      EXPECT_EQ(readThrough(*root, name), tree.served(name)) << name;
  }
  kernel::CoreConfig::instance().setStringVar("client_patch_version", "");
  netio::SetDownloadSites("");
  kernel::RemoteFSUtil::g_pDownload = nullptr;
  kernel::RemoteFSUtil::g_pQueryFile = nullptr;
  kernel::RemoteFSUtil::g_pGetSpeed = nullptr;
  kernel::RemoteFSUtil::g_pCheckLocal = &kernel::CheckLocalFile;
}

TEST(ClientSamplePack, ThePackFileSystemReadsEveryFileOfItsGroup) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  ASSERT_EQ(tree.result().packs,
            (std::vector<std::string>{"initial.bxp", "login.bxp", "selchar.bxp"}));
  auto root = std::make_unique<kernel::q5FileSystem>();
  for (const char* group : {"initial", "login", "selchar"}) {
    const std::string folder = std::string("/") + group;
    ASSERT_TRUE(root->CreateDirectory(folder.c_str()));
    ASSERT_TRUE(root->MountVFS(folder.c_str(), kernel::VFS_TYPE_BXP,
                               (tree.data() / (std::string(group) + ".bxp")).string().c_str()));
  }
  size_t count = 0;
  for (const ManifestEntry& entry : test::ShippedManifest()) {
    if (entry.kind == MakeKind::Pack || entry.group == "game") continue;
    for (const char* group : {"initial", "login", "selchar"}) {
      const std::string path = std::string("/") + group + "/" + entry.name;
      if (entry.group == group) {
        ++count;
        EXPECT_EQ(readThrough(*root, path), tree.served("/" + entry.name)) << path;
      } else {
        kernel::q5File* file = root->Open(path.c_str(), kernel::VFS_OPEN_READ);
        EXPECT_EQ(file, nullptr) << path << " is not of the pack's group";
        if (file != nullptr) root->Close(file);
      }
    }
  }
  EXPECT_GT(count, 10u);
}

TEST(ClientSamplePack, ThePackFuzzSeedMountsAsThePackTargetLaysItOut) {
  orvix::test::TempDir seeds;
  test::SampleTree tree(seeds.root());
  ASSERT_TRUE(tree.ok()) << tree.error();
  // The target's layout: a version 1 head whose list follows at 19.
  const std::string list = test::ReadWhole(seeds.path() / "fuzz_bxp_fs/sample_initial.bxp.list");
  std::string pack = "BXP";
  for (uint64_t value : {uint64_t{1}, uint64_t{19}, uint64_t{list.size()}})
    for (int i = 0; i < (value == 19 ? 8 : 4); ++i)
      pack.push_back(static_cast<char>(value >> (8 * i)));
  pack += list;
  const std::string path = seeds.write("seed.bxp", pack);
  auto root = std::make_unique<kernel::q5FileSystem>();
  ASSERT_TRUE(root->CreateDirectory("/seed"));
  ASSERT_TRUE(root->MountVFS("/seed", kernel::VFS_TYPE_BXP, path.c_str()));
  size_t count = 0;
  for (const ManifestEntry& entry : test::ShippedManifest()) {
    if (entry.group != "initial" || entry.kind == MakeKind::Pack) continue;
    ++count;
    EXPECT_EQ(readThrough(*root, "/seed/" + entry.name), pack.substr(19, 16)) << entry.name;
  }
  EXPECT_GT(count, 5u);
}

class ClientSampleKernelReads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ok()) << tree_.error();
    q5Kernel_GetKernelServer()->Initialize();
    orvix::basic::RegisterImageClasses();
  }
  test::SampleTree tree_;
};

TEST_F(ClientSampleKernelReads, TheCodecsDecodeEveryPictureToTheDrawnPixels) {
  size_t pictures = 0;
  for (const ManifestEntry& entry : test::ShippedManifest()) {
    if (entry.kind != MakeKind::Draw) continue;
    ++pictures;
    std::string bytes = tree_.served("/" + entry.name);
    orvix::basic::BaseImage image;
    orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(image.Init(&source, orvix::basic::IMAGE_PNG)) << entry.name;
    Rgba fill, border;
    ASSERT_TRUE(ParseColour(entry.arguments[2], fill));
    ASSERT_TRUE(ParseColour(entry.arguments[3], border));
    Canvas drawn(0, 0);
    ASSERT_TRUE(DrawSamplePicture(entry.source, std::stoul(entry.arguments[0]),
                                  std::stoul(entry.arguments[1]), fill, border, drawn));
    EXPECT_EQ(static_cast<uint32_t>(image.getWidth()), drawn.width()) << entry.name;
    EXPECT_EQ(static_cast<uint32_t>(image.getHeight()), drawn.height()) << entry.name;
    ASSERT_EQ(image.getDataSize(), drawn.pixels().size()) << entry.name;
    EXPECT_TRUE(std::equal(drawn.pixels().begin(), drawn.pixels().end(), image.getData()))
        << entry.name;
    // Known colours at known places: the border, the body and, for a
    // button, the pressed state's body.
    EXPECT_EQ(drawn.at(0, 0).r, border.r);
    EXPECT_EQ(drawn.at(drawn.width() / 2, 2).g, fill.g);
    if (entry.source == "button") {
      const uint32_t h = drawn.height() / 4;
      EXPECT_EQ(drawn.at(drawn.width() / 2, 2 * h + h / 2).b, ButtonStateColour(fill, 2).b);
    }
  }
  EXPECT_GE(pictures, 5u);
}

// The player avatar's textures (the "avatar_texture" maker's) through the
// kernel's codec: each of the side its part's region takes, a pattern of
// its own, in each of the four coats.
TEST_F(ClientSampleKernelReads, TheCodecsDecodeTheAvatarsTexturesToPatternsOfTheirOwn) {
  std::set<std::string> seen;
  for (const ManifestEntry& entry : test::ShippedManifest()) {
    if (entry.kind != MakeKind::Made || entry.source != "avatar_texture") continue;
    std::string bytes = tree_.served("/" + entry.name);
    orvix::basic::BaseImage image;
    orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(image.Init(&source, orvix::basic::IMAGE_PNG)) << entry.name;
    EXPECT_EQ(static_cast<uint32_t>(image.getWidth()), kAvatarTextureSide) << entry.name;
    EXPECT_EQ(static_cast<uint32_t>(image.getHeight()), kAvatarTextureSide) << entry.name;
    ASSERT_EQ(image.getDataSize(), size_t{kAvatarTextureSide} * kAvatarTextureSide * 4);
    const uint8_t* data = image.getData();
    std::set<uint32_t> colours;
    for (size_t i = 0; i < image.getDataSize(); i += 4)
      colours.insert(static_cast<uint32_t>(data[i] << 16 | data[i + 1] << 8 | data[i + 2]));
    EXPECT_GE(colours.size(), 3u) << entry.name << ": a pattern, not one colour";
    seen.insert(std::string(data, data + image.getDataSize()));
  }
  EXPECT_EQ(seen.size(), 12u) << "head, body and legs in the user's coat and in the three others'";
}

TEST_F(ClientSampleKernelReads, ConfigurationFilesReadThroughTheirStores) {
  kernel::CoreConfig core;
  ASSERT_TRUE(core.load((tree_.out() / "game/system/coreconfig.xml").c_str()));
  EXPECT_EQ(core.getIntegerVar("MsgBuf"), 2097152);
  EXPECT_STREQ(core.getStringVar("logdir"), "./");
  kernel::CoreConfig display;
  ASSERT_TRUE(display.load((tree_.out() / "game/system/launcher_config.xml").c_str()));
  int32_t value = -1;
  EXPECT_TRUE(display.tryGetIntegerVar("RESOLUTION_INDEX_WINDOWED", &value));
  EXPECT_TRUE(display.tryGetIntegerVar("RESOLUTION_INDEX_FULLSCREEN", &value));
  EXPECT_TRUE(display.tryGetIntegerVar("IS_FULL_SCREEN", &value));
  EXPECT_EQ(value, 0);

  // The engine configuration and the style table through the kernel's
  // tree, with the served data folder mounted where the store would be
  // (the folder may stand from an earlier test of the program), and taken
  // away at the end.
  q5Kernel_CreateDirectory("/data");
  ASSERT_TRUE(q5Kernel_MountVFS("/data", kernel::VFS_TYPE_PHYSICS,
                                (tree_.data() / "data").string().c_str()));
  struct Unmount {
    ~Unmount() { q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data"); }
  } unmount;
  engine::Config& config = engine::Config::instance();
  ASSERT_TRUE(config.initialize());
  EXPECT_FLOAT_EQ(config.getCullDistance(), 400.0f);
  // The interface's three, the characters' combat and head texts' two,
  // the experience bar's small one and the game hint lines' "gamehint".
  ASSERT_EQ(config.fontCount(), 7u);
  // Each font names its file below "/font", where the client looks it up.
  for (size_t i = 0; i < config.fontCount(); ++i) {
    const std::string file = config.getFont(i)->file;
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find('/'), std::string::npos) << file;
    EXPECT_TRUE(fs::is_regular_file(tree_.data() / "data/font" / file)) << file;
  }

  engine::GUIStyleMgr& styles = engine::GUIStyleMgr::instance();
  // Where the client reads it: the engine configuration's folder.
  ASSERT_TRUE(styles.loadGUIStyle((config.getConfigPath() + "guistyle.xml").c_str()));
  for (const char* type : {"window", "button", "edit", "checkbox", "label", "listbox"}) {
    const engine::GUIStyle& style = styles.findStyle(type, "default");
    EXPECT_EQ(style.name, "default") << type;
    // A label has no picture: it shows its caption alone.
    const bool label = std::string(type) == "label";
    EXPECT_EQ(style.renderMode, label ? 0 : engine::kRenderNormal) << type;
    EXPECT_EQ(style.imageFile.empty(), label) << type;
    if (style.imageFile.empty()) continue;
    ASSERT_EQ(style.imageFile.rfind("/skingui/", 0), 0u) << style.imageFile;
    EXPECT_TRUE(
        fs::is_regular_file(tree_.data() / "data/skin/image/gui" / style.imageFile.substr(9)))
        << style.imageFile;
  }
  // The button's four parts are the four states of its picture.
  const engine::GUIStyle& button = styles.findStyle("button", "default");
  for (int state = 0; state < 4; ++state) EXPECT_EQ(button.parts[state][1], 24 * state);
}

}  // namespace
}  // namespace orvix::sample
