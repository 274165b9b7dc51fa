// The studio at rest: the program beside this benchmark started on a show of three still
// pictures, its window shown and nothing changing, measured as processor time of the whole
// process per second of the clock; then the same window with the monitors putting up every
// engine frame (--always-present, the way they worked before they followed change), in one run.
// Goal: at most 0.05 of a core at rest.
// Run it under a display with OpenGL 4.3 (xvfb-run with Mesa's llvmpipe will do). The first
// argument that is a whole number sets the seconds measured (20); VL_REST_WARM the warm-up (8).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
constexpr double kGoalCores = 0.05;

// User plus system time of the whole process so far, in seconds; none once it has gone.
std::optional<double> cpuSeconds(qint64 pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  // Fields from the state (3rd) on: utime is the 14th of the line, stime the 15th.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) stime = std::stod(field);
  }
  return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Runs the event loop (the child's output keeps flowing) for `seconds`.
void wait(double seconds) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < seconds * 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
}

bool writeShow(const QDir& dir) {
  const char* names[] = {"red", "green", "blue"};
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  QString sources, scenes;
  for (int i = 0; i < 3; ++i) {
    QImage picture(640, 360, QImage::Format_RGB32);
    picture.fill(colours[i]);
    QString path = dir.filePath(QString(names[i]) + ".png");
    if (!picture.save(path, "PNG")) return false;
    QString id = QString::number(i + 1);
    sources += QString("%1{\"id\":\"p%2\",\"type\":\"image\",\"name\":\"%3\",\"path\":\"%4\"}").arg(i ? "," : "", id, names[i], path);
    scenes += QString("%1{\"id\":\"s%2\",\"name\":\"%3\",\"layers\":[{\"id\":\"l%2\",\"src\":\"p%2\",\"x\":0,\"y\":0,\"w\":1,\"h\":1,\"fit\":\"cover\"}]}")
                  .arg(i ? "," : "", id, names[i]);
  }
  QString show = QString("{\"id\":\"rest\",\"name\":\"Three stills\",\"kind\":\"show\",\"savedAt\":0,\"studio\":{\"resolution\":\"1920x1080\","
                         "\"programId\":\"s1\",\"previewId\":\"s2\",\"sources\":[%1],\"scenes\":[%2]}}")
                     .arg(sources, scenes);
  QFile file(dir.filePath("show.json"));
  return file.open(QIODevice::WriteOnly) && file.write(show.toUtf8()) == show.toUtf8().size();
}

struct Result {
  double cores = -1;
  QString cpuLog;  // the last --cpu-log line of the measured stretch
};

Result atRest(const QString& program, const QDir& dir, bool alwaysPresent, double warm, double window) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VL_DATA_DIR", dir.filePath(alwaysPresent ? "data-always" : "data-rest"));
  env.insert("VL_AUDIO_BACKEND", "null");
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  QString output;
  QObject::connect(&child, &QProcess::readyRead, [&] { output += QString::fromUtf8(child.readAll()); });
  QStringList args{"--show", dir.filePath("show.json"), "--window-size", "1440x900", "--cpu-log", "--quit-at", QString::number(warm + window + 10)};
  if (alwaysPresent) args << "--always-present";
  child.start(program, args);
  Result r;
  if (!child.waitForStarted(5000)) return r;
  wait(warm);
  auto before = cpuSeconds(child.processId());
  QElapsedTimer clock;
  clock.start();
  wait(window);
  auto after = cpuSeconds(child.processId());
  double seconds = clock.nsecsElapsed() / 1e9;
  if (before && after && child.state() == QProcess::Running) r.cores = (*after - *before) / seconds;
  child.terminate();
  if (!child.waitForFinished(10000)) child.kill(), child.waitForFinished(5000);
  output += QString::fromUtf8(child.readAll());
  for (const QString& line : output.split('\n'))
    if (line.startsWith("cpu=")) r.cpuLog = line.trimmed();
  return r;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  double window = 20, warm = 8;
  for (int i = 1; i < argc; ++i) {
    bool ok = false;
    int n = QString(argv[i]).toInt(&ok);
    if (ok && n >= 5 && n <= 600) window = n;
  }
  bool ok = false;
  int w = qEnvironmentVariable("VL_REST_WARM").toInt(&ok);
  if (ok && w >= 2 && w <= 120) warm = w;
  QString program = QCoreApplication::applicationDirPath() + "/varnlight";
  QTemporaryDir dir;
  if (!dir.isValid() || !writeShow(QDir(dir.path()))) {
    std::printf("studio at rest: could not write the show\n");
    return 1;
  }
  std::printf("studio at rest: three still pictures, a 1440 x 900 window, %.0f s warm-up, %.0f s measured\n", warm, window);
  std::fflush(stdout);
  Result rest = atRest(program, QDir(dir.path()), false, warm, window);
  Result always = atRest(program, QDir(dir.path()), true, warm, window);
  if (rest.cores < 0 || always.cores < 0) {
    std::printf("studio at rest: could not run %s\n", qPrintable(program));
    return 1;
  }
  std::printf("  pictures only when they change: %.3f cores\n    %s\n", rest.cores, qPrintable(rest.cpuLog));
  std::printf("  always presenting (before):     %.3f cores\n    %s\n", always.cores, qPrintable(always.cpuLog));
  if (always.cores > 0) std::printf("  ratio %.3f\n", rest.cores / always.cores);
  std::printf("goal (at most %.2f of a core at rest): %s\n", kGoalCores, rest.cores <= kGoalCores ? "met" : "not met");
  return 0;
}
