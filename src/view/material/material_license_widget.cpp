/*
 * Lays out the licence note as two centred lines, each made of plain text followed by a link.
 * MakeText and MakeLink create the labels as children of the note, and MakeLine prepares the row
 * they go into. The row spacing is zero, so neighbouring labels read as one sentence.
 */
#include "view/material/material_license_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "view/common/theme/material_theme.h"
#include "view/common/theme/theme.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

namespace metrics = theme::material;

constexpr char kStyle[] = "material_licence";
constexpr char kLead[] = "伴奏素材库由";
constexpr char kClose[] = "提供，仅供交流学习使用，";
constexpr char kSecondLead[] = "如需将作品上传至平台请查看";
// The two link texts bypass tr(), so they stay the same in every interface language.
constexpr char kLabelName[] = "Tunevale Beats 厂牌";
constexpr char kDocName[] = "《授权文档》";
// %1 is the link colour, %2 the target and %3 the visible text.
constexpr char kAnchor[] = "<a style='color: %1; text-decoration: underline' href='%2'>%3</a>";

QLabel* MakeText(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font = label->font();
  // A size in pixels keeps the text in proportion to the note's fixed size, whatever the point
  // size scaling.
  font.setPixelSize(metrics::kLicenceFontPixels);
  label->setFont(font);
  return label;
}

QLabel* MakeLink(const QString& target, const QString& text, const char* name, QWidget* parent) {
  // The three values go in with one arg() call on purpose: chained calls would take a percent
  // sequence inside the target, such as %2F, for another place marker. Escaping keeps an ampersand
  // in the target from being read as markup.
  auto* label = MakeText(QString::fromLatin1(kAnchor).arg(QLatin1String(metrics::kLicenceLink),
                                                          target.toHtmlEscaped(), text),
                         name, parent);
  label->setTextFormat(Qt::RichText);
  // A click opens the target through the desktop's handler, so no slot is needed for it.
  label->setOpenExternalLinks(true);
  return label;
}

// Starts the line with a stretch; the caller adds the closing one after its labels, and the two
// centre the text between them. The layout has no parent until addLayout takes it over.
QHBoxLayout* MakeLine() {
  auto* line = new QHBoxLayout();
  line->setSpacing(0);
  line->setContentsMargins(0, 0, metrics::kLicenceRightMargin, 0);
  line->addStretch();
  return line;
}

}  // namespace

MaterialLicenseWidget::MaterialLicenseWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("MaterialLicenseWidget");
  // Qt paints the styled background before calling paintEvent, so it shows although paintEvent is
  // empty.
  setAttribute(Qt::WA_StyledBackground);
  setFixedSize(metrics::kLicenceSize);
  lead_lb_ = MakeText(tr(kLead), "lead_lb_", this);
  lead_lb_->setAlignment(Qt::AlignCenter);
  lead_lb_->setWordWrap(true);
  label_link_lb_ = MakeLink(kBeatLabelUrl, QString::fromUtf8(kLabelName), "label_link_lb_", this);
  close_lb_ = MakeText(tr(kClose), "close_lb_", this);
  second_lead_lb_ = MakeText(tr(kSecondLead), "second_lead_lb_", this);
  second_lead_lb_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  doc_link_lb_ = MakeLink(kAuthorizationDocUrl, QString::fromUtf8(kDocName), "doc_link_lb_", this);

  auto* lines = new QVBoxLayout(this);
  auto* first = MakeLine();
  first->addWidget(lead_lb_, 0, Qt::AlignRight);
  first->addWidget(label_link_lb_, 0, Qt::AlignCenter);
  first->addWidget(close_lb_, 0, Qt::AlignLeft);
  first->addStretch();
  auto* second = MakeLine();
  second->addWidget(second_lead_lb_, 0, Qt::AlignRight);
  second->addWidget(doc_link_lb_, 0, Qt::AlignTop);
  second->addStretch();
  lines->addLayout(first);
  lines->addLayout(second);
  setStyleSheet(theme::StyleSheet(kStyle, metrics::Palette()));
}

// The note paints nothing of its own: its ground comes from the style.
void MaterialLicenseWidget::paintEvent(QPaintEvent*) {}

}  // namespace cantiva
