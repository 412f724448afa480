// Scene XML texts, "engine.xml" texts and reference-box texts, made by the
// scene tests' writer.
#include "seed_output.h"
#include "support/scene_xml_writer.h"

namespace orvix::seeds {

void SceneSeeds() {
  using orvix::kernel::AttribValue;
  using orvix::test::SceneXmlNode;
  orvix::kernel::AttribMat44 matrix;
  matrix.m[3] = 2.5f;
  orvix::kernel::AttribVec4 tint;
  tint.v[1] = 0.5f;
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
  WriteSeed("fuzz_scene_xml", "path.txt", "/models/a.tst");
  WriteSeed("fuzz_engine_xml", "fonts.xml",
            orvix::test::engineXml(
                R"(<culldis value="60"/><configfont><font name="a" file="a.ttf" family="Sans")"
                R"( subfamily="bold_italic" boldsize="1"/><font file="b"/><font name="c")"
                R"( charset="CC_CP950" rendermode="mono"/></configfont>)"
                R"(<config_character_texture_layout size="1,2,3,4"><component id="0" x="1"/>)"
                R"(</config_character_texture_layout>)"));
  WriteSeed("fuzz_refaabb", "six.txt", "1.5,-2,3,4,5,6");
  WriteSeed("fuzz_refaabb", "three.txt", "1,2,3");
}

}  // namespace orvix::seeds
