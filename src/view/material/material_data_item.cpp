/*
 * Builds one row of a material list and hands its file to the track view. The record fills the
 * cells once, at construction; later calls change the row's background, its button and its
 * audition bar. Presses on the row, the button and the bar all end in HandlePress, which stores
 * where the press began and whether the material's files are present. The drag in mouseMoveEvent
 * and the import in mouseDoubleClickEvent both depend on that stored state and hand over the same
 * file.
 */
#include "view/material/material_data_item.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "models/module/track_module_service.h"
#include "models/network/material_data.h"
#include "view/common/theme/material_theme.h"
#include "view/common/theme/theme.h"
#include "view/common/toast/cv_toast.h"
#include "view/material/material_columns.h"
#include "view/material/material_drag_data.h"
#include "view/material/material_files.h"
#include "view/material/material_item_btn.h"
#include "view/material/material_item_progress.h"
#include "view/material/material_texts.h"

namespace cantiva {

namespace {

namespace metrics = theme::material;
namespace texts = material_texts;
using material_columns::kColumnCount;

constexpr char kStyle[] = "material_lib";
constexpr char kDownloadFirst[] = "请先下载此素材";
constexpr qreal kDragOpacity = 0.5;
// Indexed by Column. The loop that reads it starts at kStyle, so the title's entry is not used.
constexpr const char* kCellNames[kColumnCount] = {
    "", "style_label", "bpm_label", "beat_label", "tone_label", "duration_label", "author_label"};

// Elides |text| to |width| with |label|'s font; the full text becomes the tool tip when cut.
void SetElided(QLabel* label, const QString& text, int width) {
  // Within this function |metrics| is the font's measure and hides the theme namespace of the same
  // name.
  const QFontMetrics metrics(label->font());
  label->setText(metrics.elidedText(text, Qt::ElideRight, width));
  if (metrics.horizontalAdvance(text) > width) label->setToolTip(text);
}

}  // namespace

MaterialDataItem::MaterialDataItem(const std::shared_ptr<MaterialData>& record, bool accompaniment,
                                   QWidget* parent)
    : QWidget(parent), record_(record), accompaniment_(accompaniment) {
  // BuildForm makes the labels, the button and the bar that InitView fills and connects, so the
  // two cannot change places.
  BuildForm();
  InitView();
  // paintEvent covers the whole rectangle, so Qt need not clear the row first. A paintEvent that
  // left pixels out would show stale ones there.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MaterialDataItem::BuildForm() {
  setObjectName("MaterialDataItem");
  setMinimumWidth(metrics::kRowWidth);
  setFixedHeight(metrics::kRowHeight);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  item_bg_ = new QWidget(this);
  item_bg_->setObjectName("item_bg");
  // This height and the line's add up to kRowHeight, and the layout has no margins or spacing, so
  // the two fill the row exactly.
  item_bg_->setFixedHeight(metrics::kRowHeight - metrics::kRowLineHeight);
  auto* line = new QWidget(this);
  line->setObjectName("widget_4");
  line->setAttribute(Qt::WA_StyledBackground);
  line->setFixedHeight(metrics::kRowLineHeight);
  stack->addWidget(item_bg_);
  stack->addWidget(line);

  auto* columns = new QHBoxLayout(item_bg_);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  const auto widths = material_columns::ColumnWidths(accompaniment_, false);
  for (int column = 0; column < kColumnCount; ++column) {
    auto* container = new QWidget(item_bg_);
    container->setFixedWidth(widths[column]);
    // A column of width 0 is hidden but still gets its container, so that containers_ can be
    // indexed by Column in both lists.
    container->setVisible(widths[column] > 0);
    columns->addWidget(container);
    containers_ << container;
  }
  // Takes the spare width on the right, which keeps the columns packed to the left.
  columns->addStretch();

  auto* title_layout = new QHBoxLayout(containers_[material_columns::kTitle]);
  title_layout->setContentsMargins(0, 0, 0, 0);
  title_layout->setSpacing(0);
  auto* button_box = new QWidget(containers_[material_columns::kTitle]);
  button_box->setObjectName("widget_2");
  button_box->setFixedWidth(metrics::kButtonColumn);
  auto* button_layout = new QHBoxLayout(button_box);
  button_layout->setContentsMargins(metrics::kButtonMargins);
  item_btn_ = new MaterialItemBtn(button_box);
  item_btn_->setObjectName("item_btn");
  button_layout->addWidget(item_btn_);
  auto* title_box = new QWidget(containers_[material_columns::kTitle]);
  title_box->setObjectName("widget_3");
  auto* title_stack = new QVBoxLayout(title_box);
  title_stack->setContentsMargins(metrics::kTitleMargins);
  title_stack->setSpacing(metrics::kTitleSpacing);
  title_label_ = new QLabel(title_box);
  title_label_->setObjectName("title_label");
  progress_bar_ = new MaterialItemProgress(title_box);
  progress_bar_->setObjectName("progress_bar");
  title_stack->addWidget(title_label_);
  title_stack->addWidget(progress_bar_);
  title_layout->addWidget(button_box);
  title_layout->addWidget(title_box);

  for (int column = material_columns::kStyle; column < kColumnCount; ++column) {
    auto* layout = new QHBoxLayout(containers_[column]);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* cell = new QLabel(containers_[column]);
    cell->setObjectName(kCellNames[column]);
    // Without the clamp, a column narrower than the inset, such as a hidden one, would ask for a
    // negative width.
    cell->setFixedWidth(std::max(0, widths[column] - metrics::kLabelInset));
    layout->addWidget(cell);
    layout->addStretch();
    cells_ << cell;
  }
  setStyleSheet(theme::StyleSheet(kStyle, metrics::Palette()));
  // Gives ground_ its first colour. UpdateBg calls the button, so it can run only once item_btn_
  // exists.
  UpdateBg();
}

// The title has no entry in cells_, so the index is shifted by kStyle: kBeat is 3 and its label
// lies at 2. Passing kTitle would give -1.
QLabel* MaterialDataItem::Cell(int column) const {
  return cells_[column - material_columns::kStyle];
}

void MaterialDataItem::InitView() {
  // The record is read unchecked from here on, so a row needs a non-null one.
  SetElided(title_label_, record_->getTitle(), metrics::kTitleElideWidth);
  if (accompaniment_) {
    Cell(material_columns::kStyle)->setText(record_->getStyle());
    Cell(material_columns::kTempo)->setText(texts::TempoText(record_->getBpm()));
    Cell(material_columns::kBeat)->setText(texts::TimeSignatureText(*record_));
    Cell(material_columns::kKey)->setText(record_->getTone());
    Cell(material_columns::kDuration)->setText(texts::DurationText(record_->getDuration()));
    SetElided(Cell(material_columns::kAuthor), record_->getAuthor(), metrics::kAuthorElideWidth);
  } else {
    // Replaces the minimum width set in BuildForm. The rhythm list puts other values into the
    // shared columns: bars under kTempo, segments under kBeat and the tempo under kKey; the
    // remaining cells get no text.
    setFixedWidth(metrics::kRhythmRowWidth);
    Cell(material_columns::kTempo)->setText(QString::number(record_->getBars()));
    Cell(material_columns::kBeat)->setText(texts::SegmentsText(*record_));
    Cell(material_columns::kKey)->setText(texts::TempoText(record_->getBpm()));
  }
  item_btn_->SetData(record_);
  connect(item_btn_, &MaterialItemBtn::PlayStatus, this,
          [this](bool play, const QString& path) { emit PlayStatus(this, play, path); });
  connect(progress_bar_, &MaterialItemProgress::PosChanged, this, &MaterialDataItem::PosChanged);
  // Presses on the button and the bar also select the row and mark where the press began.
  connect(item_btn_, &MaterialItemBtn::Pressed, this, [this](QMouseEvent* event) {
    // Mapped to the row's coordinates, because mouseMoveEvent compares press_pos_ with positions
    // in the row.
    HandlePress(item_btn_->mapTo(this, event->position()), event->buttons());
  });
  connect(progress_bar_, &MaterialItemProgress::Pressed, this, [this](QMouseEvent* event) {
    HandlePress(progress_bar_->mapTo(this, event->position()), event->buttons());
  });
}

void MaterialDataItem::SetSelect(bool select) {
  selected_ = select;
  UpdateBg();
}

void MaterialDataItem::SetPlayStatus(bool play) {
  progress_bar_->StartOrStopProgress(play);
  item_btn_->SetPlayStatus(play);
}

void MaterialDataItem::SetPlayPos(int position, int duration) {
  progress_bar_->ChangedProgress(position, duration);
}

void MaterialDataItem::UpdateBg() {
  QRgb ground = metrics::kRowIdle;
  // Selection wins over hover, so a selected row keeps its colour under the mouse.
  if (selected_) {
    ground = metrics::kRowSelected;
  } else if (hovered_) {
    ground = metrics::kRowHovered;
  }
  item_btn_->SetHover(selected_ || hovered_);
  ground_ = QColor(ground);
  update();
}

void MaterialDataItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The line colour goes over everything first; the ground then covers item_bg_ and leaves the
  // strip below it as the separator.
  painter.fillRect(rect(), QColor(metrics::kRowLine));
  painter.fillRect(item_bg_->geometry(), ground_);
}

void MaterialDataItem::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  hovered_ = true;
  UpdateBg();
}

void MaterialDataItem::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  UpdateBg();
}

void MaterialDataItem::HandlePress(const QPointF& position, Qt::MouseButtons buttons) {
  emit SelectChanged(this);
  // A null point stands for a press without the left button, and mouseMoveEvent then starts no
  // drag.
  press_pos_ = (buttons & Qt::LeftButton) ? position : QPointF();
  // Looked up once per press, since the check goes to the disk and moves arrive in quick
  // succession.
  present_ = item_btn_->CheckMaterialExist(record_);
}

void MaterialDataItem::mousePressEvent(QMouseEvent* event) {
  HandlePress(event->position(), event->buttons());
}

void MaterialDataItem::mouseMoveEvent(QMouseEvent* event) {
  if (!present_ || press_pos_.isNull()) return;
  // A press that began on the bar is a seek, so it must not turn into a drag of the row.
  const QRectF bar(progress_bar_->mapTo(this, QPoint(0, 0)), progress_bar_->size());
  if (bar.contains(press_pos_)) return;
  const QPoint now = event->position().toPoint();
  // The Manhattan length is the sum of both distances: with a start distance of 10, a move by 6
  // and 4 is not yet a drag, a move by 6 and 5 is.
  if ((now - press_pos_.toPoint()).manhattanLength() <= QApplication::startDragDistance()) return;
  StartDrag(now);
}

QString MaterialDataItem::HandedFile() const { return material_files::MainFile(*record_); }

void MaterialDataItem::StartDrag(const QPoint& hot_spot) {
  auto* drag = new QDrag(this);
  const qreal ratio = devicePixelRatioF();
  // The pixmap is sized in device pixels: at a ratio of 2, a row of 600 by 40 needs 1200 by 80.
  // Setting the ratio on it lets the painter go on in the row's own coordinates.
  QPixmap picture(size() * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  {
    // The block ends the painter before the picture is handed to the drag.
    QPainter painter(&picture);
    painter.setOpacity(kDragOpacity);
    painter.drawPixmap(0, 0, grab());
  }
  drag->setPixmap(picture);
  // The picture has the row's logical size, so a point in the row serves as the hot spot
  // unchanged.
  drag->setHotSpot(hot_spot);
  drag->setMimeData(CreateMaterialMimeData(*record_, HandedFile()));
  // Returns when the drag has ended. Qt deletes the QDrag itself, so it must come from the heap
  // and is not deleted here.
  drag->exec(Qt::MoveAction);
}

void MaterialDataItem::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base class forwards a double-click to mousePressEvent, so the row is selected and present_
  // is fresh when it is read below.
  QWidget::mouseDoubleClickEvent(event);
  // The position is rounded first: 40.4 becomes 40 and still counts as the button column, 40.6
  // becomes 41 and imports.
  if (!record_ || qRound(event->position().x()) <= kButtonColumnWidth) return;
  if (present_) {
    emit TrackModuleService::instance()->SnMaterialImportMidiOrAudio(
        HandedFile(), record_->getType(), record_->getTitle(), record_->getBpm());
    return;
  }
  CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, tr(kDownloadFirst));
}

}  // namespace cantiva
