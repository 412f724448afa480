// The manifest's checks: names that could leave the output folder, or that
// name one file twice, refuse the whole manifest before anything is made.
#include <gtest/gtest.h>

#include <set>

#include "sample_manifest.h"
#include "sample_tree.h"

namespace orvix::sample {
namespace {

TEST(SampleManifestChecks, RefusesNamesThatLeaveTheTreeOrCollide) {
  // One manifest that must be refused; why is printed when the parser accepts it.
  struct Case {
    const char* why;
    const char* text;
  };
  // Each text breaks one rule. In the lower-casing case both names become data/config/a.xml, and
  // they collide although one belongs to initial and the other to login, so a group does not keep
  // names apart. In the control byte case the hex escape ends at the dot, which is no hex digit,
  // leaving the single byte 1 in the name.
  const Case cases[] = {
      {"absolute name", "copy initial /etc/passwd config/vfsex.xml"},
      {"parent segment", "copy initial data/../../x config/vfsex.xml"},
      {"a lone parent", "copy initial .. config/vfsex.xml"},
      {"back slash", "copy initial data\\config\\x.xml config/vfsex.xml"},
      {"empty segment", "copy initial data//x.xml config/vfsex.xml"},
      {"dot segment", "copy initial data/./x.xml config/vfsex.xml"},
      {"absolute template", "copy initial data/x.xml /etc/passwd"},
      {"template leaving the folder", "fill initial data/x.xml ../../secret"},
      {"template with back slash", "fill initial data/x.xml ..\\secret"},
      {"job parameters leaving the folder", "charparam - data/c.bin ../../secret"},
      {"names equal once lower-cased",
       "copy initial data/Config/A.xml config/vfsex.xml\ncopy login data/config/a.XML "
       "config/vfsex.xml"},
      {"the same name twice",
       "copy initial data/a.xml config/vfsex.xml\ncopy initial data/a.xml config/engine.xml"},
      {"a font that is not one of ours", "font initial data/font/x.ttf /etc/shadow"},
      {"a font name with a folder", "font initial data/font/x.ttf ../DejaVuSans.ttf"},
      {"unknown way", "link initial data/a.xml /etc/passwd"},
      {"unknown group", "copy secret data/a.xml config/vfsex.xml"},
      {"pack of no group", "pack - all.bxp"},
      {"missing field", "copy initial data/a.xml"},
      {"control byte", "copy initial data/a\x01.xml config/vfsex.xml"},
      {"a made file without its maker", "make - data/a.ogg"},
      {"an include of no manifest", "include"},
      {"an include with more words", "include manifest-a.txt manifest-b.txt"},
      {"an include leaving the folder", "include ../manifest.txt"},
      {"an absolute include", "include /etc/passwd"},
  };
  // A refusal has three parts: false is returned, error is filled, and no entry is left behind.
  // The last matters in the two-line cases, where the first line is valid alone and must still not
  // survive the second.
  for (const Case& c : cases) {
    std::vector<ManifestEntry> entries;
    std::string error;
    EXPECT_FALSE(ParseSampleManifest(c.text, entries, error)) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
    EXPECT_TRUE(entries.empty()) << c.why;
  }
}

TEST(SampleManifestChecks, ReadsEveryWayOfMakingAFileAndLowerCasesNames) {
  std::vector<ManifestEntry> entries;
  std::string error;
  // An assert, not an expectation, because the lines below index into entries.
  ASSERT_TRUE(
      ParseSampleManifest("# a comment\n\n"
                          "fill  -       Data/Config/FilePack.xml config/filepack.xml\n"
                          "draw  login   data/a.png flat 8 4 102030 ffffff  # trailing\n"
                          "font  initial data/font/f.ttf DejaVuSans-Bold.ttf\n"
                          "pack  login   login.bxp\n"
                          "model selchar data/model/box.model box 2 box.skin\n"
                          "keyframe - data/level/box.kfm box 2 box.skin\n"
                          "charparam - data/config/charparam.bin config/charparam.xml\n"
                          "figure selchar data/char/f.cmf mesh 1.8\n",
                          entries, error))
      << error;
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[0].kind, MakeKind::Fill);
  EXPECT_EQ(entries[0].name, "data/config/filepack.xml");
  EXPECT_EQ(entries[0].line, 3);
  EXPECT_EQ(entries[1].kind, MakeKind::Draw);
  // The word after the name goes to source and the rest to arguments, still as text. The trailing
  // comment must not show up among them.
  EXPECT_EQ(entries[1].source, "flat");
  EXPECT_EQ(entries[1].arguments, (std::vector<std::string>{"8", "4", "102030", "ffffff"}));
  EXPECT_EQ(entries[2].kind, MakeKind::Font);
  EXPECT_EQ(entries[3].kind, MakeKind::Pack);
  EXPECT_EQ(entries[3].group, "login");
  EXPECT_EQ(entries[4].kind, MakeKind::Model);
  EXPECT_EQ(entries[4].source, "box");
  EXPECT_EQ(entries[4].arguments, (std::vector<std::string>{"2", "box.skin"}));
  EXPECT_EQ(entries[5].kind, MakeKind::Keyframe);
  // A dash in the group field is kept as it is, not turned into an empty string.
  EXPECT_EQ(entries[5].group, "-");
  EXPECT_EQ(entries[5].arguments, (std::vector<std::string>{"2", "box.skin"}));
  EXPECT_EQ(entries[6].kind, MakeKind::CharParam);
  EXPECT_EQ(entries[6].source, "config/charparam.xml");
  EXPECT_EQ(entries[7].kind, MakeKind::Figure);
  EXPECT_EQ(entries[7].source, "mesh");
  EXPECT_EQ(entries[7].arguments, (std::vector<std::string>{"1.8"}));
  // A made file hands every word after its maker's name to the maker; an
  // include names the manifest and nothing else.
  ASSERT_TRUE(
      ParseSampleManifest("make login data/Music/A.ogg tune 3 440\n"
                          "include manifest-sound.txt\n"
                          "make - data/b.wav noise\n",
                          entries, error))
      << error;
  // The vector still held the eight entries of the parse before, so a size of 3 also shows that
  // parsing replaces its content and does not append.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].kind, MakeKind::Made);
  EXPECT_EQ(entries[0].name, "data/music/a.ogg");
  EXPECT_EQ(entries[0].source, "tune");
  EXPECT_EQ(entries[0].arguments, (std::vector<std::string>{"3", "440"}));
  // An include is recorded as an entry in its place between the others; the manifest it names is
  // not expanded here. It makes no file itself, hence the empty name.
  EXPECT_EQ(entries[1].kind, MakeKind::Include);
  EXPECT_EQ(entries[1].source, "manifest-sound.txt");
  EXPECT_TRUE(entries[1].name.empty());
  EXPECT_EQ(entries[2].source, "noise");
  EXPECT_TRUE(entries[2].arguments.empty());
  // A model names its shape, side and skin, a figure's part its part and
  // height: no more, no fewer.
  for (const char* line :
       {"model selchar data/m.model box 2\n", "model selchar data/m.model box 2 b.skin extra\n",
        "keyframe - data/m.kfm box 2\n", "figure selchar data/f.cmf mesh\n",
        "figure selchar data/f.cmf mesh 1.8 extra\n"}) {
    EXPECT_FALSE(ParseSampleManifest(line, entries, error)) << line;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

// One line expands into two entries per patch, the patch file and then its light map, with the
// columns running fastest. A side of 2 gives 2 x 2 x 2 = 8 entries.
TEST(SampleManifestChecks, ATerrainLineStandsForEachPatchAndLightMapOfItsGrid) {
  std::vector<ManifestEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseSampleManifest("terrain - Data/T 2 data/g.png\n", entries, error)) << error;
  const char* names[] = {"data/t/t0.0.p", "data/t/lm0.0.dds", "data/t/t1.0.p", "data/t/lm1.0.dds",
                         "data/t/t0.1.p", "data/t/lm0.1.dds", "data/t/t1.1.p", "data/t/lm1.1.dds"};
  // Checked before the loop, which uses the index of entries to read names.
  ASSERT_EQ(entries.size(), std::size(names));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(entries[i].name, names[i]);
    EXPECT_EQ(entries[i].kind, i % 2 == 0 ? MakeKind::TerrainPatch : MakeKind::TerrainLightMap);
    EXPECT_EQ(entries[i].group, "-");
    // Expanded entries all keep the number of the line they came from.
    EXPECT_EQ(entries[i].line, 1);
    // Undoes the expansion order. For i = 6 the column is 6 / 2 % 2 = 1 and the row 6 / 4 = 1,
    // which is data/t/t1.1.p; for i = 4 they are 0 and 1, which is data/t/t0.1.p. File names carry
    // the column first.
    const std::string column = std::to_string(i / 2 % 2), row = std::to_string(i / 4);
    EXPECT_EQ(entries[i].arguments, (std::vector<std::string>{column, row, "data/g.png"}));
  }
  // Raised ground after the texture: its floors' words end each patch's
  // arguments; corners up to 32 a patch.
  ASSERT_TRUE(
      ParseSampleManifest("terrain - t 2 g.png 60 0 64 4 rise 0 0 1 1  0 0 1 1\n", entries, error))
      << error;
  ASSERT_EQ(entries.size(), 8u);
  // The floors' words are passed on whole, in grid coordinates: patch 0, 0 also receives the floor
  // from 60 to 64. With 2 patches of 32 a side, 64 is the largest corner allowed.
  EXPECT_EQ(entries[0].arguments,
            (std::vector<std::string>{"0", "0", "g.png", "60", "0", "64", "4", "rise", "0", "0",
                                      "1", "1", "0", "0", "1", "1"}));
  // The light map beside the patch gets its column, row and texture only, without the floors.
  EXPECT_EQ(entries[1].arguments, (std::vector<std::string>{"0", "0", "g.png"}));
  for (const char* text :
       {"terrain - t 2 g.png 0 0 65 4\n", "terrain - t 2 g.png 0 0 4\n",
        "terrain - t 2 g.png 0 0 4 4 rise 1 1 1\n", "terrain - t 2 g.png 4 0 4 4\n",
        "terrain - t 2 g.png 0 0 4 4 rise 1 1 1 17\n"}) {
    // In order: a corner past 64, a floor with three numbers, a rise with three heights, a floor
    // of no width, and a height above 16. The first refusal also has to clear the eight entries
    // left by the parse above.
    EXPECT_FALSE(ParseSampleManifest(text, entries, error)) << text;
    EXPECT_TRUE(entries.empty()) << text;
  }
  // A side of 1 to 16 patches, a safe folder and texture, names of no other
  // line, five fields.
  for (const char* text : {"terrain - data/t 0 data/g.png\n", "terrain - data/t 17 data/g.png\n",
                           "terrain - data/t x data/g.png\n", "terrain - data/t -1 data/g.png\n",
                           "terrain - data/t 2 ../g.png\n", "terrain - /data/t 2 data/g.png\n",
                           "terrain - data/t 2\n", "terrain - data/t 2 data/g.png extra\n",
                           "copy - data/t/lm1.1.dds a.xml\nterrain - data/t 2 data/g.png\n"}) {
    // The last text shows that expanded names take part in the duplicate check: the copy line
    // names data/t/lm1.1.dds, which the terrain line would make as well.
    EXPECT_FALSE(ParseSampleManifest(text, entries, error)) << text;
    EXPECT_TRUE(entries.empty()) << text;
  }
}

// A flat floor is four words, two opposite corners. A sloped one is nine: the corners, the word
// rise and four heights. Both sorts may be mixed on one line, so the words have to be read in
// order to tell where a floor ends.
TEST(SampleManifestChecks, ANavMeshLineGivesItsFloorsCornersInTheMeshsSquare) {
  std::vector<ManifestEntry> entries;
  std::string error;
  ASSERT_TRUE(
      ParseSampleManifest("navmesh - Data/F.nav 0 2 32 30\n"
                          "navmesh - data/g.nav 0 0 4 4  8 8 12 12\n",
                          entries, error))
      << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].kind, MakeKind::NavMesh);
  EXPECT_EQ(entries[0].name, "data/f.nav");
  // A navmesh line has no source field; everything after the name goes to arguments.
  EXPECT_EQ(entries[0].source, "");
  EXPECT_EQ(entries[0].arguments, (std::vector<std::string>{"0", "2", "32", "30"}));
  EXPECT_EQ(entries[1].arguments,
            (std::vector<std::string>{"0", "0", "4", "4", "8", "8", "12", "12"}));
  // A sloped floor: "rise" and its corners' heights after its corners,
  // among flat ones.
  ASSERT_TRUE(
      ParseSampleManifest("navmesh - data/s.nav 0 0 4 4 rise 0 0 1.5 16  4 0 8 4\n"
                          "navmesh - data/t.nav 2 2 6 6 rise 0.125 1 2 3\n",
                          entries, error))
      << error;
  ASSERT_EQ(entries.size(), 2u);
  // Thirteen words are one sloped floor of nine and one flat floor of four. Heights stay as
  // written, and extra spaces between floors leave no empty argument. The 16 here is the highest
  // rise accepted, and 0.125 on the second line uses all three decimals allowed.
  EXPECT_EQ(entries[0].arguments, (std::vector<std::string>{"0", "0", "4", "4", "rise", "0", "0",
                                                            "1.5", "16", "4", "0", "8", "4"}));
  EXPECT_EQ(entries[1].arguments.size(), 9u);
  // Whole numbers from 0 to 32, the second corner beyond the first, seven
  // fields, a safe name.
  for (const char* text :
       {"navmesh - data/f.nav 0 0 33 32\n", "navmesh - data/f.nav -1 0 32 32\n",
        "navmesh - data/f.nav 0 0 1.5 32\n", "navmesh - data/f.nav 8 0 8 32\n",
        "navmesh - data/f.nav 0 9 32 2\n", "navmesh - data/f.nav 0 0 32\n",
        "navmesh - data/f.nav 0 0 32 32 1\n", "navmesh - ../f.nav 0 0 32 32\n",
        "navmesh - data/f.nav 00032 0 1 1\n", "navmesh - data/f.nav 0 0 4 4 8 8 12\n",
        "navmesh - data/f.nav 0 0 4 4 8 8 12 1\n",
        "navmesh - data/f.nav 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1 0 0 1 1 "
        "0 0 1 1\n",
        // Four rises of 0 to 16, each digits with up to three decimals.
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1\n", "navmesh - data/f.nav 0 0 4 4 rise\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 1 1\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 16.5\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 -1\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 .5\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 1.\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 0.0625\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 1e1\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 nan\n",
        "navmesh - data/f.nav rise 0 0 1 1 0 0 4 4\n",
        "navmesh - data/f.nav 0 0 4 4 rise 0 0 1 1 rise 0 0 1 1\n"}) {
    // Besides bad numbers, this covers floors of no width such as 8 0 8 32, corners in the wrong
    // order, incomplete floors, a line of nine floors, and rise standing before any corners or
    // twice after the same ones. Heights such as .5, 1., 1e1 and nan must be refused even though
    // common number parsers accept them.
    EXPECT_FALSE(ParseSampleManifest(text, entries, error)) << text;
    EXPECT_TRUE(entries.empty()) << text;
  }
}

TEST(SampleManifestChecks, TheShippedManifestNamesEachFileOnce) {
  const std::vector<ManifestEntry> entries = test::ShippedManifest();
  std::set<std::string> names;
  // insert reports false in second when the name is already in the set, so a repeated name fails
  // and is printed. The comparison is exact, letter case included.
  for (const ManifestEntry& entry : entries)
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
  // An empty manifest would pass the loop without a single check; this lower bound makes it fail.
  EXPECT_GT(names.size(), 10u);
}

}  // namespace
}  // namespace orvix::sample
