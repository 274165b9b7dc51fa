#include "Kit/QelSVGPath.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {
struct Scanner {
  std::string_view s;
  size_t i = 0;

  static bool sep(char c) { return c == ' ' || c == ',' || c == '\n' || c == '\t' || c == '\r'; }
  void skip() {
    while (i < s.size() && sep(s[i])) ++i;
  }
  bool atEnd() {
    skip();
    return i >= s.size();
  }
  bool nextIsNumber() {
    skip();
    if (i >= s.size()) return false;
    char c = s[i];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
  }
  std::optional<double> number() {
    skip();
    size_t start = i, j = i;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    bool dot = false, exp = false, digits = false;
    while (j < s.size()) {
      char c = s[j];
      if (c >= '0' && c <= '9') {
        digits = true;
        ++j;
      } else if (c == '.' && !dot && !exp) {
        dot = true;
        ++j;
      } else if ((c == 'e' || c == 'E') && !exp && j > start && digits) {
        exp = true;
        ++j;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
      } else {
        break;
      }
    }
    if (!digits) return std::nullopt;
    std::string_view text = s.substr(start, j - start);
    if (text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    i = j;
    return v;
  }
  std::optional<bool> flag() {
    skip();
    if (i < s.size() && (s[i] == '0' || s[i] == '1')) return s[i++] == '1';
    return std::nullopt;
  }
};

QPointF rotate(QPointF p, double c, double s) { return {p.x() * c - p.y() * s, p.x() * s + p.y() * c}; }

void arc(QPainterPath& path, QPointF p0, double rx, double ry, double phiDeg, bool large, bool sweep, QPointF p1) {
  rx = std::abs(rx), ry = std::abs(ry);
  if (rx == 0 || ry == 0 || p0 == p1) {
    path.lineTo(p1);
    return;
  }
  const double phi = phiDeg * M_PI / 180, c = std::cos(phi), s = std::sin(phi);
  QPointF d = rotate((p0 - p1) / 2, c, -s);
  double x1 = d.x(), y1 = d.y();
  double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double k = std::sqrt(std::max(0.0, num / den)) * (large == sweep ? -1 : 1);
  QPointF cp(k * rx * y1 / ry, -k * ry * x1 / rx);
  QPointF centre = rotate(cp, c, s) + (p0 + p1) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  double t1 = angle(1, 0, (x1 - cp.x()) / rx, (y1 - cp.y()) / ry);
  double dt = angle((x1 - cp.x()) / rx, (y1 - cp.y()) / ry, (-x1 - cp.x()) / rx, (-y1 - cp.y()) / ry);
  if (!sweep && dt > 0) dt -= 2 * M_PI;
  if (sweep && dt < 0) dt += 2 * M_PI;
  int n = std::max(1, int(std::ceil(std::abs(dt) / (M_PI / 2) - 1e-9)));
  double delta = dt / n, h = 4.0 / 3 * std::tan(delta / 4);
  auto on = [&](double t) { return rotate({rx * std::cos(t), ry * std::sin(t)}, c, s) + centre; };
  auto tangent = [&](double t) { return rotate({-rx * std::sin(t), ry * std::cos(t)}, c, s); };
  double t = t1;
  for (int i = 0; i < n; ++i) {
    double t2 = t + delta;
    QPointF end = i == n - 1 ? p1 : on(t2);
    path.cubicTo(on(t) + h * tangent(t), on(t2) - h * tangent(t2), end);
    t = t2;
  }
}
}  // namespace

namespace QelSVGPath {
std::vector<double> numbers(std::string_view text) {
  Scanner sc{text};
  std::vector<double> out;
  while (auto v = sc.number()) out.push_back(*v);
  return out;
}

void add(std::string_view data, QPainterPath& path) {
  Scanner sc{data};
  char cmd = 'M';
  QPointF cur, startPt, lastC, lastQ;
  bool prevC = false, prevQ = false;
  while (!sc.atEnd()) {
    char ch = sc.s[sc.i];
    if (std::isalpha(static_cast<unsigned char>(ch)) && ch != 'e' && ch != 'E') {
      cmd = ch;
      ++sc.i;
    } else if (!sc.nextIsNumber() || cmd == 'Z' || cmd == 'z') {
      return;  // numbers after Z repeat nothing
    }
    const bool rel = std::islower(static_cast<unsigned char>(cmd));
    const char up = char(std::toupper(static_cast<unsigned char>(cmd)));
    const QPointF base = rel ? cur : QPointF();
    auto read = [&](int n, double* v) {
      for (int k = 0; k < n; ++k) {
        auto x = sc.number();
        if (!x) return false;
        v[k] = *x;
      }
      return true;
    };
    double v[7];
    switch (up) {
      case 'M':
        if (!read(2, v)) return;
        cur = base + QPointF(v[0], v[1]);
        path.moveTo(cur);
        startPt = cur;
        cmd = rel ? 'l' : 'L';
        prevC = prevQ = false;
        break;
      case 'L':
        if (!read(2, v)) return;
        cur = base + QPointF(v[0], v[1]);
        path.lineTo(cur);
        prevC = prevQ = false;
        break;
      case 'H':
        if (!read(1, v)) return;
        cur = QPointF(rel ? cur.x() + v[0] : v[0], cur.y());
        path.lineTo(cur);
        prevC = prevQ = false;
        break;
      case 'V':
        if (!read(1, v)) return;
        cur = QPointF(cur.x(), rel ? cur.y() + v[0] : v[0]);
        path.lineTo(cur);
        prevC = prevQ = false;
        break;
      case 'C':
      case 'S': {
        QPointF c1;
        if (up == 'C') {
          if (!read(6, v)) return;
          c1 = base + QPointF(v[0], v[1]);
        } else {
          if (!read(4, v + 2)) return;
          c1 = prevC ? 2 * cur - lastC : cur;
        }
        QPointF c2 = base + QPointF(v[2], v[3]), end = base + QPointF(v[4], v[5]);
        path.cubicTo(c1, c2, end);
        lastC = c2, cur = end, prevC = true, prevQ = false;
        break;
      }
      case 'Q':
      case 'T': {
        QPointF c1;
        if (up == 'Q') {
          if (!read(4, v)) return;
          c1 = base + QPointF(v[0], v[1]);
        } else {
          if (!read(2, v + 2)) return;
          c1 = prevQ ? 2 * cur - lastQ : cur;
        }
        QPointF end = base + QPointF(v[2], v[3]);
        path.quadTo(c1, end);
        lastQ = c1, cur = end, prevQ = true, prevC = false;
        break;
      }
      case 'A': {
        if (!read(3, v)) return;
        auto large = sc.flag();
        if (!large) return;
        auto sweep = sc.flag();
        if (!sweep) return;
        if (!read(2, v + 5)) return;
        QPointF end = base + QPointF(v[5], v[6]);
        arc(path, cur, v[0], v[1], v[2], *large, *sweep, end);
        cur = end, prevC = prevQ = false;
        break;
      }
      case 'Z':
        path.closeSubpath();
        cur = startPt;
        prevC = prevQ = false;
        break;
      default: return;
    }
  }
}
}  // namespace QelSVGPath
