#pragma once
// A seam a later subsystem fills at start-up (the scene editor, a panel, a picture's commands).
// Filling or emptying one tells the hook board at once, so a control that waits for the feature
// behind it asks again and enables the moment the feature lands. Main thread only.
#include <QObject>
#include <functional>
#include <utility>

class HookBoard : public QObject {
  Q_OBJECT
 public:
  static HookBoard& shared();
  // Tells every listener that a hook (or a registry of them) changed.
  void fill() { emit filled(); }

 signals:
  void filled();
};

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
 public:
  Hook() = default;
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;
  template <class F>
  Hook& operator=(F&& fn) {
    fn_ = std::forward<F>(fn);
    HookBoard::shared().fill();
    return *this;
  }
  explicit operator bool() const { return bool(fn_); }
  R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
  const std::function<R(Args...)>& function() const { return fn_; }

 private:
  std::function<R(Args...)> fn_;
};
