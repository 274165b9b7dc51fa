#pragma once
// The base of the kit's self-painted controls: hover and press state, and an action that runs on
// release inside the bounds (a release outside cancels the click), or on Space/Return when the
// control has the keyboard focus. A disabled control ignores all of it and shows no hover.
// A control whose feature is not built yet waits for it: disabled, greyed, its tooltip saying
// what it waits for, and enabled the moment a hook it reads is filled.
#include <functional>
#include <optional>

#include "Kit/KitView.h"

class KitControl : public KitView {
  Q_OBJECT
 public:
  explicit KitControl(QWidget* parent = nullptr);

  std::function<void()> action;
  bool hover() const { return hover_ && isEnabled(); }
  bool down() const { return down_; }
  bool ownsClicks() const override { return true; }
  // Runs the action as a click would.
  void click();

  // What keeps the control from acting now: the feature it waits for ("Arrives with the scene
  // editor") or a step to take first; none once it can act. While there is something the control
  // is disabled and its tooltip says it (the owner's tooltip comes back after). It is asked again
  // whenever a hook is filled, and on `recheck`.
  using Blocker = std::function<std::optional<QString>()>;
  void waitFor(Blocker blocker);
  // The same for one feature: waits with `waiting` as the tooltip while `ready` says no.
  void waitFor(std::function<bool()> ready, const QString& waiting);
  void recheck();
  // What the control waits for now; empty when nothing.
  const QString& waiting() const { return waiting_; }
  // An action, and nothing to wait for.
  bool acts() const override;

 protected:
  bool event(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  double stateOpacity() const override;
  // Called for a click; runs `action` by default.
  virtual void clicked();
  // Controls that draw their own disabled look; the others are painted faded while disabled.
  virtual bool greysItself() const { return false; }

 private:
  bool hover_ = false;
  bool down_ = false;
  Blocker blocker_;
  QString waiting_;
  QString ownTip_;
  bool settingTip_ = false;
  bool listening_ = false;
};
