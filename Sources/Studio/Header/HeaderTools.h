#pragma once
// The header's row of tool buttons, shown in the Streamer view: each a quick switch that another
// subsystem registers under its id. Only the ids of the fixed display order show, in that order.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kit/KitControl.h"

class HeaderToolTile;

class HeaderTools : public KitView {
  Q_OBJECT
 public:
  struct Tool {
    std::string id;
    std::string icon;  // a system symbol, used when the header icons have none for the id
    QString name;
    std::function<QString()> hint;
    std::function<bool()> isOn;
    std::function<std::optional<int>()> badge = [] { return std::nullopt; };
    bool blueBadge = false;
    std::function<void()> run;
  };

  explicit HeaderTools(QWidget* parent = nullptr);

  // Stores the tool under its id (replacing an earlier one) and tells every strip.
  static void add(Tool tool);
  static std::map<std::string, Tool>& registered();
  static const std::vector<std::string>& order();
  // Opens or closes the Streamer's right column on a tab (filled by the Streamer view).
  static std::function<bool(const std::string& tab)>& sideOpen();
  static std::function<void(const std::string& tab, bool open)>& toggleSide();

  // Rebuilds the buttons when the set of present tools changed, then syncs each.
  void refresh();
  // The width the header gives the strip for n buttons.
  static double widthFor(size_t n) { return n ? 30.0 * n + 6.0 * (n - 1) + 9 : 0; }
  const std::vector<HeaderToolTile*>& buttons() const { return buttons_; }
  std::function<void()> onSize;
  void layoutChildren() override;

 protected:
  void paint(QPainter& p) override;

 private:
  std::vector<HeaderToolTile*> buttons_;
};

// One round button of the header tools.
class HeaderToolTile : public KitControl {
  Q_OBJECT
 public:
  explicit HeaderToolTile(HeaderTools::Tool tool, QWidget* parent = nullptr);
  HeaderTools::Tool tool;
  bool on = false;
  std::optional<int> badge;
  // Re-reads the tool's state; true when the look changed.
  bool sync();
  bool acts() const override { return bool(tool.run); }

 protected:
  void paint(QPainter& p) override;
  void clicked() override;
};
