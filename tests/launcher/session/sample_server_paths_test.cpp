// The sample server's nginx serves the generated root only: a symbolic
// link inside it is refused whether it leads out of the root or not, and a
// folder is never listed.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "launcher/sample_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The status code of a plain GET of the path on 127.0.0.1, 0 when there was
// no answer within five seconds.
int statusOf(uint16_t port, const std::string& path) {
  const int peer = ::socket(AF_INET, SOCK_STREAM, 0);
  timeval limit{5, 0};
  ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int status = 0;
  if (::connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (::send(peer, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      char head[64] = {};
      const ssize_t got = ::recv(peer, head, sizeof head - 1, MSG_WAITALL);
      if (got >= 12 && std::string(head, 9) == "HTTP/1.1 ") status = std::atoi(head + 9);
    }
  }
  ::close(peer);
  return status;
}

TEST(SampleServerPaths, LinksAreRefusedAndFoldersAreNotListed) {
  orvix::test::TempDir tree;
  orvix::test::SampleServer server;
  std::string error;
  ASSERT_TRUE(server.start(tree, error)) << error;
  const fs::path www = tree.path() / "www";
  std::ofstream(tree.path() / "outside.txt") << "not served\n";
  fs::create_symlink(tree.path() / "outside.txt", www / "launcher" / "out.txt");
  fs::create_symlink(www / "launcher" / "ver.txt", www / "launcher" / "inside.txt");
  fs::create_directory_symlink(tree.path() / "nginx", www / "logs");

  EXPECT_EQ(statusOf(server.port(), "/launcher/ver.txt"), 200);
  EXPECT_EQ(statusOf(server.port(), "/launcher/out.txt"), 403);
  EXPECT_EQ(statusOf(server.port(), "/launcher/inside.txt"), 403);
  // Through a linked folder nothing is found or everything is refused.
  const int throughFolder = statusOf(server.port(), "/logs/nginx.conf");
  EXPECT_TRUE(throughFolder == 403 || throughFolder == 404) << throughFolder;
  // A folder without an index page is not listed.
  EXPECT_EQ(statusOf(server.port(), "/pv_1.0.0.1/data/"), 403);
}

}  // namespace
