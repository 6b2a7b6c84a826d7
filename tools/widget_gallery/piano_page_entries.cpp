/*
 * Builds pictures of whole piano pages: a page with its tool bar in three looks, and two narrow
 * pages that show the key strip. A page picture registers a singer, builds a song that refers to
 * it, puts the tool bar and the page in a column and then opens the pattern. Pitch mode, the busy
 * state and the held keys are applied last, through the tool bar's buttons or the stage's control
 * signals, as they need a page already in place.
 */
#include "piano_page_entries.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "canvas_stage.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/menu/picker_menus.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/piano/piano_area.h"
#include "view/piano/roll/piano_roll_widget.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "view/piano/tool_bar/piano_tool_bar.h"
#include "view/piano/tool_bar/piano_tool_bar_form.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"
#include "works/bean/singing_method.h"

namespace cantiva::gallery {

namespace {

constexpr int kBarTicks = 1920;
constexpr int kPageWidth = 1200;
constexpr int kPageHeight = 420;
constexpr int kStripHeight = 420;
const QString kSingerId = QStringLiteral("gallery_singer");

enum class PageLook { kNotes, kPitchVibrato, kRapBusy };

// The four notes fill the first bar without a gap and leave the rest of the pattern empty. The
// method id is one of the two that TwoMethodSinger offers.
std::shared_ptr<SingPattern> AddPattern(SingTrack& track, int bar, int bars) {
  auto pattern = std::make_shared<SingPattern>(bar * kBarTicks, bars * kBarTicks);
  track.AddPattern(pattern);
  pattern->set_sing_method_id(QStringLiteral("pop"));
  for (const auto& [pos, dur, pitch] :
       {std::tuple{0, 480, 64}, {480, 480, 67}, {960, 240, 69}, {1200, 720, 67}}) {
    auto note = std::make_shared<Note>(pos, dur, pitch);
    note->set_invalid_type(Note::kValid);
    pattern->AddNote(note);
  }
  return pattern;
}

std::shared_ptr<AISinger> TwoMethodSinger() {
  auto singer = std::make_shared<AISinger>();
  singer->setHashId(kSingerId);
  for (const auto& [id, name] : {std::pair{"pop", "流行"}, {"bel", "美声"}}) {
    auto method = std::make_shared<SingingMethod>();
    method->setId(QString::fromLatin1(id));
    method->setName(QString::fromUtf8(name));
    singer->addSingMethod(method);
  }
  return singer;
}

// A page of its own song: the tool bar above the page, as the piano dock shows them.
class PageShowcase : public QWidget {
 public:
  explicit PageShowcase(PageLook look) {
    // The track below names its singer by id alone, so the singer is registered first.
    singers_.AddSinger(TwoMethodSinger());
    Work& work = *stage_.work();
    work.set_duration(16 * kBarTicks);
    work.set_piano_cells(16);
    work.set_is_adsorb(true);
    const bool rap = look == PageLook::kRapBusy;
    auto track = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), kSingerId);
    track->set_rap_track(rap);
    work.AddTrack(track);
    auto pattern = AddPattern(*track, 1, 2);
    if (rap) pattern->set_rap_type(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* page = new PianoArea(this);
    page->InitView();
    page->InitData();
    PianoToolBar* bar = page->tool_bar();
    // Adding the bar to this layout makes it a child of the showcase, which gives it a row of its
    // own above the page.
    layout->addWidget(bar);
    layout->addWidget(page);
    setFixedSize(kPageWidth, kPageHeight);
    page->SwitchPattern(track, pattern);
    page->state()->scale_x()->set_scale_factor(2.0);
    page->view()->AlignTickToX(pattern->real_pos() - 240, 0);
    page->view()->AlignPitchToY(72, 0);
    if (look == PageLook::kPitchVibrato) {
      // The buttons are clicked instead of setting the mode directly, so the tool bar's own
      // handlers run; pitch mode comes before the tool chosen within it.
      bar->form().pitch_btn_->click();
      bar->form().tool_vibrato->click();
    }
    if (rap) emit stage_.control().SetRenderStatus(true);
  }

 private:
  stage::CanvasStage stage_;
  SingerCenter singers_;
  // Declared after the object it points to, as is the tools override below, so it is destroyed
  // before that object.
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  MenuEditObj tools_;
  ScopedInstanceOverride<MenuEditObj> scoped_tools_{&tools_};
};

// Picks "显示唱名" in the strip's own menu, as a right click would.
void ChooseScaleDegrees(PianoRollWidget* strip) {
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                      Qt::NoButton, {});
  // sendEvent delivers before it returns, so the event can live on the stack, and a menu the
  // handler creates at once can be found right after.
  QApplication::sendEvent(strip, &release);
  for (MenuSetRoll* menu : strip->findChildren<MenuSetRoll*>()) {
    emit menu->SetRollType(1);
    // Closed so that the popup does not stay open beside the picture.
    menu->close();
  }
}

// Two key strips side by side, note names and scale degrees, with C4 and E4 held.
class KeyStripShowcase : public QWidget {
 public:
  KeyStripShowcase() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (bool degrees : {false, true}) {
      auto* page = new PianoArea(this);
      page->InitView();
      page->InitData();
      page->tool_bar()->hide();
      page->setFixedSize(kPageWidth / 2, kStripHeight);
      layout->addWidget(page);
      // Aligns pitch 64 to y 210, half the strip's height, which keeps the held keys 60 and 64
      // near the middle.
      page->view()->AlignPitchToY(64, kStripHeight / 2);
      if (degrees) ChooseScaleDegrees(page->view()->piano_roll());
    }
    // Sent once both pages exist, so both can react; no release follows, so the keys stay down.
    for (int pitch : {60, 64}) emit stage_.control().MidiInput(pitch, true);
    setFixedSize(kPageWidth, kStripHeight);
  }

 private:
  stage::CanvasStage stage_;
  MenuEditObj tools_;
  ScopedInstanceOverride<MenuEditObj> scoped_tools_{&tools_};
};

}  // namespace

std::vector<GalleryEntry> PianoPageEntries() {
  return {
      {"piano_page_notes", [] { return std::make_unique<PageShowcase>(PageLook::kNotes); }},
      {"piano_page_pitch_vibrato",
       [] { return std::make_unique<PageShowcase>(PageLook::kPitchVibrato); }},
      {"piano_page_rap_busy", [] { return std::make_unique<PageShowcase>(PageLook::kRapBusy); }},
      {"piano_key_strip", [] { return std::make_unique<KeyStripShowcase>(); }},
  };
}

}  // namespace cantiva::gallery
