/*
 * Builds the label column of a parameter panel and the fixed-height bar below it. The column
 * starts with the power images; set_edit_type and SetRapType then replace each other's content,
 * because a QLabel shows either a pixmap or a text.
 */
#include "view/piano/params/left_widget.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <QtDebug>

#include "view/common/theme/params_theme.h"
#include "view/common/theme/theme.h"

namespace cantiva {

namespace {

QLabel* BoundLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// The size is in logical pixels; the ratio asks for a denser pixmap on high-resolution screens, so
// the image stays sharp at the same apparent size.
QPixmap BoundImage(const QString& name, qreal ratio) {
  return QIcon(QStringLiteral(":/img/params/%1").arg(name))
      .pixmap(theme::params::kLabelImageSize, ratio);
}

}  // namespace

LeftWidget::LeftWidget(QWidget* parent, int width)
    : QWidget(parent),
      up_label_(BoundLabel(QStringLiteral("up_label"), this)),
      down_label_(BoundLabel(QStringLiteral("down_label"), this)) {
  setObjectName(QStringLiteral("params_left"));
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  setFixedWidth(width);
  setStyleSheet(theme::StyleSheet(QStringLiteral("params_left")));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  // Equal stretch factors share the column's height between the upper and lower label.
  layout->addWidget(up_label_, 1);
  layout->addWidget(down_label_, 1);
  set_edit_type(CurveType::kPower);
}

void LeftWidget::set_edit_type(CurveType type) {
  // Without this return, pitch would fall into the volume branch below; instead the labels keep
  // their present content.
  if (type == CurveType::kPitch) return;
  const QString prefix =
      type == CurveType::kPower ? QStringLiteral("power") : QStringLiteral("volume");
  const qreal ratio = devicePixelRatioF();
  up_label_->setPixmap(BoundImage(prefix + QStringLiteral("_max"), ratio));
  down_label_->setPixmap(BoundImage(prefix + QStringLiteral("_min"), ratio));
}

void LeftWidget::SetRapType(bool) {
  qInfo() << "SetRapType";
  up_label_->setText(tr("+10"));
  down_label_->setText(tr("-10"));
}

BottomBarWidget::BottomBarWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("params_bottom_bar"));
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(theme::params::kBottomBarHeight);
  setStyleSheet(theme::StyleSheet(QStringLiteral("params_bottom_bar")));
}

}  // namespace cantiva
