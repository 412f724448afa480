/*
 * Checks the table that scripts fill through gCEnumAttributeType and native code reads through
 * attributeTypeEnum(). The fixture clears it before and after each test, because both names reach
 * the same table and it would carry entries over. A missing name reads as 0, so the log line is
 * what tells it from a stored 0.
 */
#include "zephrin/logic_fixture.h"

namespace zephrin::test {
namespace {

class LuaEnumTest : public LogicTest {
 protected:
  void SetUp() override {
    LogicTest::SetUp();
    attributeTypeEnum().clear();
  }
  void TearDown() override {
    attributeTypeEnum().clear();
    LogicTest::TearDown();
  }
};

std::string notFound(const std::string& member) {
  return "[LuaEnum::getEnum]: LuaEnum(ENUM_ATTRIBUTE_TYPE): enum(" + member + ") not find!";
}

TEST_F(LuaEnumTest, ScriptsFillTheAttributeTypesNativeCodeReads) {
  EXPECT_EQ(attributeTypeEnum().getEnum("HP"), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{notFound("HP")});
  log_.clear();
  ASSERT_TRUE(run(R"lua(
    gCEnumAttributeType:push('HP', 3)
    gCEnumAttributeType:push('hp', 9)
    gCEnumAttributeType:push('Zero', 0)
    gCEnumAttributeType:push('HP', -7))lua"));
  // Four pushes leave three entries: the second 'HP' replaces 3 with -7, while 'hp' is a key of
  // its own.
  EXPECT_EQ(attributeTypeEnum().size(), 3u);
  struct Case {
    const char* name;
    int32_t value;
    bool logs;
  };
  // 'Zero' returns 0 without a log line, unlike the three missing names.
  for (const Case& c : {Case{"HP", -7, false}, Case{"hp", 9, false}, Case{"Zero", 0, false},
                        Case{"Hp", 0, true}, Case{"HP ", 0, true}, Case{"", 0, true}}) {
    log_.clear();
    EXPECT_EQ(attributeTypeEnum().getEnum(c.name), c.value) << c.name;
    EXPECT_EQ(messages(),
              c.logs ? std::vector<std::string>{notFound(c.name)} : std::vector<std::string>{})
        << c.name;
  }
  ASSERT_TRUE(run("gCEnumAttributeType:clear()"));
  log_.clear();
  EXPECT_EQ(attributeTypeEnum().getEnum("hp"), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{notFound("hp")});
}

TEST_F(LuaEnumTest, ScriptsCannotMakeAnotherEnumeration) { EXPECT_FALSE(run("LuaEnum()")); }

}  // namespace
}  // namespace zephrin::test
