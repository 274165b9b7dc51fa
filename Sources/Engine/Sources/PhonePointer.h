#pragma once
// The pointer dot drawn over a mirrored phone screen: where the presenter touches, how far
// pressed, and a tap ripple. Whoever produces pointer positions sets the state; the compositor
// reads a copy each frame. The state is behind a lock (render and producer threads).
#include <QPainter>
#include <mutex>
#include <optional>
#include <string>

class PhonePointer {
 public:
  struct State {
    double x = 0, y = 0;  // shares of the placed picture, from the top left
    double alpha = 0;
    double down = 0;      // above 0.5 counts as pressed
    double ripple = -1;   // 0–1 while a ripple runs; negative: none
  };
  static PhonePointer& shared();

  void set(std::optional<State> state);
  std::optional<State> state() const;

  // The size setting: "small", "medium" or "large" ("small" for anything else).
  static std::string sizeId();
  static double sizeK();
  static double sizeK(const std::string& id);
  // Paints the dot into the square [0, size] x [0, size].
  static void paint(QPainter& painter, double size, bool down);

 private:
  mutable std::mutex m_;
  std::optional<State> st_;
};
