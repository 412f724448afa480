#pragma once
// The elements of one edit box row and the list that holds them. A row of
// a box without a layout (or a long single-line text) can hold tens of
// thousands of elements; the list keeps them in one block that grows in
// place where the allocator can (realloc), so that a growing row neither
// copies itself element by element nor touches fresh memory for every
// doubling. Elements are plain data, moved as bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <type_traits>

namespace orvix::engine {

class Widget;

enum EditCharKind : int32_t {
  kEditCharEnd = 0,        // the end of the text; text empty
  kEditCharLineBreak = 1,  // text "\r\n"
  kEditCharChar = 2,       // text one UTF-16 unit
};

// One element of a row. Position and size are written by the layout, in
// text coordinates (0 at the text origin, before scrolling).
struct EditChar {
  int32_t kind = kEditCharEnd;
  char16_t unit = 0;  // the unit of a character element
  int32_t x = 0, y = 0, width = 0, height = 0;
  Widget* label = nullptr;  // shows the element; owned by the edit box

  // The element's text: empty, "\r\n" or the one unit.
  std::u16string text() const;
};

static_assert(std::is_trivially_copyable_v<EditChar>, "rows move their elements as bytes");

// A growable array of EditChar with the parts of std::vector that rows
// use. Iterators are pointers; insertion and erasure invalidate them.
class EditCharList {
 public:
  using value_type = EditChar;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = EditChar&;
  using const_reference = const EditChar&;
  using iterator = EditChar*;
  using const_iterator = const EditChar*;

  EditCharList() = default;
  EditCharList(const EditCharList& other) { assign(other.begin(), other.size()); }
  EditCharList(EditCharList&& other) noexcept
      : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  EditCharList& operator=(const EditCharList& other) {
    if (this != &other) assign(other.begin(), other.size());
    return *this;
  }
  EditCharList& operator=(EditCharList&& other) noexcept {
    if (this != &other) {
      std::free(data_);
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
    }
    return *this;
  }
  ~EditCharList() { std::free(data_); }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  EditChar* data() { return data_; }
  const EditChar* data() const { return data_; }
  EditChar& operator[](size_t index) { return data_[index]; }
  const EditChar& operator[](size_t index) const { return data_[index]; }
  EditChar& front() { return data_[0]; }
  const EditChar& front() const { return data_[0]; }
  EditChar& back() { return data_[size_ - 1]; }
  const EditChar& back() const { return data_[size_ - 1]; }
  iterator begin() { return data_; }
  iterator end() { return data_ + size_; }
  const_iterator begin() const { return data_; }
  const_iterator end() const { return data_ + size_; }

  void clear() { size_ = 0; }
  void reserve(size_t count) {
    if (count > capacity_) growTo(count);
  }
  void push_back(const EditChar& element) {
    if (size_ == capacity_) {
      const EditChar copy = element;  // the element may live in this list
      grow(1);
      data_[size_++] = copy;
      return;
    }
    data_[size_++] = element;
  }
  iterator insert(const_iterator at, const EditChar& element) {
    const EditChar copy = element;
    const size_t index = open(at, 1);
    data_[index] = copy;
    return data_ + index;
  }
  // Inserts the elements of [first, last), which may not lie in this list.
  template <typename Iterator>
  iterator insert(const_iterator at, Iterator first, Iterator last) {
    const size_t count = static_cast<size_t>(std::distance(first, last));
    const size_t index = open(at, count);
    std::copy(first, last, data_ + index);
    return data_ + index;
  }
  iterator erase(const_iterator first, const_iterator last) {
    const size_t from = static_cast<size_t>(first - data_);
    const size_t to = static_cast<size_t>(last - data_);
    if (from < to) {
      moveElements(data_ + to, data_ + from, size_ - to);
      size_ -= to - from;
    }
    return data_ + from;
  }
  iterator erase(const_iterator at) { return erase(at, at + 1); }

 private:
  void assign(const EditChar* from, size_t count) {
    size_ = 0;
    reserve(count);
    if (count > 0) std::memcpy(data_, from, count * sizeof(EditChar));
    size_ = count;
  }
  // Makes room for count elements before at; the index of the first.
  size_t open(const_iterator at, size_t count) {
    const size_t index = static_cast<size_t>(at - data_);
    if (size_ + count > capacity_) grow(count);
    moveElements(data_ + index, data_ + index + count, size_ - index);
    size_ += count;
    return index;
  }
  // Typing mostly moves a short tail: up to four elements are copied one
  // by one (a loop would be turned into a call of memmove), longer tails
  // go through memmove.
  static void moveElements(const EditChar* from, EditChar* to, size_t count) {
    if (count > 4) {
      std::memmove(to, from, count * sizeof(EditChar));
      return;
    }
    if (to > from) {  // opening a gap: the last element first
      switch (count) {
        case 4: to[3] = from[3]; [[fallthrough]];
        case 3: to[2] = from[2]; [[fallthrough]];
        case 2: to[1] = from[1]; [[fallthrough]];
        case 1: to[0] = from[0]; [[fallthrough]];
        default: return;
      }
    }
    if (count > 0) to[0] = from[0];
    if (count > 1) to[1] = from[1];
    if (count > 2) to[2] = from[2];
    if (count > 3) to[3] = from[3];
  }
  void grow(size_t extra) {
    size_t wanted = capacity_ < 8 ? 8 : capacity_ * 2;
    if (wanted < size_ + extra) wanted = size_ + extra;
    growTo(wanted);
  }
  void growTo(size_t count) {
    void* grown = std::realloc(data_, count * sizeof(EditChar));
    if (grown == nullptr) throw std::bad_alloc();
    data_ = static_cast<EditChar*>(grown);
    capacity_ = count;
  }

  EditChar* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace orvix::engine
