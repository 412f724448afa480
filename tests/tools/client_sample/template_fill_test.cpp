// The template filler both sample generators use.
#include <gtest/gtest.h>

#include "sample_kit/template_fill.h"

namespace orvix::sample {
namespace {

TEST(TemplateFill, ReplacesEveryPlaceOfEachKeyInOrder) {
  struct Case {
    const char* why;
    std::string text;
    TemplateValues values;
    std::string expected;
  };
  const Case cases[] = {
      {"each place", "@A@-@A@-@B@", {{"@A@", "1"}, {"@B@", "22"}}, "1-1-22"},
      {"a value is not searched again for its own key", "@A@", {{"@A@", "x@A@y"}}, "x@A@y"},
      {"a later key is found in an earlier value", "@A@", {{"@A@", "@B@"}, {"@B@", "2"}}, "2"},
      {"no place", "plain", {{"@A@", "1"}}, "plain"},
      {"an empty value", "a@A@b", {{"@A@", ""}}, "ab"},
      // An empty key used to match everywhere, for ever.
      {"an empty key is skipped", "text", {{"", "x"}, {"t", "T"}}, "TexT"},
  };
  for (const Case& c : cases) EXPECT_EQ(filled(c.text, c.values), c.expected) << c.why;
}

}  // namespace
}  // namespace orvix::sample
