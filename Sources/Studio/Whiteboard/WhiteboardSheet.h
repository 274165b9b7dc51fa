#pragma once
// The whiteboard editor, a sheet in the modal host: draw on the pages of a board, pick tool,
// colour and size (shared with drawing on the picture), move between pages and boards, change
// the background, export, and put the board on Program. Every change goes straight into the
// board store, so a whiteboard on air repaints each stroke as it is drawn. One at a time.
#include <QPointer>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "Kit/FlatView.h"

using json = nlohmann::json;

class ModalHost;
class Timer;
class WBCanvas;

class WhiteboardSheet : public FlatView {
  Q_OBJECT
 public:
  // Opens the editor on a board (none or unknown: the current, first or a new board).
  static void show(const std::optional<std::string>& boardId = std::nullopt);
  static QPointer<WhiteboardSheet>& current();
  // Start-up: the save dialog of exports and --whiteboard [draw].
  static void install();

  std::string boardId;
  QPointer<ModalHost> host;
  WBCanvas* canvas = nullptr;
  FlatView* visual = nullptr;
  FlatView* frameRing = nullptr;
  FlatView* toolBar = nullptr;
  std::vector<QWidget*> tools;
  std::vector<bool> toolRight;
  FlatView* side = nullptr;
  std::vector<std::pair<QWidget*, double>> sideItems;
  FlatView* head = nullptr;
  FlatView* foot = nullptr;
  std::optional<bool> lastAir;

  // A whiteboard layer of this board shows on Program.
  bool onAir() const;
  // Puts the board on Program as the featured source: a usable whiteboard source of it, else a
  // new one with its solo scene.
  void present();
  void renderHead();
  void renderTools();
  void renderSide();
  void renderFoot();
  void renderAll();
  void undo();
  void layoutChildren() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  explicit WhiteboardSheet(std::string board);
  void showBoard(const std::string& id);
  void editBoard(const std::function<void(json&)>& edit);
  void askThen(const QString& text, const QString& confirm, std::function<void()> then);
  double layoutSide(double width);
  std::unique_ptr<Timer> statusTimer_;
};
