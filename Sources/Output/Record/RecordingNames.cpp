#include "Output/Record/RecordingNames.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include "Helpers/Files.h"

namespace RecordingNames {

std::string folderName(std::time_t when) {
  return "Studio ISO " + QDateTime::fromSecsSinceEpoch(qint64(when)).toString("yyyy-MM-dd HH.mm.ss").toStdString();
}

std::string safeName(const std::string& name) {
  static const QRegularExpression unsafe(QStringLiteral("[^\\w .()-]+"), QRegularExpression::UseUnicodePropertiesOption);
  QString s = QString::fromStdString(name);
  s.replace(unsafe, QStringLiteral("_"));
  int a = 0, b = int(s.size());
  auto blank = [](QChar c) { return c == ' ' || c == '\t'; };
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  s = s.mid(a, b - a);
  return s.isEmpty() ? std::string("source") : s.toStdString();
}

std::string claim(std::set<std::string>& taken, const std::string& name) {
  auto lower = [](const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); };
  std::string pick = name;
  for (int n = 2; taken.count(lower(pick)); ++n) pick = name + " " + std::to_string(n);
  taken.insert(lower(pick));
  return pick;
}

std::string freePath(const std::string& folder, const std::string& stem, const std::string& ext) {
  std::string path = Files::join(folder, stem + ext);
  for (int n = 2; Files::exists(path); ++n) path = Files::join(folder, stem + "-" + std::to_string(n) + ext);
  return path;
}

}  // namespace RecordingNames
