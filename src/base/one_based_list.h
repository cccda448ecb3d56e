#pragma once
// A list whose used elements are 1..Count() and whose element 0 always exists
// but is never used, so that the record numbers stored in pattern files and
// shown to the user are the indices themselves.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/memory_policy.h"

// The standard allocator, whose large blocks ask for huge pages before
// they are first written (AdviseHugePages): the lists of a large design are
// filled once, straight after they are allocated.
template <class T>
struct LargeListAllocator : std::allocator<T> {
  using value_type = T;
  LargeListAllocator() = default;
  template <class U>
  LargeListAllocator(const LargeListAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    T* block = std::allocator<T>::allocate(count);
    AdviseHugePages(block, count * sizeof(T));
    return block;
  }
};

template <class T>
class OneBasedList {
 public:
  OneBasedList() : items_(1) {}

  int Count() const { return static_cast<int>(items_.size()) - 1; }
  bool Empty() const { return Count() == 0; }

  // Checked access: an index outside 0..Count() throws, so a reader that
  // trusts a damaged index fails instead of corrupting memory.
  T& at(int index) { return items_.at(Checked(index)); }
  const T& at(int index) const { return items_.at(Checked(index)); }
  T& operator[](int index) { return items_[static_cast<std::size_t>(index)]; }
  const T& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }

  // Appends an element and returns its index.
  int Add(const T& item) {
    items_.push_back(item);
    return Count();
  }
  // Appends the elements first..last (a block decoded elsewhere).
  void Append(const T* first, const T* last) { items_.insert(items_.end(), first, last); }
  // Sets the number of used elements; new ones are value-initialised.
  void Resize(int count) { items_.resize(static_cast<std::size_t>(count < 0 ? 0 : count) + 1); }
  void Reserve(int count) { items_.reserve(static_cast<std::size_t>(count < 0 ? 0 : count) + 1); }
  // Empties the list to its single unused element 0; the storage is kept.
  void Clear() { items_.resize(1); items_[0] = T{}; }
  // Empties the list and gives its storage back.
  void Release() { std::vector<T, LargeListAllocator<T>>(1).swap(items_); }

  // Iteration covers the used elements 1..Count().
  auto begin() { return items_.begin() + 1; }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin() + 1; }
  auto end() const { return items_.end(); }

  std::size_t Capacity() const { return items_.capacity(); }

 private:
  static std::size_t Checked(int index) {
    if (index < 0) throw std::out_of_range("negative list index");
    return static_cast<std::size_t>(index);
  }
  std::vector<T, LargeListAllocator<T>> items_;
};
