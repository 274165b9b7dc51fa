#include "Output/Relay/SecretMask.h"

#include <QByteArray>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace SecretMask {
std::vector<std::string> expand(const std::vector<std::string>& secrets) {
  std::vector<std::string> out;
  auto add = [&](const std::string& s) {
    if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  };
  for (const auto& s : secrets) {
    if (s.empty()) continue;
    add(s);
    add(QUrl::toPercentEncoding(QString::fromStdString(s)).toStdString());
    QUrl url(QString::fromStdString(s));
    if (url.isValid() && url.hasQuery()) {
      QUrlQuery q(url);
      for (const char* name : {"passphrase", "streamid"}) {
        for (const auto& item : q.queryItems(QUrl::FullyDecoded)) {
          if (item.first.compare(name, Qt::CaseInsensitive) != 0 || item.second.isEmpty()) continue;
          add(item.second.toStdString());
          add(QUrl::toPercentEncoding(item.second).toStdString());
        }
      }
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return out;
}

std::string mask(std::string line, const std::vector<std::string>& expanded) {
  for (const auto& s : expanded) {
    size_t at = 0;
    while ((at = line.find(s, at)) != std::string::npos) {
      line.replace(at, s.size(), bullets);
      at += std::char_traits<char>::length(bullets);
    }
  }
  return line;
}
}  // namespace SecretMask
