// Attribute values, accessors through the argument stack and the flat
// attribute functions.
#include "orvix/kernel/attrib_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <latch>
#include <limits>
#include <thread>

#include "object_fixture.h"
#include "orvix/kernel/argument_stack.h"

namespace {

using namespace orvix::kernel;
using orvix::test::AttribProbe;
using orvix::test::createProbe;
using orvix::test::destroyProbe;
using orvix::test::KernelObjects;
using orvix::test::ProbeChild;
using orvix::utils::AutoRef;

// The loop needs the codes from ATTRIB_INT to ATTRIB_OBJECT_ARRAY to be consecutive. The last
// block takes 1 and 24 as the nearest codes outside, so it covers 2 to 23, which is 22 codes. A
// code added after ATTRIB_OBJECT_ARRAY is not reached until the bound is moved.
TEST(AttribValue, SetTypeCreatesEachCodesDefault) {
  for (uint32_t code = ATTRIB_INT; code <= ATTRIB_OBJECT_ARRAY; ++code) {
    AttribValue value;
    value.setType(code);
    EXPECT_EQ(value.type(), code);
    // A scalar holds its one element from the start and an array starts with none, hence 1 or 0.
    // The argument pointer must exist for both, because an empty array still has to be passed to
    // an accessor.
    EXPECT_EQ(value.size(), IsAttribScalar(code) ? 1u : 0u) << code;
    EXPECT_NE(value.argumentPointer(), nullptr) << code;
    EXPECT_EQ(value, value) << "a value of code " << code << " equals itself";
  }
  AttribValue v;
  // One value goes through the codes in turn, so every step also shows that a change of code
  // replaces the old content with the new default.
  v.setType(ATTRIB_INT);
  EXPECT_EQ(*v.get<int32_t>(), 0);
  v.setType(ATTRIB_FLOAT);
  EXPECT_EQ(*v.get<float>(), 0.0f);
  v.setType(ATTRIB_STRING);
  EXPECT_EQ(*v.get<std::string>(), "");
  v.setType(ATTRIB_VEC3);
  // The default vector is (1, 0, 0) and not zero. The text reader starts from the same default, so
  // changing it here also changes how short vector texts load.
  EXPECT_EQ(v.get<AttribVec3>()->v[0], 1.0f);
  EXPECT_EQ(v.get<AttribVec3>()->v[1], 0.0f);
  v.setType(ATTRIB_MAT33);
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(v.get<AttribMat33>()->m[i], identity[i]);
  v.setType(ATTRIB_OBJECT);
  EXPECT_FALSE(*v.get<AutorefObject>());
  v.setType(ATTRIB_FLOAT_ARRAY);
  EXPECT_TRUE(v.get<std::vector<float>>()->empty());
  EXPECT_EQ(v.get<float>(), nullptr) << "an array is not its element";

  // 0 and 1 lie directly below the valid range, 24 directly above it and 1000 far outside.
  for (uint32_t code : {0u, 1u, 24u, 1000u}) {
    AttribValue none;
    none.setType(code);
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.argumentPointer(), nullptr);
    // This holds even for a value compared with itself, much as with NaN. Emptiness therefore has
    // to be tested through type(), never by comparing with AttribValue().
    EXPECT_NE(none, none) << "codes outside 2 to 23 equal nothing";
  }
}

TEST(AttribValue, EachConstructorGivesItsElementTypesCode) {
  struct Case {
    AttribValue value;
    uint32_t code;
    size_t size;
  };
  // The code follows the element type and not the content: the vector of AttribVec4 has no
  // elements and still gets its array code. The null pointer is cast to const char* to pick the
  // string constructor, which turns it into an empty text of size 1.
  const Case cases[] = {
      {AttribValue(), ATTRIB_NONE, 0},
      {AttribValue(int32_t{7}), ATTRIB_INT, 1},
      {AttribValue(7.5f), ATTRIB_FLOAT, 1},
      {AttribValue("text"), ATTRIB_STRING, 1},
      {AttribValue(static_cast<const char*>(nullptr)), ATTRIB_STRING, 1},
      {AttribValue(std::string("text")), ATTRIB_STRING, 1},
      {AttribValue(std::u16string(u"text")), ATTRIB_WSTRING, 1},
      {AttribValue(AttribVec2{}), ATTRIB_VEC2, 1},
      {AttribValue(AttribVec3{}), ATTRIB_VEC3, 1},
      {AttribValue(AttribVec4{}), ATTRIB_VEC4, 1},
      {AttribValue(AttribMat22{}), ATTRIB_MAT22, 1},
      {AttribValue(AttribMat33{}), ATTRIB_MAT33, 1},
      {AttribValue(AttribMat44{}), ATTRIB_MAT44, 1},
      {AttribValue(AutorefObject{}), ATTRIB_OBJECT, 1},
      {AttribValue(std::vector<int32_t>{1, 2, 3}), ATTRIB_INT_ARRAY, 3},
      {AttribValue(std::vector<float>{1, 2}), ATTRIB_FLOAT_ARRAY, 2},
      {AttribValue(std::vector<std::string>{"a"}), ATTRIB_STRING_ARRAY, 1},
      {AttribValue(std::vector<std::u16string>{u"a", u"b"}), ATTRIB_WSTRING_ARRAY, 2},
      {AttribValue(std::vector<AttribVec2>(4)), ATTRIB_VEC2_ARRAY, 4},
      {AttribValue(std::vector<AttribVec3>(1)), ATTRIB_VEC3_ARRAY, 1},
      {AttribValue(std::vector<AttribVec4>()), ATTRIB_VEC4_ARRAY, 0},
      {AttribValue(std::vector<AttribMat22>(2)), ATTRIB_MAT22_ARRAY, 2},
      {AttribValue(std::vector<AttribMat33>(3)), ATTRIB_MAT33_ARRAY, 3},
      {AttribValue(std::vector<AttribMat44>(1)), ATTRIB_MAT44_ARRAY, 1},
      {AttribValue(std::vector<AutorefObject>(2)), ATTRIB_OBJECT_ARRAY, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.type(), c.code);
    EXPECT_EQ(c.value.size(), c.size) << c.code;
    // The copy is checked for code and size alone; the contents are checked below for a few types.
    AttribValue copy(c.value);
    EXPECT_EQ(copy.type(), c.code);
    EXPECT_EQ(copy.size(), c.size) << c.code;
  }
  // get() is called on a temporary here, so its pointer is read within the same statement and must
  // not be kept beyond it.
  EXPECT_EQ(*AttribValue(int32_t{7}).get<int32_t>(), 7);
  EXPECT_EQ(*AttribValue("text").get<std::string>(), "text");
  EXPECT_EQ(*AttribValue(static_cast<const char*>(nullptr)).get<std::string>(), "");
  EXPECT_EQ(*AttribValue(std::u16string(u"w")).get<std::u16string>(), u"w");
  EXPECT_EQ(AttribValue(std::vector<float>{1, 2}).get<std::vector<float>>()->back(), 2.0f);

  AttribValue moved(std::vector<int32_t>{4, 5});
  AttribValue target(std::move(moved));
  EXPECT_EQ(target.size(), 2u);
  // Reading the source after the move is intended: it must report ATTRIB_NONE and not its old
  // array code with an empty array.
  EXPECT_EQ(moved.type(), ATTRIB_NONE) << "a moved-from value is empty";
  // Move assignment changes the code as well: the target goes from an array of two integers to a
  // single float.
  target = AttribValue(1.5f);
  EXPECT_EQ(*target.get<float>(), 1.5f);
}

TEST(AttribValue, SetTypeKeepsTheDataWhenTheCodeIsTheSame) {
  AttribValue value(int32_t{9});
  // Setting the code a value already has is not a reset. A caller who wants the default back has
  // to pass through another code or build a new value.
  value.setType(ATTRIB_INT);
  EXPECT_EQ(*value.get<int32_t>(), 9);
  // Nothing is converted: the integer 9 becomes the float default 0.0f, not 9.0f.
  value.setType(ATTRIB_FLOAT);
  EXPECT_EQ(*value.get<float>(), 0.0f);
}

TEST(AttribValue, Equality) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    AttribValue a, b;
    bool equal;
  };
  // Codes are compared before contents, so integer 3 differs from float 3.0f and two empty arrays
  // of different element types differ. Floats compare as numbers and not as bits: 0.0f equals
  // -0.0f, and one NaN component makes a whole vector unequal to its twin. Texts built from a
  // character pointer and from std::string share a code and can be equal.
  const Case cases[] = {
      {AttribValue(int32_t{3}), AttribValue(int32_t{3}), true},
      {AttribValue(int32_t{3}), AttribValue(3.0f), false},
      {AttribValue(nan), AttribValue(nan), false},
      {AttribValue(0.0f), AttribValue(-0.0f), true},
      {AttribValue("abc"), AttribValue(std::string("abc")), true},
      {AttribValue("abc"), AttribValue("abd"), false},
      {AttribValue(std::u16string(u"\u4e2d")), AttribValue(std::u16string(u"\u4e2d")), true},
      {AttribValue(AttribVec3{}), AttribValue(AttribVec3{}), true},
      {AttribValue(AttribVec3{{1, 2, nan}}), AttribValue(AttribVec3{{1, 2, nan}}), false},
      {AttribValue(AttribMat44{}), AttribValue(AttribMat44{}), true},
      {AttribValue(std::vector<int32_t>{1, 2}), AttribValue(std::vector<int32_t>{1, 2}), true},
      {AttribValue(std::vector<int32_t>{1, 2}), AttribValue(std::vector<int32_t>{1}), false},
      {AttribValue(std::vector<int32_t>{}), AttribValue(std::vector<float>{}), false},
      {AttribValue(), AttribValue(), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
    // Both operators are checked so that != stays the exact opposite of ==, for NaN and empty
    // values too.
    EXPECT_EQ(cases[i].a != cases[i].b, !cases[i].equal) << "case " << i;
  }
}

using AttribValues = KernelObjects;

TEST_F(AttribValues, ObjectReferencesAreCountedAndComparedByIdentity) {
  AutorefObject a = q5Kernel_CreateObject("ProbeChild");
  AutorefObject b = q5Kernel_CreateObject("ProbeChild");
  {
    // The local a accounts for the first reference, value for the second and copy for the third.
    AttribValue value(a);
    EXPECT_EQ(a->getRefCount(), 2);
    AttribValue copy(value);
    EXPECT_EQ(a->getRefCount(), 3);
    EXPECT_EQ(copy, value);
    EXPECT_NE(copy, AttribValue(b));
    // The vector passed in is a temporary whose references are gone when the statement ends. What
    // stays is the list's own: a occurs twice, so 3 + 2 gives 5.
    AttribValue list(std::vector<AutorefObject>{a, b, a});
    EXPECT_EQ(a->getRefCount(), 5) << "one reference per element";
    // clear() must release the elements at once and not wait for the destructor: a falls from 5
    // back to 3 while list is still in scope.
    list.clear();
    EXPECT_EQ(list.type(), ATTRIB_NONE);
    EXPECT_EQ(a->getRefCount(), 3);
    // Assigning over an object value must drop the reference it held, here from 3 to 2.
    copy = AttribValue(int32_t{1});
    EXPECT_EQ(a->getRefCount(), 2);
  }
  EXPECT_EQ(a->getRefCount(), 1);
}

TEST(ArgumentStack, PushGetAndPop) {
  ArgumentStack& stack = ArgumentStack::Instance();
  // The stack outlives a single test on this thread, so sizes are measured from the depth found at
  // the start.
  size_t base = stack.Size();
  q5Kernel_PushArg(10);
  q5Kernel_PushArg(20);
  q5Kernel_PushArg(30);
  // Depth counts down from the top: after 10, 20 and 30 are pushed, depth 0 is 30 and depth 2 is
  // 10.
  EXPECT_EQ(q5Kernel_GetArg(0), 30u);
  EXPECT_EQ(q5Kernel_GetArg(2), 10u);
  // A depth out of range answers 0, which a caller cannot tell from a pushed word of 0.
  EXPECT_EQ(q5Kernel_GetArg(-1), 0u);
  q5Kernel_PopArgs(1);
  EXPECT_EQ(q5Kernel_GetArg(0), 20u);
  // Counts of zero or less pop nothing, so two of the three words are still there.
  q5Kernel_PopArgs(0);
  q5Kernel_PopArgs(-3);
  EXPECT_EQ(stack.Size(), base + 2);
  q5Kernel_PopArgs(2);
  EXPECT_EQ(stack.Size(), base);
  // Popping more than was pushed is tried only when nothing lies below, since it would otherwise
  // remove words that this test did not push.
  if (base == 0) {
    EXPECT_EQ(q5Kernel_GetArg(0), 0u) << "depth beyond the stack";
    q5Kernel_PopArgs(5);  // stops at the empty stack
    EXPECT_EQ(stack.Size(), 0u);
  }
}

TEST_F(AttribValues, FlatFunctionsDescribeTheAttributesOfAClass) {
  // The class's own entries come first, q5Object's two last.
  EXPECT_STREQ(q5Kernel_GetAttribName("AttribProbe", 0), "Int");
  EXPECT_STREQ(q5Kernel_GetAttribName("AttribProbe", 1), "Float");
  const int32_t count = q5Kernel_GetAttribCount("AttribProbe");
  // The 25 are the class's own entries: one for each of the 22 codes, then Transient, Flag and
  // ReadOnly. The other 2 are inherited. An attribute added to AttribProbe changes this number and
  // possibly the names expected at its ends.
  EXPECT_EQ(count, 25 + 2);
  EXPECT_STREQ(q5Kernel_GetAttribName("AttribProbe", count - 3), "ReadOnly");
  EXPECT_STREQ(q5Kernel_GetAttribName("AttribProbe", count - 2), "ClassName");
  EXPECT_STREQ(q5Kernel_GetAttribName("AttribProbe", count - 1), "ObjectName");
  // The valid indices run from 0 to count - 1, and the first index past either end gives null.
  EXPECT_EQ(q5Kernel_GetAttribName("AttribProbe", count), nullptr);
  EXPECT_EQ(q5Kernel_GetAttribName("AttribProbe", -1), nullptr);

  struct Case {
    const char* name;
    uint32_t code;
    const char* typeName;
    bool persistent, hasDefault, readOnly;
  };
  // The type name is that of the element, so "Float" and "Floats" both say "float" and only the
  // code tells scalar from array. In this table the arrays are persistent without having a
  // default, and the two read-only attributes are not persistent.
  const Case cases[] = {
      {"ClassName", ATTRIB_STRING, "string", false, false, true},
      {"ObjectName", ATTRIB_STRING, "string", true, true, false},
      {"Int", ATTRIB_INT, "int", true, true, false},
      {"Float", ATTRIB_FLOAT, "float", true, true, false},
      {"Wide", ATTRIB_WSTRING, "wstring", true, true, false},
      {"Vec3", ATTRIB_VEC3, "vec3", true, true, false},
      {"Vec4", ATTRIB_VEC4, "vec4", true, true, false},
      {"Mat44", ATTRIB_MAT44, "mat44", true, true, false},
      {"Floats", ATTRIB_FLOAT_ARRAY, "float", true, false, false},
      {"Texts", ATTRIB_STRING_ARRAY, "string", true, false, false},
      {"Vec2s", ATTRIB_VEC2_ARRAY, "vec2", true, false, false},
      {"Vec3s", ATTRIB_VEC3_ARRAY, "vec3", true, false, false},
      {"Objects", ATTRIB_OBJECT_ARRAY, "object", true, false, false},
      {"Transient", ATTRIB_INT, "int", false, false, false},
      {"Flag", ATTRIB_INT, "int", true, true, false},
      {"ReadOnly", ATTRIB_INT, "int", false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(q5Kernel_GetAttribType("AttribProbe", c.name), c.code) << c.name;
    EXPECT_EQ(q5Kernel_IsAttribPersistent("AttribProbe", c.name), c.persistent) << c.name;
    EXPECT_EQ(q5Kernel_HasAttribDefault("AttribProbe", c.name), c.hasDefault) << c.name;
    AttribAccessorBase* accessor = q5Kernel_GetAttribAccessor("AttribProbe", c.name);
    // This check has to stop the test, because the next lines go through the pointer.
    ASSERT_NE(accessor, nullptr) << c.name;
    EXPECT_STREQ(accessor->typeName(), c.typeName) << c.name;
    EXPECT_EQ(accessor->isReadOnly(), c.readOnly) << c.name;
  }

  // An unknown attribute and an unknown class give the same answers, so callers cannot learn from
  // these functions which of the two was wrong.
  for (const char* cls : {"AttribProbe", "NoSuchClass"}) {
    EXPECT_EQ(q5Kernel_GetAttribType(cls, "Missing"), 0u);
    EXPECT_FALSE(q5Kernel_IsAttribPersistent(cls, "Missing"));
    EXPECT_FALSE(q5Kernel_HasAttribDefault(cls, "Missing"));
    EXPECT_EQ(q5Kernel_GetAttribAccessor(cls, "Missing"), nullptr);
    AttribValue value;
    EXPECT_FALSE(q5Kernel_GetAttribDefault(cls, "Missing", value));
  }
  EXPECT_EQ(q5Kernel_GetAttribCount("NoSuchClass"), 0);
  EXPECT_EQ(q5Kernel_GetAttribCount(nullptr), 0);
  EXPECT_EQ(q5Kernel_GetAttribName("NoSuchClass", 0), nullptr);
  EXPECT_EQ(q5Kernel_GetAttribAccessor("AttribProbe", nullptr), nullptr);
}

TEST_F(AttribValues, DefaultsComeFromTheAccessor) {
  AttribValue value;
  ASSERT_TRUE(q5Kernel_GetAttribDefault("AttribProbe", "Int", value));
  EXPECT_EQ(value, AttribValue(int32_t{7}));
  ASSERT_TRUE(q5Kernel_GetAttribDefault("AttribProbe", "Text", value));
  EXPECT_EQ(value, AttribValue("none"));
  // A false result does not mean that the value was left alone: it held a text before this call
  // and is a float array afterwards. Callers have to go by the result.
  EXPECT_FALSE(q5Kernel_GetAttribDefault("AttribProbe", "Floats", value)) << "no default";
  EXPECT_EQ(value.type(), ATTRIB_FLOAT_ARRAY) << "the value still takes the code";
  EXPECT_FALSE(q5Kernel_GetAttribDefault("AttribProbe", "Transient", value));
}

TEST(ArgumentStack, EachThreadHasItsOwnWords) {
  q5Kernel_PushArg(111);
  // Both start at 1 so that the zeros expected below must have been stored by the other thread.
  uintptr_t seenByOther = 1;
  size_t sizeOnOther = 1;
  std::thread other([&] {
    seenByOther = q5Kernel_GetArg(0);
    sizeOnOther = ArgumentStack::Instance().Size();
    // This word is left on the other thread's stack on purpose; the caller's top word must still
    // be 111.
    q5Kernel_PushArg(222);
  });
  // The join also makes the two results, written through references, visible to this thread.
  other.join();
  EXPECT_EQ(seenByOther, 0u);
  EXPECT_EQ(sizeOnOther, 0u);
  EXPECT_EQ(q5Kernel_GetArg(0), 111u);
  // Popping the word leaves this thread's stack as the test found it.
  q5Kernel_PopArgs(1);
}

TEST_F(AttribValues, GetAndSetThroughTheArgumentStack) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  // Gets and sets pass their arguments as words on this stack, so the depth must be the same after
  // the calls as before them.
  size_t depth = ArgumentStack::Instance().Size();

  EXPECT_TRUE(q5Kernel_SetObjectAttrib(probe.get(), "Int", AttribValue(int32_t{-12})));
  EXPECT_EQ(probe->Int_, -12);
  EXPECT_TRUE(
      q5Kernel_SetObjectAttrib(probe.get(), "Wide", AttribValue(std::u16string(u"\u4e2dA"))));
  EXPECT_EQ(probe->Wide_, u"\u4e2dA");
  std::vector<AttribVec3> points(2);
  // The second point becomes (1, 0, 5), because a new vector is (1, 0, 0). Two different elements
  // show that the order is kept.
  points[1].v[2] = 5.0f;
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(probe.get(), "Vec3s", AttribValue(points)));
  EXPECT_EQ(probe->Vec3s_, points);

  AttribValue value(1.0f);  // any code: the get gives it the accessor's
  EXPECT_TRUE(q5Kernel_GetObjectAttrib(probe.get(), "Vec3s", value));
  EXPECT_EQ(value, AttribValue(points));
  // The value still holds an array of vectors here, and the get has to turn it into a text.
  EXPECT_TRUE(q5Kernel_GetObjectAttrib(probe.get(), "ClassName", value));
  EXPECT_EQ(value, AttribValue("AttribProbe"));
  EXPECT_EQ(ArgumentStack::Instance().Size(), depth) << "every push was popped";
}

TEST_F(AttribValues, RefusedSetsLeaveTheObjectUnchanged) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  probe->Int_ = 4;
  // The code must match exactly: a float is neither rounded nor cut to fit an integer attribute.
  EXPECT_FALSE(q5Kernel_SetObjectAttrib(probe.get(), "Int", AttribValue(4.5f))) << "other code";
  EXPECT_FALSE(q5Kernel_SetObjectAttrib(probe.get(), "Int", AttribValue())) << "empty value";
  EXPECT_FALSE(q5Kernel_SetObjectAttrib(probe.get(), "Missing", AttribValue(int32_t{1})));
  EXPECT_FALSE(q5Kernel_SetObjectAttrib(nullptr, "Int", AttribValue(int32_t{1})));
  EXPECT_EQ(probe->Int_, 4);

  // A read-only attribute accepts the call and changes nothing.
  probe->Transient_ = 8;
  // True therefore says that the attribute exists and the code fits, not that the object has
  // changed.
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(probe.get(), "ReadOnly", AttribValue(int32_t{1})));
  EXPECT_EQ(probe->Transient_, 8);
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(probe.get(), "ClassName", AttribValue("Other")));
  EXPECT_STREQ(probe->GetClassName(), "AttribProbe");

  AttribValue value;
  EXPECT_FALSE(q5Kernel_GetObjectAttrib(probe.get(), "Missing", value));
  EXPECT_FALSE(q5Kernel_GetObjectAttrib(nullptr, "Int", value));
}

TEST_F(AttribValues, FlagsArePublishedAsIntegers) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(probe.get(), "Flag", AttribValue(int32_t{0})));
  EXPECT_FALSE(probe->flag_);
  // Any nonzero integer may set the flag, but it is stored as a bool: 5 goes in and 1 comes out.
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(probe.get(), "Flag", AttribValue(int32_t{5})));
  EXPECT_TRUE(probe->flag_);
  AttribValue value;
  EXPECT_TRUE(q5Kernel_GetObjectAttrib(probe.get(), "Flag", value));
  EXPECT_EQ(value, AttribValue(int32_t{1}));
}

TEST_F(AttribValues, TheObjectNameAttributeNamesThroughTheRegistry) {
  // The holder has to stay alive, since it is what keeps "$Held" taken.
  AutorefObject holder = q5Kernel_CreateObject("ProbeChild", "$Held");
  AutorefObject object = q5Kernel_CreateObject("AttribProbe");
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(object.get(), "ObjectName", AttribValue("$Mine")));
  EXPECT_EQ(q5Kernel_FindObject("$Mine"), object);
  // The setter has no way to report a refusal, so the set still returns true. The refused name
  // shows only in the last error, and the object keeps "$Mine".
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(object.get(), "ObjectName", AttribValue("$Held")));
  EXPECT_EQ(q5Kernel_GetLastError(), 1u);
  AttribValue name;
  EXPECT_TRUE(q5Kernel_GetObjectAttrib(object.get(), "ObjectName", name));
  EXPECT_EQ(name, AttribValue("$Mine"));
}

// A setter that itself sets attributes nests its words above the caller's.
class Mirror : public q5Object {
 public:
  class Mirror_ScriptInterface : public ScriptInterfaceTable {
   public:
    static Mirror_ScriptInterface& Instance() {
      // The static local is built once, on first use, and lives to the end of the program, so the
      // pointer given at registration stays valid.
      static Mirror_ScriptInterface instance;
      return instance;
    }

   private:
    // Naming the q5Object table as the parent is what adds the inherited attributes after "Value".
    Mirror_ScriptInterface() : ScriptInterfaceTable(&q5Object_ScriptInterface::Instance()) {
      add(std::make_unique<AttribAccessor<Mirror, int32_t>>("Value", "", &Mirror::setValue,
                                                            &Mirror::value));
    }
  };
  int32_t value() const { return value_; }
  // While the setter runs, the word at depth 1 is the address of the very integer that value
  // refers to. The nested set pushes its own words above and must pop every one of them, or
  // GetArg(1) would find another word. The check works because the setter receives a reference to
  // the caller's data; with a parameter passed by value the addresses would never match.
  void setValue(const int32_t& value) {
    value_ = value;
    if (target_) q5Kernel_SetObjectAttrib(target_.get(), "Int", AttribValue(value * 2));
    if (q5Kernel_GetArg(1) != reinterpret_cast<uintptr_t>(&value)) outerWordLost_ = true;
  }
  AutorefObject target_;
  // A setter returns nothing, so it records the failure here for the test to read. The flag is
  // never cleared again.
  bool outerWordLost_ = false;

 private:
  int32_t value_ = 0;
};

TEST_F(AttribValues, AccessorsMayNestAttributeCalls) {
  q5Kernel_RegisterObjectType("Mirror", &createProbe<Mirror>, &destroyProbe<Mirror>,
                              &Mirror::Mirror_ScriptInterface::Instance());
  AutoRef<Mirror> mirror(q5Kernel_CreateObject("Mirror"));
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  mirror->target_ = probe;
  // Setting 21 on the mirror runs setValue, which sets 42 on the probe before the outer call has
  // popped its words.
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(mirror.get(), "Value", AttribValue(int32_t{21})));
  EXPECT_EQ(mirror->value(), 21);
  EXPECT_EQ(probe->Int_, 42);
  EXPECT_FALSE(mirror->outerWordLost_);
  mirror->target_.reset();
}

// A setter that stops until it is let go and then names its object, which
// takes the factory's lock.
class Gate : public q5Object {
 public:
  class Gate_ScriptInterface : public ScriptInterfaceTable {
   public:
    static Gate_ScriptInterface& Instance() {
      static Gate_ScriptInterface instance;
      return instance;
    }

   private:
    Gate_ScriptInterface() : ScriptInterfaceTable(&q5Object_ScriptInterface::Instance()) {
      add(std::make_unique<AttribAccessor<Gate, int32_t>>("Pass", "", &Gate::pass, &Gate::passed));
    }
  };
  // The accessor is given a getter as well as a setter. Nothing is stored, so this one returns a
  // constant.
  int32_t passed() const { return 0; }
  // The order matters: the test is told first that the setter is running, then the setter blocks,
  // and only after the release does it ask for the factory's lock. A promise can be fulfilled
  // once, so "Pass" may be set once per object.
  void pass(const int32_t&) {
    entered.set_value();
    release.wait();
    SetObjectName("$Gate");
  }
  std::promise<void> entered;
  // It must be assigned before the setter runs, because waiting on a future without shared state
  // is undefined.
  std::shared_future<void> release;
};

// While one thread is inside a setter that needs the factory, a thread that
// holds the factory (as create and destroy functions do) can still get and
// set attributes: each thread passes its arguments on its own stack. With
// one stack under one lock for all threads the two would wait for each
// other for ever.
TEST_F(AttribValues, AttributeCallsDoNotWaitForOtherThreadsSetters) {
  q5Kernel_RegisterObjectType("Gate", &createProbe<Gate>, &destroyProbe<Gate>,
                              &Gate::Gate_ScriptInterface::Instance());
  AutoRef<Gate> gate(q5Kernel_CreateObject("Gate"));
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  std::promise<void> letGo;
  // Both futures are set up before the thread starts, so neither thread touches these members
  // while the other changes them.
  gate->release = letGo.get_future().share();
  std::future<void> entered = gate->entered.get_future();

  std::thread setter(
      [&] { q5Kernel_SetObjectAttrib(gate.get(), "Pass", AttribValue(int32_t{1})); });
  // From here on the other thread is inside pass(), with the words of its call still on its stack.
  entered.wait();
  {
    // The lock is taken before the setter is let go. In the other order the setter could name its
    // object first, and the two threads would never compete for the factory.
    ScopedLock factoryHeld(*factory_);
    letGo.set_value();
    // These calls have to finish while the other setter is either running or waiting for the lock
    // held here.
    EXPECT_TRUE(q5Kernel_SetObjectAttrib(probe.get(), "Int", AttribValue(int32_t{3})));
    AttribValue value;
    EXPECT_TRUE(q5Kernel_GetObjectAttrib(probe.get(), "Int", value));
    EXPECT_EQ(value, AttribValue(int32_t{3}));
  }
  // The join comes after the block on purpose: joining with the factory still held would wait for
  // a thread that needs that same lock.
  setter.join();
  EXPECT_STREQ(gate->GetObjectName(), "$Gate");
}

TEST_F(AttribValues, ThreadsSetAndGetAtTheSameTime) {
  constexpr int kThreads = 4;
  std::vector<AutorefObject> probes;
  // Every thread gets a probe of its own, so what the threads share is the attribute machinery and
  // not an object.
  for (int i = 0; i < kThreads; ++i) probes.push_back(q5Kernel_CreateObject("AttribProbe"));
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  std::latch started(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // The latch lets no thread begin before all four are ready, so that their loops overlap.
      started.arrive_and_wait();
      for (int32_t n = 0; n < 500; ++n) {
        // With n below 500 no two threads ever write the same text: thread 2 at step 7 writes
        // "2007". An argument taken from another thread's call would therefore show as a mismatch.
        q5Kernel_SetObjectAttrib(probes[t].get(), "Text",
                                 AttribValue(std::to_string(t * 1000 + n)));
        AttribValue value;
        q5Kernel_GetObjectAttrib(probes[t].get(), "Text", value);
        if (value != AttribValue(std::to_string(t * 1000 + n))) mismatches.fetch_add(1);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
