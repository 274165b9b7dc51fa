#include "Engine/Sources/BoardPen.h"

#include <algorithm>
#include <cmath>

#include "Engine/Sources/BoardDrawing.h"
#include "Engine/Sources/Ink.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Dictionary.h"

namespace {
double fourPlaces(double v) { return std::round(v * 10000) / 10000; }

// Runs `fn` on the board's current page and saves it; nothing when the board or page has gone.
void onPage(const std::string& board, int page, const std::function<void(json& strokes)>& fn) {
  std::optional<json> b = Whiteboards::current(board);
  if (!b) return;
  json pages = Whiteboards::pages(*b);
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  fn(pages[page]);
  (*b)["pages"] = pages;
  Whiteboards::save(*b, false);
}
}  // namespace

void BoardPen::begin(double x, double y) {
  std::optional<json> b = Whiteboards::current(board_);
  if (!b) return;
  page_ = Whiteboards::pageIndex(*b);
  json prefs = Ink::prefs();
  std::string tool = Dictionary::str(prefs, "tool", "pen");
  if (tool == "laser") tool = "pen";  // the whiteboard has no laser pointer
  int step = static_cast<int>(std::clamp(Dictionary::num(prefs, "size", 1), 0.0, 2.0));
  double w = Ink::width(tool, step);
  if (tool == "erase") {
    erasing_ = true;
    removed_.clear();
    eraseR_ = w / 1080;
    move(x, y);
    return;
  }
  pts_ = {x, y};
  stroke_ = json{{"t", tool}, {"c", Dictionary::str(prefs, "color", "#ff375f")}, {"w", std::round(w * 10) / 10}, {"p", pts_}};
  Whiteboards::liveStrokes()[board_] = *stroke_;
  Whiteboards::touch();
}

void BoardPen::move(double x, double y) {
  if (erasing_) {
    std::optional<json> b = Whiteboards::current(board_);
    if (!b) return;
    json strokes = Whiteboards::pages(*b)[Whiteboards::pageIndex(*b)];
    bool any = false;
    for (int i = static_cast<int>(strokes.size()) - 1; i >= 0; i--) {
      std::vector<double> p = BoardDrawing::points(strokes[i]);
      double reach = eraseR_ + Dictionary::num(strokes[i], "w", 6) * 0.5 / 1080;
      bool hit = false;
      for (size_t k = 0; k + 1 < p.size() && !hit; k += 2)
        hit = std::hypot((p[k] - x) * 16 / 9, p[k + 1] - y) < reach;
      if (!hit) continue;
      removed_.emplace_back(i, strokes[i]);
      strokes.erase(strokes.begin() + i);
      any = true;
    }
    if (any) Whiteboards::setPage(*b, strokes);
    Whiteboards::drafts()[board_] = *b;
    Whiteboards::touch();
    return;
  }
  if (!stroke_ || pts_.size() < 2) return;
  if (std::hypot(x - pts_[pts_.size() - 2], y - pts_.back()) < 0.0012) return;
  pts_.push_back(fourPlaces(x));
  pts_.push_back(fourPlaces(y));
  (*stroke_)["p"] = pts_;
  Whiteboards::liveStrokes()[board_] = *stroke_;
  Whiteboards::touch();
}

void BoardPen::end() {
  if (erasing_) {
    erasing_ = false;
    std::optional<json> b = Whiteboards::current(board_);
    if (!b) return;
    Whiteboards::save(*b, false);
    auto removed = std::move(removed_);
    removed_.clear();
    if (removed.empty()) return;
    std::string board = board_;
    int page = page_;
    Ink::push([board, page, removed] {
      onPage(board, page, [&](json& strokes) {
        for (auto it = removed.rbegin(); it != removed.rend(); ++it)
          strokes.insert(strokes.begin() + std::min<size_t>(it->first, strokes.size()), it->second);
      });
    });
    return;
  }
  if (!stroke_) return;
  json stroke = std::move(*stroke_);
  stroke_.reset();
  Whiteboards::liveStrokes().erase(board_);
  std::optional<json> b = Whiteboards::current(board_);
  if (!b || page_ >= static_cast<int>(Whiteboards::pages(*b).size())) {
    Whiteboards::touch();
    return;
  }
  size_t index = 0;
  onPage(board_, page_, [&](json& strokes) {
    index = strokes.size();
    strokes.push_back(stroke);
  });
  std::string board = board_;
  int page = page_;
  Ink::push([board, page, index] {
    onPage(board, page, [&](json& strokes) {
      if (index < strokes.size()) strokes.erase(strokes.begin() + index);
    });
  });
}

void BoardPen::clear(const std::string& board) {
  std::optional<json> b = Whiteboards::current(board);
  if (!b) return;
  int page = Whiteboards::pageIndex(*b);
  json old = Whiteboards::pages(*b)[page];
  if (old.empty()) return;
  onPage(board, page, [](json& strokes) { strokes = json::array(); });
  Ink::push([board, page, old] {
    onPage(board, page, [&](json& strokes) {
      json merged = old;
      for (const json& s : strokes) merged.push_back(s);
      strokes = merged;
    });
  });
}
