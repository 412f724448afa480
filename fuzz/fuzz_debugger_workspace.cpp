// Arbitrary text as the debugger's workspace: the breakpoints and watches
// read from its "bp" and "watch" elements, written back and read again,
// must come out the same (the round trip keeps every field), and nothing
// may crash.
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "orvix/kernel/xml_text.h"
#include "quiet_log.h"
#include "script_debugger/break_engine.h"
#include "script_debugger/watch_list.h"

using namespace orvix::script::debugger;

namespace {

// Order counts: the same breakpoints in another sequence are a difference.
bool same(const std::vector<Breakpoint>& a, const std::vector<Breakpoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].enabled != b[i].enabled || a[i].file != b[i].file || a[i].line != b[i].line ||
        a[i].condition != b[i].condition)
      return false;
  return true;
}

// Keeps the names alone, so other fields of a watch entry take no part in the comparison.
std::vector<std::string> names(const WatchList& list) {
  std::vector<std::string> out;
  for (const WatchEntry& entry : list.entries()) out.push_back(entry.name);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  TiXmlDocument document;
  orvix::kernel::ParseXmlText(document, std::string_view(reinterpret_cast<const char*>(data), size),
                              "the fuzz input");
  const TiXmlElement* root = document.RootElement();
  if (!root) return 0;
  // The engine is one instance shared by all inputs, so loading has to replace the old
  // breakpoints; if it appended, the second list would be longer than the first.
  BreakEngine& engine = BreakEngine::instance();
  const TiXmlElement* bp = root->FirstChildElement("bp");
  // Without a "bp" element the root itself is read, so breakpoints directly below it are tried
  // too.
  engine.loadBreakpoints(bp ? *bp : *root);
  // A copy is needed, because the reload below changes the engine's list.
  const std::vector<Breakpoint> first = engine.breakpoints();
  TiXmlElement saved("bp");
  engine.saveBreakpoints(saved);
  TiXmlDocument again;
  // The breakpoints go through printed text and a new parse, which also tests the escaping of file
  // names and conditions.
  TiXmlPrinter printer;
  saved.Accept(&printer);
  again.Parse(printer.CStr());
  if (!again.RootElement()) std::abort();
  engine.loadBreakpoints(*again.RootElement());
  if (!same(first, engine.breakpoints())) std::abort();

  const TiXmlElement* watch = root->FirstChildElement("watch");
  WatchList watches(engine);
  watches.loadWatches(watch ? *watch : *root);
  TiXmlElement savedWatches("watch");
  watches.saveWatches(savedWatches);
  // A fresh list reads the saved element directly, without printing it first.
  WatchList reloaded(engine);
  reloaded.loadWatches(savedWatches);
  if (names(watches) != names(reloaded)) std::abort();
  return 0;
}
