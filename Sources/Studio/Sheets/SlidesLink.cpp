#include "Studio/Sheets/SlidesLink.h"

#include <QRegularExpression>
#include <QUrl>

namespace SlidesLink {
std::optional<std::string> deckId(const QString& link) {
  QUrl url(link.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != "https" || url.host().toLower() != "docs.google.com") return std::nullopt;
  static const QRegularExpression path("^/presentation/d/([A-Za-z0-9_-]{10,200})(/.*)?$");
  auto m = path.match(url.path());
  if (!m.hasMatch()) return std::nullopt;
  return m.captured(1).toStdString();
}

std::string exportURL(const std::string& deckId) { return "https://docs.google.com/presentation/d/" + deckId + "/export/pdf"; }

bool redirectAllowed(const std::string& to) {
  QUrl url(QString::fromStdString(to), QUrl::StrictMode);
  QString host = url.host().toLower();
  return url.isValid() && url.scheme() == "https" &&
         (host == "docs.google.com" || host.endsWith(".google.com") || host.endsWith(".googleusercontent.com"));
}
}  // namespace SlidesLink
