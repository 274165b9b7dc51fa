#pragma once
// Makes a whole row clickable: installed on a widget, a left press and release inside it runs
// the closure. The recogniser belongs to the widget and goes with it.
#include <QObject>
#include <functional>

class QWidget;

class ClickRecognizer : public QObject {
  Q_OBJECT
 public:
  ClickRecognizer(QWidget* target, std::function<void()> run);
  std::function<void()> run;
  // Runs the closure as a click would.
  void fire();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* target_;
  bool pressed_ = false;
};
