#pragma once
// A small reader of FlatBuffer tables over bytes we do not trust. Every offset, length and
// element index is checked against the buffer before it is read; anything out of place throws
// `TfliteFlat::Bad`, which the model loader turns into a refusal. Nothing is read past the end.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace TfliteFlat {
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The `T` stored at `at`, copied out (the file may not be aligned).
template <class T>
T readAt(const uint8_t* data, uint64_t size, uint64_t at) {
  if (at > size || size - at < sizeof(T)) throw Bad("a value lies outside the file");
  T v;
  std::memcpy(&v, data + at, sizeof v);
  return v;
}

class Vector;

class Table {
 public:
  Table() = default;
  // The table at `pos` (the position of its vtable offset).
  Table(const uint8_t* data, uint64_t size, uint64_t pos);
  // The file's root table.
  static Table root(const uint8_t* data, uint64_t size);

  bool has(int field) const { return fieldPos(field) != 0; }
  template <class T>
  T scalar(int field, T fallback) const {
    uint64_t p = fieldPos(field);
    return p ? load<T>(p) : fallback;
  }
  // A sub-table, or an empty table (no fields) when absent.
  Table table(int field) const;
  // A vector of `elemSize`-byte elements; empty when absent.
  Vector vector(int field, uint64_t elemSize) const;
  std::string string(int field) const;
  bool valid() const { return data_ != nullptr; }

 private:
  friend class Vector;
  uint64_t fieldPos(int field) const;
  uint64_t follow(uint64_t at) const;
  template <class T>
  T load(uint64_t at) const {
    return readAt<T>(data_, size_, at);
  }

  const uint8_t* data_ = nullptr;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  uint64_t vtable_ = 0;
  uint16_t vtSize_ = 0;
};

class Vector {
 public:
  Vector() = default;
  Vector(const uint8_t* data, uint64_t size, uint64_t pos, uint64_t elemSize);
  uint32_t size() const { return count_; }
  template <class T>
  T scalar(uint32_t i) const {
    return at().load<T>(element(i, sizeof(T)));
  }
  Table table(uint32_t i) const;
  std::string string(uint32_t i) const;
  // The elements' bytes (count · elemSize of them), checked to lie inside the file.
  const uint8_t* bytes() const { return data_ ? data_ + first_ : nullptr; }

 private:
  Table at() const;
  uint64_t element(uint32_t i, uint64_t width) const;

  const uint8_t* data_ = nullptr;
  uint64_t size_ = 0;
  uint64_t first_ = 0;
  uint64_t elemSize_ = 0;
  uint32_t count_ = 0;
};
}  // namespace TfliteFlat
