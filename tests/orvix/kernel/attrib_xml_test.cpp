// Saving and loading attributes through XML elements, and the text forms.
#include "orvix/kernel/attrib_text.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "object_fixture.h"
#include "support/capture_appender.h"
#include "support/non_finite_cases.h"

namespace {

using namespace orvix::kernel;
using orvix::test::AttribProbe;
using orvix::test::CaptureAppender;
using orvix::test::KernelObjects;
using orvix::test::ProbeChild;
using orvix::utils::AutoRef;

using AttribXml = KernelObjects;

// The element as text, for messages and exact checks.
std::string Print(const TiXmlElement& element) {
  // Without indent and line breaks the element prints on one line, so tests can compare it with a
  // literal.
  TiXmlPrinter printer;
  printer.SetIndent("");
  printer.SetLineBreak("");
  element.Accept(&printer);
  return printer.Str();
}

// The document owns its nodes and deletes them at the end of this function, so the caller gets a
// clone of the root. Text that does not parse, or has no root element, gives null.
std::unique_ptr<TiXmlElement> Parse(const char* xml) {
  TiXmlDocument document;
  document.Parse(xml);
  if (document.Error() || document.RootElement() == nullptr) return nullptr;
  return std::unique_ptr<TiXmlElement>(static_cast<TiXmlElement*>(document.RootElement()->Clone()));
}

AutoRef<ProbeChild> Child(int32_t level) {
  AutoRef<ProbeChild> child(q5Kernel_CreateObject("ProbeChild"));
  child->setLevel(level);
  return child;
}

AttribMat44 Counting44() {
  AttribMat44 m;
  // The elements run from -3.0 to 4.5 in steps of 0.5. All differ and all are exact floats, so a
  // swapped or transposed element cannot go unnoticed.
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(i) * 0.5f - 3.0f;
  return m;
}

// Every persistent code with a value unlike its default, as set on a probe.
void FillEveryCode(AttribProbe& p) {
  p.Int_ = -123456;
  p.Float_ = 2.5f;
  // The text mixes a two-byte UTF-8 character with characters that XML has to escape.
  p.Text_ = "caf\xc3\xa9 & <tags> \"quoted\"";
  // The units above 0xFF, one of them beyond the 16-bit range and thus a surrogate pair, force the
  // four-digit form of wide texts.
  p.Wide_ = u"A\u00ff\u4e2d\U0001F600";
  p.Vec2_ = AttribVec2{{-1.5f, 2.25f}};
  p.Vec3_ = AttribVec3{{0.0f, 1024.125f, -7.0f}};
  p.Vec4_ = AttribVec4{{1.0f, 2.0f, 3.0f, 4.0f}};
  // Elements that are not set keep the identity, so the saved matrix differs from its default in
  // one place.
  p.Mat22_.m[1] = 0.75f;
  p.Mat33_.m[5] = -2.0f;
  p.Mat44_ = Counting44();
  p.Mat44_.m[7] = 1.0e-30f;  // the hexadecimal form keeps every bit
  p.Object_ = Child(5);
  p.Ints_ = {0, -1, 2147483647};
  p.Floats_ = {0.5f, -8.0f};
  p.Texts_ = {"", "two words"};
  p.Wides_ = {u"AB", u"\u0416", u""};
  p.Vec2s_ = {AttribVec2{{3.0f, 4.0f}}};
  p.Vec3s_ = {AttribVec3{}, AttribVec3{{9.0f, 8.0f, 7.0f}}};
  p.Vec4s_ = {AttribVec4{{0.0f, 0.0f, 0.0f, 0.5f}}};
  p.Mat22s_ = {AttribMat22{}};
  p.Mat33s_ = {AttribMat33{}, AttribMat33{}};
  p.Mat33s_[1].m[0] = 4.0f;
  p.Mat44s_ = {Counting44()};
  p.Objects_ = {Child(1), Child(2)};
  p.flag_ = false;
}

// Objects compare by identity, so loaded objects are compared by class and
// level instead.
void ExpectSameObject(const AutorefObject& loaded, const AutorefObject& saved) {
  // The ASSERT checks below leave this helper only; the calling test goes on with its next
  // attribute.
  auto* a = dynamic_cast<ProbeChild*>(loaded.get());
  auto* b = dynamic_cast<ProbeChild*>(saved.get());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b) << "loading makes a new object";
  EXPECT_EQ(a->level(), b->level());
}

TEST_F(AttribXml, EveryTypeCodeRoundTrips) {
  AutoRef<AttribProbe> saved(q5Kernel_CreateObject("AttribProbe", "$Saved"));
  FillEveryCode(*saved);
  TiXmlElement element("Probe");
  // The name is written twice, as "name" and as the persistent attribute "ObjectName".
  ASSERT_TRUE(saved->saveAttribute(&element));
  EXPECT_STREQ(element.Attribute("class"), "AttribProbe");
  EXPECT_STREQ(element.Attribute("name"), "$Saved");
  EXPECT_STREQ(element.Attribute("ObjectName"), "$Saved");
  EXPECT_EQ(element.Attribute("Transient"), nullptr) << "not persistent";

  AutoRef<AttribProbe> loaded(q5Kernel_CreateObject("AttribProbe"));
  // The load succeeds although it tries to give the second object a name that is in use: the
  // refusal appears in the last error and not in the result.
  ASSERT_TRUE(loaded->loadAttribute(&element)) << Print(element);
  EXPECT_EQ(q5Kernel_GetLastError(), 1u) << "the name is held by the saved object";

  const int32_t count = q5Kernel_GetAttribCount("AttribProbe");
  int compared = 0;
  for (int32_t i = 0; i < count; ++i) {
    const char* name = q5Kernel_GetAttribName("AttribProbe", i);
    // ObjectName is left out because two living objects cannot both be "$Saved". Going by index
    // and name brings a new persistent attribute into the comparison without a change to the loop.
    if (!q5Kernel_IsAttribPersistent("AttribProbe", name) || std::strcmp(name, "ObjectName") == 0)
      continue;
    AttribValue before, after;
    ASSERT_TRUE(q5Kernel_GetObjectAttrib(saved.get(), name, before));
    ASSERT_TRUE(q5Kernel_GetObjectAttrib(loaded.get(), name, after));
    ++compared;
    if (before.type() == ATTRIB_OBJECT) {
      ExpectSameObject(*after.get<AutorefObject>(), *before.get<AutorefObject>());
    } else if (before.type() == ATTRIB_OBJECT_ARRAY) {
      const auto& a = *after.get<std::vector<AutorefObject>>();
      const auto& b = *before.get<std::vector<AutorefObject>>();
      ASSERT_EQ(a.size(), b.size());
      for (size_t k = 0; k < a.size(); ++k) ExpectSameObject(a[k], b[k]);
    } else {
      EXPECT_EQ(after, before) << name << " in " << Print(element);
    }
  }
  // The count shows that the loop did not skip what it should compare. Of the 27 attributes,
  // ClassName, ObjectName, Transient and ReadOnly are left out. A new persistent attribute has to
  // be added to this number.
  EXPECT_EQ(compared, 23) << "22 codes plus the flag";
}

TEST_F(AttribXml, DefaultsAreNotWritten) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  TiXmlElement element("Probe");
  ASSERT_TRUE(probe->saveAttribute(&element));
  // An object without a name gets no "name" either, so the class is all that is left.
  EXPECT_EQ(Print(element), "<Probe class=\"AttribProbe\" />");

  probe->Float_ = 2.5f;
  // One changed component is enough to write the whole vector, the two default components
  // included.
  probe->Vec3_.v[2] = 1.0f;
  // A second element is used so that nothing from the first save can be mistaken for output of
  // this one.
  TiXmlElement changed("Probe");
  probe->saveAttribute(&changed);
  EXPECT_STREQ(changed.Attribute("Float"), "2.500000");
  EXPECT_STREQ(changed.Attribute("Vec3"), "1.000000, 0.000000, 1.000000");
  EXPECT_EQ(changed.Attribute("Int"), nullptr);
}

TEST_F(AttribXml, ScalarTextForms) {
  AttribMat22 m22;
  m22.m[1] = 0.5f;
  struct Case {
    AttribValue value;
    const char* text;
  };
  // The floats are exact in six decimals, so the text reads back to the same value; that does not
  // hold for every float. Matrix elements are written in memory order, which puts the 0.5 of m[1]
  // second.
  const Case cases[] = {
      {AttribValue(int32_t{-42}), "-42"},
      {AttribValue(2.5f), "2.500000"},
      {AttribValue(-0.125f), "-0.125000"},
      {AttribValue("a b"), "a b"},
      {AttribValue(std::u16string(u"AB")), "4142"},
      {AttribValue(AttribVec2{{1.0f, 2.0f}}), "1.000000, 2.000000"},
      {AttribValue(AttribVec4{}), "1.000000, 0.000000, 0.000000, 0.000000"},
      {AttribValue(m22), "1.000000, 0.500000, 0.000000, 1.000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttribScalarToText(c.value), c.text);
    AttribValue back;
    // The text does not say what it is, so the code has to be set first: "4142" would read as a
    // number into an integer and as "AB" into a wide text.
    back.setType(c.value.type());
    EXPECT_TRUE(AttribScalarFromText(c.text, back)) << c.text;
    EXPECT_EQ(back, c.value) << c.text;
  }
  // Neither an empty value nor an array has a scalar text, and both give an empty string.
  EXPECT_EQ(AttribScalarToText(AttribValue()), "");
  EXPECT_EQ(AttribScalarToText(AttribValue(std::vector<int32_t>{1})), "");
}

TEST_F(AttribXml, NumbersReadFromTheirLeadingCharacters) {
  struct IntCase {
    const char* text;
    int32_t value;
  };
  // Reading stops at the first character that cannot belong to an integer, so "3.9" gives 3.
  // Numbers beyond the range end at the nearest limit instead of wrapping round. The lowest
  // integer is spelled as a difference because 2147483648 does not fit an int.
  const IntCase ints[] = {{"12abc", 12},
                          {"abc", 0},
                          {"", 0},
                          {" -5", -5},
                          {"+9", 9},
                          {"3.9", 3},
                          {"99999999999", 2147483647},
                          {"-99999999999", -2147483647 - 1}};
  for (const IntCase& c : ints) {
    // The 77 shows that text without digits still overwrites the value: "abc" gives 0 and does not
    // count as unreadable.
    AttribValue value(int32_t{77});
    EXPECT_TRUE(AttribScalarFromText(c.text, value));
    EXPECT_EQ(*value.get<int32_t>(), c.value) << c.text;
  }
  struct FloatCase {
    const char* text;
    float value;
  };
  const FloatCase floats[] = {{"2.5", 2.5f}, {" 1e2x", 100.0f}, {"no", 0.0f}, {"+0.5", 0.5f}};
  for (const FloatCase& c : floats) {
    AttribValue value(9.0f);
    EXPECT_TRUE(AttribScalarFromText(c.text, value));
    EXPECT_EQ(*value.get<float>(), c.value) << c.text;
  }
  struct VecCase {
    const char* text;
    AttribVec3 value;
  };
  // Components are read up to the first one that is not a number, and the rest are 0: "4, x, 6"
  // gives (4, 0, 0), and the 6 is never reached. Numbers past the third are ignored.
  const VecCase vectors[] = {
      {"1,2,3", AttribVec3{{1, 2, 3}}},   {"1 , 2 ,3", AttribVec3{{1, 2, 3}}},
      {"2.5", AttribVec3{{2.5f, 0, 0}}},  {"", AttribVec3{{1, 0, 0}}},
      {"4, x, 6", AttribVec3{{4, 0, 0}}}, {"1,2,3,4,5", AttribVec3{{1, 2, 3}}},
  };
  for (const VecCase& c : vectors) {
    // None of the sevens may survive, since a short text is not merged with the current vector.
    AttribValue value(AttribVec3{{7, 7, 7}});
    EXPECT_TRUE(AttribScalarFromText(c.text, value));
    EXPECT_EQ(*value.get<AttribVec3>(), c.value) << c.text;
  }
  AttribValue matrix(AttribMat33{});
  // The 5 must be gone afterwards: the two numbers are laid over the default matrix and not over
  // the current one.
  matrix.get<AttribMat33>()->m[8] = 5.0f;
  EXPECT_TRUE(AttribScalarFromText("2, 3", matrix));
  const float expected[9] = {2, 3, 0, 0, 1, 0, 0, 0, 1};  // over the identity
  for (int i = 0; i < 9; ++i) EXPECT_EQ(matrix.get<AttribMat33>()->m[i], expected[i]) << i;
}

TEST_F(AttribXml, Matrix44IsTheTransposeInLittleEndianHex) {
  const std::string identity = AttribScalarToText(AttribValue(AttribMat44{}));
  // Sixteen floats of four bytes, two digits to a byte, make 128 digits.
  ASSERT_EQ(identity.size(), 128u);
  // 1.0f has the bits 3f800000, and with the lowest byte first that is 0000803f.
  EXPECT_EQ(identity.substr(0, 8), "0000803f");
  // Four zero elements of eight digits each lie between the first two ones of the diagonal, so the
  // next one starts at digit 40.
  EXPECT_EQ(identity.substr(8, 32), std::string(32, '0'));
  EXPECT_EQ(identity.substr(40, 8), "0000803f") << "element (1,1)";

  AttribMat44 m;
  m.m[1] = 2.0f;  // memory index 1 lands at index 4 of the transpose
  const std::string text = AttribScalarToText(AttribValue(m));
  // Index 1 starts at digit 8 and index 4 at digit 32. Without the transpose the 2.0f, bits
  // 40000000, would stand at digit 8.
  EXPECT_EQ(text.substr(8, 8), "00000000");
  EXPECT_EQ(text.substr(32, 8), "00000040");

  AttribValue back;
  back.setType(ATTRIB_MAT44);
  ASSERT_TRUE(AttribScalarFromText(text.c_str(), back));
  EXPECT_EQ(back, AttribValue(m));
  ASSERT_TRUE(AttribScalarFromText(identity.c_str(), back));
  EXPECT_EQ(back, AttribValue(AttribMat44{}));

  std::string upper = identity;
  upper[6] = 'F';
  // Only a text of exactly 128 digits is read: one digit fewer or one more is refused. Vectors and
  // the smaller matrices, by contrast, accept short texts.
  for (const std::string& bad :
       {identity.substr(0, 127), identity + "0", upper, std::string(128, 'g'), std::string()}) {
    AttribValue value(m);
    EXPECT_FALSE(AttribScalarFromText(bad.c_str(), value)) << bad;
    EXPECT_EQ(value, AttribValue(m)) << "unchanged";
  }
}

// A number that no float holds would spread through every matrix and clock
// that reads the attribute: the text is unreadable, the value stays, in
// every float form, the hexadecimal bits of a matrix included.
TEST_F(AttribXml, NumbersThatNoFloatHoldsAreRefused) {
  std::vector<std::string> bad(orvix::test::kNonFiniteTexts.begin(),
                               orvix::test::kNonFiniteTexts.end());
  // A double holds this number, so the range has to be checked against float: the largest float is
  // about 3.4028e38.
  bad.push_back("3.5e38");   // finite, but beyond the float range
  bad.push_back("1e99999");  // beyond a double as well
  const AttribMat44 counting = Counting44();
  for (const std::string& number : bad) {
    struct Case {
      AttribValue value;
      std::string text;
    };
    // The bad number stands alone, after a blank and a sign, and at the start, middle and end of a
    // list. In the "1, …, 3" case the 1 has already been read when the bad number is met, so the
    // numbers must be complete before any is stored.
    const Case cases[] = {
        {AttribValue(9.0f), number},
        {AttribValue(9.0f), " +" + number},
        {AttribValue(AttribVec3{{7, 7, 7}}), "1, " + number + ", 3"},
        {AttribValue(AttribVec4{{7, 7, 7, 7}}), number},
        {AttribValue(AttribMat33{}), "2, 3, " + number},
    };
    for (const Case& c : cases) {
      AttribValue value = c.value;
      EXPECT_FALSE(AttribScalarFromText(c.text.c_str(), value)) << c.text;
      EXPECT_EQ(value, c.value) << c.text << ": the value stays";
    }
  }
  for (const float odd : {orvix::test::NonFiniteValue("nan"), orvix::test::NonFiniteValue("inf"),
                          orvix::test::NonFiniteValue("-inf")}) {
    AttribMat44 m = counting;
    m.m[6] = odd;
    // Writing does not refuse such a matrix; its bits go into the text as they are, and the
    // refusal comes when the text is read.
    std::string text = AttribScalarToText(AttribValue(m));
    AttribValue value(counting);
    // The target now differs from the matrix behind the text in element 0, with 4.0 against -3.0.
    // A reader that stored the good elements before meeting the bad one would be caught.
    value.get<AttribMat44>()->m[0] = 4.0f;
    const AttribValue before = value;
    EXPECT_FALSE(AttribScalarFromText(text.c_str(), value)) << text;
    EXPECT_EQ(value, before);
  }
  // Tiny numbers are numbers: they read as the float nearest to them.
  struct Near {
    const char* text;
    float value;
  };
  // The smallest positive float is about 1.4e-45, so the first two round to zero, each keeping its
  // sign. The third is just inside the upper limit.
  for (const Near& c : {Near{"1e-50", 0.0f}, Near{"-1e-300", -0.0f}, Near{"3.4e38", 3.4e38f}}) {
    AttribValue value(9.0f);
    EXPECT_TRUE(AttribScalarFromText(c.text, value)) << c.text;
    // The bits are compared because == treats 0.0f and -0.0f as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(*value.get<float>()), std::bit_cast<uint32_t>(c.value))
        << c.text;
  }
}

// Through a load: one Error line per refused attribute, the object keeps
// its values, the other attributes load, and the load reports the fault.
TEST_F(AttribXml, ALoadKeepsTheAttributesWhoseNumbersAreRefused) {
  for (const char* number : orvix::test::kNonFiniteTexts) {
    AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
    // These starting values differ from the defaults and from the numbers in the element, so a
    // reset or a partial load would show.
    probe->Float_ = 2.5f;
    probe->Vec3_ = AttribVec3{{1, 2, 3}};
    probe->Floats_ = {0.5f};
    CaptureAppender capture(LOG_ERROR);
    // Three attributes carry the bad number, in a scalar, in the last component of a vector and in
    // the second item of an array. Int is in order and has to load all the same.
    const std::string xml = std::string("<P Float='") + number + "' Vec3='4, 5, " + number +
                            "' Int='5'><Floats value='1'/><Floats value='" + number + "'/></P>";
    auto element = Parse(xml.c_str());
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(probe->loadAttribute(element.get())) << number;
    EXPECT_EQ(probe->Float_, 2.5f) << number;
    EXPECT_EQ(probe->Vec3_, (AttribVec3{{1, 2, 3}})) << number;
    // The first item, 1, could be read but is not kept: an array is replaced as a whole or not at
    // all.
    EXPECT_EQ(probe->Floats_, std::vector<float>{0.5f}) << number;
    EXPECT_EQ(probe->Int_, 5) << number;
    // There is one line for each of Float, Vec3 and Floats. The array logs once, although it has
    // two children.
    EXPECT_EQ(capture.lines().size(), 3u) << number;
    for (const char* name : {"Float", "Vec3", "Floats"})
      EXPECT_TRUE(
          capture.contains(std::string("[q5Object::loadAttribute] the text of attribute \"") +
                           name + "\" cannot be read.\r\n"))
          << name << " " << number;
  }
}

TEST(WideAttribText, WritesTheOldFormWhileItHoldsTheTextAndFourDigitsOtherwise) {
  struct Case {
    std::u16string text;
    const char* encoded;
  };
  // A text whose units all fit in a byte is written with two digits per unit and no mark. A single
  // larger unit switches the whole text to "#" and four digits per unit, so the A that is 41 in
  // "AB" becomes 0041 beside U+4E2D. Units are not checked for being valid text; a zero unit in
  // the middle survives as well.
  const Case cases[] = {
      {u"", ""},
      {u"AB", "4142"},
      {u"\u00ff\u0001", "ff01"},
      {u"\u0100", "#0100"},
      {u"A\u4e2d", "#00414e2d"},
      {u"\U0001F600", "#d83dde00"},                    // a surrogate pair, unit by unit
      {std::u16string(1, char16_t(0xD800)), "#d800"},  // a lone surrogate survives
      {std::u16string(1, char16_t(0)) + u"\uffff", "#0000ffff"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeWideAttribText(c.text), c.encoded);
    // The starting text exposes a decoder that reports success without storing anything.
    std::u16string back = u"unchanged";
    EXPECT_TRUE(DecodeWideAttribText(c.encoded, back)) << c.encoded;
    EXPECT_EQ(back, c.text) << c.encoded;
  }
}

// What the older writer produced: "%02x" per unit, a minimum width.
std::string OldWideForm(const std::u16string& text) {
  std::string out;
  // Four digits and the terminator are the most that a 16-bit unit needs.
  char digits[8];
  for (char16_t unit : text) {
    // The width pads but never cuts: 0x01 gives "01", 0x100 gives "100" and 0x4E2D gives "4e2d".
    // Units above 0xFF therefore lose their boundaries in the joined text.
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(unit));
    out += digits;
  }
  return out;
}

TEST(WideAttribText, ReadsEveryTextOfTheOldForm) {
  struct Case {
    std::u16string written;
    std::u16string read;  // pair by pair, as older readers read it
  };
  // U+0100 and A are written as "100" and "41", joined to "10041", and read in pairs as 10, 04 and
  // a last single digit 1. An odd number of digits is therefore not an error in the form without a
  // mark.
  const Case cases[] = {
      {u"Hello", u"Hello"},
      {std::u16string{0, 0xFF, 0x7F}, std::u16string{0, 0xFF, 0x7F}},
      // Above 0xFF the old form was ambiguous; it reads as it always did.
      {u"中", std::u16string{0x4E, 0x2D}},
      {u"ĀA", std::u16string{0x10, 0x04, 0x01}},  // odd digit count
  };
  for (const Case& c : cases) {
    const std::string old = OldWideForm(c.written);
    std::u16string text = u"unchanged";
    ASSERT_TRUE(DecodeWideAttribText(old.c_str(), text)) << old;
    EXPECT_EQ(text, c.read) << old;
  }
}

// Each unit of both texts is below 0x100 and takes exactly two digits, so {0xFF, 0, 0x20} is
// "ff0020" in either form.
TEST(WideAttribText, TextsTheOldFormHoldsAreWrittenAsBefore) {
  // Older readers get the same text for everything they could read.
  for (const std::u16string& text : {std::u16string(u"AB"), std::u16string{0xFF, 0, 0x20}})
    EXPECT_EQ(EncodeWideAttribText(text), OldWideForm(text));
}

TEST(WideAttribText, RefusesMalformedTexts) {
  // After the mark the digits must come in complete groups of four, so "#123" is refused for its
  // length. Without the mark the length is free, and "4g" fails for its letter alone. Capital
  // digits and blanks are refused in both forms.
  const char* const texts[] = {"41G1",   "4A",    "4g", "#123", "#12g4",
                               "#0041 ", "41 42", "#",  nullptr};
  for (const char* bad : texts) {
    std::u16string text = u"kept";
    // The mark on its own is the one accepted text of this list. Null is tested first because
    // strcmp must not be given it.
    if (bad != nullptr && std::strcmp(bad, "#") == 0) {
      EXPECT_TRUE(DecodeWideAttribText(bad, text)) << "\"#\" is the empty text";
      EXPECT_EQ(text, u"");
      continue;
    }
    EXPECT_FALSE(DecodeWideAttribText(bad, text)) << (bad ? bad : "null");
    EXPECT_EQ(text, u"kept");
  }
}

TEST_F(AttribXml, ArraysWriteOneChildPerItem) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  probe->Floats_ = {1.0f, 2.0f, 3.0f};
  TiXmlElement element("Probe");
  probe->saveAttribute(&element);
  EXPECT_EQ(
      Print(element),
      "<Probe class=\"AttribProbe\"><Floats value=\"1.000000\" /><Floats value=\"2.000000\" />"
      "<Floats value=\"3.000000\" /></Probe>");

  // An empty array writes no child, and no child means no change. Loading can therefore not empty
  // an array that already has items, unless its children are there and carry no value.
  auto noChildren = Parse("<Probe Int=\"3\"/>");
  ASSERT_TRUE(probe->loadAttribute(noChildren.get()));
  EXPECT_EQ(probe->Floats_, (std::vector<float>{1, 2, 3})) << "no child: unchanged";
  EXPECT_EQ(probe->Int_, 3);
}

TEST_F(AttribXml, ArrayChildrenWithoutAValue) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  // Item types treat a child without a value differently. For numbers it counts as an item of 0,
  // as does a text such as "x". For texts, wide texts and vectors it gives no item, while an empty
  // value does give an empty text.
  auto element = Parse(
      "<P><Ints value='4'/><Ints/><Ints value='x'/>"
      "<Floats/><Texts value='a'/><Texts/><Texts value=''/>"
      "<Vec2s/><Wides value='4142'/><Wides/></P>");
  ASSERT_TRUE(probe->loadAttribute(element.get()));
  EXPECT_EQ(probe->Ints_, (std::vector<int32_t>{4, 0, 0}));
  EXPECT_EQ(probe->Floats_, (std::vector<float>{0}));
  EXPECT_EQ(probe->Texts_, (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(probe->Vec2s_.empty()) << "a child without value is skipped, the array is set";
  EXPECT_EQ(probe->Wides_, (std::vector<std::u16string>{u"AB"}));
}

TEST_F(AttribXml, MissingAttributesKeepTheCurrentValue) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  // The probe is filled with values unlike the defaults, since a load that reset the attributes
  // would otherwise go unnoticed.
  FillEveryCode(*probe);
  TiXmlElement before("P");
  probe->saveAttribute(&before);
  auto empty = Parse("<P class='AttribProbe' Unknown='1'/>");
  // Defaults are not written, so a saved element can lack an attribute that was at its default.
  // Loading it does not put that default back, and a complete restore needs a new object. An
  // attribute name the class does not know is ignored and is no error.
  ASSERT_TRUE(probe->loadAttribute(empty.get()));
  TiXmlElement after("P");
  probe->saveAttribute(&after);
  // The children are new saves of the same objects: equal text.
  EXPECT_EQ(Print(after), Print(before));
}

TEST_F(AttribXml, MalformedTextsAreLoggedAndSkipped) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  probe->Wide_ = u"old";
  probe->Wides_ = {u"x"};
  CaptureAppender capture(LOG_ERROR);
  // The wide text has a character that is no digit, the matrix has 2 digits of 128, and the second
  // Wides item is bad while the first is in order.
  auto element =
      Parse("<P Wide='4G' Mat44='00' Int='5'><Wides value='41'/><Wides value='4X'/></P>");
  // False means that something was refused, not that nothing was loaded: Int has its new value.
  EXPECT_FALSE(probe->loadAttribute(element.get()));
  EXPECT_EQ(probe->Wide_, u"old");
  EXPECT_EQ(probe->Mat44_, AttribMat44{});
  EXPECT_EQ(probe->Wides_, (std::vector<std::u16string>{u"x"})) << "one bad item skips the array";
  EXPECT_EQ(probe->Int_, 5) << "the other attributes still load";
  EXPECT_TRUE(capture.contains(
      "[q5Object::loadAttribute] the text of attribute \"Wide\" cannot be read.\r\n"));
  EXPECT_TRUE(capture.contains("\"Mat44\""));
  EXPECT_TRUE(capture.contains("\"Wides\""));
}

TEST_F(AttribXml, ObjectChildrenAreCreatedByTheirClass) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  CaptureAppender capture(LOG_ERROR);
  // For a single reference the first child counts and the second, with level 10, is ignored. For
  // the array the four children are one good, one without a class, one of an unknown class and one
  // good.
  auto element = Parse(
      "<P><Object class='ProbeChild' Level='9'/><Object class='ProbeChild' Level='10'/>"
      "<Objects class='ProbeChild' Level='1'/><Objects Level='2'/>"
      "<Objects class='NoSuchClass'/><Objects class='ProbeChild' Level='3'/></P>");
  EXPECT_FALSE(probe->loadAttribute(element.get())) << "an unknown class is an error";
  auto* child = dynamic_cast<ProbeChild*>(probe->Object_.get());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->level(), 9) << "the first child element";
  // The load must not keep a reference of its own, or the object would outlive the attribute.
  EXPECT_EQ(child->getRefCount(), 1) << "held by the attribute only";
  EXPECT_TRUE(capture.contains("class \"NoSuchClass\" of attribute \"Objects\" cannot be created"));
  // Children without a class and children whose class cannot be created
  // give no item; the others are loaded.
  ASSERT_EQ(probe->Objects_.size(), 2u);
  EXPECT_EQ(dynamic_cast<ProbeChild*>(probe->Objects_[0].get())->level(), 1);
  EXPECT_EQ(dynamic_cast<ProbeChild*>(probe->Objects_[1].get())->level(), 3);

  auto bad = Parse("<P><Object class='NoSuchClass'/></P>");
  EXPECT_FALSE(probe->loadAttribute(bad.get()));
  // Comparing the pointers shows that the old object itself is still there and not a new one with
  // the same level.
  EXPECT_EQ(probe->Object_.get(), child) << "nothing could be read: unchanged";
  auto classless = Parse("<P><Object Level='4'/></P>");
  // A child without a class is passed over in silence, while an unknown class makes the load fail.
  EXPECT_TRUE(probe->loadAttribute(classless.get()));
  EXPECT_EQ(probe->Object_.get(), child) << "a child without class is no object";
}

TEST_F(AttribXml, NullReferencesWriteNothing) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  // The null item leaves no trace in the XML, so a load of this element gives an array of one
  // item, with the child at index 0 instead of 1.
  probe->Objects_ = {AutorefObject(), Child(4)};
  TiXmlElement element("P");
  probe->saveAttribute(&element);
  EXPECT_EQ(Print(element),
            "<P class=\"AttribProbe\"><Objects class=\"ProbeChild\" Level=\"4\" /></P>");
}

TEST_F(AttribXml, AnObjectThatRefersBackToItselfIsWrittenOnce) {
  AutoRef<ProbeChild> first = Child(1);
  AutoRef<ProbeChild> second = Child(2);
  first->setNext(AutorefObject(second));
  // The two objects now hold references to each other, which would keep both alive after the
  // locals are gone.
  second->setNext(AutorefObject(first));
  CaptureAppender capture(LOG_ERROR);
  TiXmlElement element("C");
  // The reference back to the first object is dropped and logged, yet the save still succeeds,
  // unlike a load that meets an unknown class.
  EXPECT_TRUE(first->saveAttribute(&element));
  EXPECT_EQ(Print(element),
            "<C class=\"ProbeChild\" Level=\"1\"><Next class=\"ProbeChild\" Level=\"2\" /></C>");
  EXPECT_TRUE(capture.contains("refers back to itself"));
  second->setNext(AutorefObject());  // break the cycle so both can die
}

TEST_F(AttribXml, DeeplyNestedObjectsAreRefused) {
  std::string xml;
  // The elements are opened one inside the other, which makes a chain of 100 objects below the
  // root.
  for (int i = 0; i < 100; ++i) xml += "<Next class='ProbeChild'>";
  for (int i = 0; i < 100; ++i) xml += "</Next>";
  auto element = Parse(("<C>" + xml + "</C>").c_str());
  ASSERT_NE(element, nullptr);
  AutoRef<ProbeChild> root = Child(0);
  CaptureAppender capture(LOG_ERROR);
  EXPECT_FALSE(root->loadAttribute(element.get()));
  EXPECT_TRUE(capture.contains("nest deeper than 64"));
  int depth = 0;
  // The loop holds a reference to the object it stands on while it asks for the next one. The cast
  // needs no check because every object in the chain was created as a ProbeChild.
  for (AutorefObject at = root->next(); at; at = dynamic_cast<ProbeChild*>(at.get())->next())
    ++depth;
  // The first 64 levels stay attached to the root although the load reports failure; the 36 below
  // them are not created.
  EXPECT_EQ(depth, 64);
}

TEST_F(AttribXml, LoadingTheObjectNameNamesTheObject) {
  AutoRef<AttribProbe> probe(q5Kernel_CreateObject("AttribProbe"));
  // A save writes "class" and "name" beside the attributes. The load takes neither of them: the
  // object gets its name from "ObjectName".
  auto element = Parse("<P class='Ignored' name='$Other' ObjectName='$Loaded'/>");
  EXPECT_TRUE(probe->loadAttribute(element.get()));
  EXPECT_STREQ(probe->GetObjectName(), "$Loaded");
  EXPECT_STREQ(probe->GetClassName(), "AttribProbe") << "\"class\" is not read back";
  EXPECT_EQ(q5Kernel_FindObject("$Loaded").get(), probe.get());
  // Without an element both directions report failure and do not go through the pointer.
  EXPECT_FALSE(probe->loadAttribute(nullptr));
  EXPECT_FALSE(probe->saveAttribute(nullptr));
}

}  // namespace
