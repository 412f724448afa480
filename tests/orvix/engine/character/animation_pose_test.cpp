// The pose by bone name: the identity band, the axes, the quaternion of the
// angles and the text form.
#include "orvix/engine/character/animation_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "pose_fixture.h"
#include "support/capture_appender.h"
#include "support/non_finite_cases.h"

namespace {

using orvix::engine::BonePose;
using orvix::engine::CalAnimationPose;
using orvix::test::PosedModel;

// A value within 0.0001 of the identity (0 for rotation and translation, 1 for scale) counts as no
// pose, so the bone gets no record. The bound itself is kept: 0.0001 stays, 0.00009 goes. One
// component outside the band is enough to keep all three.
TEST(AnimationPose, IdentityBandDropsRecords) {
  struct Case {
    const char* what;
    // Picks the setter called below; any letter other than 'r' and 't' falls to setScale.
    char kind;  // 'r', 't' or 's'
    CalVector value;
    bool kept;
  };
  // clang-format off
  const Case cases[] = {
      {"zero rotation",            'r', {0, 0, 0},             false},
      {"tiny rotation",            'r', {0.00009f, -0.00009f, 0}, false},
      {"rotation at the bound",    'r', {0.0001f, 0, 0},       true},
      {"rotation",                 'r', {0, 0.5f, 0},          true},
      {"scale inside the band",    's', {1, 1.00005f, 1},      false},
      {"scale outside the band",   's', {1, 1.0002f, 1},       true},
      {"scale at the low bound",   's', {0.9999f, 1, 1},       true},
      {"tiny translation",         't', {0, 0, -0.00005f},     false},
      {"translation",              't', {1, 2, 3},             true},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A new model for each row, so no record from an earlier row can be counted.
    PosedModel posed(3);
    CalAnimationPose& pose = posed.pose();
    bool set = c.kind == 'r'   ? pose.setRotation("bone1", c.value.x, c.value.y, c.value.z)
               : c.kind == 't' ? pose.setTranslation("bone1", c.value)
                               : pose.setScale("bone1", c.value);
    // The setters return true for a known bone and a finite value, even when the value is dropped
    // as identity. The result therefore does not tell whether a record exists; records() does.
    EXPECT_TRUE(set) << c.what;
    EXPECT_EQ(pose.records().count("bone1"), c.kept ? 1u : 0u) << c.what;
    std::string text;
    pose.writeText(text);
    EXPECT_EQ(text.empty(), !c.kept) << c.what << ": " << text;
  }
}

// The setters refuse a name the skeleton does not have and add no record for it. The getters also
// return false for a bone that exists but has no record, so a caller must look at the result
// before using the outputs.
TEST(AnimationPose, UnknownBonesAndUnposedGetters) {
  PosedModel posed(3);
  CalAnimationPose& pose = posed.pose();
  EXPECT_FALSE(pose.setRotation("nobone", 1, 0, 0));
  EXPECT_FALSE(pose.setTranslation("Bone1", CalVector(1, 0, 0))) << "names compare with case";
  EXPECT_FALSE(pose.setScale("", CalVector(2, 2, 2)));
  EXPECT_TRUE(pose.records().empty());

  // Values no getter would produce here, so that a write to the outputs on failure shows up.
  float a = 7, b = 8, c = 9;
  CalVector v(4, 5, 6);
  EXPECT_FALSE(pose.getRotation("bone0", a, b, c));
  EXPECT_FALSE(pose.getTranslation("bone0", v));
  EXPECT_FALSE(pose.getScale("bone0", v));
  EXPECT_EQ(a, 7);
  EXPECT_EQ(v, CalVector(4, 5, 6)) << "outputs left alone";

  // A rotation back to zero on a bone without translation or scale drops it.
  ASSERT_TRUE(pose.setRotation("bone0", 0.3f, 0, 0));
  // Returns true although it erases: the zero rotation is accepted, and with no translation or
  // scale left the record goes.
  ASSERT_TRUE(pose.setRotation("bone0", 0, 0, 0));
  EXPECT_FALSE(pose.getRotation("bone0", a, b, c));
}

// The pose keeps translation and scale in other axes than its callers use. A translation (x, y, z)
// is stored as (x, -z, y), so (1, 2, 3) becomes (1, -3, 2). A scale only swaps y and z, without a
// sign, so (1.5, 2.5, 3.5) becomes (1.5, 3.5, 2.5). Angles are stored as given.
TEST(AnimationPose, AxesOfTranslationAndScale) {
  PosedModel posed(3);
  CalAnimationPose& pose = posed.pose();
  ASSERT_TRUE(pose.setTranslation("bone2", CalVector(1, 2, 3)));
  ASSERT_TRUE(pose.setScale("bone2", CalVector(1.5f, 2.5f, 3.5f)));
  ASSERT_TRUE(pose.setRotation("bone2", 0.1f, 0.2f, 0.3f));
  // One record holds all three parts of a bone; each setter fills its own part and leaves the
  // others.
  const BonePose& kept = pose.records().at("bone2");
  EXPECT_EQ(kept.translation, CalVector(1, -3, 2));
  EXPECT_EQ(kept.scale, CalVector(1.5f, 3.5f, 2.5f));
  EXPECT_EQ(kept.angles, CalVector(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(kept.boneId, 2);

  CalVector v;
  float a, b, c;
  // The getters undo the change of axes, so callers get back what they set. Code that reads
  // records() directly sees the stored axes.
  ASSERT_TRUE(pose.getTranslation("bone2", v));
  EXPECT_EQ(v, CalVector(1, 2, 3));
  ASSERT_TRUE(pose.getScale("bone2", v));
  EXPECT_EQ(v, CalVector(1.5f, 2.5f, 3.5f));
  ASSERT_TRUE(pose.getRotation("bone2", a, b, c));
  EXPECT_EQ(CalVector(a, b, c), CalVector(0.1f, 0.2f, 0.3f));
}

// The first angle turns about z, the second about x with the sign reversed, the third about y. The
// last row sets all three at once and so fixes the order in which the turns are combined, which
// the rows with one angle cannot show.
TEST(AnimationPose, QuaternionOfAngles) {
  // A, B, C are half of each angle; one angle alone gives a turn about one
  // axis.
  struct Case {
    float first, second, third;
    CalQuaternion expected;
  };
  // The sine and cosine of 45 degrees, half of the 90-degree turns below.
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {0, 0, 0, {0, 0, 0, 1}},
      {static_cast<float>(M_PI) / 2, 0, 0, {0, 0, h, h}},
      {0, static_cast<float>(M_PI) / 2, 0, {-h, 0, 0, h}},
      {0, 0, static_cast<float>(M_PI) / 2, {0, h, 0, h}},
      {0.4f,
       0.6f,
       0.8f,
       {-(std::sin(0.3f) * std::cos(0.4f) * std::cos(0.2f) +
          std::cos(0.3f) * std::sin(0.4f) * std::sin(0.2f)),
        std::cos(0.3f) * std::sin(0.4f) * std::cos(0.2f) -
            std::sin(0.3f) * std::cos(0.4f) * std::sin(0.2f),
        std::sin(0.3f) * std::sin(0.4f) * std::cos(0.2f) +
            std::cos(0.3f) * std::cos(0.4f) * std::sin(0.2f),
        std::cos(0.3f) * std::cos(0.4f) * std::cos(0.2f) -
            std::sin(0.3f) * std::sin(0.4f) * std::sin(0.2f)}},
  };
  for (const Case& c : cases) {
    CalQuaternion q = CalAnimationPose::QuaternionFromAngles(c.first, c.second, c.third);
    // The components are compared with their signs. The negated quaternion would stand for the
    // same rotation but fails here.
    EXPECT_NEAR(q.x, c.expected.x, 1e-6f) << c.first << ' ' << c.second << ' ' << c.third;
    EXPECT_NEAR(q.y, c.expected.y, 1e-6f);
    EXPECT_NEAR(q.z, c.expected.z, 1e-6f);
    EXPECT_NEAR(q.w, c.expected.w, 1e-6f);
  }
}

// The setters are called in another order than the lines come out: bones are sorted by name, and
// the rotation of a bone stands before its translation. Each line ends in CR LF and has six
// decimals. The translation is written in the caller's axes, 1 2 3, not as stored.
TEST(AnimationPose, WritesLinesInNameOrder) {
  PosedModel posed(4);
  CalAnimationPose& pose = posed.pose();
  ASSERT_TRUE(pose.setScale("bone3", CalVector(1, 1.0002f, 1)));
  ASSERT_TRUE(pose.setTranslation("bone1", CalVector(1, 2, 3)));
  ASSERT_TRUE(pose.setRotation("bone1", 0.5f, 0, -0.25f));
  ASSERT_TRUE(pose.setRotation("bone0", 0, 1, 0));
  // The old content must be gone afterwards: writeText replaces the string and does not append to
  // it.
  std::string text = "stale";
  pose.writeText(text);
  EXPECT_EQ(text,
            "r \"bone0\" 0.000000 1.000000 0.000000\r\n"
            "r \"bone1\" 0.500000 0.000000 -0.250000\r\n"
            "t \"bone1\" 1.000000 2.000000 3.000000\r\n"
            "s \"bone3\" 1.000000 1.000200 1.000000\r\n");
}

// Reading replaces the whole pose. Lines may end in LF or CR LF, and the last one needs no ending.
// A line that is malformed or names an unknown bone is skipped without harm to the others. A value
// in the identity band works as in the setters, so a later "t" line of zeros removes what an
// earlier line set.
TEST(AnimationPose, ReadsTextLineByLine) {
  struct Case {
    const char* what;
    const char* text;
    const char* written;  // writeText afterwards
  };
  // clang-format off
  const Case cases[] = {
      {"empty text clears", "", ""},
      {"upper-case kinds", "R \"bone1\" 0.5 0 0\nT \"bone1\" 1 2 3\r\nS \"bone2\" 2 2 2",
       "r \"bone1\" 0.500000 0.000000 0.000000\r\nt \"bone1\" 1.000000 2.000000 3.000000\r\n"
       "s \"bone2\" 2.000000 2.000000 2.000000\r\n"},
      {"unknown bone ignored", "r \"nobone\" 1 1 1\nr \"bone0\" 1 0 0\n",
       "r \"bone0\" 1.000000 0.000000 0.000000\r\n"},
      {"other kind letter", "x \"bone0\" 1 2 3\n", ""},
      {"too short", "r \"\"\n", ""},
      {"quotes missing", "r bone0 1 2 3\nr \"bone0 1 2 3\n", ""},
      {"quote before the third character", "\"bone0\" 1 2 3\n", ""},
      {"fewer than three numbers skipped", "r \"bone0\" 1 2 3\nt \"bone0\" 5 6\n",
       "r \"bone0\" 1.000000 2.000000 3.000000\r\n"},
      {"identity line drops the record", "t \"bone0\" 1 0 0\nt \"bone0\" 0 0 0\n", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    PosedModel posed(3);
    CalAnimationPose& pose = posed.pose();
    ASSERT_TRUE(pose.setRotation("bone2", 1, 1, 1));  // removed by every read
    pose.readText(c.text);
    std::string text;
    pose.writeText(text);
    EXPECT_EQ(text, c.written) << c.what;
  }
}

// The text has six decimals, so a value read back may differ from the original by half of the last
// digit, 0.0000005, which is the tolerance below. The comparison uses the stored records and so
// covers the change of axes in both directions.
TEST(AnimationPose, TextRoundTripKeepsThePose) {
  PosedModel posed(5);
  CalAnimationPose& pose = posed.pose();
  ASSERT_TRUE(pose.setRotation("bone4", -1.25f, 0.333333f, 2.5f));
  ASSERT_TRUE(pose.setTranslation("bone2", CalVector(-4.5f, 0.001f, 12)));
  ASSERT_TRUE(pose.setScale("bone2", CalVector(0.5f, 1, 3)));
  ASSERT_TRUE(pose.setScale("bone0", CalVector(1.5f, 1.5f, 1.5f)));
  std::string text;
  pose.writeText(text);

  PosedModel other(5);
  other.pose().readText(text);
  // The equal count matters together with at() below, which throws for a name it does not find:
  // both poses must hold the same bones.
  ASSERT_EQ(other.pose().records().size(), pose.records().size());
  for (const auto& [name, record] : pose.records()) {
    const BonePose& read = other.pose().records().at(name);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(read.translation[i], record.translation[i], 5e-7f) << name;
      EXPECT_NEAR(read.scale[i], record.scale[i], 5e-7f) << name;
      EXPECT_NEAR(read.angles[i], record.angles[i], 5e-7f) << name;
    }
    // The text carries only the angles, so the quaternion of the record must have been computed
    // again while reading.
    EXPECT_NEAR(read.rotation.w, record.rotation.w, 1e-6f) << name;
  }
  // Writing again gives the identical text, so repeated saving and loading does not let the values
  // drift.
  std::string again;
  other.pose().writeText(again);
  EXPECT_EQ(again, text);
}

// The text form has no escape: a quote would end the name early and a line break would split the
// line. The setter still accepts such a bone, so it can be posed but not saved.
TEST(AnimationPose, NamesThatCannotBeReadBackAreLeftOut) {
  // A bone named with a quote or a line break; its line is left out with an
  // Info line while the other bones are written.
  for (const std::string& odd : {std::string("arm\"left"), std::string("arm\nleft")}) {
    PosedModel posed(2);
    CalCoreBone* bone = new CalCoreBone(odd);
    // A parent id of -1 makes the added bone a root.
    bone->setParentId(-1);
    bone->setCoreSkeleton(posed.core->getCoreSkeleton());
    const int id = posed.core->getCoreSkeleton()->addCoreBone(bone);
    // Cal3D finds a bone's id by name through this mapping, so the setter needs it to find the new
    // bone.
    posed.core->getCoreSkeleton()->mapCoreBoneName(id, odd);
    CalAnimationPose pose(posed.model.get());
    ASSERT_TRUE(pose.setRotation(odd, 1, 0, 0));
    ASSERT_TRUE(pose.setRotation("bone1", 0, 1, 0));
    // Created after the setters, so that the Info line found below comes from writeText.
    orvix::test::CaptureAppender log;
    std::string text;
    pose.writeText(text);
    EXPECT_EQ(text, "r \"bone1\" 0.000000 1.000000 0.000000\r\n");
    bool reported = false;
    for (const std::string& line : log.lines())
      reported |= line.rfind("<Info>", 0) == 0 && line.find("left out") != std::string::npos;
    EXPECT_TRUE(reported);
  }
}

// A number that is not finite is treated differently from a malformed line: it refuses the whole
// text, where a malformed line is only skipped. The check must come before the old records are
// cleared, since the pose has to stay as it was.
TEST(AnimationPose, NumbersThatAreNotFiniteLeaveThePoseAsItWas) {
  using orvix::test::kNonFiniteTexts;
  using orvix::test::NonFiniteValue;
  for (const char* bad : kNonFiniteTexts) {
    PosedModel posed(3);
    CalAnimationPose& pose = posed.pose();
    ASSERT_TRUE(pose.setRotation("bone1", 0.5f, 0, 0));
    ASSERT_TRUE(pose.setTranslation("bone2", CalVector(1, 2, 3)));
    std::string before;
    pose.writeText(before);
    orvix::test::CaptureAppender log;
    // The text form, as a scene file's "bone" attribute gives it: refused
    // whole, a line of any kind and in any place.
    for (const char* line :
         {"r \"bone1\" %s 0 0", "t \"bone0\" 1 %s 0\r\nr \"bone1\" 1 0 0", "s \"bone2\" 1 1 %s"}) {
      char text[80];
      std::snprintf(text, sizeof text, line, bad);
      pose.readText(text);
    }
    // The setters, as a script reaches them.
    const float v = NonFiniteValue(bad);
    // The bad number stands in another component for each setter: second, first and third. All
    // must be checked, not just the first.
    EXPECT_FALSE(pose.setRotation("bone1", 0, v, 0)) << bad;
    // bone0 had no record before, and the refused call must not leave an empty one behind.
    EXPECT_FALSE(pose.setTranslation("bone0", CalVector(v, 0, 0))) << bad;
    EXPECT_FALSE(pose.setScale("bone2", CalVector(1, 1, v))) << bad;
    std::string after;
    pose.writeText(after);
    EXPECT_EQ(after, before) << bad;
    // One Error line for each refusal: three texts and three setter calls.
    EXPECT_EQ(log.errorMessages().size(), 6u) << bad;
  }
}

// Neither the name nor the numbers may be cut to a fixed length: the name has 600 characters, and
// 1e30 takes 31 digits before the decimal point.
TEST(AnimationPose, LongNamesAreWrittenWhole) {
  const std::string name(600, 'n');
  PosedModel posed(1);
  CalCoreBone* bone = new CalCoreBone(name);
  bone->setParentId(-1);
  bone->setCoreSkeleton(posed.core->getCoreSkeleton());
  const int id = posed.core->getCoreSkeleton()->addCoreBone(bone);
  posed.core->getCoreSkeleton()->mapCoreBoneName(id, name);
  CalAnimationPose pose(posed.model.get());
  ASSERT_TRUE(pose.setTranslation(name, CalVector(1e30f, -1e30f, 3)));
  std::string text;
  pose.writeText(text);
  // rfind with position 0 tests only the start of the text. The digits are the exact value of the
  // float nearest to 1e30.
  EXPECT_EQ(text.rfind("t \"" + name + "\" 1000000015047466219876688855040.000000 ", 0), 0u)
      << text.substr(0, 40);
  CalAnimationPose back(posed.model.get());
  back.readText(text);
  CalVector v;
  ASSERT_TRUE(back.getTranslation(name, v));
  // Exact equality is right even for these sizes, since the text gives every digit of the floats.
  EXPECT_EQ(v, CalVector(1e30f, -1e30f, 3));
}

}  // namespace
