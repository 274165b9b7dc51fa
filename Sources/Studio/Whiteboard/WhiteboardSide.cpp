// The whiteboard editor's right column: pages, backgrounds, boards and export, rebuilt from the
// board store after every change.
#include <QMessageBox>
#include <QPushButton>

#include "Engine/Sources/Ink.h"
#include "Engine/Sources/Whiteboards.h"
#include "Helpers/Dictionary.h"
#include "Kit/KitFont.h"
#include "Kit/SXLabel.h"
#include "Kit/SmallButton.h"
#include "Kit/Theme.h"
#include "Studio/Whiteboard/WBCanvas.h"
#include "Studio/Whiteboard/WBTiles.h"
#include "Studio/Whiteboard/WhiteboardSheet.h"

namespace {
json shownBoard(const std::string& id) {
  auto record = Whiteboards::current(id);
  return record ? *record : Whiteboards::ensure();
}

// A row of views side by side, as the side list places them.
class SideRow : public KitView {
 public:
  explicit SideRow(QWidget* parent) : KitView(parent) {}
  void layoutChildren() override {
    double x = 0, h = bounds().height();
    for (auto* kid : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      double w = std::max(kid->sizeHint().width(), 32);
      kid->setGeometry(int(x), int((h - 30) / 2), int(w), 30);
      x += w + 8;
    }
  }
};
}  // namespace

void WhiteboardSheet::askThen(const QString& text, const QString& confirm, std::function<void()> then) {
  auto* box = new QMessageBox(QMessageBox::Warning, "Varnlight", text, QMessageBox::Cancel, window());
  QPushButton* yes = box->addButton(confirm, QMessageBox::DestructiveRole);
  box->setDefaultButton(QMessageBox::Cancel);
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<WhiteboardSheet> self(this);
  connect(box, &QMessageBox::finished, this, [self, box, yes, then] {
    if (self && box->clickedButton() == static_cast<QAbstractButton*>(yes)) then();
  });
  box->open();
}

void WhiteboardSheet::editBoard(const std::function<void(json&)>& edit) {
  if (auto record = Whiteboards::current(boardId)) {
    edit(*record);
    Whiteboards::save(*record, false);
    Whiteboards::touch();
  }
  renderAll();
}

void WhiteboardSheet::showBoard(const std::string& id) {
  boardId = id;
  canvas->board = id;
  renderAll();
}

void WhiteboardSheet::renderSide() {
  for (auto& [w, h] : sideItems) w->deleteLater();
  sideItems.clear();
  json board = shownBoard(boardId);
  json pages = Whiteboards::pages(board);
  int n = int(pages.size()), i = Whiteboards::pageIndex(board);
  QPointer<WhiteboardSheet> self(this);
  auto heading = [&](const QString& t) {
    auto* l = new SXLabel(t, side);
    l->setFont(KitFont::system(13, QFont::DemiBold));
    l->setInk(Theme::fg());
    l->show();
    sideItems.emplace_back(l, 17);
  };
  auto row = [&](std::initializer_list<QWidget*> views) {
    auto* r = new SideRow(side);
    for (QWidget* v : views) v->setParent(r), v->show();
    r->show();
    sideItems.emplace_back(r, 32);
    return r;
  };
  auto button = [&](const QString& title, const QString& icon, std::function<void(WhiteboardSheet&)> act,
                    SmallButton::Kind kind = SmallButton::Kind::plain) {
    return new SmallButton(title, kind, icon, [self, act] {
      if (self) act(*self);
    });
  };
  auto setPage = [](int to) {
    return [to](WhiteboardSheet& s) { s.editBoard([to](json& b) { b["page"] = to; }); };
  };

  heading("Pages");
  auto* prev = button("", "chevron.left", setPage(i - 1));
  prev->setEnabled(i > 0);
  prev->setToolTip("Previous page");
  auto* count = new SXLabel(QString("%1 / %2").arg(i + 1).arg(n));
  count->setFont(KitFont::monoDigits(13, QFont::DemiBold));
  count->setAlignment(Qt::AlignCenter);
  auto* next = button("", "chevron.right", setPage(i + 1));
  next->setEnabled(i < n - 1);
  next->setToolTip("Next page");
  auto* add = button("New page", "plus", [i](WhiteboardSheet& s) {
    s.editBoard([i](json& b) {
      json p = Whiteboards::pages(b);
      p.insert(p.begin() + std::min<long>(i + 1, long(p.size())), json::array());
      b["pages"] = p;
      b["page"] = i + 1;
    });
  });
  SideRow* pagesRow = row({prev, count, next, add});
  if (n >= 2) {
    bool strokes = !pages[size_t(i)].empty();
    auto* del = button("Delete page", "", [i, n, strokes](WhiteboardSheet& s) {
      auto drop = [i, n](WhiteboardSheet& sheet) {
        sheet.editBoard([i, n](json& b) {
          json p = Whiteboards::pages(b);
          if (i < int(p.size())) p.erase(p.begin() + i);
          b["pages"] = p;
          b["page"] = std::min(i, n - 2);
        });
      };
      if (!strokes) return drop(s);
      QPointer<WhiteboardSheet> weak(&s);
      s.askThen("Delete this page and its drawing?", "Delete page", [weak, drop] {
        if (weak) drop(*weak);
      });
    }, SmallButton::Kind::danger);
    del->setParent(pagesRow);
    del->show();
  }

  heading("Background");
  std::string bg = Dictionary::str(board, "bg", "white");
  auto* bgRow = new WBGridRow(side);
  for (const auto& [kind, label] : Ink::backgrounds()) {
    auto* tile = WBTiles::background(kind, QString::fromStdString(label), kind == bg, [self, k = kind] {
      if (self) self->editBoard([k](json& r) { r["bg"] = k; });
    });
    tile->setToolTip(QString::fromStdString(label));
    tile->setParent(bgRow);
    tile->show();
  }
  bgRow->show();
  sideItems.emplace_back(bgRow, 62);

  heading("Your boards");
  json list = Whiteboards::boards().value("list", json::array());
  for (const json& b : list) {
    if (!b.is_object()) continue;
    std::string id = Dictionary::str(b, "id"), name = Dictionary::str(b, "name", "Whiteboard");
    int pageCount = int(Whiteboards::pages(b).size());
    auto* boardRow = WBTiles::board(QString::fromStdString(name), pageCount, id == boardId, [self, id] {
      if (!self) return;
      Whiteboards::setCur(id);
      self->showBoard(id);
    });
    auto* del = button("", "trash", [id, name](WhiteboardSheet& s) {
      QPointer<WhiteboardSheet> weak(&s);
      s.askThen(QString::fromStdString("Delete the whiteboard " + name + " and all its pages?"), "Delete", [weak, id] {
        if (!weak) return;
        Whiteboards::deleteBoard(id);
        if (id == weak->boardId) weak->showBoard(Dictionary::str(Whiteboards::ensure(), "id"));
        else weak->renderAll();
      });
    });
    del->setObjectName("del");
    del->setToolTip(QString::fromStdString("Delete " + Dictionary::str(b, "name")));
    del->setParent(boardRow);
    del->show();
    boardRow->setParent(side);
    boardRow->show();
    sideItems.emplace_back(boardRow, 48);
  }
  row({button("New whiteboard", "plus", [](WhiteboardSheet& s) { s.showBoard(Dictionary::str(Whiteboards::newBoard("white"), "id")); })});

  heading("Save");
  row({button("This page (PNG)", "photo", [](WhiteboardSheet& s) { Ink::exportPage(shownBoard(s.boardId)); }),
       button("All pages (PDF)", "folder", [](WhiteboardSheet& s) { Ink::exportPDF(shownBoard(s.boardId)); })});
}

double WhiteboardSheet::layoutSide(double C) {
  double y = 16;
  for (size_t k = 0; k < sideItems.size(); ++k) {
    auto [view, height] = sideItems[k];
    view->setGeometry(22, int(y), int(C - 44), int(height));
    // A row's delete button sits at its right end.
    if (auto* del = view->findChild<QWidget*>("del", Qt::FindDirectChildrenOnly); del)
      del->setGeometry(int(C - 44 - 38), int((height - 28) / 2), 30, 28);
    if (auto* kit = dynamic_cast<KitView*>(view)) kit->relayout();
    bool isHeading = height == 17;
    bool nextHeading = k + 1 < sideItems.size() && sideItems[k + 1].second == 17;
    y += height + (isHeading ? 8 : nextHeading ? 16 : 6);
  }
  return y + 12;
}
