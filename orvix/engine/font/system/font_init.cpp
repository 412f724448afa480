// The engine library's start-up: the services it starts live in subsystems
// above this library, which register them here at their own start-up, so
// this library links nothing above the kernel.
#include <mutex>

#include "orvix/kernel/logger.h"
#include "system/font_state.h"

namespace {

struct StartHooks {
  void (*audioLockInit)() = nullptr;
  void (*collisionStart)() = nullptr;
  void (*registerClasses)() = nullptr;
  bool collisionStarted = false;
};

StartHooks& hooks() {
  static StartHooks state;
  return state;
}

std::mutex& hooksLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

void q5Font_SetAudioLockInit(void (*init)()) {
  std::lock_guard<std::mutex> guard(hooksLock());
  hooks().audioLockInit = init;
}

void q5Font_SetCollisionStart(void (*start)()) {
  std::lock_guard<std::mutex> guard(hooksLock());
  hooks().collisionStart = start;
}

void q5Font_SetClassRegistration(void (*registerClasses)()) {
  std::lock_guard<std::mutex> guard(hooksLock());
  hooks().registerClasses = registerClasses;
}

bool q5Font_Init() {
  std::lock_guard<std::mutex> guard(hooksLock());
  StartHooks& h = hooks();
  if (h.audioLockInit != nullptr) h.audioLockInit();
  // The collision library asserts when it is started twice.
  if (h.collisionStart != nullptr && !h.collisionStarted) {
    h.collisionStarted = true;
    h.collisionStart();
  }
  bool started = false;
  {
    std::lock_guard<std::recursive_mutex> fontGuard(orvix::font::fontLock());
    started = orvix::font::startFontSystem();
  }
  if (!started) {
    orvix::kernel::LogError("[q5Font_Init]: Couldn't initialize the font system.\n");
    return false;
  }
  if (h.registerClasses != nullptr) h.registerClasses();
  return true;
}
