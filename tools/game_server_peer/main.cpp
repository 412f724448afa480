// The game-server stand-in as a program: prints its port, accepts one client
// and echoes its frames for at most the given seconds (default 30).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game_server_peer.h"

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  orvix::testpeer::GameServerPeer peer;
  if (!peer.listening()) return 1;
  std::printf("%u\n", peer.port());
  std::fflush(stdout);
  if (!peer.accept(seconds * 1000)) return 2;
  peer.startEcho();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  peer.stopEcho();
  return 0;
}
