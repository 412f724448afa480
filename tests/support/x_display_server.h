#pragma once
// A private X display for a test or benchmark program: when DISPLAY is unset
// it starts Xvfb on a free display number, waits until the server says it is
// ready (the number written to -displayfd), and stops it by its PID. The
// server also ends with the program however the program ends. Drawing goes
// to Mesa's software renderer.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace orvix::test {

class XDisplayServer {
 public:
  ~XDisplayServer() { stop(); }

  // Makes sure DISPLAY names a display; false with the reason in *error.
  bool start(std::string* error) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') return true;
    int ready[2];
    if (pipe(ready) != 0) return fail(error, "no pipe");
    server_ = fork();
    if (server_ < 0) return fail(error, "no fork");
    if (server_ == 0) runServer(ready);
    close(ready[1]);
    // The server writes its display number and a newline once it accepts
    // connections; end of file means it failed to start.
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return fail(error, "Xvfb did not start");
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }

  // Starts a server of its own even when DISPLAY names one, for a test
  // whose windows must meet no other program's (a program driven by
  // synthetic keys, whose searches for windows fail when a window of
  // another program goes away in the middle of them). stop() gives DISPLAY
  // back its earlier value.
  bool startOwn(std::string* error) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr) {
      earlier_ = display;
      hadEarlier_ = true;
    }
    unsetenv("DISPLAY");
    if (start(error)) return true;
    restoreEarlier();
    return false;
  }

  // Stops the server this object started; DISPLAY, which named it, goes too
  // (or names the display it named before startOwn).
  void stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    server_ = -1;
    unsetenv("DISPLAY");
    restoreEarlier();
  }

 private:
  [[noreturn]] static void runServer(const int ready[2]) {
    close(ready[0]);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    const std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }

  bool fail(std::string* error, const char* why) {
    server_ = -1;
    if (error != nullptr) *error = why;
    return false;
  }

  void restoreEarlier() {
    if (hadEarlier_) setenv("DISPLAY", earlier_.c_str(), 1);
    hadEarlier_ = false;
  }

  pid_t server_ = -1;
  std::string earlier_;
  bool hadEarlier_ = false;
};

}  // namespace orvix::test
