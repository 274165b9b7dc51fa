#pragma once
// QR code module matrices (8-bit data, correction level M, no quiet zone), made once per text
// and kept; callers draw the dark modules as filled squares. Any thread.
#include <optional>
#include <string>
#include <vector>

namespace GQR {
struct Matrix {
  int size = 0;
  std::vector<bool> data;  // size x size, rows from the top, true = dark
  bool dark(int row, int col) const { return data[size_t(row) * size + col]; }
};
// None for an empty text or one no code can hold.
std::optional<Matrix> matrix(const std::string& text);
size_t cached();
constexpr size_t kMaxCached = 256;
}  // namespace GQR
