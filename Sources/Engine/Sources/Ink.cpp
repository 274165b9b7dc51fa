#include "Engine/Sources/Ink.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <deque>

#include "Engine/Sources/BoardDrawing.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Dictionary.h"
#include "Model/AppSettings.h"

namespace {
std::deque<std::function<void()>>& history() {
  static std::deque<std::function<void()>> h;
  return h;
}
}  // namespace

const std::vector<Ink::Tool>& Ink::tools() {
  static const std::vector<Tool> t = {{"pen", "pencil", "Pen"},
                                      {"hi", "highlighter", "Highlighter"},
                                      {"laser", "laser.burst", "Laser pointer"},
                                      {"erase", "eraser", "Eraser"}};
  return t;
}

const std::vector<std::pair<std::string, std::string>>& Ink::colors() {
  static const std::vector<std::pair<std::string, std::string>> c = {{"#ff375f", "Red"},  {"#ffd60a", "Yellow"},
                                                                     {"#30d158", "Green"}, {"#0a84ff", "Blue"},
                                                                     {"#ffffff", "White"}, {"#1d1d1f", "Black"}};
  return c;
}

const std::vector<std::pair<std::string, std::string>>& Ink::backgrounds() {
  static const std::vector<std::pair<std::string, std::string>> b = {
      {"white", "White"}, {"black", "Black"}, {"grid", "Grid"}, {"dots", "Dots"}, {"lined", "Lined"}};
  return b;
}

double Ink::width(const std::string& tool, int step) {
  static const std::map<std::string, std::array<double, 3>> sizes = {
      {"pen", {3, 6, 12}}, {"hi", {16, 28, 44}}, {"laser", {9, 9, 9}}, {"erase", {22, 44, 80}}};
  auto it = sizes.find(tool);
  if (it == sizes.end() || step < 0 || step > 2) return 6;
  return it->second[step];
}

json Ink::prefs() {
  json p = {{"tool", "pen"}, {"color", "#ff375f"}, {"size", 1}, {"fade", 0}};
  json stored = AppSettings::shared().ui("ink");
  if (stored.is_object())
    for (auto& [k, v] : stored.items()) p[k] = v;
  return p;
}

void Ink::setPref(const json& changes) {
  json p = prefs();
  if (changes.is_object())
    for (auto& [k, v] : changes.items()) p[k] = v;
  AppSettings::shared().set({"ui", "ink"}, p);
}

void Ink::push(std::function<void()> step) {
  history().push_back(std::move(step));
  if (history().size() > 200) history().pop_front();
}

void Ink::undo() {
  if (history().empty()) return;
  std::function<void()> step = std::move(history().back());
  history().pop_back();
  if (step) step();
}

size_t Ink::historySize() { return history().size(); }

std::string Ink::fileName(const std::string& name) {
  std::string out;
  bool run = false;
  for (char c : name) {
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      if (!run) out += ' ';
      run = true;
    } else {
      out += c;
      run = false;
    }
  }
  size_t a = out.find_first_not_of(" \t"), b = out.find_last_not_of(" \t");
  out = a == std::string::npos ? "" : out.substr(a, b - a + 1);
  // At most 80 characters, never cutting inside one.
  QString q = QString::fromStdString(out);
  if (q.toUcs4().size() > 80) q = QString::fromUcs4(q.toUcs4().constData(), 80);
  out = q.toStdString();
  return out.empty() ? "Whiteboard" : out;
}

std::optional<std::string> Ink::write(const std::vector<QByteArray>& pages, bool pdf, const std::string& path) {
  QString file = QString::fromStdString(path);
  if (!pdf) {
    QSaveFile f(file);
    if (pages.empty() || !f.open(QIODevice::WriteOnly) || f.write(pages[0]) != pages[0].size() || !f.commit())
      return f.errorString().toStdString();
    return std::nullopt;
  }
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return f.errorString().toStdString();
  {
    QPdfWriter writer(&f);
    writer.setPageSize(QPageSize(QSizeF(960, 540), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter p;
    bool first = true;
    for (const QByteArray& data : pages) {
      QImage img = QImage::fromData(data);
      if (img.isNull()) continue;  // a page that cannot be decoded is left out
      if (!first) writer.newPage();
      if (first && !p.begin(&writer)) return "The file could not be written.";
      first = false;
      double k = std::min(960.0 / img.width(), 540.0 / img.height());
      double w = img.width() * k, h = img.height() * k;
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(QRectF((960 - w) / 2, (540 - h) / 2, w, h), img);
    }
    if (p.isActive()) p.end();
  }
  if (!f.commit()) return f.errorString().toStdString();
  return std::nullopt;
}

std::optional<QByteArray> Ink::renderPage(const json& board, int page) {
  QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  if (img.isNull()) return std::nullopt;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  BoardDrawing::background(p, Dictionary::str(board, "bg", "white"), 1920, 1080);
  json pages = Whiteboards::pages(board);
  if (page < 0 || page >= static_cast<int>(pages.size())) return std::nullopt;
  for (const json& s : pages[page]) BoardDrawing::stroke(p, s, 1920, 1080);
  p.end();
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!QImageWriter(&buffer, "png").write(img)) return std::nullopt;
  return data;
}

Ink::Hooks& Ink::hooks() {
  static Hooks h;
  return h;
}

void Ink::exportPages(const std::string& name, const std::vector<QByteArray>& pages, bool pdf) {
  auto toast = [](const std::string& text) {
    if (hooks().toast) hooks().toast(text);
  };
  if (pages.empty()) return toast("Nothing to save");
  if (!hooks().save) return;
  hooks().save(fileName(name) + (pdf ? ".pdf" : ".png"), pdf, [pages, pdf, toast](std::optional<std::string> path) {
    if (!path) return;  // cancelled
    if (std::optional<std::string> error = write(pages, pdf, *path)) return toast("Could not save: " + *error);
    toast("Saved " + QFileInfo(QString::fromStdString(*path)).fileName().toStdString());
  });
}

void Ink::exportPage(const json& board) {
  std::vector<QByteArray> pages;
  if (std::optional<QByteArray> png = renderPage(board, Whiteboards::pageIndex(board))) pages.push_back(*png);
  std::string name = Dictionary::str(board, "name", "Whiteboard");
  exportPages(name + " – page " + std::to_string(Whiteboards::pageIndex(board) + 1), pages, false);
}

void Ink::exportPDF(const json& board) {
  std::vector<QByteArray> pages;
  for (int i = 0; i < static_cast<int>(Whiteboards::pages(board).size()); i++)
    if (std::optional<QByteArray> png = renderPage(board, i)) pages.push_back(*png);
  exportPages(Dictionary::str(board, "name", "Whiteboard"), pages, true);
}
