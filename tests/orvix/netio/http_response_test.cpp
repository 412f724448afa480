/*
 * Checks the downloader's text handling without a network: parsing response headers and dates,
 * splitting URLs and building requests. Each test passes literal text to one function and compares
 * the result, with sizes and offsets beyond 32 bits where a narrower type would lose digits.
 */
#include <gtest/gtest.h>

#include "orvix/netio/http_download.h"

namespace orvix::netio {
namespace {

TEST(HttpResponse, HeaderArrivingInPiecesIsIncompleteUntilItsBlankLine) {
  const std::string text =
      "HTTP/1.1 206 Partial Content\r\ncontent-length: 5\r\nContent-Range: bytes "
      "3000000000-3000000004/"
      "6000000000\r\nLast-Modified: Tue, 15 Nov 1994 08:12:31 GMT\r\nLocation: "
      "http://h/x\r\n\r\nbody!";
  // Leaves out the five bytes of "body!". The longest cut below therefore lacks just the final
  // line feed and must still be incomplete.
  size_t headerLength = text.size() - 5;
  for (size_t cut = 0; cut < headerLength; ++cut) {
    ResponseHeader header;
    ASSERT_EQ(ParseResponseHeader(text.data(), cut, header), HeaderParse::Incomplete) << cut;
  }
  ResponseHeader header;
  ASSERT_EQ(ParseResponseHeader(text.data(), text.size(), header), HeaderParse::Complete);
  EXPECT_EQ(header.status, 206);
  EXPECT_EQ(header.contentLength, 5u);
  // 3000000000 does not fit a signed 32-bit number, and the file size of 6000000000 does not fit
  // an unsigned one either.
  EXPECT_EQ(header.rangeFirst, 3000000000u);
  EXPECT_EQ(header.fileSize, 6000000000u);
  EXPECT_EQ(header.lastModified, 784887151);
  EXPECT_EQ(header.location, "http://h/x");
  EXPECT_EQ(header.headerLength, headerLength);
}

TEST(HttpResponse, BadHeadersAreRefused) {
  // Among these, the twenty nines exceed the largest unsigned 64-bit number, 18446744073709551615.
  // The last text has no blank line, yet at this length it must be refused instead of reported as
  // incomplete.
  const std::string cases[] = {
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::string(32, '1') + "\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n",
      "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n",
      "HTTP/1.1 302 Found\r\nLocation: http://h/" + std::string(8200, 'a') + "\r\n\r\n",
      "HTTP/1.1 2x0 OK\r\n\r\n",
      "SSH-2.0 hello\r\n\r\n",
      "HTTP/1.1 200 OK\r\nX: " + std::string(70000, 'a'),
  };
  for (const std::string& text : cases) {
    ResponseHeader header;
    EXPECT_EQ(ParseResponseHeader(text.data(), text.size(), header), HeaderParse::Bad)
        << text.substr(0, 60);
  }
}

TEST(HttpResponse, DatesReadTheirMonthAndFallBackToDecember) {
  EXPECT_EQ(ParseHttpDate("15 Nov 1994 08:12:31 GMT"), 784887151);
  EXPECT_EQ(ParseHttpDate("15 Dec 1994 08:12:31 GMT"), 787479151);
  // An unknown month gives the same time as December, 2592000 seconds (30 days) after the November
  // date. Text that is no date at all gives -1.
  EXPECT_EQ(ParseHttpDate("15 Xyz 1994 08:12:31 GMT"), 787479151);
  EXPECT_EQ(ParseHttpDate("not a date"), -1);
}

TEST(HttpResponse, UrlsSplitIntoHostPortAndPathWithQuery) {
  HttpUrl url;
  ASSERT_TRUE(SplitHttpUrl("http://patch.example:8080/a/b.txt?x=1&y=2#top", url));
  EXPECT_EQ(url.host, "patch.example");
  EXPECT_EQ(url.port, 8080);
  EXPECT_EQ(url.path, "/a/b.txt?x=1&y=2");
  // The same url object is filled again, so the port must return to 80 instead of keeping 8080.
  // The scheme matches in capitals, and the user part is dropped.
  ASSERT_TRUE(SplitHttpUrl("HTTP://user:pw@h/f", url));
  EXPECT_EQ(url.host, "h");
  EXPECT_EQ(url.port, 80);
  // A path of "/" alone is refused like a missing one, and so are ports outside 1 to 65535.
  for (const char* bad : {"https://h/f", "http://h/", "http://h", "http://:80/f", "http://h:0/f",
                          "http://h:70000/f", "ftp://h/f", ""})
    EXPECT_FALSE(SplitHttpUrl(bad, url)) << bad;
}

TEST(HttpResponse, RangesAreWrittenAsUnsigned64BitNumbers) {
  HttpUrl url{"h", 81, "/f"};
  DownloadFileInfo info;
  info.flags = DLF_RANGE_START | DLF_RANGE_END;
  info.rangeStart = 3000000000;
  info.rangeEnd = 5000000000;
  EXPECT_EQ(
      BuildRequest(url, info),
      "GET /f HTTP/1.1\r\nHost: h:81\r\nAccept: */*\r\nUser-Agent: GeneralDownloadApplication\r\n"
      "Connection: Keep-Alive\r\nRange: bytes=3000000000-5000000000\r\n\r\n");
  // A HEAD request leaves the range out even though its start flag is set.
  info.flags = DLF_HEAD | DLF_RANGE_START;
  EXPECT_EQ(BuildRequest(url, info).rfind("HEAD /f HTTP/1.1\r\n", 0), 0u);
  EXPECT_EQ(BuildRequest(url, info).find("Range"), std::string::npos);
}

}  // namespace
}  // namespace orvix::netio
