#pragma once
// The drawing context every on-air graphic is painted with: an HTML-canvas-like immediate API
// (state stack, current path, paints, shadows, composite modes, text) over a QPainter on a
// premultiplied ARGB32 picture (BGRA bytes), origin top left, y down, one unit a pixel.
// One canvas per painting pass, used by one thread; the caller owns the pixels, clears them
// before and reads them after.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <functional>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Graphics/Canvas/GColor.h"
#include "Graphics/Canvas/GFont.h"
#include "Graphics/Canvas/GPaint.h"

class GCanvas {
 public:
  enum class Comp { normal, destinationOut, destinationIn, lighter, multiply, screen, overlay, color };
  struct St {
    double alpha = 1;
    GPaint fill = "#000";
    GPaint stroke = "#000";
    double lineWidth = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    GFont font = GFonts::css(400, 10, GFonts::kDefaultFamily);
    std::string align = "start";
    std::string baseline = "alphabetic";
    double ls = 0;
    GColor shColor{0, 0, 0, 0};
    double shBlur = 0, shX = 0, shY = 0;
    Comp comp = Comp::normal;
  };

  // Over a picture the caller keeps (converted to premultiplied ARGB32 when it is not).
  explicit GCanvas(QImage& image);
  // Over memory the caller owns: w x h BGRA premultiplied pixels, `stride` bytes a row.
  GCanvas(uchar* bytes, int w, int h, int stride);
  ~GCanvas();
  GCanvas(const GCanvas&) = delete;
  GCanvas& operator=(const GCanvas&) = delete;

  QPainter& ctx() { return painter_; }
  double width() const { return w_; }
  double height() const { return h_; }
  const St& state() const { return st_; }

  // State.
  void fillStyle(GPaint p) { st_.fill = std::move(p); }
  void strokeStyle(GPaint p) { st_.stroke = std::move(p); }
  void lineWidth(double w);
  void globalAlpha(double a);
  void lineCap(Qt::PenCapStyle c) { st_.cap = c; }
  void lineJoin(Qt::PenJoinStyle j) { st_.join = j; }
  void font(const GFont& f) { st_.font = f; }
  void textAlign(std::string a) { st_.align = std::move(a); }
  void textBaseline(std::string b) { st_.baseline = std::move(b); }
  void letterSpacing(double px) { st_.ls = std::isfinite(px) ? px : 0; }
  void shadowColor(const std::string& css) { st_.shColor = gfxColor(css); }
  void shadowBlur(double b) { st_.shBlur = b > 0 ? b : 0; }
  void shadowOffsetX(double x) { st_.shX = std::isfinite(x) ? x : 0; }
  void shadowOffsetY(double y) { st_.shY = std::isfinite(y) ? y : 0; }
  void globalCompositeOperation(const std::string& name);
  void save();
  void restore();

  // Paths.
  void beginPath();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void closePath();
  void arc(double x, double y, double r, double start, double end, bool anticlockwise = false);
  void rect(double x, double y, double w, double h);
  void roundRect(double x, double y, double w, double h, double r);
  const QPainterPath& path() const { return path_; }

  // Painting.
  void fill();
  void stroke();
  void fillRect(double x, double y, double w, double h);
  void clip();
  void drawImage(const QImage& image, double x, double y, double w, double h);
  // Paints a path with a paint as a fill or a stroke, under the current state.
  void paint(const GPaint& paint, const QPainterPath& path, bool stroke);

  // Text (GCanvasText.cpp).
  void fillText(const std::string& text, double x, double y, std::optional<double> maxWidth = std::nullopt);
  void strokeText(const std::string& text, double x, double y, std::optional<double> maxWidth = std::nullopt);
  double width(const std::string& text, const GFont& font);
  std::string fitText(const std::string& text, const GFont& font, double maxWidth);
  // The typographic width of a text in the current font and letter spacing.
  double measure(const std::string& text);
  // Where the baseline sits below the y given to a text call, for the current baseline name.
  double baselineOffset() const;
  void drawText(const std::string& text, double x, double y, std::optional<double> maxWidth, bool stroke);

  // Runs `draw` under the state: alpha, composite mode and shadow. `bounds` (user space)
  // holds everything `draw` marks.
  void apply(const std::function<void(QPainter&)>& draw, const QRectF& bounds);

  static constexpr size_t kMaxLines = 400;
  size_t cachedLines() const { return lines_.size(); }

 private:
  void begin();
  bool shadowActive() const;
  const QTextLayout& line(const std::string& text);
  void drawLayered(const std::function<void(QPainter&)>& draw, const QRectF& bounds);

  QImage wrapped_;  // the caller's memory, for the second constructor
  QImage* image_;
  QPainter painter_;
  double w_ = 0, h_ = 0;
  St st_;
  std::vector<St> stack_;
  QPainterPath path_;
  std::unordered_map<std::string, std::unique_ptr<QTextLayout>> lines_;
};

// The typographic width of a text in a font, memoised process-wide (any thread; the memo is
// locked and starts over past 20000 entries).
double gfxTextWidth(const std::string& text, const GFont& font);
namespace GTextWidths {
size_t size();
constexpr size_t kMax = 20000;
}  // namespace GTextWidths

// Breaks text into lines no wider than maxWidth in the canvas's current font and spacing;
// words are never broken, and every paragraph gives at least one line.
std::vector<std::string> gfxWrap(GCanvas& canvas, const std::string& text, double maxWidth);
