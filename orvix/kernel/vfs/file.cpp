/*
 * Hands each call on to the file system in fs_ with the file itself as the handle; without one,
 * transfers give 0 and positions -1. A transfer shorter than asked sets eof_, and Seek works it
 * out anew from the position reached.
 */
#include "orvix/kernel/vfs/file.h"

#include "orvix/kernel/vfs/vfs.h"

namespace orvix::kernel {

uint32_t q5File::Read(void* buffer, uint32_t count) {
  const uint32_t got = fs_ != nullptr ? fs_->Read(this, buffer, count) : 0;
  if (count != 0 && got < count) eof_ = true;
  return got;
}

uint32_t q5File::Write(const void* buffer, uint32_t count) {
  const uint32_t put = fs_ != nullptr ? fs_->Write(this, buffer, count) : 0;
  if (count != 0 && put < count) eof_ = true;
  return put;
}

int32_t q5File::Tell() { return fs_ != nullptr ? fs_->Tell(this) : -1; }

int32_t q5File::GetSize() { return fs_ != nullptr ? fs_->GetSize(this) : -1; }

int32_t q5File::Seek(int32_t offset, int32_t origin) {
  if (fs_ == nullptr) return -1;
  fs_->Seek(this, offset, origin);
  const int32_t position = Tell();
  eof_ = position == GetSize();
  return position;
}

}  // namespace orvix::kernel
