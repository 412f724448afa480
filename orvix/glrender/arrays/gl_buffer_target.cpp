// Binding, and deferred deletion of the names of finished buffer objects.
#include "arrays/gl_buffer_target.h"

#include <exception>
#include <vector>

#include "orvix/glrender/gl_capabilities.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

// Looks up the buffer calls and manages one binding point. Binding is skipped when the name is
// already the last one bound, which is right only while other code binds that target through this
// object. Names of finished buffers wait in dirtyVBO's list with their release time until a later
// sweep deletes them, or flush does so regardless of age, at the latest in the destructor. Without
// the extension, the call table stays as constructed.
GLBufferCalls GLBufferCalls::FromCapabilities() {
  GLBufferCalls calls;
  const GLCapabilities* caps = GetGLCapabilities();
  if (!caps->has("GL_ARB_vertex_buffer_object")) return calls;
  calls.bindBuffer = caps->entry<decltype(calls.bindBuffer)>("glBindBufferARB");
  calls.deleteBuffers = caps->entry<decltype(calls.deleteBuffers)>("glDeleteBuffersARB");
  calls.genBuffers = caps->entry<decltype(calls.genBuffers)>("glGenBuffersARB");
  calls.bufferData = caps->entry<decltype(calls.bufferData)>("glBufferDataARB");
  calls.bufferSubData = caps->entry<decltype(calls.bufferSubData)>("glBufferSubDataARB");
  calls.mapBuffer = caps->entry<decltype(calls.mapBuffer)>("glMapBufferARB");
  calls.unmapBuffer = caps->entry<decltype(calls.unmapBuffer)>("glUnmapBufferARB");
  return calls;
}

GLBufferTarget::GLBufferTarget(uint32_t target, const char* owner, const GLBufferCalls& calls)
    : target_(target), owner_(owner), calls_(calls) {}

GLBufferTarget::~GLBufferTarget() { flush(); }

void GLBufferTarget::bind(uint32_t name) {
  if (name == lastBound_ || !calls_.present()) return;
  calls_.bindBuffer(target_, name);
  lastBound_ = name;
}

void GLBufferTarget::unbind() {
  if (!calls_.present()) return;
  calls_.bindBuffer(target_, 0);
  lastBound_ = 0;
}

// Only the remembered value changes and no OpenGL call is made, so the next bind of a nonzero name
// reaches the driver.
void GLBufferTarget::forget(uint32_t name) {
  if (name == lastBound_) lastBound_ = 0;
}

uint32_t GLBufferTarget::now() const {
  return tickSource_ != nullptr ? tickSource_() : orvix::kernel::GetTickMs();
}

void GLBufferTarget::deleteName(uint32_t name) {
  if (calls_.deleteBuffers != nullptr) calls_.deleteBuffers(1, &name);
}

void GLBufferTarget::dirtyVBO(uint32_t name) {
  try {
    // Storing the entry can throw when memory runs out; the name is then deleted at once, without
    // the delay, so it does not leak.
    waiting_[name] = now();
  } catch (const std::exception&) {
    orvix::kernel::LogInfo("%s::dirtyVBO() error %d\n", owner_, static_cast<int>(name));
    deleteName(name);
  }
}

void GLBufferTarget::sweep() {
  const uint32_t tick = now();
  std::vector<uint32_t> due;
  // Due names are collected first because erasing an entry inside this loop would invalidate its
  // iterator. A name released exactly kDeleteAfterMs ago still waits.
  for (const auto& [name, released] : waiting_)
    if (tick - released > kDeleteAfterMs) due.push_back(name);
  for (uint32_t name : due) {
    deleteName(name);
    waiting_.erase(name);
  }
}

void GLBufferTarget::flush() {
  for (const auto& entry : waiting_) deleteName(entry.first);
  waiting_.clear();
}

}  // namespace orvix::glrender
