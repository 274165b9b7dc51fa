#pragma once
// The stinger dialog's content: the show's stinger list with the one in use, adding and
// removing clips, and for the selected clip a still frame over which a slider sets the cut
// point, with a silent preview. Rebuilt from the renderer's state after every change; one of
// four states: nothing selected, loading, ready, failed.
#include <QPointer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "Kit/FlatView.h"

using json = nlohmann::json;

class ModalOverlay;
class SliderRow;
class Stack;
class StingerPreview;
class Graphics;

class StingerView : public FlatView {
  Q_OBJECT
 public:
  enum class State { none, loading, ready, failed };
  explicit StingerView(Graphics& g, QWidget* parent = nullptr);
  ~StingerView() override;
  QPointer<ModalOverlay> overlay;
  // (Re)builds the content from the renderer's list and player.
  void draw();
  State state() const { return state_; }
  SliderRow* slider() const { return slider_; }
  StingerPreview* preview() const { return preview_; }
  Stack* content() const { return content_; }
  // Asks for a video file and adds it; `done` runs after the panel closed either way.
  std::function<void(std::function<void()> done)> addVideo;
  void layoutChildren() override;
  // Taller than the first design's 600 points: the ready state's buttons need the room with these fonts.
  static constexpr double kWidth = 560, kHeight = 650;

 private:
  QWidget* row(const json& record, bool selected);
  QWidget* addRow();
  QWidget* buttons(bool canPreview);
  void closeDialog();
  Graphics& g_;
  Stack* content_;
  StingerPreview* preview_ = nullptr;
  SliderRow* slider_ = nullptr;
  QTimer wait_;
  State state_ = State::none;
};
