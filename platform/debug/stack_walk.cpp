// Stack walks of another process's thread, and the frames of return
// addresses this process took of its own stack, over libdw.
#include "platform/debug/stack_walk.h"

#include <cxxabi.h>
#include <elfutils/libdw.h>
#include <elfutils/libdwfl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// Lets unique_ptr end the session on every return path.
struct DwflDeleter {
  void operator()(Dwfl* dwfl) const { dwfl_end(dwfl); }  // detaches from the process
};

// Names that are not mangled C++, such as main, make the demangler report failure and come back
// unchanged. Its result is allocated with malloc, so it is freed here once the text is copied.
std::string demangled(const char* name) {
  if (name == nullptr) return "";
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string text = status == 0 && readable != nullptr ? readable : name;
  std::free(readable);
  return text;
}

// The line table row covering the address, found by reading every unit's
// table: libdw's own lookup goes through the units' address ranges, which
// it cannot read in some compilers' DWARF 5 (it answers "address out of
// range" for code that has lines).
Dwarf_Line* scanLineTables(Dwfl_Module* module, Dwarf_Addr address) {
  // DWARF addresses are relative to the module's file, while the address asked for is one in the
  // process. The bias is the difference and is added before comparing.
  Dwarf_Addr bias = 0;
  Dwarf* dwarf = dwfl_module_getdwarf(module, &bias);
  if (dwarf == nullptr) return nullptr;
  Dwarf_Off offset = 0;
  Dwarf_Off next = 0;
  size_t headerSize = 0;
  // dwarf_nextcu answers 0 for each unit found and something else at the end or on an error, so
  // both end the search. The unit's DIE follows its header, hence offset + headerSize below.
  for (; dwarf_nextcu(dwarf, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0;
       offset = next) {
    Dwarf_Die unit;
    Dwarf_Lines* lines = nullptr;
    size_t count = 0;
    // A unit without a readable line table is passed over, and the search goes on with the next.
    if (dwarf_offdie(dwarf, offset + headerSize, &unit) == nullptr ||
        dwarf_getsrclines(&unit, &lines, &count) != 0)
      continue;
    // A row covers the code from its address up to the next row's: with rows at 0x1000 and 0x1008,
    // 0x1004 belongs to the first. The last row has no successor and only serves as an end.
    for (size_t i = 0; i + 1 < count; ++i) {
      Dwarf_Line* row = dwarf_onesrcline(lines, i);
      Dwarf_Addr start = 0;
      Dwarf_Addr end = 0;
      bool sequenceEnd = false;
      if (dwarf_lineaddr(row, &start) != 0 ||
          dwarf_lineaddr(dwarf_onesrcline(lines, i + 1), &end) != 0 ||
          dwarf_lineendsequence(row, &sequenceEnd) != 0)
        continue;
      // The row that ends a sequence marks the first address past its code; the gap up to the next
      // sequence belongs to no line.
      if (!sequenceEnd && start + bias <= address && address < end + bias) return row;
    }
  }
  return nullptr;
}

// Finds the line by the lookup address but measures lineOffset from pc, so that a return address
// keeps its real distance. Without a line, the frame's file and line fields stay as they were.
void describeLine(Dwfl_Module* module, Dwarf_Addr lookup, Dwarf_Addr pc, StackFrame& frame) {
  Dwarf_Addr bias = 0;
  int lineNumber = 0;
  Dwarf_Addr lineStart = 0;
  const char* file = nullptr;
  if (Dwfl_Line* line = dwfl_module_getsrc(module, lookup)) {
    file = dwfl_lineinfo(line, &lineStart, &lineNumber, nullptr, nullptr, nullptr);
  } else if (Dwarf_Line* row = scanLineTables(module, lookup)) {
    dwfl_module_getdwarf(module, &bias);
    file = dwarf_linesrc(row, nullptr, nullptr);
    dwarf_lineno(row, &lineNumber);
    dwarf_lineaddr(row, &lineStart);
    // dwfl_lineinfo gives an address in the process, but a raw DWARF row gives one in the file, so
    // only this branch adds the bias.
    lineStart += bias;
  }
  if (file == nullptr) return;
  frame.file = file;
  frame.line = static_cast<unsigned>(lineNumber);
  frame.lineOffset = static_cast<long>(pc - lineStart);
}

// Fills in as much as can be found: an address outside every module still gives a frame with its
// pc. Activation means pc is the instruction itself rather than a return address.
StackFrame describe(Dwfl* dwfl, Dwarf_Addr pc, bool activation) {
  StackFrame frame;
  frame.pc = static_cast<uintptr_t>(pc);
  // A return address points after its call; the call itself is one byte back.
  const Dwarf_Addr lookup = activation ? pc : pc - 1;
  Dwfl_Module* module = dwfl_addrmodule(dwfl, lookup);
  if (module == nullptr) return frame;
  Dwarf_Addr base = 0;
  const char* moduleName =
      dwfl_module_info(module, nullptr, &base, nullptr, nullptr, nullptr, nullptr, nullptr);
  frame.module = moduleName != nullptr ? moduleName : "";
  frame.moduleBase = static_cast<uintptr_t>(base);
  GElf_Off offset = 0;
  GElf_Sym symbol;
  const char* name =
      dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr);
  frame.function = demangled(name);
  // The offset was measured from the lookup address, so the byte taken off is added again: for a
  // function at 0x1000 and a return address of 0x1010, 15 becomes 16.
  frame.functionOffset = static_cast<long>(offset) + (activation ? 0 : 1);
  describeLine(module, lookup, pc, frame);
  return frame;
}

// What onFrame gets through the callback's untyped argument. The session is borrowed and must
// outlast the walk.
struct Walk {
  Dwfl* dwfl;
  std::vector<StackFrame> frames;
};

int onFrame(Dwfl_Frame* state, void* argument) {
  auto* walk = static_cast<Walk*>(argument);
  Dwarf_Addr pc = 0;
  bool activation = false;
  if (!dwfl_frame_pc(state, &pc, &activation)) return DWARF_CB_ABORT;
  walk->frames.push_back(describe(walk->dwfl, pc, activation));
  // Aborting ends the walk but keeps the frames gathered so far. The cap of 256 frames also ends
  // the walk of a damaged stack that would go round in circles.
  return walk->frames.size() < 256 ? DWARF_CB_OK : DWARF_CB_ABORT;
}

// Reads libdwfl's most recent error, so it has to be called before another libdwfl call replaces
// it.
std::string lastError() {
  const char* text = dwfl_errmsg(-1);
  return text != nullptr ? text : "unknown error";
}

std::unique_ptr<Dwfl, DwflDeleter> beginProcessSession() {
  // libdwfl keeps pointers to the callbacks and the path rather than copies, so both must outlive
  // every session. A null path selects the library's default search for debug information.
  static char* debuginfoPath = nullptr;
  static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo,
                                           nullptr, &debuginfoPath};
  return std::unique_ptr<Dwfl, DwflDeleter>(dwfl_begin(&callbacks));
}

}  // namespace

// The order is fixed: the modules are reported and the report closed, then the process is
// attached, then the thread is walked. The first step that fails sets the error text and skips the
// rest.
std::vector<StackFrame> walkThreadStack(int processId, int threadId, uintptr_t startAt,
                                        std::string* error) {
  std::unique_ptr<Dwfl, DwflDeleter> dwfl = beginProcessSession();
  std::string failure;
  Walk walk{dwfl.get(), {}};
  if (!dwfl) {
    failure = lastError();
  } else if (dwfl_linux_proc_report(dwfl.get(), processId) != 0 ||
             dwfl_report_end(dwfl.get(), nullptr, nullptr) != 0) {
    failure =
        "cannot read the modules of process " + std::to_string(processId) + ": " + lastError();
  } else if (int code = dwfl_linux_proc_attach(dwfl.get(), processId, false); code != 0) {
    failure = "cannot attach to process " + std::to_string(processId) + ": " + lastError();
  } else {
    // A walk that ends on a frame it cannot unwind still gave its frames.
    dwfl_getthread_frames(dwfl.get(), threadId, &onFrame, &walk);
    if (walk.frames.empty()) failure = "no frames: " + lastError();
  }
  if (error != nullptr) *error = failure;
  // Drops the frames above the first one whose pc equals startAt: for pcs A, B, C and a startAt of
  // B, the result is B, C. When no frame matches, the whole walk is returned.
  if (startAt != 0) {
    for (size_t i = 0; i < walk.frames.size(); ++i) {
      if (walk.frames[i].pc != startAt) continue;
      walk.frames.erase(walk.frames.begin(), walk.frames.begin() + static_cast<long>(i));
      break;
    }
  }
  return walk.frames;
}

// Needs no attach, since nothing is unwound and the modules are enough. On success there is one
// frame per address, in the order given. Each is looked up one byte back, so the addresses must be
// return addresses.
std::vector<StackFrame> describeOwnReturnAddresses(const std::vector<uintptr_t>& addresses,
                                                   std::string* error) {
  std::unique_ptr<Dwfl, DwflDeleter> dwfl = beginProcessSession();
  std::vector<StackFrame> frames;
  std::string failure;
  if (!dwfl || dwfl_linux_proc_report(dwfl.get(), getpid()) != 0 ||
      dwfl_report_end(dwfl.get(), nullptr, nullptr) != 0) {
    failure = "cannot read this process's modules: " + lastError();
  } else {
    for (const uintptr_t address : addresses)
      frames.push_back(describe(dwfl.get(), static_cast<Dwarf_Addr>(address), false));
  }
  // Written on success too, as an empty string, so the caller can tell failure by the text.
  if (error != nullptr) *error = failure;
  return frames;
}

}  // namespace platform
