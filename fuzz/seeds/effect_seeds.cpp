// Effect descriptions with timed sounds and effect scripts that sleep,
// fail and start each other.
#include "seed_output.h"
#include "support/scene_xml_writer.h"

namespace orvix::seeds {

void EffectSeeds() {
  using orvix::kernel::AttribValue;
  using orvix::test::SceneXmlNode;
  const std::string cluster = orvix::test::writeSceneXml(
      {SceneXmlNode("Ncluster")
           .child(SceneXmlNode("Ntransform").attr("Priority", AttribValue(int32_t(2))))});
  WriteSeed("fuzz_effect_description", "cluster.xml", cluster);
  WriteSeed("fuzz_effect_description", "sounds.xml",
            "<node class=\"Ntransform\"><sound file=\"a.wav\"/><sound start=\"1\"/>"
            "<sound file=\"b.wav\" start=\"0.5\"/></node>");
  WriteSeed("fuzz_effect_description", "unknown.xml",
            "<node class=\"NoSuchClass\"><sound file=\"a.wav\"/></node>");
  WriteSeed("fuzz_effect_scripts", "sleeps.lua",
            "SESleep(0.5); local t = {1, 2}; t[3] = 3; SESleep(0.2); SESleep('0.1')");
  WriteSeed("fuzz_effect_scripts", "errors.lua",
            std::string("SESleep(); SESleep('x'); error('late')") + '\0' + "coroutine.yield()" +
                '\0' + "this is not lua");
  WriteSeed("fuzz_effect_scripts", "nested.lua",
            "AddScript('SESleep(1) probe = 1'); SESleep(0); AddScript('SESleep(2)'); SESleep(0.1)");
}

}  // namespace orvix::seeds
