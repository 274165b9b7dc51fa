#include "Platform/Vision/TfliteFlat.h"

namespace TfliteFlat {
namespace {
// The target of the 32-bit forward offset stored at `at`.
uint64_t follow(const uint8_t* data, uint64_t size, uint64_t at) {
  uint64_t target = at + readAt<uint32_t>(data, size, at);
  if (target >= size) throw Bad("an offset points outside the file");
  return target;
}

std::string stringAt(const uint8_t* data, uint64_t size, uint64_t pos) {
  uint32_t n = readAt<uint32_t>(data, size, pos);
  if (size - pos - 4 < n) throw Bad("a text runs past the end of the file");
  return std::string(reinterpret_cast<const char*>(data + pos + 4), n);
}
}  // namespace

Table::Table(const uint8_t* data, uint64_t size, uint64_t pos) : data_(data), size_(size), pos_(pos) {
  int32_t back = readAt<int32_t>(data, size, pos);
  int64_t vt = int64_t(pos) - back;
  if (vt < 0 || uint64_t(vt) >= size) throw Bad("a table's layout lies outside the file");
  vtable_ = uint64_t(vt);
  vtSize_ = readAt<uint16_t>(data, size, vtable_);
  if (vtSize_ < 4 || vtSize_ % 2 || size - vtable_ < vtSize_) throw Bad("a table's layout is damaged");
}

Table Table::root(const uint8_t* data, uint64_t size) {
  if (!data || size < 8) throw Bad("the file is too short");
  return Table(data, size, TfliteFlat::follow(data, size, 0));
}

uint64_t Table::fieldPos(int field) const {
  if (!data_) return 0;
  uint64_t slot = 4 + 2 * uint64_t(field);
  if (field < 0 || slot + 2 > vtSize_) return 0;
  uint16_t off = readAt<uint16_t>(data_, size_, vtable_ + slot);
  return off ? pos_ + off : 0;
}

uint64_t Table::follow(uint64_t at) const { return TfliteFlat::follow(data_, size_, at); }

Table Table::table(int field) const {
  uint64_t p = fieldPos(field);
  return p ? Table(data_, size_, follow(p)) : Table();
}

Vector Table::vector(int field, uint64_t elemSize) const {
  uint64_t p = fieldPos(field);
  return p ? Vector(data_, size_, follow(p), elemSize) : Vector();
}

std::string Table::string(int field) const {
  uint64_t p = fieldPos(field);
  return p ? stringAt(data_, size_, follow(p)) : std::string();
}

Vector::Vector(const uint8_t* data, uint64_t size, uint64_t pos, uint64_t elemSize)
    : data_(data), size_(size), first_(pos + 4), elemSize_(elemSize) {
  count_ = readAt<uint32_t>(data, size, pos);
  // The element count times its width, in 64 bits, must fit in what follows the count.
  if (elemSize == 0 || uint64_t(count_) * elemSize > size - first_) throw Bad("a list runs past the end of the file");
}

Table Vector::at() const {
  Table t;
  t.data_ = data_, t.size_ = size_;
  return t;
}

uint64_t Vector::element(uint32_t i, uint64_t width) const {
  if (i >= count_ || width > elemSize_) throw Bad("a list index is out of range");
  return first_ + uint64_t(i) * elemSize_;
}

Table Vector::table(uint32_t i) const { return Table(data_, size_, follow(data_, size_, element(i, 4))); }

std::string Vector::string(uint32_t i) const { return stringAt(data_, size_, follow(data_, size_, element(i, 4))); }
}  // namespace TfliteFlat
