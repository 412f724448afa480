// Engine objects seen from scripts: creation by class name, counted
// references, attributes by name and the most-derived class of an object.
#include <luabind/class_info.hpp>

#include "script/kernel_script.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "script_state_fixture.h"
#include "support/attrib_probe.h"
#include "support/capture_appender.h"
#include "support/non_finite_cases.h"

namespace orvix::script {
namespace {

class ObjectScript : public test::ScriptState {
 protected:
  void SetUp() override {
    ScriptState::SetUp();
    test::RegisterProbeClasses();
    regMathTypes(L);
    regObjectScript(L);
    luabind::bind_class_info(L);
    luabind::module(L)[luabind::class_<test::AttribProbe, kernel::q5Object>("AttribProbe")];
    ASSERT_EQ(run("ref = CreateObject('AttribProbe', '') obj = ref.pointer"), "");
  }
  void beforeClose() override { ASSERT_EQ(run("ref = nil obj = nil collectgarbage()"), ""); }
  test::CaptureAppender log;
};

TEST_F(ObjectScript, CreatedObjectAndItsReference) {
  EXPECT_EQ(text("obj.class"), "AttribProbe");
  EXPECT_EQ(text("obj.name"), "");
  EXPECT_EQ(number("obj.reference"), 1);
  EXPECT_GT(number("obj.ptr"), 0);
  // The object shows under its most-derived registered class.
  EXPECT_EQ(text("class_info(obj).name"), "AttribProbe");
  // An unknown class gives an empty reference.
  EXPECT_EQ(text("CreateObject('NoSuchClass', 'x').pointer"), "nil");
  EXPECT_EQ(text("AutorefObject().pointer"), "nil");
}

TEST_F(ObjectScript, PointerWritesMoveTheReference) {
  ASSERT_EQ(run("other = AutorefObject() other.pointer = obj"), "");
  EXPECT_EQ(number("obj.reference"), 2);
  // The same object again changes nothing.
  ASSERT_EQ(run("other.pointer = obj"), "");
  EXPECT_EQ(number("obj.reference"), 2);
  ASSERT_EQ(run("second = CreateObject('AttribProbe', '') other.pointer = second.pointer"), "");
  EXPECT_EQ(number("obj.reference"), 1);
  EXPECT_EQ(number("second.pointer.reference"), 2);
  ASSERT_EQ(run("other:SetEmpty()"), "");
  EXPECT_EQ(text("other.pointer"), "nil");
  EXPECT_EQ(number("second.pointer.reference"), 1);
  ASSERT_EQ(run("other:SetEmpty() other = nil second = nil collectgarbage()"), "");
}

TEST_F(ObjectScript, AttributesByName) {
  const std::pair<const char*, const char*> cases[] = {
      {"obj:SetAttrInt('Int', 42) r = obj:GetAttr('Int')", "42"},
      {"obj:SetAttrFloat('Float', 2.5) r = obj:GetAttr('Float')", "2.5"},
      {"obj:SetAttrStr('Text', 'hello') r = obj:GetAttrStr('Text')", "hello"},
      {"obj:SetAttrStr('Int', '12abc') r = obj:GetAttr('Int')", "12"},
      {"obj:SetAttrStr('Float', '0.25') r = obj:GetAttr('Float')", "0.25"},
      {"obj:SetAttrStr('Vec3', '1.5,2,3') local v = obj:GetAttrVec3('Vec3') r = v.x .. ' ' .. v.y "
       ".. ' ' .. v.z",
       "1.5 2 3"},
      {"obj:SetAttrStr('Vec4', '1,2,3,4') local v = obj:GetAttrVec4('Vec4') r = v.x + v.y + v.z + "
       "v.w",
       "10"},
      {"obj:SetAttrStr('Wide', '6869') r = obj:GetAttrStr('Wide')", "nil"},
      {"obj:SetAttrVec3('Vec3', Vector3f(4, 5, 6)) r = obj:GetAttrVec3('Vec3').z", "6"},
      {"obj:SetAttrVec4('Vec4', Vector4f(4, 5, 6, 7)) r = obj:GetAttrVec4('Vec4').w", "7"},
      {"local m = Matrix44f() m:MakeTranslation(1, 2, 3) obj:SetAttrMat44('Mat44', m) "
       "r = obj:GetAttrMat44('Mat44'):get(1, 3)",
       "2"},
      // Reads of another type or of a missing attribute.
      {"r = obj:GetAttrStr('Int')", "nil"},
      {"r = obj:GetAttr('Text')", "0"},
      {"r = obj:GetAttr('Missing')", "0"},
      {"r = obj:GetAttrVec3('Text').x", "1"},
      {"r = obj:GetAttrVec4('Missing').x", "1"},
      {"r = obj:GetAttrMat44('Int'):get(2, 2) .. obj:GetAttrMat44('Int'):get(0, 3)", "10"},
      // A write of the wrong type leaves the attribute as it was.
      {"obj:SetAttrInt('Int', 5) obj:SetAttrFloat('Int', 9.5) r = obj:GetAttr('Int')", "5"},
  };
  for (const auto& [chunk, expected] : cases) {
    ASSERT_EQ(run(chunk), "") << chunk;
    EXPECT_EQ(text("r"), expected) << chunk;
  }
}

TEST_F(ObjectScript, TextWritesWithoutAConversionAreLogged) {
  ASSERT_EQ(run("local m = Matrix44f() m:MakeScale(2, 2, 2) obj:SetAttrMat44('Mat44', m)"), "");
  for (const char* attribute : {"Mat33", "Mat44", "Ints", "Object"}) {
    log.clear();
    ASSERT_EQ(run(std::string("obj:SetAttrStr('") + attribute + "', '1,2,3')"), "");
    EXPECT_TRUE(log.contains("[luaSetAttribute] not support yet.\r\n")) << attribute;
  }
  EXPECT_EQ(number("obj:GetAttrMat44('Mat44'):get(0, 0)"), 2);
  // No such attribute: nothing and no line.
  log.clear();
  ASSERT_EQ(run("obj:SetAttrStr('Missing', '1')"), "");
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(luaSetAttribute(nullptr, "Int", "1"));
}

// A script's text that holds no finite number leaves the attribute as it
// was, with one Error line, in each of the number forms.
TEST_F(ObjectScript, TextWritesOfNumbersThatAreNotFiniteAreRefused) {
  ASSERT_EQ(run("obj:SetAttrFloat('Float', 2.5) obj:SetAttrVec3('Vec3', Vector3f(4, 5, 6)) "
                "obj:SetAttrVec4('Vec4', Vector4f(4, 5, 6, 7))"),
            "");
  for (const char* bad : test::kNonFiniteTexts) {
    for (const std::string& write : {std::string("obj:SetAttrStr('Float', '") + bad + "')",
                                     std::string("obj:SetAttrStr('Vec3', '1,") + bad + ",3')",
                                     std::string("obj:SetAttrStr('Vec4', '1,2,3,") + bad + "')"}) {
      log.clear();
      ASSERT_EQ(run(write), "") << write;
      ASSERT_EQ(log.errorMessages().size(), 1u) << write;
      EXPECT_EQ(log.errorMessages()[0].rfind("[luaSetAttribute] refused (", 0), 0u) << write;
    }
    EXPECT_EQ(number("obj:GetAttr('Float')"), 2.5) << bad;
    EXPECT_EQ(number("obj:GetAttrVec3('Vec3').y"), 5) << bad;
    EXPECT_EQ(number("obj:GetAttrVec4('Vec4').w"), 7) << bad;
  }
}

// The number setters refuse a value that is no finite number as the text
// path does: one Error line each, the attribute as it was.
TEST_F(ObjectScript, NumberWritesThatAreNotFiniteAreRefused) {
  ASSERT_EQ(run("obj:SetAttrFloat('Float', 2.5) obj:SetAttrVec3('Vec3', Vector3f(4, 5, 6)) "
                "obj:SetAttrVec4('Vec4', Vector4f(4, 5, 6, 7))"),
            "");
  const std::pair<const char*, const char*> writes[] = {
      {"obj:SetAttrFloat('Float', bad)", "[SetAttrFloat] refused ("},
      {"obj:SetAttrVec3('Vec3', Vector3f(bad, 0, 0))", "[SetAttrVec3] refused ("},
      {"obj:SetAttrVec3('Vec3', Vector3f(0, 0, bad))", "[SetAttrVec3] refused ("},
      {"obj:SetAttrVec4('Vec4', Vector4f(bad, 0, 0, 0))", "[SetAttrVec4] refused ("},
      {"obj:SetAttrVec4('Vec4', Vector4f(0, 0, 0, bad))", "[SetAttrVec4] refused ("},
  };
  for (const char* bad : test::kNonFiniteTexts) {
    lua_pushnumber(L, test::NonFiniteValue(bad));
    lua_setglobal(L, "bad");
    for (const auto& [write, line] : writes) {
      log.clear();
      ASSERT_EQ(run(write), "") << write << " " << bad;
      ASSERT_EQ(log.errorMessages().size(), 1u) << write << " " << bad;
      EXPECT_EQ(log.errorMessages()[0].rfind(line, 0), 0u) << write << " " << bad;
    }
    EXPECT_EQ(number("obj:GetAttr('Float')"), 2.5) << bad;
    EXPECT_EQ(text("obj:GetAttrVec3('Vec3').x .. obj:GetAttrVec3('Vec3').z"), "46") << bad;
    EXPECT_EQ(text("obj:GetAttrVec4('Vec4').x .. obj:GetAttrVec4('Vec4').w"), "47") << bad;
  }
  ASSERT_EQ(run("bad = nil"), "");
}

}  // namespace
}  // namespace orvix::script
