// Seeds of the chat text rules' target (a channel byte, then a typed line:
// prefixes of each kind, a character across byte 200, open colour codes)
// and of the chat's two configuration files in the data files' target
// (readers 12 and 13).
#include <string>

#include "seed_output.h"

namespace orvix::seeds {

namespace {

constexpr const char* kText = "fuzz_chat_text";
constexpr const char* kData = "fuzz_data_xml";

std::string typed(char channel, const std::string& line) { return std::string(1, channel) + line; }

}  // namespace

void ChatTextSeeds() {
  WriteSeed(kText, "whisper", typed('\0', "/M Alice hello"));
  WriteSeed(kText, "world", typed('\1', "/w sell [sword] cheap"));
  WriteSeed(kText, "unknown_prefix", typed('\2', "/x hi"));
  WriteSeed(kText, "split_character", typed('\0', std::string(199, 'a') + "\xC3\xA9" + "tail"));
  WriteSeed(kText, "four_byte_at_cut",
            typed('\4', "/g " + std::string(195, 'b') + "\xF0\x9F\x98\x80" + "x"));
  WriteSeed(kText, "open_codes", typed('\0', "[^xred[^yblue[^][^]stray[^"));
  WriteSeed(kData, "channel_colours",
            std::string(1, '\14') +
                "<root><fontcolor id=\"0\" r=\"10\" g=\"20\" b=\"30\"/><fontcolor g=\"5\"/>"
                "<fontcolor id=\"11\" r=\"1\"/></root>");
  WriteSeed(kData, "channel_colour_bad_id",
            std::string(1, '\14') + "<root><fontcolor id=\"12\" r=\"1\"/></root>");
  WriteSeed(
      kData, "faces",
      std::string(1, '\15') +
          "<root><face id=\"3\" str=\"smile\" file=\"a.png\" uv=\"0,0,0.5,0.5\" width=\"24\"/>"
          "<face str=\"cry\" file=\"b.png\"/><face id=\"4\" file=\"c.png\"/>"
          "<face str=\"smile\" file=\"d.png\" uv=\"x\"/></root>");
}

}  // namespace orvix::seeds
