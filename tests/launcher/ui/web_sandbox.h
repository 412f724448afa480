#pragma once
// WebKit's web processes run in a bubblewrap sandbox. Where bubblewrap
// cannot make its namespaces (root containers without user namespaces) the
// web process never starts, so the screen tests relax the sandbox for the
// launcher they start, through the variable the installed WebKitGTK
// documents, and say so. The launcher itself always asks for the sandbox.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/child_process.h"

namespace orvix::test {

constexpr const char* kWebSandboxOff = "WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS";

// True when the helper can start a program in fresh user, process, IPC and
// host-name namespaces, as the web-process sandbox does.
inline bool WebSandboxCanStart(const std::string& bubblewrap = "/usr/bin/bwrap") {
  platform::SpawnRequest probe{
      bubblewrap,
      {"--ro-bind", "/", "/", "--dev", "/dev", "--unshare-user", "--unshare-pid", "--unshare-ipc",
       "--unshare-uts", "--die-with-parent", "/bin/true"}};
  platform::ChildProcess child;
  int code = 0;
  return child.spawn(probe, code) && child.reap(code) && code == 0;
}

// The environment a launcher under test needs for its web processes: empty
// where the sandbox starts, the relaxing variable (with a line on stderr)
// where it cannot.
inline std::vector<std::pair<std::string, std::string>> WebSandboxEnvironment(
    const std::string& bubblewrap = "/usr/bin/bwrap") {
  if (WebSandboxCanStart(bubblewrap)) return {};
  std::fprintf(
      stderr,
      "bubblewrap cannot start its namespaces here: the web-process sandbox is off (%s=1)\n",
      kWebSandboxOff);
  return {{kWebSandboxOff, "1"}};
}

}  // namespace orvix::test
