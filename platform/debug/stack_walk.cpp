// Stack walks of another process's thread over libdw.
#include "platform/debug/stack_walk.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {

struct DwflDeleter {
  void operator()(Dwfl* dwfl) const { dwfl_end(dwfl); }  // detaches from the process
};

std::string demangled(const char* name) {
  if (name == nullptr) return "";
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string text = status == 0 && readable != nullptr ? readable : name;
  std::free(readable);
  return text;
}

StackFrame describe(Dwfl* dwfl, Dwarf_Addr pc, bool activation) {
  StackFrame frame;
  frame.pc = static_cast<uintptr_t>(pc);
  // A return address points after its call; the call itself is one byte back.
  const Dwarf_Addr lookup = activation ? pc : pc - 1;
  Dwfl_Module* module = dwfl_addrmodule(dwfl, lookup);
  if (module == nullptr) return frame;
  Dwarf_Addr base = 0;
  const char* moduleName = dwfl_module_info(module, nullptr, &base, nullptr, nullptr, nullptr, nullptr, nullptr);
  frame.module = moduleName != nullptr ? moduleName : "";
  frame.moduleBase = static_cast<uintptr_t>(base);
  GElf_Off offset = 0;
  GElf_Sym symbol;
  const char* name = dwfl_module_addrinfo(module, lookup, &offset, &symbol, nullptr, nullptr, nullptr);
  frame.function = demangled(name);
  frame.functionOffset = static_cast<long>(offset) + (activation ? 0 : 1);
  if (Dwfl_Line* line = dwfl_module_getsrc(module, lookup)) {
    int lineNumber = 0;
    const char* file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr);
    frame.file = file != nullptr ? file : "";
    frame.line = static_cast<unsigned>(lineNumber);
  }
  return frame;
}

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
  return walk->frames.size() < 256 ? DWARF_CB_OK : DWARF_CB_ABORT;
}

std::string lastError() {
  const char* text = dwfl_errmsg(-1);
  return text != nullptr ? text : "unknown error";
}

}  // namespace

std::vector<StackFrame> walkThreadStack(int processId, int threadId, uintptr_t startAt, std::string* error) {
  static char* debuginfoPath = nullptr;
  static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                           &debuginfoPath};
  std::unique_ptr<Dwfl, DwflDeleter> dwfl(dwfl_begin(&callbacks));
  std::string failure;
  Walk walk{dwfl.get(), {}};
  if (!dwfl) {
    failure = lastError();
  } else if (dwfl_linux_proc_report(dwfl.get(), processId) != 0 ||
             dwfl_report_end(dwfl.get(), nullptr, nullptr) != 0) {
    failure = "cannot read the modules of process " + std::to_string(processId) + ": " + lastError();
  } else if (int code = dwfl_linux_proc_attach(dwfl.get(), processId, false); code != 0) {
    failure = "cannot attach to process " + std::to_string(processId) + ": " + lastError();
  } else {
    // A walk that ends on a frame it cannot unwind still gave its frames.
    dwfl_getthread_frames(dwfl.get(), threadId, &onFrame, &walk);
    if (walk.frames.empty()) failure = "no frames: " + lastError();
  }
  if (error != nullptr) *error = failure;
  if (startAt != 0) {
    for (size_t i = 0; i < walk.frames.size(); ++i) {
      if (walk.frames[i].pc != startAt) continue;
      walk.frames.erase(walk.frames.begin(), walk.frames.begin() + static_cast<long>(i));
      break;
    }
  }
  return walk.frames;
}

}  // namespace platform
