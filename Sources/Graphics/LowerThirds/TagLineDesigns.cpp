// The lower-third designs that carry more than a name and a title: a tag word, a live clock,
// the date or a logo (newsroom, headline, bulletin, corporate, executive, market). The live
// parts read the clock on every paint; the renderer repaints newsroom pictures every 50 ms and
// bulletin pictures every minute.
#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "Graphics/Canvas/GCanvas.h"
#include "Graphics/Canvas/GColor.h"
#include "Graphics/Canvas/GImages.h"
#include "Graphics/LowerThirds/LTDesigns.h"
#include "Graphics/LowerThirds/LTPen.h"
#include "Helpers/Dictionary.h"
#include "Helpers/LocalDate.h"

namespace {
std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
}  // namespace

namespace LTDesigns {
std::string clockText(int hour, int minute) {
  char out[16];
  int h = hour % 12 == 0 ? 12 : hour % 12;
  std::snprintf(out, sizeof out, "%d:%02d %s", h, minute, hour < 12 ? "AM" : "PM");
  return out;
}

void newsroom(LTPen& p) {
  double s = p.s, top = p.y - 166 * s;
  GFont tagFont = p.sansFont(800, 22 * s), nameFont = p.sansFont(800, 44 * s), titleFont = p.sansFont(600, 25 * s),
        clockFont = p.sansFont(800, 28 * s);
  std::string T = LTPen::upper(p.tag.empty() ? "LIVE" : p.tag);
  p.c.letterSpacing(2 * s);
  double tagW = 64 * s + p.W(T, tagFont);
  p.rect("#e8172c", p.x, top, tagW, 40 * s);
  double ms = double(QDateTime::currentMSecsSinceEpoch());
  p.disc("rgba(255,255,255," + gfxDecimal(std::fabs(std::sin(ms / 450)) * 0.45 + 0.55) + ")", p.x + 22 * s, top + 20 * s, 7 * s);
  double panelW = std::min(1480 * s, p.R + 60 * s);
  p.txt(T, tagFont, "#fff", p.x + 38 * s, top + 21 * s);
  p.c.letterSpacing(0);
  p.c.shadowColor("rgba(0,0,0,.35)");
  p.c.shadowBlur(20 * s);
  p.rect(p.card("#ffffff"), p.x, top + 40 * s, panelW, 80 * s);
  p.c.shadowBlur(0);
  p.rect(p.accent, p.x, top + 40 * s, 14 * s, 80 * s);
  p.txt(p.fit(LTPen::upper(p.name), nameFont, panelW - 60 * s), nameFont, "#0b1220", p.x + 36 * s, top + 82 * s);
  p.rect("#0b1630", p.x, top + 120 * s, panelW, 46 * s);
  p.rect(p.accent, p.x + panelW - 150 * s, top + 120 * s, 150 * s, 46 * s);
  QTime now = QTime::currentTime();
  p.c.textAlign("center");
  p.txt(clockText(now.hour(), now.minute()), clockFont, "#fff", p.x + panelW - 75 * s, top + 144 * s);
  p.c.textAlign("left");
  if (!p.title.empty()) p.txt(p.fit(p.title, titleFont, panelW - 210 * s), titleFont, "#e6ebf5", p.x + 36 * s, top + 144 * s);
}

void headline(LTPen& p) {
  double s = p.s, top = p.y - 116 * s;
  GFont tagFont = p.sansFont(900, 26 * s), nameFont = p.sansFont(800, 40 * s), titleFont = p.sansFont(600, 24 * s);
  std::string T = LTPen::upper(p.tag.empty() ? "NEWS" : p.tag);
  p.c.letterSpacing(2 * s);
  double tagW = 56 * s + p.W(T, tagFont);
  p.c.letterSpacing(0);
  double m = p.R - tagW - 40 * s;
  std::string name = p.fit(LTPen::upper(p.name), nameFont, m), title = p.fit(p.title, titleFont, m);
  double textW = std::max({p.W(name, nameFont), title.empty() ? 0.0 : p.W(title, titleFont), 0.0});
  double panelW = textW + 70 * s, nx = p.x + tagW;
  p.c.shadowColor("rgba(0,0,0,.4)");
  p.c.shadowBlur(18 * s);
  p.para(p.card("#0d1b2e"), nx - 22 * s, top, panelW, 72 * s, 22 * s);
  p.c.shadowBlur(0);
  double k = 0;
  if (!title.empty()) {
    p.para(p.accent, nx - 44 * s, top + 72 * s, panelW - 11 * s, 44 * s, 22 * s);
    k = 22 * s;
  }
  p.c.beginPath();
  p.c.moveTo(p.x, top);
  p.c.lineTo(nx + 22 * s, top);
  p.c.lineTo(nx - k, p.y);
  p.c.lineTo(p.x, p.y);
  p.c.closePath();
  p.c.fillStyle("#e8172c");
  p.c.fill();
  p.c.letterSpacing(2 * s);
  p.txt(T, tagFont, "#fff", p.x + 22 * s, top + 59 * s);
  p.c.letterSpacing(0);
  p.txt(name, nameFont, "#fff", nx + 22 * s, top + 38 * s);
  p.txt(title, titleFont, "#fff", nx + 8 * s, top + 95 * s);
}

void bulletin(LTPen& p) {
  double s = p.s, H = 116 * s, top = p.y - H, panelW = std::min(1580 * s, p.R + 60 * s);
  GFont tagFont = p.sansFont(900, 22 * s), nameFont = p.sansFont(700, 40 * s), titleFont = p.sansFont(600, 24 * s),
        dateFont = p.sansFont(600, 20 * s);
  std::string T = LTPen::upper(p.tag.empty() ? "NEWS" : p.tag);
  p.c.shadowColor("rgba(0,0,0,.45)");
  p.c.shadowBlur(24 * s);
  p.rect(p.card("rgba(8,12,22,.9)"), p.x, top, panelW, H);
  p.c.shadowBlur(0);
  p.rect(p.accent, p.x, top, panelW, 6 * s);
  p.c.letterSpacing(2.5 * s);
  double tagW = p.W(T, tagFont) + 40 * s;
  p.rect(p.accent, p.x + 22 * s, top + 30 * s, tagW, 40 * s);
  p.txt(T, tagFont, "#fff", p.x + 42 * s, top + 51 * s);
  p.c.letterSpacing(0);
  std::string D = LTPen::upper(LocalDate::format("EEEdMMM", double(QDateTime::currentMSecsSinceEpoch())));
  double dW = p.W(D, dateFont), tagRight = p.x + 22 * s + tagW;
  p.rect("rgba(255,255,255,.14)", tagRight + 22 * s, top + 26 * s, 2 * s, 70 * s);
  double tx = tagRight + 46 * s, m = panelW - (tx - p.x) - dW - 60 * s;
  p.txt(p.fit(p.name, nameFont, m), nameFont, "#fff", tx, top + 46 * s);
  if (!p.title.empty()) p.txt(p.fit(p.title, titleFont, m), titleFont, "#b9c4d8", tx, top + 86 * s);
  p.c.textAlign("right");
  p.txt(D, dateFont, "#8d99ae", p.x + panelW - 28 * s, top + 46 * s);
  p.c.textAlign("left");
}

void corporate(LTPen& p, const json& spec) {
  double s = p.s;
  GFont nameFont = p.sansFont(700, 38 * s), titleFont = p.sansFont(600, 24 * s), tagFont = p.sansFont(700, 19 * s),
        initialsFont = p.sansFont(800, 34 * s);
  std::string T = trimmed(p.tag);
  double H = T.empty() ? 96 * s : 118 * s, m = p.R - H - 60 * s;
  std::string name = p.fit(p.name, nameFont, m), title = p.fit(p.title, titleFont, m);
  p.c.letterSpacing(1.6 * s);
  double tagW = T.empty() ? 0 : p.W(LTPen::upper(T), tagFont);
  p.c.letterSpacing(0);
  double textW = std::max({p.W(name, nameFont), title.empty() ? 0.0 : p.W(title, titleFont), tagW});
  p.c.shadowColor("rgba(0,0,0,.3)");
  p.c.shadowBlur(22 * s);
  p.rect(p.card("#ffffff"), p.x, p.y - H, H + textW + 64 * s, H);
  p.c.shadowBlur(0);
  std::string logoPath = Dictionary::str(spec, "logo");
  auto logo = logoPath.empty() ? std::nullopt : GImages::get(logoPath, 1024);
  bool colourField = Dictionary::str(spec, "logoBg") == "color";
  p.rect(!logo || colourField ? p.accent : "#ffffff", p.x, p.y - H, H, H);
  if (!logo) {
    QString source = QString::fromStdString(!T.empty() ? T : !p.name.empty() ? p.name : "?");
    QStringList words = source.split(QRegularExpression("[ \t\n]"), Qt::SkipEmptyParts);
    QString initials;
    for (int i = 0; i < std::min<qsizetype>(2, words.size()); ++i) initials += words[i].left(words[i].front().isHighSurrogate() ? 2 : 1);
    p.c.textAlign("center");
    p.txt(initials.toUpper().toStdString(), initialsFont, "#fff", p.x + H / 2, p.y - H / 2 + 2 * s);
    p.c.textAlign("left");
  } else if (logo->width() > 0 && logo->height() > 0) {
    double inner = 0.76 * H, k = std::min(inner / logo->width(), inner / logo->height());
    double w = logo->width() * k, h = logo->height() * k;
    double before = p.c.state().alpha;
    p.c.globalAlpha(p.entryAlpha);
    p.c.drawImage(*logo, p.x + (H - w) / 2, p.y - H + (H - h) / 2, w, h);
    p.c.globalAlpha(before);
    if (!colourField) p.rect(p.accent, p.x + H - 4 * s, p.y - H, 4 * s, H);
  }
  double tx = p.x + H + 30 * s;
  p.txt(name, nameFont, "#0f1320", tx, p.y - H + (T.empty() && title.empty() ? 48 * s : 34 * s));
  p.txt(title, titleFont, "#5a6378", tx, p.y - H + 68 * s);
  if (T.empty()) return;
  p.c.letterSpacing(1.6 * s);
  p.txt(LTPen::upper(T), tagFont, p.accent, tx, p.y - H + 97 * s);
  p.c.letterSpacing(0);
}

void executive(LTPen& p) {
  double s = p.s;
  GFont nameFont = p.serifFont(600, 44 * s), smallFont = p.sansFont(600, 20 * s);
  std::string T = trimmed(p.tag), U = LTPen::upper(p.title);
  p.c.letterSpacing(3 * s);
  double uW = p.W(U, smallFont);
  p.c.letterSpacing(0);
  std::string name = p.fit(p.name, nameFont, p.R - 60 * s), tag = T.empty() ? "" : p.fit(T, smallFont, p.R - uW - 100 * s);
  double tagBoxW = T.empty() ? 0 : 46 * s + p.W(tag, smallFont);
  double textW = std::max(p.W(name, nameFont), uW + tagBoxW), H = T.empty() && p.title.empty() ? 82 * s : 120 * s;
  p.rect(p.card("rgba(14,16,22,.82)"), p.x, p.y - H, textW + 72 * s, H);
  p.rect(p.accent, p.x, p.y - H, 4 * s, H);
  p.txt(name, nameFont, "#fff", p.x + 34 * s, p.y - H + 44 * s);
  p.rect(p.accent, p.x + 34 * s, p.y - H + 72 * s, 56 * s, 2 * s);
  if (T.empty() && p.title.empty()) return;
  p.c.letterSpacing(3 * s);
  p.txt(U, smallFont, "#d9dde6", p.x + 34 * s, p.y - H + 96 * s);
  p.c.letterSpacing(0);
  if (tag.empty()) return;
  p.rect("rgba(255,255,255,.3)", p.x + 34 * s + uW + 20 * s, p.y - H + 86 * s, 1.5 * s, 20 * s);
  p.txt(tag, smallFont, "#9aa3b5", p.x + 34 * s + uW + 40 * s, p.y - H + 96 * s);
}

void market(LTPen& p) {
  double s = p.s, top = p.y - 108 * s;
  GFont nameFont = p.sansFont(700, 38 * s), titleFont = p.sansFont(600, 23 * s), tagFont = p.sansFont(800, 19 * s);
  std::string T = LTPen::upper(trimmed(p.tag));
  p.c.letterSpacing(1.5 * s);
  double tagW = T.empty() ? 0 : 34 * s + p.W(T, tagFont);
  p.c.letterSpacing(0);
  std::string name = p.fit(p.name, nameFont, p.R - 80 * s), title = p.fit(p.title, titleFont, p.R - tagW - 80 * s);
  double barW = std::max({p.W(name, nameFont) + 92 * s, (title.empty() ? 0 : p.W(title, titleFont)) + tagW + 70 * s, 360 * s});
  p.c.shadowColor("rgba(0,0,0,.35)");
  p.c.shadowBlur(18 * s);
  p.rect(p.card("#111827"), p.x, top, barW, 66 * s);
  p.c.shadowBlur(0);
  p.c.beginPath();
  p.c.moveTo(p.x, top);
  p.c.lineTo(p.x + 30 * s, top);
  p.c.lineTo(p.x + 44 * s, top + 33 * s);
  p.c.lineTo(p.x + 30 * s, top + 66 * s);
  p.c.lineTo(p.x, top + 66 * s);
  p.c.closePath();
  p.c.fillStyle(p.accent);
  p.c.fill();
  p.txt(name, nameFont, "#fff", p.x + 62 * s, top + 35 * s);
  p.rect("#eef1f6", p.x, top + 66 * s, barW, 42 * s);
  p.txt(title, titleFont, "#1f2633", p.x + 22 * s, top + 88 * s);
  if (T.empty()) return;
  p.rect(p.accent, p.x + barW - tagW - 10 * s, top + 73 * s, tagW, 28 * s);
  p.c.letterSpacing(1.5 * s);
  p.txt(T, tagFont, "#fff", p.x + barW - tagW + 7 * s, top + 88 * s);
  p.c.letterSpacing(0);
}
}  // namespace LTDesigns
