#pragma once
// Paints the wait card shown in place of a layer whose source has no picture yet.
#include <QImage>
#include <string>
#include <vector>

namespace WaitCardPainter {
// The message as shown: only its first sentence (cut after ".", "!" or "?" followed by white space).
std::string firstSentence(const std::string& text);
// The message wrapped to at most two lines of at most 0.8 w, the second ending in "…" when cut.
std::vector<QString> lines(const QString& text, int w, int h);
QImage paint(const std::string& text, int w, int h);
// Cache key of a wait card texture.
std::string key(const std::string& text, int w, int h);
}  // namespace WaitCardPainter
