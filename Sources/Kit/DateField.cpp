#include "Kit/DateField.h"

#include <QDateTimeEdit>

#include "Kit/Form.h"
#include "Kit/Theme.h"

DateField::DateField(const QDateTime& date, std::function<void(const QDateTime&)> fn, QWidget* parent)
    : FlatView(Form::fieldFill(), 8, parent), picker(new QDateTimeEdit(date, this)), change(std::move(fn)) {
  setBorder(Form::fieldBorder());
  picker->setFrame(false);
  picker->setButtonSymbols(QAbstractSpinBox::NoButtons);
  picker->setDisplayFormat("yyyy-MM-dd HH:mm");
  picker->setFont(Form::fieldFont());
  picker->setAttribute(Qt::WA_TranslucentBackground);
  picker->setAutoFillBackground(false);
  QPalette pal = picker->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Text, Theme::fg().in(Theme::isLight(this)));
  picker->setPalette(pal);
  connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] { changed(); });
}

QSize DateField::sizeHint() const { return {picker->sizeHint().width() + 16, 32}; }

void DateField::layoutChildren() {
  int h = picker->sizeHint().height();
  picker->setGeometry(8, (height() - h) / 2, std::min(std::max(0, width() - 16), picker->sizeHint().width() + 8), h);
}

void DateField::changed() {
  if (change) change(picker->dateTime());
}
