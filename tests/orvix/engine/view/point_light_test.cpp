// The point light in the visibility pass: its record in the collector's
// light table with its distance from the camera, none when hidden, skipped
// by a flagged pass or out of view, its range box, and its defaults, which
// a saved light reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <tinyxml.h>
#include "orvix/engine/npointlight.h"
#include "orvix/kernel/attrib_value.h"
#include "pass_group_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Npointlight;
using orvix::engine::Ntransform;
using orvix::math::Vector3f;

class PointLightTest : public PassGroupTest {
 protected:
  // A light of the range below a transform group at the position, under
  // the root.
  AutoRef<Npointlight> lightAt(orvix::engine::Group& root, const Vector3f& at, float range = 1.0f) {
    auto place = transformNode<Ntransform>("Ntransform", translationMatrix(at.x, at.y, at.z));
    auto light = create<Npointlight>("Npointlight");
    EXPECT_TRUE(light);
    light->setRange(range);
    place->append(light);
    root.append(place);
    return light;
  }
  std::vector<orvix::engine::LightRecord> records() const {
    return {collector->_lights.begin(), collector->_lights.begin() + collector->_lightCount};
  }
};

// Two lights in front of the camera, one behind it out of view, one
// hidden: the two visible ones are added once each with their distances.
TEST_F(PointLightTest, VisibleLightsReachTheLightTableWithTheirDistances) {
  auto root = create<orvix::engine::Group>("Group");
  auto near = lightAt(*root, {0, 0, -5});
  auto far = lightAt(*root, {3, 4, -30});
  far->setDiffuse(attribVec3(0.5f, 0.25f, 1));
  lightAt(*root, {0, 0, 40});  // its box lies behind the camera
  auto hidden = lightAt(*root, {1, 0, -6});
  hidden->setShow(0);
  collectFrom(*root, {0, 0, 0}, {0, 0, -1});

  const std::vector<orvix::engine::LightRecord> added = records();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_FLOAT_EQ(added[0].key, 5.0f);
  EXPECT_FLOAT_EQ(added[1].key, std::sqrt(9.0f + 16.0f + 900.0f));
  EXPECT_EQ(added[1].type, orvix::glrender::LIGHT_POINT);
  EXPECT_FLOAT_EQ(added[1].position[0], 3.0f);
  EXPECT_FLOAT_EQ(added[1].position[2], -30.0f);
  EXPECT_FLOAT_EQ(added[1].diffuse[1], 0.25f);
  EXPECT_FLOAT_EQ(added[1].diffuse[3], 1.0f);
  EXPECT_FLOAT_EQ(added[1].range, 1.0f);
  EXPECT_EQ(added[1].id, -1);

  // A moved light is placed anew in the next pass.
  auto* place = dynamic_cast<Ntransform*>(near->getParent());
  ASSERT_NE(place, nullptr);
  place->setMatrix(translationMatrix(0, 0, -8).data());
  collectFrom(*root, {0, 0, 0}, {0, 0, -1});
  ASSERT_EQ(records().size(), 2u);
  EXPECT_FLOAT_EQ(records()[0].key, 8.0f);
}

// A pass with render flags skips a light whose own flag bits share none.
TEST_F(PointLightTest, AFlaggedPassSkipsALightWithoutItsFlag) {
  auto root = create<orvix::engine::Group>("Group");
  auto light = lightAt(*root, {0, 0, -5});
  collector->_layerMask = 4;
  ++orvix::glrender::g_FrameTick;
  collector->reset();
  root->cullAndCollect(device, collector.get());
  EXPECT_EQ(collector->_lightCount, 0u);
  light->setAttribCastShadow(1);
  collector->reset();
  root->cullAndCollect(device, collector.get());
  EXPECT_EQ(collector->_lightCount, 1u);
  collector->_layerMask = 0;
}

TEST_F(PointLightTest, RangeIsNeverNegativeAndSizesTheBox) {
  auto light = create<Npointlight>("Npointlight");
  ASSERT_TRUE(light);
  for (float range : {-3.0f, 0.0f, 7.5f}) {
    EXPECT_TRUE(q5Kernel_SetObjectAttrib(light.get(), "Range", orvix::kernel::AttribValue(range)));
    const float stored = range < 0.0f ? 0.0f : range;
    EXPECT_EQ(light->getRange(), stored);
    ++orvix::glrender::g_FrameTick;
    const orvix::engine::Box& box = light->getBoundingBox(true);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(box.center[axis], 0.0f);
      EXPECT_EQ(box.extent[axis], stored);
    }
  }
}

// A fresh light holds its table's defaults, so a light saved with them
// (which writes none of them) reads back the same light.
TEST_F(PointLightTest, AFreshLightHoldsTheTableDefaultsAndReadsBackTheSame) {
  auto light = create<Npointlight>("Npointlight");
  ASSERT_TRUE(light);
  EXPECT_FLOAT_EQ(light->getRange(), 20.0f);
  EXPECT_FLOAT_EQ(light->getAttenuation().v[0], 0.1f);
  EXPECT_FLOAT_EQ(light->getAttenuation().v[1], 0.0f);
  EXPECT_FLOAT_EQ(light->getDiffuse().v[2], 1.0f);
  EXPECT_FLOAT_EQ(light->getSpecular().v[0], 1.0f);
  EXPECT_EQ(light->light().type, orvix::glrender::LIGHT_POINT);
  EXPECT_FLOAT_EQ(light->light().specular[3], 0.0f);

  TiXmlElement saved("node");
  ASSERT_TRUE(light->saveAttribute(&saved));
  for (const char* key : {"Diffuse", "Specular", "Attenuation", "Range"})
    EXPECT_EQ(saved.Attribute(key), nullptr) << key;

  auto changed = create<Npointlight>("Npointlight");
  changed->setRange(3.0f);
  changed->setAttenuation(attribVec3(0, 1, 0));
  ASSERT_TRUE(changed->loadAttribute(&saved));
  EXPECT_FLOAT_EQ(changed->getRange(), 3.0f);  // nothing written, nothing read

  auto fresh = create<Npointlight>("Npointlight");
  ASSERT_TRUE(fresh->loadAttribute(&saved));
  EXPECT_FLOAT_EQ(fresh->getRange(), light->getRange());
  EXPECT_FLOAT_EQ(fresh->getAttenuation().v[0], light->getAttenuation().v[0]);

  // Values away from the defaults are written and read back.
  changed->setDiffuse(attribVec3(0.2f, 0.4f, 0.6f));
  TiXmlElement written("node");
  ASSERT_TRUE(changed->saveAttribute(&written));
  auto reread = create<Npointlight>("Npointlight");
  ASSERT_TRUE(reread->loadAttribute(&written));
  EXPECT_FLOAT_EQ(reread->getRange(), 3.0f);
  EXPECT_FLOAT_EQ(reread->getAttenuation().v[1], 1.0f);
  EXPECT_FLOAT_EQ(reread->getDiffuse().v[1], 0.4f);
}

}  // namespace
}  // namespace orvix::test
