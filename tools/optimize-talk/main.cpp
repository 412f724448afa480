// optimize-talk FILE.xml: converts a talk XML file into the binary form the
// game loads first, written beside it with its last three characters
// replaced by "bin". Problems are written by the logger (standard output);
// exits 1 when nothing was written.
#include <cstdio>

#include "zephrin/talk_res.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: optimize-talk FILE.xml\n");
    return 2;
  }
  return zephrin::OptimizeTalk(argv[1]) ? 0 : 1;
}
