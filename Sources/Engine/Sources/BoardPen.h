#pragma once
// One drag on a whiteboard page: a stroke of the operator's tool, or an erasure. Positions are
// fractions of the canvas (origin top left). Each finished drag pushes one undo step.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using json = nlohmann::json;

class BoardPen {
 public:
  explicit BoardPen(std::string board) : board_(std::move(board)) {}
  void begin(double x, double y);
  void move(double x, double y);
  void end();
  // Empties the board's current page (one undo step gives the strokes back).
  static void clear(const std::string& board);

 private:
  std::string board_;
  std::optional<json> stroke_;
  std::vector<double> pts_;
  double eraseR_ = 0;
  std::vector<std::pair<int, json>> removed_;
  bool erasing_ = false;
  int page_ = 0;
};
