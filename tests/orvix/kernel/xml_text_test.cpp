#include "orvix/kernel/xml_text.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using orvix::kernel::LoadXmlFile;
using orvix::kernel::ParseXmlText;
using orvix::kernel::ParseXmlTextInPlace;
using orvix::test::TempDir;

const std::string kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kMark = "\xEF\xBB\xBF";

std::string Printed(const TiXmlDocument& document) {
  TiXmlPrinter printer;
  document.Accept(&printer);
  return printer.Str();
}

// The text followed by an unreadable page: the first byte read past the
// text's end stops the process.
class GuardedText {
 public:
  explicit GuardedText(const std::string& text) : page_(sysconf(_SC_PAGESIZE)) {
    void* mapped =
        mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = static_cast<char*>(mapped);
    if (mapped == MAP_FAILED || mprotect(base_ + page_, page_, PROT_NONE) != 0) std::abort();
    begin_ = base_ + page_ - text.size();
    std::memcpy(begin_, text.data(), text.size());
  }
  ~GuardedText() { munmap(base_, 2 * page_); }
  const char* data() const { return begin_; }
  std::string_view view() const { return {begin_, static_cast<size_t>(base_ + page_ - begin_)}; }

 private:
  size_t page_;
  char* base_ = nullptr;
  char* begin_ = nullptr;
};

// Documents ending inside a multi-byte sequence, in every way the reader
// comes to read UTF-8 (the reader alone steps over the terminator of such a
// text and reads on; these texts end right before an unreadable page): a declaration, a declaration
// without an encoding, a byte-order mark; in a text, an attribute value and a name.
const std::string kCutOff[] = {
    kUtf8Declaration + "<r>ab\xF0",        // text
    kUtf8Declaration + "<r a=\"\xF0",      // attribute value
    "<?xml version=\"1.0\"?><r>\xE4\xB8",  // no encoding named: UTF-8
    kMark + "<r>\xF0\x9F",                 // text after the mark
    kMark + "<r a='&#x41;\xF0",            // after a character reference
    kMark + "<r\xF0",                      // name
};

TEST(XmlText, CutOffSequencesAtTheEndAreErrorsWithoutReadingFurther) {
  for (const std::string& text : kCutOff) {
    // Without a terminator, right before an unreadable page.
    GuardedText guarded(text);
    TiXmlDocument document;
    EXPECT_FALSE(ParseXmlText(document, guarded.view(), "cut")) << text;
    EXPECT_TRUE(document.Error()) << text;
  }
}

TEST(XmlText, NothingAfterTheFirstZeroByteIsRead) {
  // The reader stepped over a zero byte that ends a cut-off sequence and
  // went on with what followed it: here an element it must never see.
  const std::string tail = std::string("\0xy", 3) + "<s/></r>";
  for (const std::string& head : {kUtf8Declaration + "<r>\xF0", kMark + "<r>\xF0"}) {
    TiXmlDocument document;
    EXPECT_FALSE(ParseXmlText(document, head + tail, "tail"));
    const TiXmlElement* root = document.RootElement();
    EXPECT_TRUE(root == nullptr || root->FirstChildElement("s") == nullptr) << Printed(document);
  }
}

TEST(XmlText, Utf8NamesValuesReferencesAndTheMarkReadAsTheReaderReadsThem) {
  const std::string texts[] = {
      kUtf8Declaration + "<\xE5\x90\x8D v=\"\xE5\x80\xBC&#x4E2D;\">t&#20013;</\xE5\x90\x8D>",
      kMark + "<r v=\"&#x4E2D;\"/>",
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><r v=\"\xD6\xD0\">\xCE\xC4</r>",
      "<r v=\"plain\"><c/>text</r>",
      "<broken",
  };
  for (const std::string& text : texts) {
    TiXmlDocument expected;
    expected.Parse(text.c_str());
    TiXmlDocument document;
    EXPECT_EQ(ParseXmlText(document, text, "text"), !expected.Error()) << text;
    EXPECT_EQ(Printed(document), Printed(expected)) << text;
    EXPECT_EQ(document.ErrorId(), expected.ErrorId()) << text;
    EXPECT_EQ(document.ErrorRow(), expected.ErrorRow()) << text;
    EXPECT_EQ(document.ErrorCol(), expected.ErrorCol()) << text;
  }
  TiXmlDocument document;
  ASSERT_TRUE(ParseXmlText(document, kUtf8Declaration + "<r v=\"&#x4E2D;\"/>", "reference"));
  EXPECT_STREQ(document.RootElement()->Attribute("v"), "\xE4\xB8\xAD");
}

TEST(XmlText, InPlaceReadsAsTheCopyInTheStringsOwnStorage) {
  std::vector<std::string> texts(std::begin(kCutOff), std::end(kCutOff));
  texts.push_back(kUtf8Declaration + "<r>\xF0" + std::string("\0xy", 3) + "<s/></r>");
  texts.push_back(std::string("<r v=\"1\"/>\0", 11) + "<s/>");
  texts.push_back("<r v=\"plain\"><c/>text</r>");
  texts.push_back("");
  for (const std::string& text : texts) {
    TiXmlDocument expected;
    const bool expectedRead = ParseXmlText(expected, text, "text");
    std::string given;
    given.reserve(text.size() + orvix::kernel::kXmlTextPadding);
    given = text;
    const char* storage = given.data();
    TiXmlDocument document;
    EXPECT_EQ(ParseXmlTextInPlace(document, given, "text"), expectedRead) << text;
    EXPECT_EQ(Printed(document), Printed(expected)) << text;
    EXPECT_EQ(document.ErrorId(), expected.ErrorId()) << text;
    EXPECT_EQ(document.ErrorRow(), expected.ErrorRow()) << text;
    EXPECT_EQ(document.ErrorCol(), expected.ErrorCol()) << text;
    EXPECT_EQ(given.data(), storage) << text;
    const size_t kept = std::min(text.find('\0'), text.size());
    EXPECT_EQ(given, text.substr(0, kept) + std::string(orvix::kernel::kXmlTextPadding, '\0'));
  }
}

TEST(XmlText, FilesReadAsTheReadersOwnLoader) {
  TempDir dir;
  const std::string files[] = {
      "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\r\n<config>\r\n<string name=\"a\" "
      "value=\"\xD6\xD0\"/>\r\n</config>\r\n",
      kMark + "<r>\r\n<c v=\"x\ry\"/>line\rline</r>",
      kUtf8Declaration + "\n<r v=\"&#x4E2D;\"><c/></r>",
      "<r><unclosed></r>",
      "",
  };
  for (const std::string& text : files) {
    const std::string path = dir.write("f.xml", text);
    TiXmlDocument expected;
    const bool expectedRead = expected.LoadFile(path.c_str());
    TiXmlDocument document;
    EXPECT_EQ(LoadXmlFile(document, path.c_str()), expectedRead) << text;
    EXPECT_EQ(Printed(document), Printed(expected)) << text;
    EXPECT_EQ(document.ErrorId(), expected.ErrorId()) << text;
    EXPECT_EQ(document.ErrorRow(), expected.ErrorRow()) << text;
  }
  TiXmlDocument expected;
  expected.LoadFile(dir.file("missing.xml").c_str());
  TiXmlDocument document;
  EXPECT_FALSE(LoadXmlFile(document, dir.file("missing.xml").c_str()));
  EXPECT_EQ(document.ErrorId(), expected.ErrorId());
  EXPECT_FALSE(LoadXmlFile(document, nullptr));
}

TEST(XmlText, CutOffFileIsAnError) {
  TempDir dir;
  TiXmlDocument document;
  EXPECT_FALSE(LoadXmlFile(document, dir.write("cut.xml", kMark + "<r>ab\xF0").c_str()));
}

}  // namespace
