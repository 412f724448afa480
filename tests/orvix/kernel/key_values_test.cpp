#include "orvix/kernel/key_values.h"

#include <gtest/gtest.h>

namespace {

using orvix::kernel::SplitKeyValues;
using Pairs = std::map<std::string, std::string>;

struct Case {
  const char* text;
  char pairSeparator;
  char keyValueSeparator;
  Pairs expected;
};

TEST(SplitKeyValues, Table) {
  const Case cases[] = {
      {" Name = Abc ; Port=5000;", ';', '=', {{"name", "Abc"}, {"port", "5000"}}},
      {"no separator here", ';', '=', {}},
      {"", ';', '=', {}},
      {";;;", ';', '=', {}},
      {"a=1;b", ';', '=', {{"a", "1"}}},
      {";;a=1", ';', '=', {{"a", "1"}}},
      // an empty pair in the middle: the next key starts with the separator
      {"a=1;;b=2", ';', '=', {{"a", "1"}, {";b", "2"}}},
      // a piece without "=" joins the next key
      {"a=1;b;c=2", ';', '=', {{"a", "1"}, {"b;c", "2"}}},
      {"KEY=x;key=y", ';', '=', {{"key", "y"}}},
      {"k=a=b;", ';', '=', {{"k", "a=b"}}},
      {"=v;k=", ';', '=', {{"", "v"}, {"k", ""}}},
      {"  x  =  spaced value  ", ';', '=', {{"x", "spaced value"}}},
      {"t=\ttab\t", ';', '=', {{"t", "\ttab\t"}}},  // only blanks are trimmed
      {"Pack1@v1+PACK2@v2+", '+', '@', {{"pack1", "v1"}, {"pack2", "v2"}}},
      {"game_server_ip:1.2.3.4;game_server_port:7000;",
       ';',
       ':',
       {{"game_server_ip", "1.2.3.4"}, {"game_server_port", "7000"}}},
      {"\xC4\xE3=\xC4\xE3;", ';', '=', {{"\xC4\xE3", "\xC4\xE3"}}},  // bytes above 127 kept
  };
  for (const Case& c : cases) {
    Pairs out;
    EXPECT_TRUE(SplitKeyValues(c.text, out, c.pairSeparator, c.keyValueSeparator));
    EXPECT_EQ(out, c.expected) << '"' << c.text << '"';
  }
}

TEST(SplitKeyValues, KeepsEntriesItDoesNotReplace) {
  Pairs out = {{"old", "1"}, {"a", "0"}};
  EXPECT_TRUE(SplitKeyValues("A=2", out, ';', '='));
  EXPECT_EQ(out, (Pairs{{"old", "1"}, {"a", "2"}}));
  EXPECT_TRUE(SplitKeyValues(nullptr, out, ';', '='));
  EXPECT_EQ(out.size(), 2u);
}

}  // namespace
