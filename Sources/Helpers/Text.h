#pragma once
// Text cuts and UTF-8 hygiene. Every length cut in the program goes through `Text::cut`,
// which counts user-perceived characters (grapheme clusters) and never splits one.
#include <QString>
#include <string>
#include <string_view>

namespace Text {
// The first `n` characters of the text; the text itself when it is not longer.
std::string cut(std::string_view utf8, size_t n);
QString cut(const QString& text, qsizetype n);
// The longest leading whole characters that fit in `maxBytes` bytes (for C text buffers).
std::string cutBytes(std::string_view utf8, size_t maxBytes);
// Number of user-perceived characters.
size_t length(std::string_view utf8);
qsizetype length(const QString& text);
bool validUtf8(std::string_view bytes);
// Invalid sequences become U+FFFD.
std::string repairUtf8(std::string_view bytes);
// Trims white space and line breaks at both ends.
std::string trim(std::string_view s);
}  // namespace Text
