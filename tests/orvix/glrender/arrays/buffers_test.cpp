/*
 * Checks the vertex and index buffers in both their forms, GL buffer objects and client memory,
 * without a real GL. The fake GL keeps each buffer's bytes, usage and mapping and counts the
 * calls, while the appender captures the log lines that refused calls write. Object buffers of one
 * kind share a GLBufferTarget, which remembers the last bound name and holds the names waiting for
 * deletion. A buffer must pass Init before it can be locked, and must be unlocked before it can be
 * updated.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "arrays/index_buffer.h"
#include "arrays/vertex_buffer.h"
#include "support/capture_appender.h"
#include "support/fake_gl_buffers.h"

namespace orvix::glrender {
namespace {

using orvix::test::CaptureAppender;
using orvix::test::FakeGLBuffers;
using Lines = std::vector<std::string>;

class GLBuffers : public ::testing::Test {
 protected:
  // Declared first, so the fake exists before the targets below call FromCapabilities, and
  // outlives them on destruction.
  FakeGLBuffers gl;
  GLBufferTarget vertices{GLBufferTarget::kArrayBuffer, "IVBManager",
                          GLBufferCalls::FromCapabilities()};
  GLBufferTarget indices{GLBufferTarget::kElementArrayBuffer, "IIBManager",
                         GLBufferCalls::FromCapabilities()};
  CaptureAppender log;
};

TEST_F(GLBuffers, InitRefusesWhatTheFormCannotHold) {
  // A buffer object refuses size 0 and system-memory usage; client memory refuses only size 0. The
  // logged line gives the size, the usage as a number and the data pointer.
  const struct {
    bool object;
    uint32_t size;
    BufferUsage usage;
    const char* line;
  } cases[] = {
      {true, 0, BUFFER_STATIC, "[IVertexBufferVBO::Init] invalid arguments: 0, 0, 0x0\n"},
      {true, 16, BUFFER_SYSTEM_MEMORY, "[IVertexBufferVBO::Init] invalid arguments: 16, 2, 0x0\n"},
      {false, 0, BUFFER_SYSTEM_MEMORY,
       "[IVertexBufferDEFAULT::Init] invalid arguments: 0, 2, 0x0\n"},
  };
  for (const auto& c : cases) {
    log.clear();
    IVertexBufferVBO object(&vertices);
    IVertexBufferDEFAULT memory;
    IVertexBuffer& buffer = c.object ? static_cast<IVertexBuffer&>(object) : memory;
    EXPECT_FALSE(buffer.Init(c.size, c.usage, nullptr));
    EXPECT_EQ(log.messages(), Lines{c.line});
  }
  // Client memory takes any usage.
  IVertexBufferDEFAULT memory;
  EXPECT_TRUE(memory.Init(16, BUFFER_SYSTEM_MEMORY, nullptr));
  // The bytes of an index buffer must fit in 32 bits.
  IIndexBufferDEFAULT huge;
  // At two bytes an index, 0x80000000 indices need 0x100000000 bytes, which would wrap to 0 in 32
  // bits.
  log.clear();
  EXPECT_FALSE(huge.Init(0x80000000u, BUFFER_SYSTEM_MEMORY, nullptr));
  EXPECT_EQ(log.messages().size(), 1u);
}

TEST_F(GLBuffers, ObjectInitKeepsItsNameAndTakesTheUsage) {
  IVertexBufferVBO buffer(&vertices);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  ASSERT_TRUE(buffer.Init(4, BUFFER_DYNAMIC, bytes));
  const uint32_t name = buffer.store().name();
  EXPECT_EQ(gl.buffers[name].usage, 0x88E8u);
  EXPECT_EQ(gl.buffers[name].data, (std::vector<uint8_t>{1, 2, 3, 4}));
  // A second Init gives the same GL name new storage and usage (GL_DYNAMIC_DRAW becomes
  // GL_STATIC_DRAW), and the free ranges start again as one range over all 8 bytes.
  ASSERT_TRUE(buffer.Init(8, BUFFER_STATIC, nullptr));
  EXPECT_EQ(buffer.store().name(), name);
  EXPECT_EQ(gl.buffers[name].usage, 0x88E4u);
  EXPECT_EQ(gl.count("glGenBuffersARB"), 1);
  EXPECT_EQ(buffer.store().ranges().ranges(), (std::vector<BufferRange>{{0, 8}}));
}

TEST_F(GLBuffers, ObjectLocksMapOnceAndUnmapOnTheLastUnlock) {
  IVertexBufferVBO buffer(&vertices);
  ASSERT_TRUE(buffer.Init(64, BUFFER_STATIC, nullptr));
  void* first = buffer.Lock(LOCK_WRITE_ONLY);
  // A nested lock only raises the count and returns the pointer already mapped. Its own mode is
  // ignored: the access stays GL_WRITE_ONLY from the first lock.
  void* second = buffer.Lock(LOCK_READ_ONLY);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(gl.count("glMapBufferARB"), 1);
  EXPECT_EQ(gl.buffers[buffer.store().name()].access, 0x88B9u);
  EXPECT_FALSE(buffer.Update(first, 0, 4));  // locked
  buffer.Unlock();
  EXPECT_EQ(gl.count("glUnmapBufferARB"), 0);
  buffer.Unlock();
  EXPECT_EQ(gl.count("glUnmapBufferARB"), 1);
  // One Unlock too many is logged and does not unmap again.
  buffer.Unlock();
  EXPECT_EQ(log.messages(), (Lines{"[IVertexBufferVBO::Update] Buffer is locked.\n",
                                   "[IVertexBufferVBO::Unlock] Buffer not locked.\n"}));
}

TEST_F(GLBuffers, LockErrors) {
  IVertexBufferVBO unset(&vertices);
  EXPECT_EQ(unset.Lock(LOCK_READ_ONLY), nullptr);
  IVertexBufferVBO buffer(&vertices);
  ASSERT_TRUE(buffer.Init(64, BUFFER_STATIC, nullptr));
  // A refused mode must not raise the lock count, or the buffer would stay locked with no mapping
  // to release.
  EXPECT_EQ(buffer.Lock(LOCK_DISCARD), nullptr);
  EXPECT_EQ(buffer.store().lockCount(), 0);
  gl.failUnmap = true;
  ASSERT_NE(buffer.Lock(LOCK_READ_WRITE), nullptr);
  buffer.Unlock();
  const Lines lines = log.messages();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[IVertexBufferVBO::Lock] Buffer not initialized.\n");
  EXPECT_EQ(lines[1], "[IVertexBufferVBO::Lock] invalid arguments: 3.\n");
  // Only the start of the line is compared, as rfind with position 0 matches a prefix.
  EXPECT_EQ(lines[2].rfind("[IVertexBufferVBO::Unlock] Unlock buffer failed.", 0), 0u);
}

TEST_F(GLBuffers, UpdateSizeZeroMeansTheWholeBuffer) {
  for (bool object : {true, false}) {
    log.clear();
    IVertexBufferVBO vbo(&vertices);
    IVertexBufferDEFAULT memory;
    IVertexBuffer& buffer = object ? static_cast<IVertexBuffer&>(vbo) : memory;
    ASSERT_TRUE(buffer.Init(16, BUFFER_STATIC, nullptr));
    uint8_t data[16];
    for (int i = 0; i < 16; ++i) data[i] = uint8_t(i + 1);
    EXPECT_TRUE(buffer.Update(data, 0, 0));
    const uint8_t* stored =
        object ? gl.buffers[vbo.store().name()].data.data() : memory.store().memory();
    EXPECT_EQ(std::memcmp(stored, data, 16), 0);
    // Size 0 stands for all 16 bytes, not for the rest after the offset, so 10 + 16 = 26 runs past
    // the end.
    EXPECT_FALSE(buffer.Update(data, 10, 0));
    // The 32-bit sum of 0xFFFFFFF0 and 0x20 is 0x10, exactly the buffer's size, so a check on the
    // wrapped sum would let this through.
    EXPECT_FALSE(buffer.Update(data, 0xFFFFFFF0u, 0x20));  // would wrap in 32 bits
    const std::string name = object ? "IVertexBufferVBO" : "IVertexBufferDEFAULT";
    EXPECT_EQ(log.messages(), (Lines{"[" + name + "::Update] Update region overflow.\n",
                                     "[" + name + "::Update] Update region overflow.\n"}));
  }
}

TEST_F(GLBuffers, IndexFormsCountInIndices) {
  IIndexBufferVBO buffer(&indices);
  ASSERT_TRUE(buffer.Init(8, BUFFER_STATIC, nullptr));
  EXPECT_EQ(gl.buffers[buffer.store().name()].data.size(), 16u);
  const uint16_t values[2] = {7, 9};
  // Offset and count are both in indices: the two values land at bytes 6 to 9.
  ASSERT_TRUE(buffer.Update(values, 3, 2));
  uint16_t stored[8];
  std::memcpy(stored, gl.buffers[buffer.store().name()].data.data(), 16);
  EXPECT_EQ(stored[3], 7);
  EXPECT_EQ(stored[4], 9);
  IIndexArray* array = buffer.AllocIndexArray(8);
  ASSERT_NE(array, nullptr);
  // For a buffer object the pointer is a byte offset into the buffer, here 3 indices * 2 bytes =
  // 6.
  EXPECT_EQ(buffer.GetIndexArrayDataPointer(array, 3), reinterpret_cast<void*>(6));
  buffer.FreeIndexArray(array);
  EXPECT_EQ(buffer.store().ranges().ranges(), (std::vector<BufferRange>{{0, 8}}));
}

TEST_F(GLBuffers, BindingTheBoundBufferAgainCallsNothing) {
  IVertexBufferVBO a(&vertices);
  IVertexBufferVBO b(&vertices);
  ASSERT_TRUE(a.Init(16, BUFFER_STATIC, nullptr));
  ASSERT_TRUE(b.Init(16, BUFFER_STATIC, nullptr));
  // Counted from after both Inits, so that binds made while creating the buffers do not add to the
  // three expected.
  const int before = gl.count("glBindBufferARB");
  a.Bind();
  a.Bind();
  b.Bind();
  b.Bind();
  a.Bind();
  EXPECT_EQ(gl.count("glBindBufferARB") - before, 3);  // a, b, a
  EXPECT_EQ(gl.bound[GLBufferTarget::kArrayBuffer], a.store().name());
}

TEST_F(GLBuffers, FiniUnmapsALockedBufferAndDefersTheName) {
  uint32_t name = 0;
  {
    IVertexBufferVBO buffer(&vertices);
    ASSERT_TRUE(buffer.Init(16, BUFFER_STATIC, nullptr));
    name = buffer.store().name();
    buffer.Lock(LOCK_WRITE_ONLY);
    // Two locks are left open, yet the destructor unmaps once and warns once.
    buffer.Lock(LOCK_WRITE_ONLY);
  }
  EXPECT_EQ(gl.count("glUnmapBufferARB"), 1);
  EXPECT_FALSE(gl.buffers[name].mapped);
  // The name is not deleted at once but waits in the target. The last bound name goes back to 0,
  // so a later Bind is not skipped because of the destroyed buffer.
  EXPECT_TRUE(gl.deleted.empty());
  EXPECT_EQ(vertices.waiting(), 1u);
  EXPECT_EQ(vertices.lastBound(), 0u);
  EXPECT_EQ(log.messages(), Lines{"[IVertexBufferVBO::Fini] Warning: destroy a locked buffer.\n"});
}

TEST_F(GLBuffers, DataPointers) {
  IVertexBufferVBO object(&vertices);
  IVertexBufferDEFAULT memory;
  ASSERT_TRUE(object.Init(1000, BUFFER_STATIC, nullptr));
  ASSERT_TRUE(memory.Init(1000, BUFFER_SYSTEM_MEMORY, nullptr));
  // Taking 100 bytes first makes the arrays start at 100, so an answer that forgets the array's
  // own start shows up.
  object.store().ranges().take(100);
  memory.store().ranges().take(100);
  // 320 bytes hold 10 vertices, so a vertex is 32 bytes. Bit 0x1 lies at 0, bit 0x2 at 12 and bit
  // 0x80000000 at 24, which gives 100 + 12 = 112 and 100 + 24 = 124 below.
  IVertexArray* inObject = object.AllocVertexArray(0x80000003, 320);
  IVertexArray* inMemory = memory.AllocVertexArray(0x80000003, 320);
  ASSERT_NE(inObject, nullptr);
  ASSERT_NE(inMemory, nullptr);
  EXPECT_EQ(inObject->GetVertexCount(), 10u);
  EXPECT_EQ(inObject->GetDataPointer(0x2), reinterpret_cast<void*>(112));
  EXPECT_EQ(inObject->GetDataPointer(0xC0000000), reinterpret_cast<void*>(124));
  // The mask must share exactly one bit with the format. 0xC0000000 above shares one and is
  // answered; these two share none, and 0x3 shares two.
  EXPECT_EQ(inObject->GetDataPointer(0x40000000), kNoCommonBit);
  EXPECT_EQ(inObject->GetDataPointer(0x20), kNoCommonBit);
  EXPECT_EQ(inObject->GetDataPointer(0x3), kNoCommonBit);
  EXPECT_EQ(inObject->GetDataOffset(8), reinterpret_cast<void*>(108));
  // Client memory gives real addresses: the same offsets added to the start of its storage.
  EXPECT_EQ(inMemory->GetDataPointer(0x2), memory.store().memory() + 112);
  EXPECT_EQ(inMemory->GetDataOffset(8), memory.store().memory() + 108);
  EXPECT_EQ(object.GetVertexArrayDataPointer(nullptr, 1), nullptr);
  EXPECT_EQ(log.messages(), Lines{"[IVertexBufferVBO::GetVertexArrayDataPointer] Invalid "
                                  "arguments: 0x00000000, 1\n"});
  object.FreeVertexArray(inObject);
  memory.FreeVertexArray(inMemory);
}

}  // namespace
}  // namespace orvix::glrender
