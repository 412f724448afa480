// ov_client_sample TEMPLATES OUT [--version A.B.C.D] [--seeds DIR]
// Writes the client's sample set from the templates in TEMPLATES (see
// client_sample.h) and prints the data folder it wrote.
#include <cstdio>
#include <string>

#include "client_sample.h"

int main(int argc, char** argv) {
  orvix::sample::ClientSampleOptions options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--version" || argument == "--seeds") && i + 1 < argc) {
      (argument == "--version" ? options.version : options.seeds) = argv[++i];
    } else if (positional == 0) {
      options.templates = argument, ++positional;
    } else if (positional == 1) {
      options.out = argument, ++positional;
    } else {
      positional = 3;
    }
  }
  if (positional != 2) {
    std::fprintf(stderr,
                 "usage: ov_client_sample TEMPLATES OUT [--version A.B.C.D] [--seeds DIR]\n");
    return 2;
  }
  orvix::sample::ClientSampleResult result;
  std::string error;
  if (!orvix::sample::GenerateClientSample(options, result, error)) {
    std::fprintf(stderr, "ov_client_sample: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %zu listed files, %zu packs, %zu game files\n", options.out.c_str(),
              result.listed.size(), result.packs.size(), result.game.size());
  return 0;
}
