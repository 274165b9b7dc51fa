#include "Kit/Theme.h"

#include <QApplication>
#include <QWidget>
#include <mutex>

#include "Helpers/Args.h"
#include "Model/AppSettings.h"
#include "Platform/Dispatch/Dispatch.h"

namespace {
const char* const kPin = "vlAppearance";
bool appLight = false;
bool applied = false;
// -1: no drawing appearance set (the application's); 0 dark; 1 light.
thread_local int drawing = -1;

void bootstrap() {
  static std::once_flag once;
  // Applying reads tokens, and tokens are made inside static initialisers that called us: the
  // first apply waits for the next main-queue turn.
  std::call_once(once, [] {
    if (!QCoreApplication::instance()) return;
    Dispatch::main([] {
      AppSettings::shared().onChange.push_back([] { Theme::apply(); });
      Theme::apply();
    });
  });
}

QColor rgb(unsigned v, double alpha = 1) {
  QColor c((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  c.setAlphaF(float(alpha));
  return c;
}
QColor white(double a) { return rgb(0xFFFFFF, a); }
QColor black(double a) { return rgb(0x000000, a); }
Token pair(QColor dark, QColor light) {
  bootstrap();
  return {dark, light};
}
Token fixed(QColor c) { return pair(c, c); }

std::optional<std::string>& overrideWord() {
  static std::optional<std::string> word = Theme::overrideIn(Args::all());
  return word;
}
}  // namespace

QColor Token::now() const { return in(Theme::isLight()); }
QColor Token::now(double alpha) const {
  QColor c = now();
  c.setAlphaF(float(c.alphaF() * alpha));
  return c;
}

namespace Theme {
Token dyn(unsigned dark, unsigned light) { return pair(rgb(dark), rgb(light)); }
Token tint(double alpha) { return pair(white(alpha), black(0.8 * alpha)); }

std::optional<Shadow> cardShadow() {
  if (!isLight()) return std::nullopt;
  return Shadow{black(0.08), 8, 2};
}

bool isLight() { return drawing >= 0 ? drawing == 1 : appLight; }

bool isLight(const QWidget* widget) { return widget ? windowAppearance(widget) == "light" : appLight; }

std::string appAppearance() { return appLight ? "light" : "dark"; }

std::string windowAppearance(const QWidget* widget) {
  const QWidget* w = widget ? widget->window() : nullptr;
  if (w) {
    QVariant v = w->property(kPin);
    if (v.isValid() && !v.toString().isEmpty()) return v.toString() == "light" ? "light" : "dark";
  }
  return appAppearance();
}

void pin(QWidget* window, const std::string& name) {
  if (!window) return;
  window->setProperty(kPin, name.empty() ? QVariant() : QVariant(QString::fromStdString(name)));
  bool light = isLight(window);
  window->setPalette(palette(light));
  window->update();
  for (auto* child : window->findChildren<QWidget*>()) child->update();
}

Drawing::Drawing(const QWidget* widget) : saved_(drawing) { drawing = isLight(widget) ? 1 : 0; }
Drawing::Drawing(bool light) : saved_(drawing) { drawing = light ? 1 : 0; }
Drawing::~Drawing() { drawing = saved_; }

std::optional<std::string> overrideIn(const std::vector<std::string>& args) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--theme-test") return args[i + 1];
  return std::nullopt;
}

std::optional<std::string> override() { return overrideWord(); }
void setOverride(std::optional<std::string> word) { overrideWord() = std::move(word); }

bool wantsLight(const std::optional<std::string>& word, const std::optional<std::string>& setting) {
  if (word) return *word == "light";
  return setting && *setting == "light";
}

bool wantsLight() {
  std::optional<std::string> setting;
  auto v = AppSettings::shared()["theme"];
  if (v.is_string()) setting = v.get<std::string>();
  return wantsLight(override(), setting);
}

std::vector<std::function<void()>>& onChange() {
  static std::vector<std::function<void()>> list;
  return list;
}

void apply() {
  if (!qApp) return;
  bool light = wantsLight();
  if (applied && light == appLight) return;
  applied = true;
  appLight = light;
  QApplication::setPalette(palette(light));
  for (auto* top : QApplication::topLevelWidgets()) {
    if (!top->property(kPin).isValid()) top->setPalette(palette(light));
    top->update();
    for (auto* child : top->findChildren<QWidget*>()) child->update();
  }
  for (const auto& fn : onChange()) fn();
}

QPalette palette(bool light) {
  Drawing d(light);
  QPalette p;
  p.setColor(QPalette::Window, bg().now());
  p.setColor(QPalette::WindowText, fg().now());
  p.setColor(QPalette::Base, field().now());
  p.setColor(QPalette::AlternateBase, s2().now());
  p.setColor(QPalette::Text, fg().now());
  p.setColor(QPalette::Button, s4().now());
  p.setColor(QPalette::ButtonText, fg().now());
  p.setColor(QPalette::Highlight, btn().now());
  p.setColor(QPalette::HighlightedText, white(1));
  p.setColor(QPalette::ToolTipBase, s1().now());
  p.setColor(QPalette::ToolTipText, fg().now());
  p.setColor(QPalette::PlaceholderText, faint().now());
  p.setColor(QPalette::Mid, s3().now());
  p.setColor(QPalette::Light, s5().now());
  p.setColor(QPalette::Dark, s2().now());
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, faint().now());
  return p;
}

#define VL_TOKEN(name, expr)   \
  const Token& name() {        \
    static const Token t = expr; \
    return t;                  \
  }
#define VL_ALIAS(name, source) \
  const Token& name() { return source(); }

VL_TOKEN(bg, dyn(0x050608, 0xE6E6EB))
VL_TOKEN(s1, dyn(0x1A1C20, 0xFFFFFF))
VL_TOKEN(s2, dyn(0x212429, 0xF0F0F3))
VL_TOKEN(s3, dyn(0x2A2D33, 0xE6E6EB))
VL_TOKEN(s4, dyn(0x363A41, 0xDADADF))
VL_TOKEN(s5, dyn(0x44484F, 0xCBCBD1))
VL_TOKEN(field, dyn(0x2A2D33, 0xFFFFFF))
VL_TOKEN(well, dyn(0x0F1013, 0xE3E3E8))
VL_TOKEN(slot, dyn(0x131418, 0xA1A1A6))
VL_TOKEN(fg, dyn(0xF5F5F7, 0x1D1D1F))
VL_TOKEN(mut, dyn(0x98989D, 0x5E5E63))
VL_TOKEN(faint, dyn(0x6E6E73, 0x6A6A6F))
VL_TOKEN(acc, dyn(0x2997FF, 0x0062C4))
VL_TOKEN(btn, fixed(rgb(0x0071E3)))
VL_TOKEN(btnHover, fixed(rgb(0x0077ED)))
VL_TOKEN(live, dyn(0xFF375F, 0xD1173A))
VL_TOKEN(pvw, dyn(0x30D158, 0x28CD41))
VL_TOKEN(ok, dyn(0x30D158, 0x1A7F37))
VL_TOKEN(warn, dyn(0xFFD60A, 0x8A5D00))
VL_TOKEN(bad, dyn(0xFF453A, 0xD70015))
VL_TOKEN(amber, fixed(rgb(0xF5B83D)))
VL_TOKEN(pgmName, dyn(0xFF8592, 0xC41230))
VL_TOKEN(pvwName, dyn(0x6FE7A8, 0x0A7D43))
VL_TOKEN(line, pair(white(0.04), black(0.06)))
VL_TOKEN(line2, pair(white(0.08), black(0.12)))
VL_TOKEN(edge, pair(white(0.04), black(0.08)))
VL_TOKEN(edge2, pair(white(0.07), black(0.12)))
VL_TOKEN(cap, dyn(0xF5F5F7, 0xFFFFFF))
VL_TOKEN(capLine, dyn(0x1A1C20, 0xAEAEB2))
VL_TOKEN(tick, pair(white(0.16), black(0.22)))
VL_TOKEN(tickBig, pair(white(0.38), black(0.45)))
VL_TOKEN(panelLine, pair(Qt::transparent, black(0.1)))
VL_TOKEN(raisedLine, pair(Qt::transparent, black(0.08)))
VL_TOKEN(fieldLine, pair(Qt::transparent, black(0.2)))
VL_TOKEN(icon, dyn(0x98989D, 0x5E5E63))
VL_TOKEN(accTint, pair(rgb(0x5B9BFF, 0.16), rgb(0x0062C4, 0.12)))
VL_TOKEN(pvwLine, pair(rgb(0x1FD17A, 0.55), rgb(0x1A8A36)))
VL_TOKEN(capRing, pair(Qt::transparent, black(0.25)))
VL_TOKEN(segOn, dyn(0x363A41, 0xFFFFFF))
VL_TOKEN(scrim, pair(black(0.5), black(0.28)))
VL_TOKEN(hud, pair(rgb(0x1A1C20, 0.82), white(0.92)))
VL_TOKEN(menuBg, pair(rgb(0x26292F, 0.96), white(0.98)))
VL_TOKEN(sheetSection, dyn(0x1B1E25, 0xF0F0F3))
VL_TOKEN(graphBg, dyn(0x0B0E15, 0xF7F7FA))
VL_TOKEN(graphBg2, dyn(0x161B27, 0xF7F7FA))
VL_ALIAS(inputBg, field)
VL_ALIAS(inputLine, fieldLine)
VL_TOKEN(inputFg, dyn(0xF1F3F6, 0x1D1D1F))
VL_TOKEN(labelSoft, dyn(0xB9BFCA, 0x5E5E63))
VL_TOKEN(labelHi, dyn(0xE9ECF2, 0x1D1D1F))
VL_ALIAS(mutText, mut)
VL_ALIAS(redText, pgmName)
VL_TOKEN(amberText, dyn(0xF5B83D, 0x8A5D00))
VL_TOKEN(onAmber, fixed(rgb(0x241800)))
VL_TOKEN(onGreen, fixed(rgb(0x06120C)))
VL_TOKEN(dangerFill, pair(rgb(0xFF453A, 0.14), rgb(0xD1173A, 0.12)))
VL_TOKEN(dangerHover, pair(rgb(0xFF453A, 0.22), rgb(0xD1173A, 0.18)))
VL_TOKEN(dangerText, pair(rgb(0xFF453A), pgmName().light))
VL_TOKEN(warnFill, fixed(rgb(0xFBBF24, 0.06)))
VL_TOKEN(warnLine, fixed(rgb(0xFBBF24, 0.3)))
VL_TOKEN(graphCurve, dyn(0xFFD166, 0xB07800))
VL_TOKEN(youtubeRed, fixed(rgb(0xFF0000)))
VL_TOKEN(idleDot, fixed(rgb(0x8C94A5)))
VL_TOKEN(editorBg, dyn(0x0B0D12, 0xE6E6EB))
VL_TOKEN(editorSide, dyn(0x22252C, 0xFFFFFF))
VL_TOKEN(editorTab, dyn(0x1B1D23, 0xF0F0F3))
VL_TOKEN(drawerBg, dyn(0x050608, 0xE6E6EB))
VL_ALIAS(pgm, live)
VL_TOKEN(tileOnFg, dyn(0x8FB8FF, 0x0062C4))
VL_TOKEN(selection, fixed(rgb(0x0071E3, 0.35)))
VL_TOKEN(focusRing, fixed(rgb(0x0071E3, 0.45)))
VL_TOKEN(recDot, fixed(rgb(0xFF3B4E)))
#undef VL_TOKEN
#undef VL_ALIAS
}  // namespace Theme
