#include "Helpers/Text.h"

#include <QTextBoundaryFinder>

namespace Text {

QString cut(const QString& text, qsizetype n) {
  if (n <= 0) return {};
  if (text.size() <= n) return text;  // a cluster is at least one UTF-16 unit
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype count = 0;
  qsizetype pos = 0;
  while (count < n) {
    qsizetype next = finder.toNextBoundary();
    if (next < 0) return text;
    pos = next;
    ++count;
  }
  return text.left(pos);
}

std::string cut(std::string_view utf8, size_t n) {
  if (utf8.size() <= n && validUtf8(utf8)) return std::string(utf8);
  QString q = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  return cut(q, static_cast<qsizetype>(std::min<size_t>(n, 1u << 30))).toStdString();
}

std::string cutBytes(std::string_view utf8, size_t maxBytes) {
  std::string s = cut(utf8, utf8.size());
  for (size_t n = length(s); s.size() > maxBytes && n > 0;) s = cut(s, --n);
  return s.size() > maxBytes ? std::string() : s;
}

qsizetype length(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype count = 0;
  while (finder.toNextBoundary() >= 0) ++count;
  return count;
}

size_t length(std::string_view utf8) {
  return static_cast<size_t>(length(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))));
}

bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::string repairUtf8(std::string_view bytes) {
  if (validUtf8(bytes)) return std::string(bytes);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
}

std::string trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  size_t a = 0, b = s.size();
  while (a < b && space(s[a])) ++a;
  while (b > a && space(s[b - 1])) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace Text
