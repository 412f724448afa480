// Effect descriptions with timed sounds and effect scripts that sleep,
// fail and start each other.
#include "seed_output.h"
#include "support/scene_xml_writer.h"

namespace orvix::seeds {

// Each call names a target, a seed file and its contents, for four targets: effect descriptions,
// effect scripts, collide effects and particle frames. The calls share no state, so their order is
// free.
void EffectSeeds() {
  using orvix::kernel::AttribValue;
  using orvix::test::SceneXmlNode;
  const std::string cluster = orvix::test::writeSceneXml(
      {SceneXmlNode("Ncluster")
           .child(SceneXmlNode("Ntransform").attr("Priority", AttribValue(int32_t(2))))});
  WriteSeed("fuzz_effect_description", "cluster.xml", cluster);
  // Three shapes of sound element: a file without a start, a start without a file, and both
  // together.
  WriteSeed("fuzz_effect_description", "sounds.xml",
            "<node class=\"Ntransform\"><sound file=\"a.wav\"/><sound start=\"1\"/>"
            "<sound file=\"b.wav\" start=\"0.5\"/></node>");
  WriteSeed("fuzz_effect_description", "unknown.xml",
            "<node class=\"NoSuchClass\"><sound file=\"a.wav\"/></node>");
  // The last sleep passes its number as a string, which Lua can convert to 0.1.
  WriteSeed("fuzz_effect_scripts", "sleeps.lua",
            "SESleep(0.5); local t = {1, 2}; t[3] = 3; SESleep(0.2); SESleep('0.1')");
  // The zero bytes are added as single chars because a string built from a plain literal would end
  // at the first one.
  WriteSeed("fuzz_effect_scripts", "errors.lua",
            std::string("SESleep(); SESleep('x'); error('late')") + '\0' + "coroutine.yield()" +
                '\0' + "this is not lua");
  // The started scripts ask for sleeps of 1 and 2, the outer one for only 0 and 0.1, and probe is
  // set only after its script's sleep.
  WriteSeed("fuzz_effect_scripts", "nested.lua",
            "AddScript('SESleep(1) probe = 1'); SESleep(0); AddScript('SESleep(2)'); SESleep(0.1)");
  WriteSeed("fuzz_collide_effect", "spark.xml",
            "<node class=\"Nparticlesys\" name=\"spark\"><sound file=\"hit.wav\"/></node>");
  // Two top-level elements, where well-formed XML allows one root.
  WriteSeed("fuzz_collide_effect", "two.xml",
            "<node class=\"Group\"/><node class=\"Ntransform\"/>");
  // Ends inside the attribute value, before its closing quote.
  WriteSeed("fuzz_collide_effect", "cut.xml", "<node class=\"Group\" name=\"cut");
  // One letter precedes the first key: pCountMax here is plain CountMax in vertices.txt. Later
  // equals signs separate list entries, so AlphaValues holds 0,1 then 0.5,0.5 then 0.5,0.2 then
  // 1,0.
  WriteSeed("fuzz_particle_frames", "burst.txt",
            "pCountMax=200\nEmitRate=400\nLife=0.6\nEmitRangeMin=-1,0,-1\nEmitRangeMax=1,0,1\n"
            "Gravity=0,-9.8,0\nResistance=0.5\nRotateSpeedMax=3\nSizeChange=0.2\n"
            "AlphaValues=0,1=0.5,0.5=0.5,0.2=1,0\n");
  WriteSeed("fuzz_particle_frames", "planar.txt",
            "pPlanar=1\nFollowPath=1\nFollowAngle=1.57\nEmitDirMin=0,0,0\nMovToPoint=0,5,0\n"
            "IsGlobalEffect=1\nEmitTime=0.3\nStartTime=0.1\nDuration=0.4\n");
  // The count still fits a signed 32-bit integer and 1e38 a float, but squaring that speed
  // overflows a float to infinity.
  WriteSeed("fuzz_particle_frames", "huge.txt",
            "pCountMax=2000000000\nEmitRate=1e30\nEmitSpeedMax=1e38\nIsAbsPosition=1\ncollide=1\n");
  WriteSeed("fuzz_particle_frames", "ring.txt",
            "qCountMax=80\nEmitRate=200\nRadiusChange=1\nEmitRotSpeedMax=3\nIsAbsPosition=1\n"
            "FollowPath=1\nEmitMovDirMin=0,0,0\nEmitMovToPoint=0,2,0\nDuration=0.8\n");
  WriteSeed("fuzz_particle_frames", "fire.txt",
            "rStripCount=40\nIsEffect=256\nRadiusTop=0\nScaling=1,1,1\nDecayTime=0.1\n"
            "ColorChange=0,-1,0,0\nRotSpeed=2\n");
  WriteSeed("fuzz_particle_frames", "image.txt", "sRect=100,50,200,100\n");
  WriteSeed("fuzz_particle_frames", "ribbon.txt",
            "tStripCount=30\nDestPoint=0,10,0\nWaveRange=0.5\nRotSpeed=2\nFlowSpeed=1\n"
            "Wave=0,1,0,0=0,2,0,0.5=0,1,0,1\nDynaColor=1,0,0,1=0,0,1,1\nDynaColorLength=0=1\n");
  WriteSeed("fuzz_particle_frames", "vertices.txt",
            "ufile=/fuzz/soup.sm\nCountMax=60\nEmitRate=300\nGravity=0,-9.8,0\nIsAbsPosition=1\n"
            "FollowPath=1\nRotateSpeedMax=2\nDuration=0.9\n");
  // Same file as the seed above, with a negative count.
  WriteSeed("fuzz_particle_frames", "vertices_none.txt", "ufile=/fuzz/soup.sm\nCountMax=-3\n");
}

}  // namespace orvix::seeds
