// Seeds of the launcher's link to the client: the socket pair's records,
// and shared blocks filled by the launcher's own block and queue writers,
// cut behind what they hold (the rest is zeros, which the fuzzer finds
// itself), with queues empty, written, overflowing and cut inside an entry.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "launcher/link/link_block.h"
#include "launcher/link/link_queue.h"
#include "launcher/link/link_record.h"
#include "seed_output.h"

namespace orvix::seeds {

namespace {

using namespace launcher::link;
using Bytes = std::vector<uint8_t>;

void recordSeeds() {
  const std::string hint = "Checking files for update (3/9).";
  WriteSeed("fuzz_link_records", "text",
            EncodeCopy(2, hint.data(), static_cast<uint32_t>(hint.size())));
  WriteSeed("fuzz_link_records", "command", EncodeCommand(10, 0x00030009));
  WriteSeed("fuzz_link_records", "window", EncodeCopyValue(0, 0x4400002));
  WriteSeed("fuzz_link_records", "ready", EncodePost(4000, 1, 0));
  // The client's own records as it sends them at start-up.
  WriteSeed("fuzz_link_records", "client_step", EncodeCommand(14, 0));
  WriteSeed("fuzz_link_records", "client_notice", EncodePost(4010, 14, 0));
  WriteSeed("fuzz_link_records", "client_window_notice", EncodePost(1060, 0x600001, 0));
  WriteSeed("fuzz_link_records", "client_ready", EncodeCommand(1, 1));
}

void launchParamSeeds() {
  WriteSeed("fuzz_launch_params", "pairs",
            std::string("account=a;pwd=p;game_server_port=7000;not_embed=1;extpack=hd@1+x@2;"));
  WriteSeed("fuzz_launch_params", "colons",
            std::string(";;game_server_ip:127.0.0.1;game_server_version:1.2.3.4;encrypt:1;"));
  WriteSeed("fuzz_launch_params", "blanks",
            std::string("  Account  =  Mixed Case ;pwd=;k==v;tail"));
  WriteSeed("fuzz_launch_params", "heartbeat",
            std::string("account=abcd@@hb;area_sign=s1;heart_beat_host=h;heart_beat_port=8080;"
                        "heart_beat_uri=/hb;from_ly=ws_;heart_beat_time=0.5;"));
}

// The 3D portrait's "camerapos" texts of a look entry.
void cameraPosSeeds() {
  WriteSeed("fuzz_camerapos", "height_angle", std::string("H1.5;R90"));
  WriteSeed("fuzz_camerapos", "all", std::string("h2;d3;r-45;w0.5;x-0.25;"));
  WriteSeed("fuzz_camerapos", "bad", std::string(" D2 ;;Habc;Q5;R;H1e999;D2x"));
}

// A whole block filled with the strings and posts display modes (windowed
// or not, height << 16 | width) through the launcher's queue writer.
Bytes filledBlock(const LinkStrings& strings, uint32_t hostWord,
                  const std::vector<uint32_t>& modes) {
  Bytes block(kBlockSize, 0);
  if (!FillLinkBlock(block.data(), block.size(), 0x3a00007, hostWord, strings)) std::exit(1);
  LinkQueueWriter queue(block.data(), block.size(), LoadWord(block.data() + kQueueOffsetWord));
  for (uint32_t i = 0; i < modes.size(); ++i) queue.post(i % 2, modes[i]);
  return block;
}

// The block up to its queue's entry count, plus extra bytes.
Bytes cutBehindQueue(Bytes block, size_t entries, size_t extra = 0) {
  block.resize(LoadWord(block.data() + kQueueOffsetWord) + entries * kQueueEntrySize + extra);
  return block;
}

void blockSeeds() {
  const LinkStrings strings{"account=a;not_embed=1;", "/c/p/", "http://h/"};
  WriteSeed("fuzz_link_block", "filled", cutBehindQueue(filledBlock(strings, 1, {}), 0, 10));
  const std::vector<uint32_t> modes = {600u << 16 | 800, 768u << 16 | 1024, 1080u << 16 | 1920};
  WriteSeed("fuzz_link_block", "queued",
            cutBehindQueue(filledBlock(strings, 0, modes), modes.size()));
  // Two entries whole, the third cut after five bytes.
  WriteSeed("fuzz_link_block", "entry_cut", cutBehindQueue(filledBlock(strings, 0, modes), 2, 5));
  // More posts than the queue holds: the count passes the capacity.
  const std::vector<uint32_t> many(kQueueCapacity + 3, 480u << 16 | 640);
  WriteSeed("fuzz_link_block", "overflow",
            cutBehindQueue(filledBlock(strings, 1, many), kQueueCapacity));
  WriteSeed("fuzz_link_block", "empty_strings",
            cutBehindQueue(filledBlock({"", "", ""}, 0, {modes[0]}), 1));
  // A block the other side wrote over: string 3 starts past the end, and
  // the queue before the header.
  Bytes outside = cutBehindQueue(filledBlock(strings, 1, {}), 0, 4);
  StoreWord(outside.data() + kString3Offset, static_cast<uint32_t>(outside.size()) + 1);
  WriteSeed("fuzz_link_block", "string_outside", outside);
  Bytes early = cutBehindQueue(filledBlock(strings, 1, modes), modes.size());
  StoreWord(early.data() + kQueueOffsetWord, kHeaderSize - 1);
  WriteSeed("fuzz_link_block", "queue_in_header", early);
}

}  // namespace

void LauncherLinkSeeds() {
  recordSeeds();
  blockSeeds();
  launchParamSeeds();
  cameraPosSeeds();
}

}  // namespace orvix::seeds
