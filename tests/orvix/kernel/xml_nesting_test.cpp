#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvix/kernel/xml_text.h"
#include "support/capture_appender.h"
#include "support/nested_xml.h"
#include "support/temp_dir.h"

namespace {

using orvix::kernel::kMaxXmlAttributeNameBytes;
using orvix::kernel::kMaxXmlAttributes;
using orvix::kernel::kMaxXmlNestingDepth;
using orvix::kernel::kMaxXmlTextBytes;
using orvix::kernel::ParseXmlText;
using orvix::kernel::XmlNestingDepth;
using orvix::kernel::XmlShape;
using orvix::kernel::XmlTextRefused;
using orvix::test::CaptureAppender;
using orvix::test::LongNamedAttributes;
using orvix::test::ManyAttributes;
using orvix::test::NestedXml;

// The depth of the tree the reader built (also from a text it stopped in).
int TreeDepth(const TiXmlNode& node) {
  int deepest = 0;
  for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
    deepest = std::max(deepest, TreeDepth(*child) + (child->ToElement() != nullptr ? 1 : 0));
  return deepest;
}

// The most attributes of one element of the tree the reader built.
int MostAttributes(const TiXmlNode& node) {
  int most = 0;
  if (const TiXmlElement* element = node.ToElement())
    for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) ++most;
  for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
    most = std::max(most, MostAttributes(*child));
  return most;
}

// The most bytes the attribute names of one element hold in that tree.
size_t MostNameBytes(const TiXmlNode& node) {
  size_t most = 0;
  if (const TiXmlElement* element = node.ToElement())
    for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
      most += a->NameTStr().size();
  for (const TiXmlNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling())
    most = std::max(most, MostNameBytes(*child));
  return most;
}

const std::string kFive = NestedXml(5).substr(0, 15);  // five start tags, never closed

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct DepthCase {
  const char* label;
  std::string text;
  TiXmlEncoding encoding;
  int depth;
};

const DepthCase kDepthCases[] = {
    {"empty", "", TIXML_DEFAULT_ENCODING, 0},
    {"one empty element", "<a/>", TIXML_DEFAULT_ENCODING, 1},
    {"nested and closed", "<a><b><c></c></b></a><d/>", TIXML_DEFAULT_ENCODING, 3},
    {"self-closing with a value", "<a><b x='1'/><b/></a>", TIXML_DEFAULT_ENCODING, 2},
    {"comment", "<!-- <a><b> --><a/>", TIXML_DEFAULT_ENCODING, 1},
    {"CDATA", "<a><![CDATA[<b><c>]]></a>", TIXML_DEFAULT_ENCODING, 1},
    {"values holding markup", "<a x=\"<b>\" y='/>'><c/></a>", TIXML_DEFAULT_ENCODING, 2},
    {"document type", "<!DOCTYPE a><a/>", TIXML_DEFAULT_ENCODING, 1},
    {"cut off", "<a><b", TIXML_DEFAULT_ENCODING, 2},
    // The reader ends these at their first '>': what follows is markup.
    {"instruction ending early", "<?pi >" + kFive + "?>", TIXML_DEFAULT_ENCODING, 5},
    {"unknown tag with a quote", "<1 '>" + kFive + "'>", TIXML_DEFAULT_ENCODING, 5},
    {"blank after '<'", "< a '>" + kFive + "'>", TIXML_DEFAULT_ENCODING, 5},
    {"end tag at the top", "</x '>" + kFive + "'>", TIXML_DEFAULT_ENCODING, 5},
    {"declaration quote outside its values", "<?xml foo='a>" + kFive + "'?>",
     TIXML_DEFAULT_ENCODING, 5},
    // A quoted version may hold '>' and a quote of the other kind.
    {"declaration value holding '>'", "<?xml version=\"a><c '\" ?>" + kFive + "'>",
     TIXML_DEFAULT_ENCODING, 5},
    // In UTF-8 a lead byte takes the '<' of a comment with it.
    {"lead byte before a comment", "<?xml version='1.0'?><r>\xE0<!-- " + kFive + " -->",
     TIXML_DEFAULT_ENCODING, 6},
    {"the same read as legacy", "<r>\xE0<!-- " + kFive + " -->", TIXML_ENCODING_LEGACY, 1},
    {"the same after a mark", "\xEF\xBB\xBF<r>\xE0<!-- " + kFive + " -->", TIXML_DEFAULT_ENCODING,
     6},
    {"encoding written with a reference",
     "<?xml version='1' encoding='&#85;TF-8'?><s>\xE0<!-- " + kFive + " --></s>",
     TIXML_DEFAULT_ENCODING, 6},
    {"declaration after the root", "<r/><?xml version='1'?><s>\xE0<!-- " + kFive + " --></s>",
     TIXML_DEFAULT_ENCODING, 6},
    // A lead byte in a value takes its closing quote with it.
    {"lead byte before a closing quote", "<r a=\"\xC3\">\" b='x'>" + kFive, TIXML_ENCODING_UTF8, 6},
    // A numeric reference runs to the next ';' when only digits stand
    // between that and its last '#' (or 'x'): it may take a quote or an end
    // tag with it.
    {"reference taking a closing quote", "<r a='&#'#;'>" + kFive, TIXML_DEFAULT_ENCODING, 6},
    {"the same in a declaration", "<?xml version='&#'><!--#;'?>" + kFive + "-->",
     TIXML_DEFAULT_ENCODING, 5},
    {"reference taking an end tag", "<r><s>&#</s>#;" + kFive, TIXML_DEFAULT_ENCODING, 7},
    {"hexadecimal reference taking an end tag", "<r><s>&#x</s>x1F;" + kFive, TIXML_ENCODING_LEGACY,
     7},
    {"reference in UTF-8 text", "<r><s>\xC3\xA9&#</s>#;" + kFive, TIXML_ENCODING_UTF8, 7},
    // A reference the reader refuses stops it; the end tag still counts.
    {"refused reference", "<r><s>&#</s>;" + kFive, TIXML_DEFAULT_ENCODING, 6},
    {"reference without digits", "<r><s>&#x</s>;" + kFive, TIXML_DEFAULT_ENCODING, 6},
};

TEST(XmlNesting, CountsAsTheReaderNestsAndNeverLess) {
  for (const DepthCase& c : kDepthCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(XmlNestingDepth(c.text, c.encoding), c.depth);
    std::string padded = c.text + std::string(8, '\0');
    TiXmlDocument document;
    document.Parse(padded.c_str(), nullptr, c.encoding);
    EXPECT_GE(XmlNestingDepth(c.text, c.encoding), TreeDepth(document));
  }
}

struct AttributeCase {
  const char* label;
  std::string text;
  TiXmlEncoding encoding;
  int attributes;
  size_t nameBytes;  // of the element whose names hold the most
};

const AttributeCase kAttributeCases[] = {
    {"none", "<a><b/></a>", TIXML_DEFAULT_ENCODING, 0, 0},
    {"the most of any element", "<a x='1'><b x='1' y=\"2\" z='3'/><c y='2'/></a>",
     TIXML_DEFAULT_ENCODING, 3, 3},
    {"values holding '=' and markup", "<a x='=' y=\"a=b>\" z='<c d=e>'/>", TIXML_DEFAULT_ENCODING,
     3, 3},
    // The reader takes the unquoted value "1=2" whole: the scan errs above.
    {"unquoted value holding '='", "<a x=1=2/>", TIXML_DEFAULT_ENCODING, 2, 2},
    {"comment, CDATA and declaration",
     "<?xml version='1.0'?><!-- <b c='d'> --><a><![CDATA[<e f='g'>]]></a>", TIXML_DEFAULT_ENCODING,
     0, 0},
    {"cut off in the tag", "<a><b x='1' y='2'", TIXML_DEFAULT_ENCODING, 2, 2},
    // In UTF-8 a lead byte takes the closing quote with it: the value runs
    // on to the next double quote, over the other attributes.
    {"lead byte before a closing quote", "<r a=\"\xC3\" b='x' c=\"y\"/>", TIXML_ENCODING_UTF8, 1,
     1},
    {"the same read as legacy", "<r a=\"\xC3\" b='x' c=\"y\"/>", TIXML_ENCODING_LEGACY, 3, 3},
    // Names count whole; the element's own name, unquoted values and the
    // blanks around the '=' not at all; the element whose names hold the
    // most counts.
    {"long names, no blank between attributes",
     "<element first_name='1'second.name=\"2\"/><e a='1' b='2' c='3'/>", TIXML_DEFAULT_ENCODING, 3,
     21},
    {"unquoted values", "<e a=value b='1' c=\"2\"/>", TIXML_DEFAULT_ENCODING, 3, 3},
    {"blanks around the '='", "<e name \n\t= '1'/>", TIXML_DEFAULT_ENCODING, 1, 4},
    {"names of a nested element apart", "<a long:name='1'><b c='2'/></a>", TIXML_DEFAULT_ENCODING,
     1, 9},
    // In UTF-8 the reader skips a byte-order mark between a name and its
    // '=' as white space; its bytes are name characters and may end the
    // name, so the scan counts them, and the whole name before them.
    {"mark ending a name", "<e name\xEF\xBB\xBF='1'/>", TIXML_ENCODING_UTF8, 1, 7},
    {"mark between a name and its '='", "<e name \xEF\xBB\xBF='1'/>", TIXML_ENCODING_UTF8, 1, 7},
    {"bytes from 127 up in a name", "<e \xC3\xA9t\xC3\xA9='1'/>", TIXML_ENCODING_UTF8, 1, 5},
};

TEST(XmlNesting, CountsAttributesAsTheReaderReadsThemAndNeverLess) {
  for (const AttributeCase& c : kAttributeCases) {
    SCOPED_TRACE(c.label);
    const orvix::kernel::XmlTextShape shape = XmlShape(c.text, c.encoding);
    EXPECT_EQ(shape.attributes, c.attributes);
    EXPECT_EQ(shape.attributeNameBytes, c.nameBytes);
    std::string padded = c.text + std::string(8, '\0');
    TiXmlDocument document;
    document.Parse(padded.c_str(), nullptr, c.encoding);
    EXPECT_GE(shape.attributes, MostAttributes(document));
    EXPECT_GE(shape.attributeNameBytes, MostNameBytes(document));
  }
}

// A text beside one of the bounds, and whether it is read.
struct BoundCase {
  const char* label;
  std::string text;
  bool read;
};

// Parses each case as the file named: a text read logs no Error line and
// measure gives its tree the value expected; a refused one leaves the
// document empty and logs the one line refusal.
template <typename Measure, typename Value>
void ExpectReadOrRefused(const std::vector<BoundCase>& cases, const char* file, Measure measure,
                         Value expected, const std::string& refusal) {
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.label);
    CaptureAppender log;
    TiXmlDocument document;
    EXPECT_EQ(ParseXmlText(document, c.text, file), c.read);
    EXPECT_EQ(XmlTextRefused(document), !c.read);
    if (c.read) {
      EXPECT_TRUE(log.errorMessages().empty());
      EXPECT_EQ(measure(document), expected);
      continue;
    }
    EXPECT_EQ(document.FirstChild(), nullptr);
    EXPECT_EQ(log.errorMessages(), std::vector<std::string>{refusal});
  }
}

// The reader compares every attribute of an element with all the earlier
// ones, so an element of very many holds it for minutes: one of more than
// the bound is refused wherever it stands, before the reader sees it; the
// bound is per element, not per text.
TEST(XmlNesting, AnElementOfMoreAttributesThanTheBoundIsRefusedAtAnyDepth) {
  const std::string atBound = ManyAttributes(kMaxXmlAttributes);
  const std::string overBound = ManyAttributes(kMaxXmlAttributes + 1);
  const std::vector<BoundCase> cases = {
      {"the root at the bound", "<r" + atBound + "/>", true},
      {"the root one over", "<r" + overBound + "/>", false},
      {"nested at the bound", "<a><b><c" + atBound + ">x</c></b></a>", true},
      {"nested one over", "<a><b><c" + overBound + ">x</c></b></a>", false},
      {"siblings each at the bound", "<r><a" + atBound + "/><b" + atBound + "/></r>", true},
      {"after a sibling, one over", "<r><a x='1'/><b" + overBound + "/></r>", false},
      {"declared UTF-8, one over",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><e" + overBound + "/></r>", false},
      {"a cut-off tag one over", "<r><e" + overBound, false},
  };
  ExpectReadOrRefused(cases, "/data/config/wide.xml", MostAttributes, kMaxXmlAttributes,
                      "[XML]/data/config/wide.xml has an element of more than 4096 attributes; "
                      "not read.\r\n");
}

// The reader compares each new attribute name with every earlier one of
// the same length: 4,096 names of 8,000 bytes held it for ten seconds and
// more, within the bounds of size and attribute count. An element whose
// names hold more than their bound is refused before it sees them.
TEST(XmlNesting, AnElementOfLongAttributeNamesIsRefusedBeforeTheReaderComparesThem) {
  const std::string atBound = LongNamedAttributes(8, 8192);
  const std::string overBound = atBound + " b=''";
  const std::vector<BoundCase> cases = {
      {"4,096 names of 8,000 bytes", "<r" + LongNamedAttributes(4096, 8000) + "/>", false},
      {"the root at the bound", "<r" + atBound + "/>", true},
      {"nested one byte over", "<a><b><c" + overBound + ">x</c></b></a>", false},
      {"siblings each at the bound", "<r><a" + atBound + "/><b" + atBound + "/></r>", true},
      {"declared UTF-8, one byte over",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><e" + overBound + "/></r>", false},
      {"a cut-off tag one byte over", "<r><e" + overBound, false},
  };
  ASSERT_EQ(atBound.size(), kMaxXmlAttributeNameBytes + 8 * 4);
  ASSERT_LE(cases[0].text.size(), kMaxXmlTextBytes);
  ExpectReadOrRefused(cases, "/data/config/named.xml", MostNameBytes, kMaxXmlAttributeNameBytes,
                      "[XML]/data/config/named.xml has an element whose attribute names hold "
                      "more than 65536 bytes; not read.\r\n");
}

// A file of elements far wider than any the game brings, with names as
// long as real ones, is read whole.
TEST(XmlNesting, AFileOfManyNamedAttributesIsRead) {
  std::string widget = "<widget";
  for (int i = 0; i < 1500; ++i) {
    char attribute[64];
    std::snprintf(attribute, sizeof attribute, "\n  textureCoordinate_%04d=\"%d\"", i, i);
    widget += attribute;
  }
  widget += ">\n";
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout>\n" + widget +
                           "</widget>\n" + widget +
                           "<label caption=\"wide\"/></widget>\n</layout>\n";
  orvix::test::TempDir dir;
  const std::string path = dir.write("wide_layout.xml", text);
  CaptureAppender log;
  TiXmlDocument document;
  ASSERT_TRUE(orvix::kernel::LoadXmlFile(document, path.c_str()));
  EXPECT_TRUE(log.errorMessages().empty());
  EXPECT_EQ(MostAttributes(document), 1500);
  EXPECT_EQ(MostNameBytes(document), size_t{1500} * 22);
  const TiXmlElement* second = document.RootElement()->FirstChildElement()->NextSiblingElement();
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->Attribute("textureCoordinate_1499"), "1499");
  EXPECT_STREQ(second->FirstChildElement("label")->Attribute("caption"), "wide");
}

TEST(XmlNesting, DeepTextIsRefusedWithOneLineNamingIt) {
  const std::string texts[] = {
      NestedXml(100000),
      "<!-- a table -->" + orvix::test::RootWithNest("root", 100000, "item"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + NestedXml(kMaxXmlNestingDepth + 1),
      // Every end tag lies inside a reference of the text before it.
      "<r>" + Repeated("<a>&#</a>#;", kMaxXmlNestingDepth),
  };
  for (const std::string& text : texts) {
    CaptureAppender log;
    TiXmlDocument document;
    EXPECT_FALSE(ParseXmlText(document, text, "/data/config/deep.xml"));
    EXPECT_TRUE(document.Error());
    EXPECT_TRUE(XmlTextRefused(document));
    EXPECT_EQ(document.FirstChild(), nullptr);
    EXPECT_EQ(log.errorMessages(),
              std::vector<std::string>{
                  "[XML]/data/config/deep.xml nests deeper than 256 levels; not read.\r\n"});
  }
}

TEST(XmlNesting, TheBoundsThemselvesAreRead) {
  CaptureAppender log;
  TiXmlDocument deepest;
  EXPECT_TRUE(ParseXmlText(deepest, NestedXml(kMaxXmlNestingDepth), "deepest"));
  EXPECT_EQ(TreeDepth(deepest), kMaxXmlNestingDepth);
  EXPECT_FALSE(XmlTextRefused(deepest));

  std::string largest = "<r>" + std::string(kMaxXmlTextBytes - 7, ' ') + "</r>";
  TiXmlDocument document;
  EXPECT_TRUE(ParseXmlText(document, largest, "largest"));
  EXPECT_TRUE(log.errorMessages().empty());

  largest.insert(3, " ");
  EXPECT_FALSE(ParseXmlText(document, largest, "largest"));
  EXPECT_TRUE(XmlTextRefused(document));
  EXPECT_EQ(log.errorMessages(),
            std::vector<std::string>{"[XML]largest holds more than the 33554432 bytes an XML "
                                     "text may hold; not read.\r\n"});
}

TEST(XmlNesting, AReaderMayTakeTheLineToWriteItOnce) {
  CaptureAppender log;
  std::string refusal;
  TiXmlDocument document;
  EXPECT_FALSE(
      ParseXmlText(document, NestedXml(300), "deep.xml", TIXML_DEFAULT_ENCODING, &refusal));
  EXPECT_EQ(refusal, "[XML]deep.xml nests deeper than 256 levels; not read.\r\n");
  EXPECT_TRUE(log.lines().empty());

  TiXmlDocument broken;
  refusal.clear();
  EXPECT_FALSE(ParseXmlText(broken, "<r><a></r>", "broken.xml", TIXML_DEFAULT_ENCODING, &refusal));
  EXPECT_FALSE(XmlTextRefused(broken));
  EXPECT_TRUE(refusal.empty());
}

}  // namespace
