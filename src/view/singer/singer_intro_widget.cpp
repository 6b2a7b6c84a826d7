/*
 * Builds the singer card in code, fills it once from the singer and turns two buttons into
 * actions. The card plays no sound itself: PlayButtonClicked flips playing_ and emits a play or
 * stop request, and StStop is how the outside reports that the sound has ended. The destructor
 * reads the same flag to decide whether a stop is still owed. The singer is read in the
 * constructor and not kept; only the artist address stays, for JumpMainPage.
 */
#include "view/singer/singer_intro_widget.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "url_opener/url_opener.h"
#include "view/common/theme/theme.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_metadata.h"

namespace cantiva {

namespace {

// The height is the sum of 3 for the top edge, 12 for the body's upper margin and 205 for the
// portrait, so these values change together.
constexpr QSize kCardSize{415, 220};
constexpr int kTopEdgeHeight = 3;
constexpr int kTopEdgeMinWidth = 200;
constexpr QMargins kBodyMargins{0, 12, 12, 0};
constexpr QMargins kTextMargins{18, 0, 12, 24};
constexpr int kTextSpacing = 8;
constexpr int kNameStretch = 2;
constexpr int kStyleStretch = 1;
constexpr int kDescribeStretch = 4;
constexpr int kButtonStretch = 2;
constexpr QSize kPlayButtonMax{66, 24};
constexpr QSize kSmallIcon{10, 10};
constexpr QSize kPortraitSize{205, 205};
constexpr QRect kJumpButtonRect{75, 180, 122, 15};
constexpr char kStyle[] = "singer_intro";
constexpr char kTagSeparator[] = "|";
constexpr char kPlayText[] = "音色试听";
constexpr char kJumpText[] = "跳转到他/她的Tunevale主页";
constexpr char kStopIcon[] = ":/img/dialog/red_stop";
constexpr char kPlayIcon[] = ":/img/dialog/red_play";
constexpr char kJumpIcon[] = ":/img/dialog/tunevale_icon";

// Artist pages are web pages; any other kind of address in the catalogue is not followed.
bool IsWebAddress(const QString& address) {
  // QUrl lowers the case of the scheme, so an upper-case HTTPS passes too. An empty or malformed
  // address is not valid and gives false.
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() &&
         (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QLabel* MakeLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Catalogue text is shown literally; automatic detection could render markup in a name or
  // introduction.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

SingerIntroWidget::SingerIntroWidget(std::shared_ptr<AISinger> singer, QWidget* parent)
    : QWidget(parent), artist_url_(singer->getArtistUrl()) {
  // Has to come first, because the lines below connect and fill widgets that BuildForm creates.
  BuildForm();
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  connect(jump_button_, &QPushButton::clicked, this, &SingerIntroWidget::JumpMainPage);
  connect(play_button_, &QPushButton::clicked, this, &SingerIntroWidget::PlayButtonClicked);
  name_->setText(singer->getName());
  const auto& metadata = singer->getMetadataPtr();
  // A singer without metadata gets an empty style line.
  style_->setText(metadata ? metadata->getTagsWithSep(QLatin1String(kTagSeparator)) : QString());
  describe_->setText(singer->getIntroduction());
  jump_button_->setVisible(IsWebAddress(artist_url_));
  head_img_btn_->setIcon(QIcon(singer->getLocalTrackOriginal()));
}

SingerIntroWidget::~SingerIntroWidget() {
  // QObject drops the connections only after this body has run, so receivers still get the
  // request. After StStop the flag is clear and nothing is sent.
  if (playing_) emit SlSingerIntroStop();
}

void SingerIntroWidget::BuildForm() {
  if (objectName().isEmpty()) setObjectName("cantiva__SingerIntroWidget");
  resize(kCardSize);
  setWindowTitle(QStringLiteral("Form"));
  auto* card = new QVBoxLayout(this);
  card->setContentsMargins(0, 0, 0, 0);
  card->setSpacing(0);
  auto* top_edge = new QFrame(this);
  top_edge->setObjectName("frame_7");
  top_edge->setFixedHeight(kTopEdgeHeight);
  top_edge->setMinimumWidth(kTopEdgeMinWidth);
  card->addWidget(top_edge);

  auto* body = new QWidget(this);
  body->setObjectName("widget");
  body->setAttribute(Qt::WA_StyledBackground);
  auto* body_layout = new QHBoxLayout(body);
  body_layout->setContentsMargins(kBodyMargins);
  auto* texts = new QWidget(body);
  texts->setObjectName("widget_4");
  auto* text_layout = new QVBoxLayout(texts);
  text_layout->setSpacing(kTextSpacing);
  text_layout->setContentsMargins(kTextMargins);
  name_ = MakeLabel("name", texts);
  name_->setWordWrap(false);
  style_ = MakeLabel("style", texts);
  describe_ = MakeLabel("describe", texts);
  describe_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  describe_->setWordWrap(true);
  describe_->setMargin(0);
  play_button_ = new QPushButton(tr(kPlayText), texts);
  play_button_->setObjectName("play_button");
  play_button_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  play_button_->setMaximumSize(kPlayButtonMax);
  play_button_->setIcon(QIcon(kStopIcon));
  play_button_->setIconSize(kSmallIcon);
  text_layout->addWidget(name_, kNameStretch);
  text_layout->addWidget(style_, kStyleStretch);
  text_layout->addWidget(describe_, kDescribeStretch);
  text_layout->addWidget(play_button_, kButtonStretch);
  body_layout->addWidget(texts);

  auto* picture = new QWidget(body);
  picture->setObjectName("widget_3");
  picture->setFixedSize(kPortraitSize);
  auto* head_img = new QWidget(picture);
  head_img->setObjectName("head_img");
  head_img->setGeometry(QRect(QPoint(0, 0), kPortraitSize));
  auto* head_layout = new QHBoxLayout(head_img);
  head_layout->setContentsMargins(0, 0, 0, 0);
  head_img_btn_ = new QPushButton(head_img);
  head_img_btn_->setObjectName("head_img_btn");
  head_img_btn_->setFixedSize(kPortraitSize);
  head_img_btn_->setIconSize(kPortraitSize);
  head_layout->addWidget(head_img_btn_);
  // Placed by hand over the portrait, outside any layout. It is created after head_img because
  // later siblings are stacked on top; its rectangle ends at 197 by 195, inside the 205 square.
  jump_button_ = new QPushButton(tr(kJumpText), picture);
  jump_button_->setObjectName("jump_button");
  jump_button_->setGeometry(kJumpButtonRect);
  jump_button_->setIcon(QIcon(kJumpIcon));
  jump_button_->setIconSize(kSmallIcon);
  body_layout->addWidget(picture);
  card->addWidget(body);
  setStyleSheet(theme::StyleSheet(kStyle));
}

void SingerIntroWidget::JumpMainPage() {
  // Checked here as well because this is a public slot; hiding the button only keeps clicks away.
  if (!IsWebAddress(artist_url_)) return;
  url_opener::Open(QUrl(QString::fromLatin1(artist_url_.toLatin1())));
}

// The image shows the state, not the action: the play image while the audition runs, the stop
// image while it is silent. The flag flips before the signal goes out, so a slot that reads
// playing() directly sees the new value.
void SingerIntroWidget::PlayButtonClicked() {
  playing_ = !playing_;
  play_button_->setIcon(QIcon(playing_ ? kPlayIcon : kStopIcon));
  update();
  if (playing_) {
    emit SlSingerIntroPlay();
  } else {
    emit SlSingerIntroStop();
  }
}

// Emits no signal, so a caller that ends the audition does not get a stop request back. The next
// click asks to play again.
void SingerIntroWidget::StStop() {
  playing_ = false;
  play_button_->setIcon(QIcon(kStopIcon));
  update();
}

void SingerIntroWidget::SetName(const QString& name) {
  name_->setText(name);
  update();
}

void SingerIntroWidget::SetStyle(const QString& style) {
  style_->setText(style);
  update();
}

void SingerIntroWidget::SetDescribe(const QString& describe) {
  describe_->setText(describe);
  update();
}

}  // namespace cantiva
