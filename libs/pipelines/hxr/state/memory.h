// All of the pipeline's memory, each block with one owner. Any allocation can fail, and then yields nothing.
#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "hxr/types.h"

namespace hxr {

// The one source of memory. C linkage gives them names that a test can ask the linker to wrap.
extern "C" void* hxr_allocate(usize bytes);
extern "C" void hxr_release(void* block);

struct destroy {
  template <class T>
  void operator()(T* object) const {
    object->~T();
    hxr_release(object);
  }
};

template <class T>
using owned = std::unique_ptr<T, destroy>;

// A new value-initialised T, or null.
template <class T, class... Arguments>
owned<T> make_owned(Arguments&&... arguments) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  void* block = hxr_allocate(sizeof(T));
  return owned<T>(block != nullptr ? new (block) T(std::forward<Arguments>(arguments)...) : nullptr);
}

// An array on the heap. New elements are default-initialised: plain data is left as it comes.
template <class T>
class buffer {
 public:
  buffer() = default;
  buffer(buffer&& other) noexcept : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  buffer& operator=(buffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    other.reset();
    return *this;
  }
  buffer(const buffer&) = delete;
  buffer& operator=(const buffer&) = delete;
  ~buffer() { reset(); }

  // Exactly `count` new elements in place of the old; on failure, none.
  [[nodiscard]] bool allocate(usize count) {
    reset();
    if (count == 0) return true;
    if (count > std::numeric_limits<isize>::max() / element_bytes) return false;
    data_ = static_cast<T*>(hxr_allocate(count * element_bytes));
    if (data_ == nullptr) return false;
    size_ = count;
    std::uninitialized_default_construct_n(data_, count);
    return true;
  }

  // Room for at least `count` elements. Growing loses the contents.
  [[nodiscard]] bool ensure(usize count) { return count <= size_ || allocate(count); }

  // The same, keeping the contents and value-initialising what is added; on failure nothing changes.
  [[nodiscard]] bool grow(usize count) {
    if (count <= size_) return true;
    buffer larger;
    if (!larger.allocate(count)) return false;
    std::generate(std::move(begin(), end(), larger.begin()), larger.end(), [] { return T{}; });
    *this = std::move(larger);
    return true;
  }

  void reset() {
    if (data_ == nullptr) return;
    std::destroy_n(data_, size_);
    hxr_release(data_);
    data_ = nullptr;
    size_ = 0;
  }

  T* data() const { return data_; }
  usize size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() const { return data_; }
  T* end() const { return data_ + size_; }
  T& operator[](usize i) const { return data_[i]; }
  std::span<T> first(usize count) const { return {data_, count}; }

 private:
  static constexpr usize element_bytes = sizeof(T[1]);

  T* data_ = nullptr;
  usize size_ = 0;
};

// Replaces a work buffer by one of `count` elements. Null on failure, which leaves it empty.
template <class T>
T* tka_hxr_buffer_alloc(buffer<T>& work, usize count) {
  return work.allocate(count) ? work.data() : nullptr;
}

}  // namespace hxr
