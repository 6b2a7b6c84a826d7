/*
 * Builds a fixed-size row of a stretching text label and an arrow image, and passes its text to
 * and from the label. It handles no mouse input itself.
 */
#include "view/dialog/export/export_option_field.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>

namespace cantiva {

namespace {

constexpr QSize kFieldSize{126, 20};
constexpr QSize kArrowSize{10, 10};
constexpr int kTextMargin = 6;
constexpr char kArrowIcon[] = ":/img/dialog/expand_arrow";

}  // namespace

ExportOptionField::ExportOptionField(const char* object_name, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(object_name));
  // A dynamic property lets one style sheet rule match every such field, whatever its object name.
  setProperty("exportOptionField", true);
  // A QWidget subclass does not draw a style sheet background unless this attribute is set.
  setAttribute(Qt::WA_StyledBackground);
  setFixedSize(kFieldSize);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kTextMargin, 0, kTextMargin, 0);
  text_label_ = new QLabel(this);
  text_label_->setObjectName("option_text");
  auto* arrow = new QLabel(this);
  arrow->setObjectName("option_arrow");
  arrow->setPixmap(QIcon(kArrowIcon).pixmap(kArrowSize));
  row->addWidget(text_label_, 1);
  row->addWidget(arrow);
}

QString ExportOptionField::text() const { return text_label_->text(); }

void ExportOptionField::setText(const QString& text) { text_label_->setText(text); }

}  // namespace cantiva
