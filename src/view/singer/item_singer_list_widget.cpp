/*
 * Builds one row of a singer list and turns mouse input into actions: a click opens the singer's
 * card after a short delay, a press moved far enough starts a drag, and a double click asks for a
 * new track. A null press_position_ means that no press is pending, and intro_pending_ lets a
 * double click call off the card. The constructor builds the widgets; InitView then fills in the
 * singer's data and connects the boxes. The row plays nothing itself: PlayStatus passes the wish
 * on, and PlayFinish is how the row learns of the end.
 */
#include "view/singer/item_singer_list_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDrag>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

#include "models/module/track_module_service.h"
#include "models/util/model_log.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/theme/theme.h"
#include "view/common/tooltip/cv_tool_tiper.h"
#include "view/common/util/screen_util.h"
#include "view/singer/avatar_icon.h"
#include "view/singer/item_singer_list_bg.h"
#include "view/singer/singer_drag_data.h"
#include "view/singer/singer_intro_widget.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"
#include "works/bean/singer_metadata.h"

namespace cantiva {

namespace {

constexpr QSize kRowSize{228, 64};
constexpr QSize kAvatarSize{40, 40};
constexpr int kAvatarMargin = 2;
constexpr QColor kAvatarRing{188, 190, 191};
constexpr int kLeftSpacing = 14;
constexpr int kLeftMargin = 12;
constexpr int kTextMargin = 10;
constexpr QSize kNameMinSize{80, 20};
constexpr int kStylesHeight = 12;
constexpr QSize kRightPartSize{50, 64};
constexpr int kRightMargin = 6;
constexpr int kButtonsHeight = 14;
constexpr int kButtonsSpacing = 8;
constexpr QSize kBoxSize{14, 14};
constexpr QSize kBoxIconSize{10, 10};
constexpr QSize kLicenceSize{45, 16};
constexpr QSize kLicenceLogoSize{10, 10};
constexpr QMargins kLicenceMargins{2, 3, 2, 2};
constexpr int kLicenceSpacing = 2;
constexpr int kIntroDelayMs = 100;
constexpr int kDragHotSpotTop = 20;
constexpr char kStyle[] = "singer_row";
constexpr char kDefaultStyles[] = "流行 | 可爱";
constexpr char kStyleSeparator[] = " | ";
constexpr char kLicenceText[] = "免授权";
constexpr char kTunevale[] = "Tunevale";
constexpr char kLicenceLogo[] = ":/img/singer/tunevale";
constexpr char kDefaultLicence[] = "用户使用该歌手创作的歌曲，非商用目的可以发布至全平台";
constexpr char kAuditionTip[] = "歌手试听";

QCheckBox* MakeBox(const char* name, QWidget* parent) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  box->setFixedSize(kBoxSize);
  box->setMouseTracking(true);
  box->setLayoutDirection(Qt::RightToLeft);
  box->setIconSize(kBoxIconSize);
  return box;
}

// Lets the row's painted background show through the parts laid over it.
QWidget* MakeTransparent(const char* name, QWidget* parent) {
  auto* widget = new QWidget(parent);
  widget->setObjectName(name);
  widget->setAttribute(Qt::WA_TranslucentBackground);
  widget->setAutoFillBackground(false);
  return widget;
}

}  // namespace

ItemSingerListWidget::ItemSingerListWidget(const std::shared_ptr<AISinger>& singer, QWidget* parent)
    : QWidget(parent), singer_(singer), intro_timer_(UiClock::instance()->CreateTimer(this)) {
  // Has to come first: the lines below use the boxes, the licence badge and the background it
  // creates.
  BuildForm();
  InitLicence();
  new CvToolTiper(audition_box_, CvToolTip::kDark, tr(kAuditionTip), QString());
  background_->setSinger(singer_);
  intro_timer_->setSingleShot(true);
  connect(intro_timer_, &UiTimer::timeout, this, &ItemSingerListWidget::ShowSingerIntroDialog);
}

// The right part is fixed at 50 pixels and the left one stretches over the remaining 178 of 228.
// There the margin, avatar and spacing take 12 + 40 + 14 = 66, which leaves 112 for the texts.
void ItemSingerListWidget::BuildForm() {
  setFixedSize(kRowSize);
  setMouseTracking(true);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  background_ = new ItemSingerListBg(this);
  background_->setObjectName("singer_item_widget_");
  background_->setFixedWidth(kRowSize.width());
  background_->setMouseTracking(true);
  outer->addWidget(background_);
  auto* parts = new QHBoxLayout(background_);
  parts->setContentsMargins(0, 0, 0, 0);
  parts->setSpacing(0);

  auto* left = MakeTransparent("widget", background_);
  auto* left_layout = new QHBoxLayout(left);
  left_layout->setContentsMargins(kLeftMargin, 0, 0, 0);
  left_layout->setSpacing(kLeftSpacing);
  singer_image_ = new AvatarIcon(left);
  singer_image_->setObjectName("singer_image_");
  singer_image_->setFixedSize(kAvatarSize);
  singer_image_->setMargin(kAvatarMargin);
  singer_image_->setScaledContents(false);
  left_layout->addWidget(singer_image_);
  auto* texts = new QWidget(left);
  texts->setObjectName("widget_2");
  auto* text_layout = new QVBoxLayout(texts);
  text_layout->setContentsMargins(0, kTextMargin, 0, kTextMargin);
  text_layout->setSpacing(0);
  singer_name_ = new QLabel(texts);
  singer_name_->setObjectName("singer_name_");
  // Names are data: plain text keeps any markup characters in them from being read as rich text.
  singer_name_->setTextFormat(Qt::PlainText);
  // An explicit minimum replaces the label's own, which would be the full width of the name, so a
  // long name cannot push the layout apart.
  singer_name_->setMinimumSize(kNameMinSize);
  singer_name_->setMaximumHeight(kNameMinSize.height());
  singer_name_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  singer_styles_ = new QLabel(tr(kDefaultStyles), texts);
  singer_styles_->setObjectName("singer_styles_");
  singer_styles_->setTextFormat(Qt::PlainText);
  singer_styles_->setFixedHeight(kStylesHeight);
  singer_styles_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  text_layout->addWidget(singer_name_);
  text_layout->addWidget(singer_styles_);
  left_layout->addWidget(texts);
  parts->addWidget(left, 1);

  auto* right = MakeTransparent("widget_3", background_);
  right->setFixedSize(kRightPartSize);
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, kRightMargin, 0, kRightMargin);
  right_layout->setSpacing(0);
  auto* buttons = new QWidget(right);
  buttons->setObjectName("widget_4");
  buttons->setFixedHeight(kButtonsHeight);
  auto* button_layout = new QHBoxLayout(buttons);
  button_layout->setContentsMargins(0, 0, kRightMargin, 0);
  button_layout->setSpacing(kButtonsSpacing);
  button_layout->addStretch();
  audition_box_ = MakeBox("audition_box_", buttons);
  star_box_ = MakeBox("star_box_", buttons);
  button_layout->addWidget(audition_box_);
  button_layout->addWidget(star_box_);
  right_layout->addWidget(buttons);
  // Takes up the slack, 64 - 2 * 6 - 14 - 16 = 22 pixels, which holds the buttons at the top and
  // the licence badge at the bottom.
  right_layout->addStretch();
  license_ = new QWidget(right);
  license_->setObjectName("license");
  // Makes this plain widget draw a background given by a style sheet.
  license_->setAttribute(Qt::WA_StyledBackground);
  license_->setFixedSize(kLicenceSize);
  auto* licence_layout = new QHBoxLayout(license_);
  licence_layout->setContentsMargins(kLicenceMargins);
  licence_layout->setSpacing(kLicenceSpacing);
  license_img_ = new QLabel(license_);
  license_img_->setObjectName("license_img");
  license_img_->setFixedSize(kLicenceLogoSize);
  license_img_->setPixmap(QIcon(kLicenceLogo).pixmap(kLicenceLogoSize, devicePixelRatioF()));
  auto* licence_text = new QLabel(tr(kLicenceText), license_);
  licence_text->setObjectName("license_text");
  licence_layout->addWidget(license_img_);
  licence_layout->addWidget(licence_text);
  right_layout->addWidget(license_);
  parts->addWidget(right, 0, Qt::AlignRight | Qt::AlignVCenter);
  // Set last, when the children carry their object names, so that rules selecting by name find
  // them.
  setStyleSheet(theme::StyleSheet(kStyle));
}

// Without metadata the source and the text are both empty, so the row gets the default licence
// text. A Tunevale singer keeps its own text even when that is empty.
void ItemSingerListWidget::InitLicence() {
  const auto& metadata = singer_->getMetadataPtr();
  const QString source = metadata ? metadata->getLicenseFrom() : QString();
  QString text = metadata ? metadata->getLicenseContent() : QString();
  const bool tunevale = source == QLatin1String(kTunevale);
  // A hidden logo takes no room in the layout: the text then has 45 - 2 - 2 = 41 pixels instead of
  // 29.
  license_img_->setVisible(tunevale);
  if (!tunevale && text.isEmpty()) text = tr(kDefaultLicence);
  new CvToolTiper(license_, CvToolTip::kDark, text, QString());
}

// To be called once per row: InitCollectionBox makes connections, and a second call would have
// each change of a box handled twice.
void ItemSingerListWidget::InitView() {
  singer_name_->setText(singer_->getName());
  singer_image_->setMargin(kAvatarMargin);
  singer_image_->set_ring_color(kAvatarRing);
  UpdateHeadImage();
  InitCollectionBox();
  const auto& metadata = singer_->getMetadataPtr();
  // Without tags the label keeps the default styles from BuildForm; the tags "a" and "b" read "a |
  // b".
  if (metadata && !metadata->getTags().isEmpty()) {
    singer_styles_->setText(metadata->getTags().join(QLatin1String(kStyleSeparator)));
  }
  setAttribute(Qt::WA_Hover);
}

void ItemSingerListWidget::InitCollectionBox() {
  // Set before connecting, so that showing the stored state is not taken for a change by the user
  // and announced.
  star_box_->setChecked(singer_->isCollected());
  connect(star_box_, &QCheckBox::stateChanged, this, &ItemSingerListWidget::OnStarBoxStateChanged);
  connect(audition_box_, &QCheckBox::stateChanged, this, &ItemSingerListWidget::OnAuditionChanged);
}

void ItemSingerListWidget::UpdateHeadImage() {
  const QString file = SingerCenter::instance()->GetHeadImgBySingerId(singer_->getHashId());
  // The size is in logical pixels: at a ratio of 2 the 40 by 40 avatar asks for up to 80 by 80
  // device pixels.
  singer_image_->setPixmap(QIcon(file).pixmap(singer_image_->size(), devicePixelRatioF()));
}

void ItemSingerListWidget::UpdateTrackImage() {}

bool ItemSingerListWidget::IsAuditionChecked() const { return audition_box_->isChecked(); }

void ItemSingerListWidget::OnStarBoxStateChanged(int state) {
  if (state == Qt::Checked) {
    singer_->setIsCollected(true);
  } else if (state == Qt::Unchecked) {
    singer_->setIsCollected(false);
  }
  // Sent after the singer holds its new state, so a directly connected receiver that reads the
  // singer finds it up to date.
  emit SnSingerItemCollectStateChange(singer_->getHashId());
}

void ItemSingerListWidget::OnAuditionChanged(int state) {
  if (state == Qt::Checked) {
    emit PlayStatus(this, true);
  } else if (state == Qt::Unchecked) {
    emit PlayStatus(this, false);
  }
}

// Once InitView has run, unchecking a checked box goes through OnAuditionChanged, so PlayStatus
// with false goes out before SlPlayFinished. If the box was not checked, as when the card started
// the playing, only SlPlayFinished is sent, and it stops an open card.
void ItemSingerListWidget::PlayFinish() {
  audition_box_->setChecked(false);
  emit SlPlayFinished();
  update();
}

void ItemSingerListWidget::leaveEvent(QEvent* event) {
  // An empty text hides the tip being shown.
  QToolTip::showText(QCursor::pos(), QString());
  QWidget::leaveEvent(event);
}

void ItemSingerListWidget::mousePressEvent(QMouseEvent* event) {
  MODEL_LOG(INFO, LOG_CAT_APP) << "mousePressEvent";
  // Cleared for every button, so that a press of another button also drops an earlier left press.
  press_position_ = QPointF();
  if (event->button() == Qt::LeftButton) press_position_ = event->position();
  QWidget::mousePressEvent(event);
}

void ItemSingerListWidget::mouseMoveEvent(QMouseEvent* event) {
  // With mouse tracking on, moves arrive without a button held too; these end here.
  if (press_position_.isNull()) return;
  const QPoint at = event->position().toPoint();
  // The distance is the sum of both axes: with a drag distance of 10, a move by 6 and 5 gives 11
  // and starts the drag.
  if ((at - press_position_.toPoint()).manhattanLength() > QApplication::startDragDistance()) {
    StartDrag(at);
  }
}

void ItemSingerListWidget::StartDrag(const QPoint& at) {
  // Forgotten before exec, which returns only when the drag is over, so that no further move
  // starts a second drag and no release opens the card.
  press_position_ = QPointF();
  const qreal ratio = devicePixelRatioF();
  // Scaled to device pixels: at a ratio of 1.5 the 40 by 40 avatar becomes 60 by 60, and the ratio
  // set below has it shown at 40 by 40 again.
  QPixmap pixmap = singer_image_->pixmap().scaled(static_cast<int>(singer_image_->width() * ratio),
                                                  static_cast<int>(singer_image_->height() * ratio),
                                                  Qt::IgnoreAspectRatio, Qt::FastTransformation);
  pixmap.setDevicePixelRatio(ratio);
  auto* drag = new QDrag(this);
  drag->setPixmap(pixmap);
  // Places the picture's corner at (20, 20) of the row wherever the drag starts: from (100, 30)
  // the hot spot is (80, 10).
  drag->setHotSpot(QPoint(at.x() - singer_image_->width() / 2, at.y() - kDragHotSpotTop));
  drag->setMimeData(CreateSingerMimeData(singer_->getHashId()));
  drag->exec(Qt::MoveAction);
}

void ItemSingerListWidget::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // Null after a drag, a double click or a press of another button: none of these opens the card.
  if (press_position_.isNull()) return;
  press_position_ = QPointF();
  intro_pending_ = true;
  // The delay leaves time for a double click, which clears the flag before the card is due.
  intro_timer_->start(kIntroDelayMs);
}

// The base class would treat the second click as a press, and its release would open a card.
void ItemSingerListWidget::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
  intro_pending_ = false;
  emit TrackModuleService::instance()->SnCreateNewSingerTrackByMenu(false, singer_->getHashId());
}

void ItemSingerListWidget::ShowSingerIntroDialog() {
  // A double click leaves the timer running, so its timeout still arrives here and has to be
  // dropped.
  if (!intro_pending_) return;
  auto* card = new SingerIntroWidget(singer_, this);
  // The card plays through its row: its play and stop go out as the row's own PlayStatus, without
  // touching the audition box. With the row as context, the connection ends when the row is
  // destroyed.
  connect(card, &SingerIntroWidget::SlSingerIntroPlay, this,
          [this] { emit PlayStatus(this, true); });
  connect(card, &SingerIntroWidget::SlSingerIntroStop, this,
          [this] { emit PlayStatus(this, false); });
  connect(this, &ItemSingerListWidget::SlPlayFinished, card, &SingerIntroWidget::StStop);
  PlaceCard(card);
  card->show();
}

// Puts the card's top left corner at the cursor, or its bottom there when it would pass the lower
// edge of the current widget. With an area from 0 to 800, the cursor at 700 and a card 200 high,
// 900 exceeds 800 and the top moves to 500. Without a current widget the card stays at the cursor.
void ItemSingerListWidget::PlaceCard(QWidget* card) const {
  QPoint at = QCursor::pos();
  const QWidget* centre = ScreenUtil::instance()->getCurShowWidget();
  if (centre) {
    const QRect area = centre->geometry();
    if (at.y() + card->height() > area.y() + area.height()) at.setY(at.y() - card->height());
  }
  card->move(at);
}

}  // namespace cantiva
