/*
 * Holds the values in a vector of capacity_ slots used circularly: head_ is the slot of the oldest
 * value and size_ counts the values, so logical index i lives at slot head_ + i, wrapped once.
 * Pushing to a full buffer advances head_ past the oldest value and writes into the slot it freed.
 * The iterator carries only a logical index and reads through operator[].
 */
#pragma once
// A first-in first-out buffer of at most `capacity` values in one block of
// storage, made at the first push and kept through clear(): once a chart has
// held its history length, appending to it allocates nothing.
#include <cstddef>
#include <iterator>
#include <vector>

namespace hm::panel {

template <class T>
class RingBuffer {
  public:
    // A capacity of 0 becomes 1, so a push always has a slot to write.
    explicit RingBuffer(size_t capacity = 1) : capacity_(capacity == 0 ? 1 : capacity) {}

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }

    // Element i counted from the oldest.
    const T& operator[](size_t i) const { return data_[slot(i)]; }
    T& operator[](size_t i) { return data_[slot(i)]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }

    // Appends at the back; a full buffer drops its oldest value first.
    void push_back(const T& v) {
        // The storage is made at the first push by resize, which needs T to be
        // default-constructible.
        if (data_.empty()) data_.resize(capacity_);
        if (size_ == capacity_) pop_front();
        // Example: capacity 3, full, with head 0: pop_front sets head 1 and size 2, then slot(2) =
        // 3 wraps to 0, the slot just freed.
        data_[slot(size_)] = v;
        ++size_;
    }
    void pop_front() {
        if (size_ == 0) return;
        head_ = head_ + 1 == capacity_ ? 0 : head_ + 1;
        --size_;
    }
    // Empties the buffer and keeps its storage.
    void clear() {
        head_ = 0;
        // Old values stay in their slots until later pushes overwrite them.
        size_ = 0;
    }

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator() = default;
        const_iterator(const RingBuffer* r, size_t i) : r_(r), i_(i) {}
        // Reads the buffer's current element at that logical index, so after a push to a full
        // buffer the same iterator sees the next newer value.
        reference operator*() const { return (*r_)[i_]; }
        reference operator[](difference_type n) const { return (*r_)[static_cast<size_t>(i_ + n)]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator t = *this;
            ++i_;
            return t;
        }
        const_iterator& operator--() {
            --i_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator t = *this;
            --i_;
            return t;
        }
        const_iterator& operator+=(difference_type n) {
            i_ = static_cast<size_t>(static_cast<difference_type>(i_) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

      private:
        const RingBuffer* r_ = nullptr;
        size_t i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

  private:
    size_t slot(size_t i) const {
        // For an i below capacity_, one subtraction wraps, since head_ is below capacity_ too;
        // example: capacity 4, head 3 and i 2 give 5, then slot 1.
        const size_t s = head_ + i;
        return s >= capacity_ ? s - capacity_ : s;
    }

    size_t capacity_;
    std::vector<T> data_;
    size_t head_ = 0;
    size_t size_ = 0;
};

}  // namespace hm::panel
