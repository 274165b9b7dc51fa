#include "Studio/Sheets/SlidesSheet.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "Engine/Engine.h"
#include "Engine/Sources/SlideDecks.h"
#include "Engine/Sources/SlidesSource.h"
#include "Helpers/Text.h"
#include "Kit/FlatView.h"
#include "Kit/GfxSheet.h"
#include "Kit/KitFont.h"
#include "Kit/QelIcon.h"
#include "Kit/ShButton.h"
#include "Kit/Toast.h"
#include "Model/AppSettings.h"
#include "Studio/Feature/SourceActions.h"
#include "Studio/Feature/SourceFeature.h"
#include "Kit/HelpText.h"
#include "Kit/SXTextField.h"
#include "Studio/Sheets/DeckFiles.h"
#include "Studio/Sheets/SheetToggle.h"
#include "Studio/Sheets/SlidePictures.h"
#include "Studio/Sheets/SlidesBusy.h"
#include "Studio/Sheets/SlidesImporter.h"

namespace {
QPointer<GfxSheet>& openSheet() {
  static QPointer<GfxSheet> sheet;
  return sheet;
}

std::string str(const json& d, const char* key, const std::string& def = "") {
  auto it = d.find(key);
  return it != d.end() && it->is_string() ? it->get<std::string>() : def;
}

int64_t slideOf(const json& deck) {
  auto it = deck.find("idx");
  return it != deck.end() && it->is_number() && std::isfinite(it->get<double>()) ? int64_t(std::clamp(it->get<double>(), 0.0, 1e6)) : 0;
}

QImage picture(const std::string& id, int64_t n, bool thumb) {
  auto url = SlideDecks::slideURL(id, n);
  if (!url) return {};
  std::string path = *url;
  if (thumb) path = path.substr(0, path.size() - 4) + ".t.png";
  return SlidePictures::shared().get(id + "/" + std::to_string(n) + (thumb ? ".t" : ""), path);
}

void drawSlide(QPainter& p, const QRectF& box, const QImage& image, const QString& empty) {
  p.fillPath(roundedPath(box, 10), Theme::well().now());
  if (image.isNull()) {
    p.setPen(Theme::faint().now());
    p.setFont(KitFont::system(12));
    p.drawText(box, Qt::AlignCenter, empty);
    return;
  }
  QSizeF s = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
  p.save();
  p.setClipPath(roundedPath(box, 10));
  p.drawImage(QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height()), image);
  p.restore();
}

// The picture column: the slide, the next one and the thumbnails; a thumbnail click picks it.
class SlideStage : public KitView {
 public:
  explicit SlideStage(QWidget* parent = nullptr) : KitView(parent) {}
  QRectF thumbRect(int i) const {
    double w = 96, h = 54, gap = 8, top = bounds().height() - h - 12;
    return {12 + i * (w + gap), top, w, h};
  }

 protected:
  void paint(QPainter& p) override {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    auto deck = SlidesSheet::currentDeck();
    QRectF b = bounds();
    if (!deck) {
      p.setPen(Theme::mut().now());
      p.setFont(KitFont::system(13));
      p.drawText(b, Qt::AlignCenter, "No slides yet. Import a PDF to begin.");
      return;
    }
    std::string id = str(*deck, "id");
    int count = SlideDecks::count(deck);
    int64_t n = slideOf(*deck);
    double mainW = b.width() * 0.62 - 18, mainH = mainW * 9 / 16;
    drawSlide(p, {12, 12, mainW, mainH}, picture(id, n, false), "");
    double sideW = b.width() - mainW - 36;
    drawSlide(p, {mainW + 24, 12, sideW, sideW * 9 / 16}, n + 1 < count ? picture(id, n + 1, true) : QImage(), "End of the deck");
    p.setFont(KitFont::system(12, QFont::DemiBold));
    p.setPen(Theme::mut().now());
    p.drawText(QRectF(mainW + 24, 18 + sideW * 9 / 16, sideW, 18), Qt::AlignLeft, QString("Slide %1 of %2").arg(n + 1).arg(count));
    for (int i = 0; i < count; ++i) {
      QRectF r = thumbRect(i);
      if (r.left() > b.width()) break;
      drawSlide(p, r, picture(id, i, true), QString::number(i + 1));
      if (i == n) p.strokePath(roundedPath(r, 10), QPen(Theme::acc().now(), 2));
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    auto deck = SlidesSheet::currentDeck();
    if (!deck) return;
    QPointF at = toPoints(event->position());
    for (int i = 0; i < SlideDecks::count(deck); ++i)
      if (thumbRect(i).contains(at)) return SlidesSheet::pick(*deck, i);
  }
};

// The side column: the decks (a click makes one current, its × removes it) and the notes.
class DeckList : public KitView {
 public:
  explicit DeckList(QWidget* parent = nullptr) : KitView(parent) {}
  std::function<void()> changed;

 protected:
  void paint(QPainter& p) override {
    p.setRenderHint(QPainter::Antialiasing);
    json decks = SlideDecks::decks();
    auto cur = SlidesSheet::currentDeck();
    for (size_t i = 0; i < decks.size(); ++i) {
      QRectF r(0, double(i) * 44, bounds().width(), 40);
      bool on = cur && str(*cur, "id") == str(decks[i], "id");
      p.fillPath(roundedPath(r, 10), on ? Theme::s3().now() : Theme::s2().now());
      p.setPen(Theme::fg().now());
      p.setFont(KitFont::system(13, QFont::DemiBold));
      // Names come from files and links: cut on characters, shown as plain text.
      QString name = QString::fromStdString(Text::cut(str(decks[i], "name", "Slides"), 60));
      p.drawText(r.adjusted(12, 0, -80, 0), Qt::AlignVCenter | Qt::AlignLeft,
                 QFontMetricsF(p.font()).elidedText(name, Qt::ElideRight, r.width() - 92));
      p.setPen(Theme::mut().now());
      p.setFont(KitFont::system(11));
      p.drawText(r.adjusted(0, 0, -36, 0), Qt::AlignVCenter | Qt::AlignRight, QString("%1 slides").arg(SlideDecks::count(decks[i])));
      QelIcon::draw(p, "close", QRectF(r.right() - 26, r.center().y() - 7, 14, 14), Theme::mut().now());
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    QPointF at = toPoints(event->position());
    json decks = SlideDecks::decks();
    size_t i = size_t(at.y() / 44);
    if (i >= decks.size()) return;
    std::string id = str(decks[i], "id");
    if (at.x() > bounds().width() - 34) {
      auto* box = new QMessageBox(QMessageBox::Question, "Varnlight", "Remove this deck?", QMessageBox::Cancel, window());
      box->setTextFormat(Qt::PlainText);
      QPushButton* ok = box->addButton("Remove", QMessageBox::DestructiveRole);
      box->setAttribute(Qt::WA_DeleteOnClose);
      QObject::connect(box, &QMessageBox::finished, box, [box, ok, id] {
        if (box->clickedButton() == static_cast<QAbstractButton*>(ok)) SlidesSheet::removeDeck(id);
      });
      box->open();
      return;
    }
    json slides = AppSettings::shared().ui("slides");
    if (!slides.is_object()) slides = json::object();
    slides["cur"] = id;
    AppSettings::shared().set({"ui", "slides"}, slides);
    if (changed) changed();
  }
};

void rerender();

// Runs `fn` whenever the watched view is resized: the columns place their parts by hand.
struct Relayout : QObject {
  std::function<void()> fn;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) fn();
    return false;
  }
  static void on(QWidget* view, std::function<void()> fn) {
    auto* r = new Relayout;
    r->setParent(view);
    r->fn = std::move(fn);
    view->installEventFilter(r);
  }
};

// What is typed in the link field; kept across renders and sheet closes.
QString& linkDraft() {
  static QString draft;
  return draft;
}

bool slidesFlag(const char* key, bool fallback) {
  json v = AppSettings::shared().value({"ui", "slides", key});
  return v.is_boolean() ? v.get<bool>() : fallback;
}

void setSlidesFlag(const char* key, bool on) {
  json slides = AppSettings::shared().ui("slides");
  if (!slides.is_object()) slides = json::object();
  slides[key] = on;
  AppSettings::shared().set({"ui", "slides"}, slides);
}

QString filesParagraph() {
  QString files = slidesFlag("exact", false)
                      ? "Files: PowerPoint, Keynote or PDF. PowerPoint and Keynote files are converted on this computer for a moment."
                      : "Files: PowerPoint, Keynote or PDF. PowerPoint files are read by Varnlight itself; Keynote files are converted "
                        "on this computer for a moment.";
  return files + " Google Slides: share as “Anyone with the link”.";
}

QWidget* visualColumn() {
  if (!SlidesImporter::busy()) return new SlideStage;
  auto* column = new FlatView(std::nullopt, 0);
  auto* stage = new SlideStage(column);
  auto* card = new SlidesBusy(column);
  SlidesBusy::current() = card;
  const auto& b = *SlidesImporter::busy();
  card->set(QString::fromStdString(b.step), b.done, b.total);
  Relayout::on(column, [column, card, stage] {
    double W = column->bounds().width(), H = column->bounds().height();
    column->place(card, {0, 0, W, 142});
    column->place(stage, {0, 154, W, std::max(0.0, H - 154)});
  });
  return column;
}

QWidget* sidePanel(GfxSheet* sheet) {
  auto* side = new FlatView(std::nullopt, 0);
  auto* list = new DeckList(side);
  list->changed = rerender;
  auto deck = SlidesSheet::currentDeck();
  auto& feature = SourceFeature::shared();
  bool presenting = feature.kind == "slides" && feature.onAir();
  auto* present = new ShButton(presenting ? "Stop presenting" : "Present", presenting ? ShButton::Kind::danger : ShButton::Kind::primary,
                               [presenting] {
                                 if (presenting) SourceFeature::shared().stop();
                                 else if (auto d = SlidesSheet::currentDeck()) SourceActions::slidesPresent(*d);
                                 rerender();
                               },
                               "", side);
  present->setEnabled(deck.has_value() || presenting);
  auto* prev = new ShButton("Previous slide (←)", ShButton::Kind::plain, [] {
    if (auto d = SlidesSheet::currentDeck()) SlidesSheet::pick(*d, slideOf(*d) - 1);
  }, "", side);
  auto* next = new ShButton("Next slide (→)", ShButton::Kind::plain, [] {
    if (auto d = SlidesSheet::currentDeck()) SlidesSheet::pick(*d, slideOf(*d) + 1);
  }, "", side);
  auto* import = new ShButton("Import a file", ShButton::Kind::plain, [side] {
    auto* dialog = new QFileDialog(side->window(), "Import slides", QString(), "PDF (*.pdf)");
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [](const QString& file) {
      std::string pdf = file.toStdString();
      SlidesImporter::importFile(pdf, Text::cut(std::filesystem::path(pdf).stem().string(), 60));
    });
    dialog->open();
  }, "plus", side);
  auto* link = new SXTextField(linkDraft(), side);
  link->setPlaceholder("Paste a Google Slides link");
  QObject::connect(link, &QLineEdit::textChanged, link, [](const QString& text) { linkDraft() = text; });
  auto addLink = [] {
    QString typed = linkDraft().trimmed();
    if (!typed.isEmpty()) SlidesImporter::addLink(typed);
  };
  QObject::connect(link, &QLineEdit::returnPressed, link, addLink);
  auto* add = new ShButton("Add", ShButton::Kind::plain, addLink, "", side);
  auto* files = new HelpText(filesParagraph(), 12, Theme::mut(), side);
  // The settings are written at once; the file paragraph follows at the next render.
  auto* notesOn = new SheetToggle("Speaker notes in the teleprompter", "The notes of the slide on air follow you in the Teleprompter",
                                  slidesFlag("notes", true), [](bool on) { setSlidesFlag("notes", on); }, side);
  auto* exact = new SheetToggle("Exact look for PowerPoint",
                                "Off: Varnlight reads PowerPoint files itself, nothing else needed. On: they are converted on this "
                                "computer for the exact fonts, charts and effects",
                                slidesFlag("exact", false), [](bool on) { setSlidesFlag("exact", on); }, side);
  auto* notes = new QPlainTextEdit(side);
  notes->setPlaceholderText("Speaker notes for this slide");
  if (deck) {
    json all = deck->value("notes", json::array());
    int64_t n = slideOf(*deck);
    if (all.is_array() && n < int64_t(all.size()) && all[size_t(n)].is_string()) notes->setPlainText(QString::fromStdString(all[size_t(n)]));
    auto* save = new Timer;
    std::string id = str(*deck, "id");
    QObject::connect(notes, &QObject::destroyed, [save] { delete save; });
    QObject::connect(notes, &QPlainTextEdit::textChanged, notes, [notes, save, id, n] {
      std::string text = notes->toPlainText().toStdString();
      save->once(0.35, [id, n, text] { SlidesSheet::saveNotes(id, n, text); });
    });
  }
  double rows = double(SlideDecks::decks().size());
  Relayout::on(side, [side, list, present, prev, next, import, link, add, files, notesOn, exact, notes, rows] {
    double W = side->bounds().width(), y = 0;
    side->place(list, {0, y, W, rows * 44});
    y += rows * 44 + 8;
    side->place(present, {0, y, W, 32});
    y += 40;
    side->place(prev, {0, y, W / 2 - 4, 32});
    side->place(next, {W / 2 + 4, y, W / 2 - 4, 32});
    y += 40;
    double iw = import->sizeHint().width();
    side->place(import, {0, y, iw, 32});
    double aw = add->sizeHint().width();
    side->place(link, {iw + 8, y, std::max(0.0, W - iw - aw - 14), 32});
    side->place(add, {W - aw, y, aw, 32});
    y += 40;
    double fh = files->fitHeight(W).value_or(32);
    side->place(files, {0, y, W, fh});
    y += fh + 10;
    for (auto* t : {notesOn, exact}) {
      double th = t->fitHeight(W).value_or(48);
      side->place(t, {0, y, W, th});
      y += th + 8;
    }
    y += 4;
    side->place(notes, {0, y, W, std::max(60.0, side->bounds().height() - y)});
  });
  (void)sheet;
  return side;
}

void rerender() {
  GfxSheet* sheet = openSheet();
  if (!sheet || !sheet->window()) return;
  SlidesBusy::current() = nullptr;
  sheet->setFill(visualColumn(), sidePanel(sheet), 0.62);
}
}  // namespace

namespace SlidesSheet {
std::optional<json> currentDeck() {
  json cur = AppSettings::shared().value({"ui", "slides", "cur"});
  if (cur.is_string())
    if (auto d = SlideDecks::deck(cur.get<std::string>())) return d;
  json all = SlideDecks::decks();
  if (all.is_array() && !all.empty()) return all[0];
  return std::nullopt;
}

void pick(const json& deck, int64_t n) {
  std::string id = str(deck, "id");
  int count = SlideDecks::count(deck);
  if (id.empty() || count < 1) return;
  n = std::clamp<int64_t>(n, 0, count - 1);
  bool moved = false;
  if (Engine* e = Engine::shared())
    for (const auto& s : e->studio.sources)
      if (s.type == "slides" && s.raw.value("deck", json()) == json(id))
        if (auto live = SlidesSource::of(s.id)) {
          live->go(n, true);
          moved = true;
        }
  if (!moved) SlideDecks::setIndex(id, n);
  rerender();
}

void removeDeck(const std::string& id) {
  json slides = AppSettings::shared().ui("slides");
  if (!slides.is_object()) return;
  json decks = slides.value("decks", json::array());
  if (decks.is_array()) {
    json kept = json::array();
    for (const auto& d : decks)
      if (str(d, "id") != id) kept.push_back(d);
    slides["decks"] = kept;
  }
  if (str(slides, "cur") == id) slides.erase("cur");
  AppSettings::shared().set({"ui", "slides"}, slides);
  DeckFiles::deleteDeckFiles(id);
  SlidePictures::shared().dropDeck(id);
  rerender();
}

void saveNotes(const std::string& deckId, int64_t n, const std::string& text) {
  json slides = AppSettings::shared().ui("slides");
  if (!slides.is_object() || !slides.contains("decks") || !slides["decks"].is_array() || n < 0 || n > 100000) return;
  for (auto& d : slides["decks"]) {
    if (str(d, "id") != deckId) continue;
    json notes = d.value("notes", json::array());
    if (!notes.is_array()) notes = json::array();
    while (int64_t(notes.size()) <= n) notes.push_back("");
    notes[size_t(n)] = text;
    d["notes"] = notes;
  }
  AppSettings::shared().set({"ui", "slides"}, slides);
}

bool isOpen() { return !openSheet().isNull(); }

void open() {
  if (openSheet()) return rerender();
  auto* sheet = new GfxSheet("rectangle.on.rectangle", GfxSheet::Tone::amber, "Slides",
                             "Present a PDF from your computer: pick a deck, then step through it with the arrow keys.");
  openSheet() = sheet;
  // Progress only redraws the card on screen; the start and the end of an import render anew.
  SlidesImporter::onBusy() = [] {
    GfxSheet* open = openSheet();
    if (!open || !open->window()) return;
    const auto& busy = SlidesImporter::busy();
    SlidesBusy* card = SlidesBusy::current();
    if (busy && card && card->window() && card->isVisible()) return card->set(QString::fromStdString(busy->step), busy->done, busy->total);
    rerender();
  };
  sheet->onKey = [](QKeyEvent* key) {
    int by = 0;
    switch (key->key()) {
      case Qt::Key_Right: case Qt::Key_Down: case Qt::Key_PageDown: by = 1; break;
      case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_PageUp: by = -1; break;
      default: return false;
    }
    if (auto d = currentDeck()) pick(*d, slideOf(*d) + by);
    return true;
  };
  sheet->present();
  rerender();
}
}  // namespace SlidesSheet
