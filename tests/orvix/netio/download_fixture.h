/*
 * Gives the download tests a local HTTP server, a connection pool and a temporary folder, along
 * with helpers that build the contents and facts they compare. A test puts content or a scripted
 * answer on the server, makes a record with get(), runs the download through the pool and reads
 * the saved file back. GoogleTest builds a new fixture for each test, so request lists and
 * connection counts start from nothing.
 */
#pragma once
// What the downloader's tests share: the test server, a pool of their own,
// a private folder, and the files and facts they compare.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "http_peer.h"
#include "orvix/kernel/checksum16.h"
#include "orvix/kernel/vfs/remote_fetch.h"
#include "orvix/kernel/vfs/remote_file_list.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/http_download.h"
#include "support/temp_dir.h"

namespace orvix::netio::test {

// Seconds since the Unix epoch. It has to stay equal to the header text the server sends, since
// tests compare it with the parsed time.
constexpr int64_t kPeerTime = 784887151;  // HttpPeer::kLastModified

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The letters step by 7 and repeat after 26 (a, h, o, v, c and so on), so data written at a wrong
// offset shows up unless the shift is a multiple of 26.
inline std::string Pattern(size_t size) {
  std::string text(size, '\0');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
  return text;
}

inline kernel::RemoteDownloadInfo FactsOf(const std::string& content, uint64_t time) {
  kernel::RemoteDownloadInfo facts{};
  facts.modifiedTime = time;
  facts.size = static_cast<uint32_t>(content.size());
  facts.checksum = CheckSum16(content.data(), content.size(), nullptr);
  // The inner call with Z_NULL yields zlib's starting value, which the outer call then runs over
  // the content.
  facts.crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                          reinterpret_cast<const Bytef*>(content.data()),
                                          static_cast<uInt>(content.size())));
  return facts;
}

// A file list's item for the text, with its facts.
inline kernel::RemoteFileListItem ListItemOf(const std::string& path, const std::string& text,
                                             uint32_t patchVersion = 0) {
  const kernel::RemoteDownloadInfo facts = FactsOf(text, 1700000000u);
  kernel::RemoteFileListItem item;
  item.path = path;
  item.size = facts.size;
  item.modifiedTime = static_cast<uint32_t>(facts.modifiedTime);
  item.checksum = facts.checksum;
  item.patchVersion = patchVersion;
  item.crc = facts.crc;
  return item;
}

// Takes the downloads out of the store's hooks again.
inline void ClearStoreHooks() {
  kernel::RemoteFSUtil::g_pDownload = nullptr;
  kernel::RemoteFSUtil::g_pQueryFile = nullptr;
  kernel::RemoteFSUtil::g_pGetSpeed = nullptr;
  // This hook goes back to a working function, while the other three go back to null.
  kernel::RemoteFSUtil::g_pCheckLocal = &kernel::CheckLocalFile;
}

// A scripted answer with the server's modification time.
inline std::string Answer(const std::string& status, const std::string& body,
                          const std::string& extra = "") {
  // The extra text is placed just before the blank line that ends the header, so each header line
  // in it must bring its own \r\n.
  return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nLast-Modified: " + HttpPeer::kLastModified + "\r\n" + extra + "\r\n" + body;
}

// Members are destroyed in reverse order, so the folder goes first, then the pool with its
// connections, and the server they lead to goes last.
class DownloadFixture : public ::testing::Test {
 protected:
  std::string local(const std::string& name) { return (dir_.path() / name).string(); }
  DownloadFileInfo get(const std::string& path, const std::string& save) {
    DownloadFileInfo info;
    info.url = peer_.url(path);
    info.savePath = local(save);
    return info;
  }

  HttpPeer peer_;
  ConnectionPool pool_;
  orvix::test::TempDir dir_;
};

}  // namespace orvix::netio::test
