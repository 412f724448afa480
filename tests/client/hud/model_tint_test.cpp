// The model tint: a draw's colours tinted towards the colour by the
// strength and put back after the draw, on a material pass's draw-state
// record and on an old-style shader pass; a blended draw and an end
// without a tint change nothing.
#include "client/hud/portraits/model_tint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "orvix/engine/material/pass_draw_states.h"

namespace client::hud::test {
namespace {

using Colour = std::array<float, 4>;

// Arrays compare by value with ==, while the record's plain float arrays would compare by address.
Colour of(const float* values) { return {values[0], values[1], values[2], values[3]}; }

// A draw-state record with its own colours.
orvix::engine::PassDrawStates FakePass(bool blended) {
  orvix::engine::PassDrawStates states;
  // This flag decides whether begin tints the draw at all; the colours below are set either way so
  // that a test can see whether they changed.
  states.alphaBlend = blended;
  const Colour diffuse{0.2f, 0.3f, 0.4f, 0.9f}, ambient{0.6f, 0.5f, 0.4f, 0.8f},
      emission{0.1f, 0.1f, 0.2f, 0.3f};
  std::copy(diffuse.begin(), diffuse.end(), states.material.diffuse);
  std::copy(ambient.begin(), ambient.end(), states.material.ambient);
  std::copy(emission.begin(), emission.end(), states.material.emission);
  return states;
}

// Runs one draw in the order begin, drawing, end on the same record. The checks passed as "during"
// see the colours while the tint is in place, before end puts the old ones back.
void draw(RenderCallbackModelEffect& tint, orvix::engine::PassDrawStates* states,
          const std::function<void()>& during) {
  tint.begin(nullptr, nullptr, nullptr, states, nullptr);
  during();
  tint.end(nullptr, nullptr, nullptr, states, nullptr);
}

TEST(ModelTintTest, TheDrawIsTintedAndItsColoursComeBack) {
  RenderCallbackModelEffect tint;
  EXPECT_STREQ(tint.name(), "model_effect");
  EXPECT_EQ(tint.durationMs(), 600u);
  EXPECT_EQ(tint.strength(), 1.0f);
  tint.setup(1.0f, 0.0f, 0.0f, 0.5f, 250);
  EXPECT_EQ(tint.durationMs(), 250u);
  orvix::engine::PassDrawStates states = FakePass(false);
  const orvix::engine::PassDrawStates before = states;
  draw(tint, &states, [&] {
    EXPECT_TRUE(tint.saved());
    // Diffuse and ambient become white mixed with the colour: 1 * 0.5 + 1 * 0.5 = 1 for red, 1 *
    // 0.5 + 0 * 0.5 = 0.5 for green and blue, with alpha 1. Emission is the colour times the
    // strength, with alpha 0. The record's own values play no part.
    EXPECT_EQ(of(states.material.diffuse), (Colour{1.0f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(of(states.material.ambient), (Colour{1.0f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(of(states.material.emission), (Colour{0.5f, 0.0f, 0.0f, 0.0f}));
  });
  EXPECT_FALSE(tint.saved());
  EXPECT_EQ(of(states.material.diffuse), of(before.material.diffuse));
  EXPECT_EQ(of(states.material.ambient), of(before.material.ambient));
  EXPECT_EQ(of(states.material.emission), of(before.material.emission));
}

// At strength 0 the colours are still replaced, by plain white and a black emission; the record's
// own values do not stay during the draw.
TEST(ModelTintTest, StrengthZeroLooksUntouched) {
  RenderCallbackModelEffect tint;
  tint.setup(0.3f, 0.7f, 0.1f, 0.0f, 600);
  orvix::engine::PassDrawStates states = FakePass(false);
  draw(tint, &states, [&] {
    EXPECT_EQ(of(states.material.diffuse), (Colour{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(of(states.material.emission), (Colour{0.0f, 0.0f, 0.0f, 0.0f}));
  });
}

TEST(ModelTintTest, ABlendedDrawAndAnEndWithoutATintChangeNothing) {
  RenderCallbackModelEffect tint;
  tint.setup(1.0f, 0.0f, 0.0f, 1.0f, 600);
  orvix::engine::PassDrawStates blended = FakePass(true);
  const orvix::engine::PassDrawStates before = blended;
  // For a blended record begin saves nothing, so the end that follows has nothing to restore.
  draw(tint, &blended, [&] {
    EXPECT_FALSE(tint.saved());
    EXPECT_EQ(of(blended.material.diffuse), of(before.material.diffuse));
  });
  // An end with another record after that: nothing to put back.
  orvix::engine::PassDrawStates other = FakePass(false);
  other.material.diffuse[0] = 0.75f;
  // If end wrote back colours without a saved tint, this marked 0.75 would be overwritten.
  tint.end(nullptr, nullptr, nullptr, &other, nullptr);
  EXPECT_EQ(other.material.diffuse[0], 0.75f);
  // No record: nothing at all.
  draw(tint, nullptr, [&] { EXPECT_FALSE(tint.saved()); });
}

TEST(ModelTintTest, TheStepsWorkOnAnyThreeColours) {
  RenderCallbackModelEffect tint;
  tint.setup(0.0f, 0.0f, 1.0f, 0.25f, 600);
  // The three arrays start with different values, so a restore that mixed them up would show.
  float first[4] = {0, 0, 0, 0}, second[4] = {2, 2, 2, 2}, stage[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  ASSERT_TRUE(tint.tint({first, second, stage, false}));
  // With strength 0.25 and pure blue, red and green are 1 - 0.25 = 0.75 and blue stays 1. Starting
  // from 0 or from 2 gives the same result.
  EXPECT_EQ(of(first), (Colour{0.75f, 0.75f, 1.0f, 1.0f}));
  EXPECT_EQ(of(second), of(first));
  EXPECT_EQ(of(stage), (Colour{0.0f, 0.0f, 0.25f, 0.0f}));
  ASSERT_TRUE(tint.restore({first, second, stage, false}));
  EXPECT_EQ(of(second), (Colour{2, 2, 2, 2}));
  EXPECT_EQ(of(stage), (Colour{0.5f, 0.5f, 0.5f, 0.5f}));
  // The first restore uses up the saved colours, so a second one reports false.
  EXPECT_FALSE(tint.restore({first, second, stage, false})) << "one restore per tint";
}

}  // namespace
}  // namespace client::hud::test
