#pragma once
// The kernel's flat functions for objects, classes and attributes, the
// argument stack and the last-error cell. Each builds the kernel server on
// first use. Object, class and attribute requests are served only while the
// kernel is initialised; otherwise they do nothing and answer null, 0 or
// false. None of them throws.
#include <cstdint>

#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object_factory.h"

// Registers a class with the factory (ignored when a part is null or the
// name is taken).
void q5Kernel_RegisterObjectType(const char* className, orvix::kernel::ObjectCreateFunc create,
                                 orvix::kernel::ObjectDestroyFunc destroy,
                                 orvix::kernel::ScriptInterfaceBase* typeId);
// A new object of the class, or the object already registered under the
// non-empty name (then *existed is true). The result holds one new
// reference; null for an unknown class.
orvix::kernel::AutorefObject q5Kernel_CreateObject(const char* className,
                                                   const char* objectName = nullptr,
                                                   bool* existed = nullptr);
// The named object with one new reference, or null.
orvix::kernel::AutorefObject q5Kernel_FindObject(const char* objectName);
// The object's release; null is harmless.
void q5Kernel_ReleaseObject(orvix::kernel::q5Object* object);
// The server's LoadPlugin: loads the plug-in library name + ".so" once per
// description and registers its classes; false when it is no plug-in.
bool q5Kernel_LoadPlugin(const char* name);
// The factory's count report at Info.
void q5Kernel_ReportObjects(bool listEveryObject);

int32_t q5Kernel_GetAttribCount(const char* className);
// The attribute name at the index, or null.
const char* q5Kernel_GetAttribName(const char* className, int32_t index);
orvix::kernel::AttribAccessorBase* q5Kernel_GetAttribAccessor(const char* className,
                                                              const char* attribName);
// The accessor's type code; 0 when there is no such attribute.
uint32_t q5Kernel_GetAttribType(const char* className, const char* attribName);
bool q5Kernel_IsAttribPersistent(const char* className, const char* attribName);
bool q5Kernel_HasAttribDefault(const char* className, const char* attribName);
// Fills the value with the attribute's default; false without one.
bool q5Kernel_GetAttribDefault(const char* className, const char* attribName,
                               orvix::kernel::AttribValue& value);
// Fills the value from the object's getter; false for a missing attribute.
bool q5Kernel_GetObjectAttrib(orvix::kernel::q5Object* object, const char* attribName,
                              orvix::kernel::AttribValue& value);
// Passes the value to the object's setter; false for a missing attribute or
// a value of another type code (the object is then unchanged).
bool q5Kernel_SetObjectAttrib(orvix::kernel::q5Object* object, const char* attribName,
                              const orvix::kernel::AttribValue& value);

// The word n places below the top of the calling thread's argument stack
// (0 is the top); 0 when there is none.
uintptr_t q5Kernel_GetArg(int depth);
void q5Kernel_PushArg(uintptr_t word);
// Pops n words, stopping early at an empty stack.
void q5Kernel_PopArgs(int count);

// Stores the code in the calling thread's last-error cell (0 no error, 1 an
// object name already taken). Needs no server.
void q5Kernel_SetLastError(uint32_t code);
// The calling thread's last-error code.
uint32_t q5Kernel_GetLastError();
