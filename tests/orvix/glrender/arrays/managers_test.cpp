/*
 * Drives the vertex and index array managers against a fake GL that keeps buffer contents, counts
 * calls by entry point and lists deleted names. The fixture gives both managers' targets one
 * hand-moved clock, so the tests decide how old a freed buffer is. Freeing the last array on a
 * buffer object puts its name in the target's waiting list, and a later sweep deletes it once it
 * is old enough. Refusals show up as a null result together with a captured log line, so many
 * tests compare both.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "arrays/array_managers.h"
#include "arrays/index_buffer.h"
#include "arrays/vertex_buffer.h"
#include "support/capture_appender.h"
#include "support/fake_gl_buffers.h"

namespace orvix::glrender {
namespace {

using orvix::test::CaptureAppender;
using orvix::test::FakeGLBuffers;
using Lines = std::vector<std::string>;

// Milliseconds handed out by FakeClock. It is shared by every test here, so the fixture
// constructor puts it back to 5000 and a test that moves it leaves nothing behind for the next.
uint32_t fakeNow = 0;
uint32_t FakeClock() { return fakeNow; }

class ArrayManagers : public ::testing::Test {
 protected:
  // Both targets get the fake clock before any array exists, so every freed buffer is stamped with
  // a time the test controls.
  ArrayManagers() {
    fakeNow = 5000;
    vertexArrays.target().setTickSource(&FakeClock);
    indexArrays.target().setTickSource(&FakeClock);
  }
  // Member order matters. The fake must exist before the managers' initialisers read the buffer
  // entry points, and it must outlive the managers, because destroying a manager deletes names
  // through it. The log comes last, so it captures only what happens after the managers have been
  // built.
  FakeGLBuffers gl;
  IVBManagerVBO vertexArrays{GLBufferCalls::FromCapabilities()};
  IIBManagerDEFAULT indexArrays{GLBufferCalls::FromCapabilities()};
  CaptureAppender log;
};

TEST_F(ArrayManagers, EveryArrayHasABufferOfItsOwn) {
  IVertexArray* a = vertexArrays.AllocVertexArray(0x80000003, BUFFER_STATIC, 10);
  IVertexArray* b = vertexArrays.AllocVertexArray(0, BUFFER_DYNAMIC, 7);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->GetVertexBuffer(), b->GetVertexBuffer());
  // Mask 0x80000003 makes a vertex of 12 + 12 + 8 = 32 bytes, and 10 of them take 320. Offset 0
  // goes with each array having a buffer to itself.
  EXPECT_EQ(a->GetSize(), 320u);
  EXPECT_EQ(a->GetOffset(), 0u);
  EXPECT_EQ(b->GetSize(), 7u);  // format 0: count bytes
  EXPECT_EQ(b->GetVertexCount(), 0u);
  EXPECT_EQ(gl.buffers.size(), 2u);
  EXPECT_EQ(vertexArrays.arrayCount(), 2u);
  // The memory figure is the sum of the array sizes, 320 + 7 = 327 bytes.
  vertexArrays.Report(true);
  EXPECT_EQ(log.messages(), (Lines{"IVBManager::Vertexarray count = 2.\r\n",
                                   "IVBManager::Vertexarray memory used = 327 bytes.\r\n"}));
}

TEST_F(ArrayManagers, SystemMemoryVertexArraysAreRefusedWithBufferObjects) {
  // Four vertices of 12 bytes give the 48 in the first line. The buffer's Init refuses and logs
  // first, then the manager logs its own line and returns null, so one refusal leaves two lines in
  // this order.
  EXPECT_EQ(vertexArrays.AllocVertexArray(0x1, BUFFER_SYSTEM_MEMORY, 4), nullptr);
  EXPECT_EQ(log.messages(), (Lines{"[IVertexBufferVBO::Init] invalid arguments: 48, 2, 0x0\n",
                                   "[IVBManagerVBO::AllocVertexArray] Couldn't init vertex "
                                   "buffer.\n"}));
  // The index manager puts them in client memory.
  IIndexArray* indices = indexArrays.AllocIndexArray(BUFFER_SYSTEM_MEMORY, 6);
  ASSERT_NE(indices, nullptr);
  EXPECT_NE(indices->GetIndexBuffer()->store().memory(), nullptr);
  EXPECT_EQ(indices->GetIndexCount(), 6u);
  // The same manager chooses by usage: a static index array lands in a buffer object, while the
  // system-memory one above has a client pointer.
  IIndexArray* inObject = indexArrays.AllocIndexArray(BUFFER_STATIC, 6);
  ASSERT_NE(inObject, nullptr);
  EXPECT_TRUE(inObject->GetIndexBuffer()->store().isObject());
}

TEST_F(ArrayManagers, ClientMemoryWithoutBufferObjects) {
  // An empty GLBufferCalls has no entry points, so even BUFFER_STATIC ends up in client memory. A
  // count of 0 is still refused there.
  IVBManagerDEFAULT plain{GLBufferCalls{}};
  IVertexArray* array = plain.AllocVertexArray(0x1, BUFFER_STATIC, 4);
  ASSERT_NE(array, nullptr);
  EXPECT_FALSE(array->GetVertexBuffer()->store().isObject());
  EXPECT_EQ(plain.AllocVertexArray(0x1, BUFFER_STATIC, 0), nullptr);
  EXPECT_EQ(log.messages().back(), "[IVBManager::AllocVertexArray] Couldn't init vertex buffer.\n");
}

TEST_F(ArrayManagers, VertexByteCountsThatOverflowAreRefused) {
  // 40 bytes a vertex times 2^27 vertices passes 2^32 bytes.
  EXPECT_EQ(vertexArrays.AllocVertexArray(0x21, BUFFER_STATIC, 1u << 27), nullptr);
  // The true size is 5368709120 bytes, which 32 bits would cut to 1073741824, a believable but far
  // too small buffer. The refusal therefore has to come before a name is generated.
  EXPECT_EQ(gl.count("glGenBuffersARB"), 0);
  ASSERT_EQ(log.messages().size(), 1u);
  EXPECT_EQ(log.messages()[0],
            "[IVBManagerVBO::AllocVertexArray] Invalid arguments: 0x00000021, 0, 134217728\n");
}

TEST_F(ArrayManagers, ShadowChainsShareTheBufferUntilTheLastArrayGoes) {
  IVertexArray* source = vertexArrays.AllocVertexArray(0x3, BUFFER_STATIC, 4);  // 24 bytes each
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(vertexArrays.AllocShadowVertexArray(0x1, source), nullptr);  // 12 bytes: refused
  EXPECT_EQ(vertexArrays.AllocShadowVertexArray(0x3, nullptr), nullptr);
  // A shadow reads the source's bytes under another mask, so its vertex must have the same size.
  // Here that is 12 + 12 = 24, and for the next one 12 + 4 + 4 + 4 = 24, while 0x1 alone gives 12
  // and was refused.
  IVertexArray* first = vertexArrays.AllocShadowVertexArray(0xC0000000 | 0x1, source);
  IVertexArray* second = vertexArrays.AllocShadowVertexArray(0x2 | 0x4 | 0x8 | 0x10000000, source);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each new shadow goes right after the source.
  EXPECT_EQ(source->GetNextShadow(), second);
  EXPECT_EQ(second->GetNextShadow(), first);
  EXPECT_EQ(first->GetPrevShadow(), second);
  EXPECT_EQ(first->GetVertexBuffer(), source->GetVertexBuffer());
  EXPECT_EQ(first->GetVertexCount(), 4u);
  // The name is read now because the source array is freed next and can't be asked for it
  // afterwards.
  const uint32_t name = source->GetVertexBuffer()->store().name();

  // The chain is source, second, first. Freeing the head makes second the new head, and freeing
  // the tail then leaves second alone. Neither may queue the buffer, since a shadow still uses it.
  vertexArrays.FreeVertexArray(source);
  EXPECT_EQ(second->GetPrevShadow(), nullptr);
  EXPECT_EQ(vertexArrays.target().waiting(), 0u);
  vertexArrays.FreeVertexArray(first);
  EXPECT_EQ(second->GetNextShadow(), nullptr);
  EXPECT_EQ(vertexArrays.target().waiting(), 0u);
  EXPECT_TRUE(gl.buffers.count(name));
  vertexArrays.FreeVertexArray(second);
  EXPECT_EQ(vertexArrays.target().waiting(), 1u);
  EXPECT_EQ(vertexArrays.arrayCount(), 0u);
}

TEST_F(ArrayManagers, FreeingNullOrAForeignArrayIsRefused) {
  IVBManagerVBO other{GLBufferCalls::FromCapabilities()};
  IVertexArray* theirs = other.AllocVertexArray(0x1, BUFFER_STATIC, 4);
  vertexArrays.FreeVertexArray(nullptr);
  vertexArrays.FreeVertexArray(theirs);
  indexArrays.FreeIndexArray(nullptr);
  // An array may be freed only by the manager that made it. Refusing it must leave the other
  // manager's count and the array itself untouched, which reading its size below relies on.
  EXPECT_EQ(other.arrayCount(), 1u);
  EXPECT_EQ(theirs->GetSize(), 48u);  // still alive
  const Lines lines = log.messages();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "[IVBManager::FreeVertexArray] Warning: Attempt to free a NULL array.\n");
  EXPECT_EQ(lines[2], "[IIBManager::FreeIndexArray]Warning: Attempt to free a NULL array.\n");
}

TEST_F(ArrayManagers, NamesAreDeletedOnlyAfterAClearTenthOfASecond) {
  IVertexArray* array = vertexArrays.AllocVertexArray(0x1, BUFFER_STATIC, 4);
  const uint32_t name = array->GetVertexBuffer()->store().name();
  vertexArrays.FreeVertexArray(array);
  ASSERT_EQ(vertexArrays.target().waiting(), 1u);
  // The limit is strict: at an age of exactly 100 ms the name stays, and at 101 ms the sweep
  // deletes it.
  fakeNow += 100;
  vertexArrays.target().sweep();
  EXPECT_TRUE(gl.deleted.empty());
  fakeNow += 1;
  vertexArrays.target().sweep();
  EXPECT_EQ(gl.deleted, std::vector<uint32_t>{name});
  EXPECT_EQ(vertexArrays.target().waiting(), 0u);
}

TEST_F(ArrayManagers, DeletionAgesSurviveTheClockWrapping) {
  // The age has to be an unsigned 32-bit difference: 0x10 - 0xFFFFFFF0 wraps to 0x20, which is 32.
  // Comparing the raw times would take the later one for the earlier.
  fakeNow = 0xFFFFFFF0u;
  vertexArrays.FreeVertexArray(vertexArrays.AllocVertexArray(0x1, BUFFER_STATIC, 4));
  fakeNow = 0x10;  // 32 ms later
  vertexArrays.target().sweep();
  EXPECT_TRUE(gl.deleted.empty());
  fakeNow = 0x60;  // 112 ms later
  vertexArrays.target().sweep();
  EXPECT_EQ(gl.deleted.size(), 1u);
}

TEST_F(ArrayManagers, ResetFreesEverythingAndUnbinds) {
  vertexArrays.AllocVertexArray(0x1, BUFFER_STATIC, 4);
  IVertexArray* source = vertexArrays.AllocVertexArray(0x3, BUFFER_DYNAMIC, 4);
  // Mask 0x80000005 is 12 + 4 + 8 = 24 bytes, matching the source. The shadow adds an array but no
  // buffer, so after the reset two names wait rather than three.
  vertexArrays.AllocShadowVertexArray(0x80000005, source);
  indexArrays.AllocIndexArray(BUFFER_STATIC, 3);
  vertexArrays.Reset();
  indexArrays.Reset();
  EXPECT_EQ(vertexArrays.arrayCount(), 0u);
  EXPECT_EQ(indexArrays.arrayCount(), 0u);
  EXPECT_EQ(vertexArrays.target().waiting(), 2u);
  EXPECT_EQ(indexArrays.target().waiting(), 1u);
  EXPECT_EQ(gl.bound[GLBufferTarget::kArrayBuffer], 0u);
  EXPECT_EQ(gl.bound[GLBufferTarget::kElementArrayBuffer], 0u);
}

TEST_F(ArrayManagers, DestroyingAManagerDeletesEveryName) {
  {
    IVBManagerVBO local{GLBufferCalls::FromCapabilities()};
    local.AllocVertexArray(0x1, BUFFER_STATIC, 4);
    // One array stays live and one is already waiting, and the clock doesn't move. The destructor
    // has to delete both names without the usual delay.
    local.FreeVertexArray(local.AllocVertexArray(0x1, BUFFER_STATIC, 4));
  }
  EXPECT_EQ(gl.deleted.size(), 2u);
  EXPECT_TRUE(gl.buffers.empty());
}

TEST_F(ArrayManagers, UpdateDataWritesInsideTheArrayOnly) {
  IVertexArray* array = vertexArrays.AllocVertexArray(0, BUFFER_STATIC, 8);
  const uint32_t name = array->GetVertexBuffer()->store().name();
  const uint8_t data[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Format 0 with count 8 is an 8-byte array, so 12 bytes are cut to 8. The call still returns
  // true, and the truncation shows only in the log.
  EXPECT_TRUE(array->UpdateData(data, 12));
  EXPECT_EQ(gl.buffers[name].data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Size 0 writes nothing and reads nothing of the caller's data.
  const int writes = gl.count("glBufferSubDataARB");
  EXPECT_TRUE(array->UpdateData(nullptr, 0));
  EXPECT_EQ(gl.count("glBufferSubDataARB"), writes);
  EXPECT_EQ(log.messages(), Lines{"[IVertexArray::UpdateData] **Warning: Data exceeds bounds of "
                                  "the vertex array and will be truncated.\n"});

  IIndexArray* indices = indexArrays.AllocIndexArray(BUFFER_SYSTEM_MEMORY, 4);
  indices->SetDirty(false);
  // An empty update still marks the array dirty, which is why the flag is cleared first.
  EXPECT_TRUE(indices->UpdateData(nullptr, 0));
  EXPECT_TRUE(indices->IsDirty());
  const uint16_t values[4] = {3, 2, 1, 0};
  EXPECT_TRUE(indices->UpdateData(values, 8));
  EXPECT_EQ(std::memcmp(indices->GetIndexBuffer()->store().memory(), values, 8), 0);
}

TEST_F(ArrayManagers, LocksReachTheArraysOwnPlace) {
  IVertexArray* array = vertexArrays.AllocVertexArray(0x1, BUFFER_STATIC, 2);
  // The array holds 2 x 3 floats, so index 5 is the last one, and a lock with 0, 0 must reach that
  // far. The stored bytes are read back after Unlock.
  auto* vertices = static_cast<float*>(array->Lock(LOCK_WRITE_ONLY, 0, 0));
  ASSERT_NE(vertices, nullptr);
  vertices[5] = 2.5f;
  array->Unlock();
  float stored[6];
  std::memcpy(stored, gl.buffers[array->GetVertexBuffer()->store().name()].data.data(), 24);
  EXPECT_EQ(stored[5], 2.5f);
  // Mapping is made to fail only now, after the first lock has worked. Unlock is also called after
  // the failed Lock and must cope with nothing being locked.
  gl.failMap = true;
  IVertexArray* other = vertexArrays.AllocVertexArray(0x1, BUFFER_STATIC, 2);
  EXPECT_EQ(other->Lock(LOCK_WRITE_ONLY, 0, 0), nullptr);
  other->Unlock();
  EXPECT_EQ(log.messages().front(), "[IVertexArray::Lock] Vertex buffer lock failed.\n");
}

}  // namespace
}  // namespace orvix::glrender
