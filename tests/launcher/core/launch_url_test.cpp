// The page's navigations and the launch query.
#include "launcher/core/launch_url.h"

#include <gtest/gtest.h>

namespace launcher::core {
namespace {

// The parser's tolerance has limits. Ampersands right after the question mark are dropped, but a
// later doubled one stays in the next key, so "?a=1&&b=2" gives "&b". Blanks around keys and
// values go and keys become lower case. "%3d" and "%20" are decoded while "%3D" stays as written.
// A repeated key keeps its last value, and a name without "=" adds no pair although the parse
// succeeds.
TEST(LaunchQuery, PairsAsThePageWritesThem) {
  const struct {
    const char* url;
    bool parsed;
    PageParameters expected;
  } cases[] = {
      {"http://h/p?&&a=1&b=2", true, {{"a", "1"}, {"b", "2"}}},
      {"http://h/p?a=1&&b=2", true, {{"a", "1"}, {"&b", "2"}}},
      {"http://h/p?a", true, {}},
      {"http://h/p", false, {}},
      {"x?A = x%3D1 & B=%3d%20y%3d", true, {{"a", "x%3D1"}, {"b", "= y="}}},
      {"x?a=1&a=2&c=", true, {{"a", "2"}, {"c", ""}}},
      {"x?q=a?b=c", true, {{"q", "a?b=c"}}},
  };
  for (const auto& c : cases) {
    PageParameters parameters;
    EXPECT_EQ(ParseLaunchQuery(c.url, parameters), c.parsed) << c.url;
    EXPECT_EQ(parameters, c.expected) << c.url;
  }
}

TEST(LaunchQuery, MarkersCountOnlyFromTheTrustedPages) {
  const std::string launcherPage = "http://127.0.0.1:8080/launcher/index.html";
  const std::string loadingPage = "http://127.0.0.1:8080/launcher/loading.html";
  const auto classify = [&](const std::string& url, const std::string& from) {
    return ClassifyNavigation(url, from, "go_start", "go_close", launcherPage, loadingPage);
  };
  EXPECT_EQ(classify("http://x/go_start?a=1", launcherPage), PageCommand::kLaunch);
  EXPECT_EQ(classify("http://x/go_start/go_close", launcherPage), PageCommand::kLaunch)
      << "launch wins";
  // Only the origin of the sending page counts: this address is neither of the two pages, and its
  // scheme is in capitals.
  EXPECT_EQ(classify("http://x/go_close", "HTTP://127.0.0.1:8080/other"), PageCommand::kClose);
  EXPECT_EQ(classify("http://x/GO_START", launcherPage), PageCommand::kNone) << "case counts";
  // Another port is another origin, even with the same host and path.
  EXPECT_EQ(classify("http://x/go_start", "http://127.0.0.1:8081/launcher/index.html"),
            PageCommand::kNone);
  EXPECT_EQ(classify("http://x/go_start", "http://evil.example/launcher/index.html"),
            PageCommand::kNone);
  EXPECT_EQ(classify("http://x/go_start", ""), PageCommand::kNone);
  EXPECT_EQ(AddressOrigin("https://Host:9/a?b"), "https://host:9");
  // Addresses without a host have no origin.
  EXPECT_EQ(AddressOrigin("about:blank"), "");
  EXPECT_EQ(AddressOrigin("file:///etc/passwd"), "");
}

}  // namespace
}  // namespace launcher::core
