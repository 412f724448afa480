// The generator's output: the same bytes on every run, under 20 MB in all,
// each manifest file listed once in filelist.bin with its sums and time,
// nothing outside the output folder, and links in the way refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "orvix/kernel/vfs/file_verify.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "sample_manifest.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

namespace fs = std::filesystem;

// The two trees are held side by side and compared by relative name. Equal file counts, together
// with the loop finding each name of the first in the second, make the two name sets equal, so no
// second loop over b is needed.
TEST(ClientSampleGenerator, TwoRunsGiveTheSameBytes) {
  test::SampleTree first, second;
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_TRUE(second.ok()) << second.error();
  const auto a = test::TreeFiles(first.out());
  const auto b = test::TreeFiles(second.out());
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.size(), b.size());
  size_t total = 0;
  for (const auto& [name, bytes] : a) {
    total += bytes.size();
    const auto other = b.find(name);
    ASSERT_NE(other, b.end()) << name;
    // Compared inside EXPECT_TRUE so that a mismatch prints the file's name; EXPECT_EQ would print
    // both files' contents.
    EXPECT_TRUE(other->second == bytes) << name << " differs between runs";
  }
  // The whole set, what the launcher downloads on a first start included,
  // stays small.
  EXPECT_LT(total, size_t{20} << 20) << "bytes in all";
}

// The shipped manifest is the yardstick here: its entries are sorted into the names the list must
// hold and the game's names, which are absent from the list and are checked for their time alone.
TEST(ClientSampleGenerator, ListsEachManifestFileOnceWithItsSumsAndTime) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  // Both sets hold names with a leading slash, the form the list's paths have, so that listed and
  // expected compare directly.
  std::set<std::string> expected, game;
  for (const ManifestEntry& entry : test::ShippedManifest()) {
    // A pack is not an entry of the list, so counting it as expected would fail the comparison of
    // the two sets below.
    if (entry.kind == MakeKind::Pack) continue;
    (entry.group == "game" ? game : expected).insert("/" + entry.name);
  }
  const std::string bytes = tree.served("/filelist.bin");
  kernel::RemoteFileList list;
  ASSERT_EQ(kernel::ParseRemoteFileList(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size(), list, "sample"),
            kernel::RemoteFileListResult::Ok);
  EXPECT_EQ(list.version, 4u);
  std::set<std::string> listed;
  for (const kernel::RemoteFileListItem& item : list.files) {
    // The insert reports a repeat through its second member. Without this check the set would
    // swallow a path listed twice and the comparison after the loop would still pass.
    EXPECT_TRUE(listed.insert(item.path).second) << item.path << " listed twice";
    // The leading slash has to go: joining a filesystem path with an absolute one drops the left
    // side, so /data/a.xml would be looked up at the machine's root and not below the tree.
    const fs::path local = tree.data() / item.path.substr(1);
    EXPECT_TRUE(kernel::VerifyFile(local.c_str(), item.checksum, item.crc, item.size)) << item.path;
    EXPECT_NE(item.crc, 0u) << item.path;
    EXPECT_EQ(item.patchVersion, 0x01000001u) << item.path;
    EXPECT_EQ(item.modifiedTime, kSampleFileTime) << item.path;
    // stat gives the time in seconds since 1970, which compares with kSampleFileTime directly,
    // where the filesystem library's file clock may count from another start.
    struct stat facts {};
    ASSERT_EQ(stat(local.c_str(), &facts), 0) << item.path;
    EXPECT_EQ(facts.st_mtime, static_cast<time_t>(kSampleFileTime)) << item.path;
    for (char c : item.path) EXPECT_FALSE(c >= 'A' && c <= 'Z') << item.path;
  }
  // Equality of the sets works both ways: a manifest file left out of the list fails, and so does
  // a listed path the manifest does not name.
  EXPECT_EQ(listed, expected);
  for (const std::string& name : game) {
    struct stat facts {};
    ASSERT_EQ(stat((tree.out() / "game" / name.substr(1)).c_str(), &facts), 0) << name;
    EXPECT_EQ(facts.st_mtime, static_cast<time_t>(kSampleFileTime)) << name;
  }
}

// The expected names come from the generator's own report, so this test ties the report to what is
// on disk, while the test before it ties the list to the manifest.
TEST(ClientSampleGenerator, WritesOnlyTheListedFilesBelowItsFolder) {
  test::SampleTree tree;
  ASSERT_TRUE(tree.ok()) << tree.error();
  std::set<std::string> expected = {"pv_1.0.0.1/filelist.bin"};
  for (const std::string& name : tree.result().listed) expected.insert("pv_1.0.0.1" + name);
  for (const std::string& name : tree.result().packs) expected.insert("pv_1.0.0.1/" + name);
  for (const std::string& name : tree.result().game) expected.insert("game/" + name);
  std::set<std::string> found;
  for (const auto& [name, bytes] : test::TreeFiles(tree.out())) {
    EXPECT_NE(bytes, "<link>") << name;
    found.insert(name);
  }
  EXPECT_EQ(found, expected);
  // The private folder holds the output only.
  std::set<std::string> top;
  // This iterator does not descend, so it sees just what lies directly in the private folder; a
  // scratch file left beside the output would show up as a second name.
  for (const auto& entry : fs::directory_iterator(tree.dir().path()))
    top.insert(entry.path().filename().string());
  EXPECT_EQ(top, (std::set<std::string>{"out"}));
}

// The link stands where the sample's data folder belongs, so a run that followed it would write
// into the folder elsewhere. That folder being empty afterwards shows that nothing went through.
TEST(ClientSampleGenerator, StopsAtALinkInTheOutputFolder) {
  orvix::test::TempDir dir;
  fs::create_directories(dir.path() / "elsewhere");
  fs::create_directories(dir.path() / "out" / "pv_1.0.0.1");
  // The first argument is the folder pointed to, the second the link that is made.
  fs::create_directory_symlink(dir.path() / "elsewhere",
                               dir.path() / "out" / "pv_1.0.0.1" / "data");
  ClientSampleOptions options;
  options.templates = ORVIX_CLIENT_SAMPLE_TEMPLATES;
  options.out = (dir.path() / "out").string();
  ClientSampleResult result;
  std::string error;
  EXPECT_FALSE(GenerateClientSample(options, result, error));
  // The message is checked as well, since a run that failed for another reason, such as unreadable
  // templates, would also return false and leave the folder empty.
  EXPECT_NE(error.find("link"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(dir.path() / "elsewhere"));
}

TEST(ClientSampleGenerator, RefusesAManifestWithABadNameBeforeWritingAnything) {
  orvix::test::TempDir dir;
  dir.write("templates/manifest.txt",
            "copy initial data/a.xml a.xml\n"
            "copy initial ../escaped.xml a.xml\n");
  // The template both lines name exists, so the refusal cannot come from a missing source file.
  dir.write("templates/a.xml", "<a/>");
  ClientSampleOptions options;
  options.templates = dir.file("templates");
  options.out = dir.file("out");
  ClientSampleResult result;
  std::string error;
  EXPECT_FALSE(GenerateClientSample(options, result, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir.path() / "out"));
  EXPECT_FALSE(fs::exists(dir.path() / "escaped.xml"));
}

// An included manifest's lines stand where it is named; a fault in it, a
// name given in two manifests, an include inside an include and a maker
// the generator does not have each stop the run before anything is
// written, naming the manifest and its line.
TEST(ClientSampleGenerator, IncludedManifestsAddTheirFilesOrStopTheRun) {
  // One folder serves three stages in order: a good run, the faulty included manifests, then none
  // at all. The main manifest stays the same throughout, so the outcome changes with
  // manifest-b.txt alone.
  orvix::test::TempDir dir;
  dir.write("templates/a.xml", "<a/>");
  dir.write("templates/b.xml", "<b/>");
  dir.write("templates/manifest.txt",
            "copy initial data/a.xml a.xml\ninclude manifest-b.txt\npack initial initial.bxp\n");
  dir.write("templates/manifest-b.txt", "# the second area\ncopy initial data/b.xml b.xml\n");
  ClientSampleOptions options;
  options.templates = dir.file("templates");
  options.out = dir.file("out");
  ClientSampleResult result;
  std::string error;
  ASSERT_TRUE(GenerateClientSample(options, result, error)) << error;
  // Comparing vectors fixes the order too: the main manifest's file, then the included one's. The
  // pack made by the last line is not among the listed names. The extra parentheses keep the comma
  // inside the braces from splitting the macro's arguments.
  EXPECT_EQ(result.listed, (std::vector<std::string>{"/data/a.xml", "/data/b.xml"}));
  EXPECT_EQ(test::ReadWhole(dir.path() / "out/pv_1.0.0.1/data/b.xml"), "<b/>");

  struct Case {
    const char* why;
    const char* included;
    const char* expected;
  };
  const Case cases[] = {
      {"a bad line", "\ncopy initial ../b.xml b.xml\n", "manifest-b.txt: manifest line 2"},
      {"a name of the other manifest", "copy initial data/A.xml b.xml\n",
       "manifest-b.txt: line 1: name data/a.xml is given twice"},
      {"an include inside", "include manifest.txt\n",
       "manifest-b.txt: line 1: an included manifest includes no other"},
      {"an unknown maker", "make initial data/c.ogg nothing 1\n",
       "manifest-b.txt: line 1: no maker nothing for data/c.ogg"},
  };
  for (const Case& c : cases) {
    dir.write("templates/manifest-b.txt", c.included);
    // A folder of its own for each case, such as "out-a bad line". The good run has already made
    // "out", so reusing it would make the check that nothing was written fail.
    options.out = dir.file(std::string("out-") + c.why);
    EXPECT_FALSE(GenerateClientSample(options, result, error)) << c.why;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.why << ": " << error;
    EXPECT_FALSE(fs::exists(options.out)) << c.why;
  }
  // The main manifest still includes the removed file, so this run meets an include that cannot be
  // opened. It comes last because the cases above rewrite that file.
  fs::remove(dir.path() / "templates/manifest-b.txt");
  EXPECT_FALSE(GenerateClientSample(options, result, error));
  EXPECT_NE(error.find("cannot read the manifest"), std::string::npos) << error;
}

// A seed's name is the served path with its slashes turned to underscores behind "sample", so
// /data/model/box.model gives sample_data_model_box.model. Seeds are compared whole with the
// served file, after a leading chooser byte where the target takes one.
TEST(ClientSampleGenerator, WritesSeedsForTheTargetsOfItsFormats) {
  // Declared before the tree, so the folder exists while the tree is made and outlives it.
  orvix::test::TempDir seeds;
  test::SampleTree tree(seeds.root());
  ASSERT_TRUE(tree.ok()) << tree.error();
  for (const char* target : {"fuzz_filelist",       "fuzz_bxp_fs",        "fuzz_gui_style",
                             "fuzz_gui_layout",     "fuzz_engine_xml",    "fuzz_vfsex",
                             "fuzz_coreconfig",     "fuzz_data_xml",      "fuzz_level_xml",
                             "fuzz_shader_text",    "fuzz_static_model",  "fuzz_simple_model",
                             "fuzz_keyframe_model", "fuzz_scene_xml",     "fuzz_skin_script",
                             "fuzz_tex_map_script", "fuzz_charparam_xml", "fuzz_charparam_bin",
                             "fuzz_cal3d_files",    "fuzz_music_ogg",     "fuzz_wav"}) {
    // This has to stop the test on failure, because is_empty throws for a path that does not
    // exist.
    ASSERT_TRUE(fs::is_directory(seeds.path() / target)) << target;
    EXPECT_FALSE(fs::is_empty(seeds.path() / target)) << target;
  }
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_filelist" / "sample_filelist.bin"),
            tree.served("/filelist.bin"));
  // The data-table target reads the string table after its chooser byte 0.
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_data_xml" / "sample_data_config_stringres.xml"),
            std::string(1, '\0') + tree.served("/data/config/stringres.xml"));
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_static_model" / "sample_data_model_box.model"),
            tree.served("/data/model/box.model"));
  EXPECT_EQ(
      test::ReadWhole(seeds.path() / "fuzz_keyframe_model" / "sample_data_level_field_ground.kfm"),
      tree.served("/data/level/field/ground.kfm"));
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_scene_xml" / "sample_data_level_field_field.3sg"),
            tree.served("/data/level/field/field.3sg"));
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_music_ogg" / "sample_data_music_login.ogg"),
            tree.served("/data/music/login.ogg"));
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_wav" / "sample_data_sound_step.wav"),
            tree.served("/data/sound/step.wav"));
  // The showcase's tables: the NPCs, their state effects, and the
  // monsters after the data-table target's chooser byte 7.
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_npc_information" / "sample_data_config_npc.xml"),
            tree.served("/data/config/npc.xml"));
  EXPECT_EQ(
      test::ReadWhole(seeds.path() / "fuzz_object_state" / "sample_data_config_objectstate.xml"),
      tree.served("/data/config/objectstate.xml"));
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_data_xml" / "sample_data_config_mob.xml"),
            std::string(1, '\7') + tree.served("/data/config/mob.xml"));
  // The valley's terrain description as it is, its height image after the
  // byte that picks a PNG, the environment texture as it is.
  for (const char* target : {"fuzz_landscape_xml", "fuzz_height_field", "fuzz_dds"})
    ASSERT_TRUE(fs::is_directory(seeds.path() / target)) << target;
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_landscape_xml" /
                            "sample_data_level_valley_valley.landscape"),
            tree.served("/data/level/valley/valley.landscape"));
  // The string is built from a count and a character to keep the zero byte; made from a literal
  // holding just that byte it would be empty, and the expected seed one byte short.
  EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_height_field" /
                            "sample_data_level_valley_terrain_height.png"),
            std::string(1, '\0') + tree.served("/data/level/valley/terrain/height.png"));
  EXPECT_EQ(
      test::ReadWhole(seeds.path() / "fuzz_dds" / "sample_data_skin_skin2_reflection_env.dds"),
      tree.served("/data/skin/skin2/reflection/env.dds"));
  // The character library's target: skeleton 0, mesh 1, animation 2.
  for (const auto& [file, kind] : {std::pair{"figure.csf", '\0'}, std::pair{"figure.cmf", '\1'},
                                   std::pair{"idle.caf", '\2'}, std::pair{"run.caf", '\2'}})
    EXPECT_EQ(test::ReadWhole(seeds.path() / "fuzz_cal3d_files" /
                              (std::string("sample_data_char_figure_") + file)),
              std::string(1, kind) + tree.served(std::string("/data/char/figure/") + file))
        << file;
}

}  // namespace
}  // namespace orvix::sample
