#pragma once
// The single source of colour for every view: named tokens, each a dark and a light value that
// a view resolves for its window's appearance while it paints. Qt has no appearances, so the
// theme keeps the application's ("light" or "dark"); a window may pin its own with `pin`.
// Tokens are made once on first use and keep their identity (aliases are the same object).
#include <QColor>
#include <QPalette>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

struct Token {
  QColor dark;
  QColor light;
  QColor in(bool lightAppearance) const { return lightAppearance ? light : dark; }
  // The value for the appearance being drawn (Theme::isLight).
  QColor now() const;
  // The value at a multiplied alpha.
  QColor now(double alpha) const;
};

namespace Theme {
struct Shadow {
  QColor color;
  double blur = 0;
  double dy = 0;
  bool operator==(const Shadow&) const = default;
};
using ShadowToken = std::function<std::optional<Shadow>()>;

// A dynamic token from two 0xRRGGBB values (dark first).
Token dyn(unsigned dark, unsigned light);
// White at `alpha` in the dark appearance, black at 0.8 × `alpha` in the light one.
Token tint(double alpha);
// The card shadow: black at 0.08, blur 8, 2 down in the light appearance; none in the dark.
std::optional<Shadow> cardShadow();

// Whether the appearance being drawn (a kit view's window while it paints, else the app's) is light.
bool isLight();
// The appearance of a widget: its window's pin, else the application's.
bool isLight(const QWidget* widget);
// "light" or "dark": the application's and a window's (its pin, else the application's).
std::string appAppearance();
std::string windowAppearance(const QWidget* window);
// Pins a window's appearance ("light"/"dark"); an empty name follows the application again.
void pin(QWidget* window, const std::string& name);

// Makes `widget`'s appearance the drawing appearance while alive (kit views paint inside one).
class Drawing {
 public:
  explicit Drawing(const QWidget* widget);
  explicit Drawing(bool light);
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

 private:
  int saved_;
};

// The word after "--theme-test" in these arguments; none when the switch is last or absent.
std::optional<std::string> overrideIn(const std::vector<std::string>& args);
// The word after "--theme-test" in the launch arguments, or a later replacement.
std::optional<std::string> override();
void setOverride(std::optional<std::string> word);
// The override, else the "theme" setting; only "light" exactly is light.
bool wantsLight();
bool wantsLight(const std::optional<std::string>& overrideWord, const std::optional<std::string>& setting);
// Sets the application's appearance from `wantsLight`: palette, repaint, observers. Does nothing
// before there is an application or when the appearance is already the wanted one.
void apply();
// Called after every change of the application's appearance.
std::vector<std::function<void()>>& onChange();
// The Qt palette of an appearance, so Qt's own menus and dialogs follow the theme.
QPalette palette(bool light);

// The tokens.
const Token& bg();
const Token& s1();
const Token& s2();
const Token& s3();
const Token& s4();
const Token& s5();
const Token& field();
const Token& well();
const Token& slot();
const Token& fg();
const Token& mut();
const Token& faint();
const Token& acc();
const Token& btn();
const Token& btnHover();
const Token& live();
const Token& pvw();
const Token& ok();
const Token& warn();
const Token& bad();
const Token& amber();
const Token& pgmName();
const Token& pvwName();
const Token& line();
const Token& line2();
const Token& edge();
const Token& edge2();
const Token& cap();
const Token& capLine();
const Token& tick();
const Token& tickBig();
const Token& panelLine();
const Token& raisedLine();
const Token& fieldLine();
const Token& icon();
const Token& accTint();
const Token& pvwLine();
const Token& capRing();
const Token& segOn();
const Token& scrim();
const Token& hud();
const Token& menuBg();
const Token& sheetSection();
const Token& graphBg();
const Token& graphBg2();
const Token& inputBg();
const Token& inputLine();
const Token& inputFg();
const Token& labelSoft();
const Token& labelHi();
const Token& mutText();
const Token& redText();
const Token& amberText();
const Token& onAmber();
const Token& onGreen();
const Token& dangerFill();
const Token& dangerHover();
const Token& dangerText();
const Token& warnFill();
const Token& warnLine();
const Token& graphCurve();
const Token& youtubeRed();
const Token& idleDot();
const Token& editorBg();
const Token& editorSide();
const Token& editorTab();
const Token& drawerBg();
const Token& pgm();
const Token& tileOnFg();
const Token& selection();
const Token& focusRing();
const Token& recDot();
}  // namespace Theme
