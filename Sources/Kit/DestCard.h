#pragma once
// One streaming destination at a glance: a coloured platform square with its icon, the name, a
// status dot and "Ready · Pass-through"-style line. It draws its stored record (the destination
// as saved, without the key) and does not react to clicks.
#include <QColor>
#include <QString>
#include <nlohmann/json.hpp>
#include <string>

#include "Kit/FlatView.h"

class DestCard : public FlatView {
  Q_OBJECT
 public:
  explicit DestCard(nlohmann::json d, QWidget* parent = nullptr);
  nlohmann::json d;

  struct Platform {
    QString label;
    QColor colour;
    std::string icon;  // a system symbol name
  };
  // The label, brand colour and icon of a platform id (exact, lower case); "Custom RTMP" for
  // any id outside the table.
  static Platform platform(const std::string& id);

  // What the card shows, from the record.
  QString title() const;
  QString statusLine() const;
  enum class Dot { faint, mut, amber };
  Dot dot() const;

  QSize sizeHint() const override { return {0, 58}; }
  std::optional<double> fitHeight(double) override { return 58; }

 protected:
  void paint(QPainter& p) override;
};
