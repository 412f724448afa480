// What a log may show of an address or a request line.
#include "orvix/netio/address_secrets.h"

#include <gtest/gtest.h>

namespace orvix::netio {
namespace {

// A query or fragment is split at each raw & and a part at its first =, so what follows that = is
// hidden even if it holds more = or ?. Nothing is decoded first: in na%3Dme=v%26w%3d1 the name
// keeps its %3D and the %26 ends no value. User info counts only before the path.
TEST(AddressSecrets, QueryAndFragmentValuesAndUserInfoAreHidden) {
  const struct {
    const char* name;
    const char* text;
    // The mask has one fixed width, so it tells nothing of a value's length; even an empty value
    // gets it, as a= becomes a=***.
    const char* shown;
  } cases[] = {
      {"launch address",
       "http://127.0.0.1:8080/launcher/"
       "start?productuid=sample&targetenv=account%3dbob;password%3ds3cret;",
       "http://127.0.0.1:8080/launcher/start?productuid=***&targetenv=***"},
      {"value holding = and ?", "https://h/p?env=account=bob;pw=x?y=z&n=1",
       "https://h/p?env=***&n=***"},
      {"names without values stay", "http://h/p?flag&&a=&b", "http://h/p?flag&&a=***&b"},
      {"fragment after the query", "http://h/p?a=1#top", "http://h/p?a=***#top"},
      {"fragment with values", "http://h/p#access_token=abc&state=9",
       "http://h/p#access_token=***&state=***"},
      {"no query", "http://h/launcher/index.html", "http://h/launcher/index.html"},
      {"empty query", "http://h/p?", "http://h/p?"},
      {"encoded characters", "http://h/a%20b?na%3Dme=v%26w%3d1&x=%23y",
       "http://h/a%20b?na%3Dme=***&x=***"},
      {"user info", "http://bob:pw@h:81/p?q=1", "http://***@h:81/p?q=***"},
      {"@ in the path is not user info", "http://h/p/a@b?c=d", "http://h/p/a@b?c=***"},
      {"@ in a value", "http://h/?mail=a@b", "http://h/?mail=***"},
      {"not an address", "plain text", "plain text"},
      {"empty", "", ""},
      {"request line", "GET /hb?user=bob&token=s%20e&flag HTTP/1.1\r\nHost: h?x=1\r\n\r\n",
       "GET /hb?user=***&token=***&flag HTTP/1.1\r\nHost: h?x=1\r\n\r\n"},
      {"request line through a proxy", "GET http://u:p@h/x?k=v HTTP/1.1\r\n",
       "GET http://***@h/x?k=*** HTTP/1.1\r\n"},
  };
  // EXPECT lets the later rows run after a mismatch, and the name tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(HideAddressSecrets(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace orvix::netio
