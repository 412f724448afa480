// Scene XML texts, "engine.xml" texts, reference-box texts, camera path
// files, LOD files and terrain descriptions, made by the scene tests' writers.
#include <string>

#include "seed_output.h"
#include "support/camera_path_writer.h"
#include "support/landscape_writer.h"
#include "support/lod_file_writer.h"
#include "support/scene_xml_writer.h"

namespace orvix::seeds {

namespace {

// Terrain descriptions over the fuzz target's height image, and hidden-tile
// texts.
void LandscapeSeeds() {
  using orvix::test::LandscapeDetail;
  using orvix::test::LandscapeText;
  // Returns a new LandscapeText by value, so each variant below can change one field without
  // touching the others.
  auto over = [](size_t tiles) {
    LandscapeText text;
    text.heightFile = "/fz/h.tga";
    text.withTiles(tiles, {{"Grass.DDS", "", -1, -1}, {"rock.dds", "Alpha/R.png", 4, 1}});
    return text;
  };
  WriteSeed("fuzz_landscape_xml", "sixteen.landscape", over(16).text());
  WriteSeed("fuzz_landscape_xml", "twelve.landscape", over(12).text());
  LandscapeText noCount = over(16);
  noCount.count = false;
  WriteSeed("fuzz_landscape_xml", "no_count.landscape", noCount.text());
  LandscapeText badScale = over(4);
  badScale.scale = "nan,1,0";
  WriteSeed("fuzz_landscape_xml", "bad_scale.landscape", badScale.text());
  LandscapeText base = over(1);
  base.baseFile = "terrain/base.dds";
  WriteSeed("fuzz_landscape_xml", "one_base.landscape", base.text());
  // The name comes from the text's length: "3,17, 40" goes to t8, the empty text to t0 and the
  // last one to t16. The lengths must stay distinct, because another four-character text would
  // overwrite t4. The number 99999999999 is beyond a 32-bit integer.
  for (const char* text : {"3,17, 40", "3,,4", "3,", "", "-7,x,99999999999"})
    WriteSeed("fuzz_invisible_patch", std::string("t") + std::to_string(std::string(text).size()),
              std::string(text));
}

}  // namespace

void SceneSeeds() {
  using orvix::kernel::AttribValue;
  using orvix::test::SceneXmlNode;
  orvix::kernel::AttribMat44 matrix;
  matrix.m[3] = 2.5f;
  orvix::kernel::AttribVec4 tint;
  tint.v[1] = 0.5f;
  // The last child repeats the root's type and name, so seed_root occurs twice. The two Dyna lists
  // hold one element each, which keeps colours and times equal in number.
  SceneXmlNode tree("Group", "seed_root");
  tree.attr("Priority", AttribValue(int32_t(4)))
      .child(SceneXmlNode("TestDrawable")
                 .attr("NodeColor", AttribValue(tint))
                 .attr("DynaNodeColor", AttribValue(std::vector<orvix::kernel::AttribVec4>{tint}))
                 .attr("DynaNodeColorTime", AttribValue(std::vector<float>{0.5f}))
                 .text("refaabb", "1,2,3,4,5,6"))
      .child(SceneXmlNode("Ncluster")
                 .withTag("NODE")
                 .child(SceneXmlNode("Ntst").attr("matrix", AttribValue(matrix))))
      .child(SceneXmlNode("Group", "seed_root"));
  WriteSeed("fuzz_scene_xml", "tree.xml", orvix::test::writeSceneXml({tree, SceneXmlNode("Node")}));
  WriteSeed("fuzz_scene_xml", "nested.xml", orvix::test::nestedSceneXml(40, "Group"));
  // This input is a bare path, not XML, for the same target.
  WriteSeed("fuzz_scene_xml", "path.txt", "/models/a.tst");
  // Adjacent raw strings join with nothing between them, so the space opening the second and third
  // pieces keeps their first attribute apart from the one before. Of the three fonts, one has a
  // file but no name and one a name but no file.
  WriteSeed("fuzz_engine_xml", "fonts.xml",
            orvix::test::engineXml(
                R"(<culldis value="60"/><configfont><font name="a" file="a.ttf" family="Sans")"
                R"( subfamily="bold_italic" boldsize="1"/><font file="b"/><font name="c")"
                R"( charset="CC_CP950" rendermode="mono"/></configfont>)"
                R"(<config_character_texture_layout size="1,2,3,4"><component id="0" x="1"/>)"
                R"(</config_character_texture_layout>)"));
  WriteSeed("fuzz_refaabb", "six.txt", "1.5,-2,3,4,5,6");
  WriteSeed("fuzz_refaabb", "three.txt", "1,2,3");
  using orvix::test::CameraPathWriter;
  using orvix::test::PathFileWriter;
  // Shared by the eye and AT tracks below, which therefore get the same two keys.
  const PathFileWriter track =
      PathFileWriter().type("spline", "loop").key(0, 1, 2, 3).key(500, 4, 5, 6);
  WriteSeed("fuzz_camera_path", "flight.xml",
            CameraPathWriter()
                .attribute("ignoreparentrotation", "1")
                .track("eye", track)
                .track("AT", track)
                .track("up", PathFileWriter().key(0, 0, 1, 0))
                .text());
  WriteSeed("fuzz_camera_path", "no_eye_key.xml", CameraPathWriter().track("eye").text());
  using orvix::test::LodFileWriter;
  // std::nullopt gives the middle level no string at all, which is distinct from an empty one.
  WriteSeed("fuzz_lod_file", "three.lod",
            LodFileWriter()
                .attribute("showfar", "1")
                .level("10", SceneXmlNode("TestDrawable"))
                .level(std::nullopt, SceneXmlNode("Group").child(SceneXmlNode("Node")))
                .level("200", SceneXmlNode("Node"), "level")
                .text());
  // No level is added here, and the constructor is given a name that the seed above leaves at its
  // default.
  WriteSeed("fuzz_lod_file", "no_root.lod", LodFileWriter("Root").text());
  // The helper is in the unnamed namespace, so its seeds are written only through this call.
  LandscapeSeeds();
}

}  // namespace orvix::seeds
