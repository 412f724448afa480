#pragma once
// The stand-in's script: steps separated by ";", each a word and an
// optional argument after ":".
//   startup            the client's start-up reports, each text then its command
//   text:<t>           copy 2 (a hint)         title:<t>   copy 3
//   cmd:<c>,<v>        a numbered command      post:<m>,<w> a posted message
//   mode:<w>,<h>,<f>   copy 5 (display mode)   bad         a malformed record
//   window:<rrggbb>    an X11 child of class "ORVIX_WCLASS" in that colour
//                      under the launcher window, then copy 0 with its id;
//                      while the stand-in waits, the child keeps the
//                      launcher window's size; it answers the launcher's
//                      mode requests (0x5F8) as the client's window does,
//                      with the mode notice (0xFA1)
//   fullscreen:<w>,<h> that child goes full screen by itself (the client's
//                      own mode change) and sends the mode notice
//   hostmsg:<n>,<w>    window message n with wParam w from that child to
//                      the launcher window
//   stranger:<w>       the mode notice w to the launcher window from another
//                      window than that child
//   ready              command 1 then post 4000 with 1
//   sleep:<ms>         wait                    waitclose   wait until the launcher's end closes
//   waitfile:<path>    wait until the file exists (a test's go-ahead)
//   exit:<code>        end with the code
#include <string>
#include <vector>

namespace standin {

struct Step {
  std::string word;
  std::string argument;
};

std::vector<Step> ParseScript(const std::string& text);

}  // namespace standin
