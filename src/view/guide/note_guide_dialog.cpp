/*
 * Paints one card of a two-page lesson and closes when its exit button is pressed. The constructor
 * settles the page once, and each repaint uses it as the index into four parallel arrays of
 * pictures and texts, so the entries at one index belong together. Painting and pressing share the
 * button rectangle from the header, which keeps the drawn exit text and its hit place in step.
 */
#include "view/guide/note_guide_dialog.h"

#include <QPainter>
#include <array>

#include "view/common/theme/guide_theme.h"
#include "view/guide/guide_painting.h"
#include "view/guide/guide_picture.h"

namespace cantiva {

namespace {

// Ten pixels taller than the card (460 against 450), which leaves room for the arrow below it.
constexpr QSize kCardSize{320, 460};
constexpr QRect kCard{0, 0, 320, 450};
// The base lies on the card's lower edge at y 450 and the tip at (116, 460) points down.
constexpr guide::ArrowPoints kArrow{QPoint(106, 450), QPoint(116, 460), QPoint(126, 450)};
constexpr QRect kRollPictureRect{10, 10, 300, 169};
constexpr QRect kScorePictureRect{20, 189, 200, 27};
constexpr QRect kBigTextRect{20, 229, 280, 80};
constexpr QRect kSmallTextRect{20, 319, 280, 60};
constexpr QRect kKeyboardHintRect{20, 369, 280, 40};

// The lesson's two pages, indexed by page.
constexpr std::array<const char*, NoteGuideDialog::kPageCount> note_guides = {
    ":/img/guide/note_guide_1", ":/img/guide/note_guide_2"};
constexpr std::array<const char*, NoteGuideDialog::kPageCount> note_numbers = {
    ":/img/guide/note_number_1", ":/img/guide/note_number_2"};
constexpr std::array<const char*, NoteGuideDialog::kPageCount> big_texts = {
    "现在，按照这段简谱，我们一起完成【小星星】的第二小节吧，先来画第一个八分音符 4",
    "旋律创作完成！\n再配上歌词，我就可以演唱啦"};
constexpr std::array<const char*, NoteGuideDialog::kPageCount> small_texts = {
    "对照钢琴键盘的唱名，在第二小节第一拍处，单击进行绘制",
    "双击音符可以在输入框中成串输入歌词，也可以在音符上点击右键，选择从当前位置编辑歌词，"
    "或者编辑全部歌词"};
constexpr char kKeyboardHint[] =
    "同时，您还可以插入外接midi接盘或点击软件左上角「虚拟键盘」快速输入音符哦";
constexpr char kExitText[] = "退出教学";

}  // namespace

// paintEvent indexes the arrays without a check, so the range test here is what keeps it in
// bounds: page 2 or -1 becomes 0.
NoteGuideDialog::NoteGuideDialog(int page, QWidget* parent)
    : QDialog(parent), page_(page >= 0 && page < kPageCount ? page : 0) {
  setFixedSize(kCardSize);
  guide::ApplyBubbleLook(this);
}

void NoteGuideDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  guide::PrepareGuidePainter(painter);
  guide::PaintArrow(painter, kArrow, guide_theme::kCard);
  guide::PaintCard(painter, kCard, guide_theme::kCard);
  guide::PaintPicture(painter, note_guides[page_], kRollPictureRect);
  guide::PaintPicture(painter, note_numbers[page_], kScorePictureRect);
  painter.setPen(Qt::black);
  painter.setFont(guide::GuideFont(guide_theme::kTitleFont));
  painter.drawText(kBigTextRect, Qt::TextWordWrap, QString::fromUtf8(big_texts[page_]));
  painter.setFont(guide::GuideFont(guide_theme::kButtonFont));
  painter.drawText(kSmallTextRect, Qt::TextWordWrap, QString::fromUtf8(small_texts[page_]));
  // The second page has no keyboard hint.
  if (page_ == 0) {
    painter.setFont(guide::GuideFont(guide_theme::kHintFont));
    painter.setPen(guide_theme::kAccent);
    painter.drawText(kKeyboardHintRect, Qt::TextWordWrap, QString::fromUtf8(kKeyboardHint));
  }
  painter.setFont(guide::GuideFont(guide_theme::kLessonExitFont));
  painter.setPen(guide_theme::kQuietText);
  painter.drawText(kButtonRect, Qt::AlignCenter, QString::fromUtf8(kExitText));
}

void NoteGuideDialog::mousePressEvent(QMouseEvent* event) {
  // Presses elsewhere on the card are ignored.
  if (kButtonRect.contains(guide::PressPoint(event))) accept();
}

}  // namespace cantiva
