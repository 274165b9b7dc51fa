// The whiteboard editor at start-up: the save dialog of board and picture exports, and the
// --whiteboard [draw] self-test.
#include <QFileDialog>
#include <cmath>
#include <cstdio>

#include "Engine/Sources/BoardPen.h"
#include "Engine/Sources/Ink.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Args.h"
#include "Helpers/Dictionary.h"
#include "Kit/ModalHost.h"
#include "Kit/Toast.h"
#include "Platform/Dispatch/Dispatch.h"
#include "Platform/Log/Log.h"
#include "Studio/Whiteboard/WhiteboardSheet.h"
#include "Studio/Window/StudioView.h"

namespace {
void drawCheck() {
  json board = Whiteboards::newBoard("grid");
  std::string id = Dictionary::str(board, "id");
  WhiteboardSheet::show(id);
  auto stroke = [&](const char* tool, const char* colour, int size, const std::vector<std::pair<double, double>>& pts) {
    Ink::setPref({{"tool", tool}, {"color", colour}, {"size", size}});
    BoardPen pen(id);
    pen.begin(pts.front().first, pts.front().second);
    for (size_t i = 1; i < pts.size(); ++i) pen.move(pts[i].first, pts[i].second);
    pen.end();
  };
  std::vector<std::pair<double, double>> wave;
  for (int j = 0; j <= 40; ++j) {
    double x = 0.1 + 0.02 * j;
    wave.emplace_back(x, 0.4 + 0.12 * std::sin(14 * x));
  }
  stroke("pen", "#0a84ff", 2, wave);
  stroke("hi", "#ffd60a", 2, {{0.15, 0.75}, {0.5, 0.72}, {0.85, 0.75}});
  stroke("pen", "#ff375f", 1, {{0.2, 0.2}, {0.8, 0.2}});
  Ink::undo();
  stroke("pen", "#30d158", 2, {{0.9, 0.9}});
  stroke("erase", "#30d158", 1, {{0.9, 0.9}});
  Ink::setPref({{"tool", "pen"}, {"color", "#ff375f"}, {"size", 1}});
  if (auto* sheet = WhiteboardSheet::current().data()) sheet->renderAll();
  auto record = Whiteboards::current(id);
  size_t strokes = 0;
  if (record) {
    json pages = Whiteboards::pages(*record);
    strokes = pages[size_t(Whiteboards::pageIndex(*record))].size();
  }
  Log::line("wb: strokes on the page " + std::to_string(strokes) + " (want 2), undo left " + (Ink::historySize() > 0 ? "true" : "false"));
  Dispatch::after(6.5, [id] {
    if (auto* sheet = WhiteboardSheet::current().data(); sheet && sheet->host) sheet->host->close();
    Whiteboards::deleteBoard(id);
    Log::line("wb: test board removed");
  });
}
}  // namespace

void WhiteboardSheet::install() {
  Ink::hooks().save = [](const std::string& name, bool pdf, std::function<void(std::optional<std::string>)> done) {
    auto* dialog = new QFileDialog(StudioView::shared(), pdf ? "Save PDF" : "Save picture", QString::fromStdString(Ink::fileName(name)),
                                   pdf ? "PDF (*.pdf)" : "PNG picture (*.png)");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(pdf ? "pdf" : "png");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, [done, answered](const QString& path) {
      *answered = true;
      done(path.toStdString());
    });
    QObject::connect(dialog, &QFileDialog::finished, [done, answered](int) {
      if (!*answered) done(std::nullopt);
    });
    dialog->open();
  };
  if (!Ink::hooks().toast) Ink::hooks().toast = [](const std::string& text) { Toast::show(text); };
  const auto& args = Args::all();
  auto at = std::find(args.begin(), args.end(), "--whiteboard");
  if (at == args.end()) return;
  bool draw = at + 1 != args.end() && *(at + 1) == "draw";
  Dispatch::after(2.5, [draw] {
    if (draw) drawCheck();
    else WhiteboardSheet::show();
  });
}
