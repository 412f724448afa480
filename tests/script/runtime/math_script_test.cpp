// Script classes of the math value types against worked values.
#include <cmath>

#include "script/math_script.h"
#include "script_state_fixture.h"

namespace orvix::script {
namespace {

class MathScript : public test::ScriptState {
 protected:
  void SetUp() override {
    ScriptState::SetUp();
    regMathTypes(L);
  }
};

struct WorkedValue {
  const char* chunk;       // sets up local values
  const char* expression;  // a number read after the chunk ran
  double expected;
};

TEST_F(MathScript, WorkedValues) {
  const double halfPi = 1.5707963267948966;
  (void)halfPi;
  const WorkedValue cases[] = {
      {"m = Matrix44f() m:set(1, 2, 5)", "m:get(1, 2)", 5},
      {"m = Matrix44f()", "m:get(3, 3)", 1},
      {"m = Matrix44f() m:Zero()", "m:get(3, 3) + m:get(0, 0)", 0},
      {"m = Matrix44f() m:MakeTranslation(1, 2, 3)",
       "m:get(0, 3) * 100 + m:get(1, 3) * 10 + m:get(2, 3)", 123},
      {"m = Matrix44f() m:MakeScale(2, 3, 4)",
       "m:get(0, 0) * m:get(1, 1) * m:get(2, 2) * m:get(3, 3)", 24},
      {"v = Vector3f(1, 0, 0) v:Cross(Vector3f(0, 1, 0))", "v.x * 100 + v.y * 10 + v.z", 1},
      {"v = Vector4f(1, 2, 3, 4) v:Mul(2)", "v.x + v.y + v.z + v.w", 20},
      {"v = Vector4f(1, 2, 3, 4) v:Add(Vector4f(1, 1, 1, 1))", "v:get(3)", 5},
      {"v = Vector3f(3, 4, 0) r = v:Normalize()", "r", 5},
      {"v = Vector3f(3, 4, 0) v:Normalize()", "v.x", 0.6f},
      {"v = Vector3f(3, 4, 0) v:Normalize()", "v.y", 0.8f},
      {"v = Vector3f(0, 0, 0) r = v:Normalize()", "r + v.x + v.y + v.z", 0},
      {"v = Vector2f(6, 8) r = v:Normalize()", "r", 10},
      {"v = Vector2f(3, 4)", "v:LengthSquared()", 25},
      {"v = Vector3f(1, 2, 3)", "v:Dot(Vector3f(4, 5, 6))", 32},
      {"v = Vector3f(1, 2, 2)", "v:LengthSquared()", 9},
      {"q = Quaternionf()", "q.w", 1},
      {"q = Quaternionf(1, 2, 3, 4) q:set(2, 7)", "q.z", 7},
      {"q = Quaternionf(0, 0, 0, 1) q:PostMultiply(Quaternionf(1, 0, 0, 0))", "q.x", 1},
      {"q = Quaternionf(1, 0, 0, 0) q:PostMultiply(Quaternionf(0, 1, 0, 0))", "q.z", 1},
      {"q = Quaternionf(1, 0, 0, 0) q:PreMultiply(Quaternionf(0, 1, 0, 0))", "q.z", -1},
      {"i = Vector4i(1, 2, 3, 4) i:set(0, 9)", "i.x + i:get(3)", 13},
      {"i = Vector3i(1, 2, 3) c = Vector3i(i) i:Zero()", "c.z - i.z", 3},
      {"a = Vector3f(1, 2, 3) b = Vector3f() b:Assign(a) a.x = 10", "b.x", 1},
      {"m = Matrix33f() m:MakeScale(2, 3, 4)", "m:get(2, 2)", 4},
  };
  for (const WorkedValue& c : cases) {
    ASSERT_EQ(run(c.chunk), "") << c.chunk;
    EXPECT_NEAR(number(c.expression), c.expected, 1e-6) << c.chunk << " => " << c.expression;
  }
}

TEST_F(MathScript, RotationsTurnXIntoY) {
  const char* chunks[] = {
      "m = Matrix33f() m:MakeRotation(math.pi / 2, 0, 0, 1) "
      "x = m:get(0, 0) * 1 y = m:get(1, 0) z = m:get(2, 0)",
      "m = Matrix44f() m:MakeRotation(math.pi / 2, 0, 0, 1) "
      "x = m:get(0, 0) y = m:get(1, 0) z = m:get(2, 0)",
      "v = Vector3f(1, 0, 0) v:Rotate(Vector3f(0, 0, 1), math.pi / 2) x = v.x y = v.y z = v.z",
      // A longer axis turns the same way: the axis is normalised.
      "v = Vector3f(1, 0, 0) v:Rotate(Vector3f(0, 0, 3), math.pi / 2) x = v.x y = v.y z = v.z",
  };
  for (const char* chunk : chunks) {
    ASSERT_EQ(run(chunk), "") << chunk;
    EXPECT_NEAR(number("x"), 0, 1e-6) << chunk;
    EXPECT_NEAR(number("y"), 1, 1e-6) << chunk;
    EXPECT_NEAR(number("z"), 0, 1e-6) << chunk;
  }
}

TEST_F(MathScript, AxisAngleNormalisesTheAxis) {
  for (const char* chunk : {"q = Quaternionf() q:SetAxisAngle(Vector3f(0, 0, 2), math.pi)",
                            "q = Quaternionf(Vector3f(0, 0, 2), math.pi)"}) {
    ASSERT_EQ(run(chunk), "");
    EXPECT_NEAR(number("q.x"), 0, 1e-6);
    EXPECT_NEAR(number("q.y"), 0, 1e-6);
    EXPECT_NEAR(number("q.z"), 1, 1e-6);
    EXPECT_NEAR(number("q.w"), 0, 1e-6);
  }
  ASSERT_EQ(run("q = Quaternionf(1, 2, 3, 4) q:SetAxisAngle(Vector3f(0, 0, 0), 1)"), "");
  EXPECT_EQ(number("q.x + q.y + q.z"), 0);
  EXPECT_EQ(number("q.w"), 1);
}

TEST_F(MathScript, LookAtPlacesTheCamera) {
  ASSERT_EQ(run("m = Matrix44f() m:Zero() m:MakeLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0)"), "");
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 5, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) {
    std::string get = "m:get(" + std::to_string(i / 4) + ", " + std::to_string(i % 4) + ")";
    EXPECT_NEAR(number(get), expected[i], 1e-6) << get;
  }
}

TEST_F(MathScript, ProductsFollowTheColumnConvention) {
  // Post: value · other, so the scale acts first and the translation is kept.
  ASSERT_EQ(run("t = Matrix44f() t:MakeTranslation(1, 0, 0) s = Matrix44f() s:MakeScale(2, 2, 2) "
                "post = Matrix44f(t) post:PostMultiply(s) pre = Matrix44f(t) pre:PreMultiply(s)"),
            "");
  EXPECT_EQ(number("post:get(0, 3)"), 1);
  EXPECT_EQ(number("pre:get(0, 3)"), 2);
  EXPECT_EQ(number("post:get(0, 0)"), 2);
  // The copy constructor made its own value.
  EXPECT_EQ(number("t:get(0, 0)"), 1);
}

TEST_F(MathScript, IndicesOutsideTheValueRaiseErrors) {
  const char* chunks[] = {
      "Matrix44f():get(4, 0)", "Matrix44f():get(0, -1)",    "Matrix44f():set(0, 4, 1)",
      "Matrix33f():get(3, 0)", "Matrix33f():set(-1, 0, 1)", "Vector4f():get(4)",
      "Vector3f():get(3)",     "Vector3f():set(-1, 2)",     "Vector2f():get(2)",
      "Vector4i():set(4, 1)",  "Vector3i():get(3)",         "Quaternionf():get(4)",
  };
  for (const char* chunk : chunks) {
    std::string error = run(std::string("local _ = ") + chunk);
    if (error.empty()) error = run(chunk);
    EXPECT_NE(error.find("out of range"), std::string::npos) << chunk << ": " << error;
  }
  // The edges themselves are inside.
  EXPECT_EQ(run("local m = Matrix44f() m:set(3, 3, 2) local v = Vector2f() v:set(1, 1)"), "");
}

}  // namespace
}  // namespace orvix::script
