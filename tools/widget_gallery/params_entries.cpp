/*
 * Builds one picture of two stacked piano pages, a sung pattern above and a rap pattern below,
 * with parameter panels open on both. The showcase fills a work with tracks, notes and curves,
 * then creates the pages, and adds the panels last. Within a page the roll and the panel stack
 * share one PianoState: switching its pattern sets what both work on, and asking it for parameters
 * makes a panel appear.
 */
#include "params_entries.h"

#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "canvas_stage.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/params/params_area.h"
#include "view/piano/params/toolbar/params_tool_bar.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"

namespace cantiva::gallery {

namespace {

constexpr int kBarTicks = 1920;
constexpr int kPageWidth = 1100;
constexpr int kPlainPageHeight = 560;
constexpr int kRapPageHeight = 380;

std::shared_ptr<SingPattern> AddPattern(SingTrack& track, int bar, int bars) {
  auto pattern = std::make_shared<SingPattern>(bar * kBarTicks, bars * kBarTicks);
  track.AddPattern(pattern);
  return pattern;
}

std::shared_ptr<Note> AddNote(SingPattern& pattern, int pos, int dur, int pitch) {
  auto note = std::make_shared<Note>(pos, dur, pitch);
  note->set_invalid_type(Note::kValid);
  pattern.AddNote(note);
  return note;
}

// Gentle user curves: power swelling through each note, volume rising and falling.
void ShapeCurves(SingPattern& pattern) {
  QList<float>& power = pattern.GetCurve(CurveType::kPower);
  QList<float>& volume = pattern.GetCurve(CurveType::kVolume);
  // The loop runs over the length of the power curve and writes both, so the volume curve must be
  // at least as long. Power stays within 0.25 and 0.85, starting at 0.55 and first peaking near
  // tick 236 (150 * pi / 2); volume stays within 0.5 and 1.5 and peaks near tick 1100.
  for (int tick = 0; tick < power.size(); ++tick) {
    power[tick] = 0.55f + 0.3f * static_cast<float>(std::sin(tick / 150.0));
    volume[tick] = 1.0f + 0.5f * static_cast<float>(std::sin(tick / 700.0));
  }
}

// One piano page as the gallery shows it: the roll filling the page and the panel stack laid
// over its bottom edge.
class ParamsPage : public QWidget {
 public:
  ParamsPage(const std::shared_ptr<SingTrack>& track, const std::shared_ptr<SingPattern>& pattern,
             int height) {
    resize(kPageWidth, height);
    state_ = new PianoState(this);
    view_ = new PianoWidget(state_, this);
    view_->setGeometry(rect());
    // Created after the roll, so it stacks above it as a later sibling; the two are placed by hand
    // because they overlap.
    area_ = new ParamsArea(state_, this);
    area_->setFixedWidth(kPageWidth);
    connect(state_, &PianoState::SnAddNewParamsWidget, area_, &ParamsArea::AddNewParamsPanel);
    state_->SwitchPattern(track, pattern);
    state_->scale_x()->set_scale_factor(2.4);
    // With the pattern at tick 1920 the left edge shows tick 1680, half a beat of room before the
    // pattern.
    view_->AlignTickToX(pattern->real_pos() - 240, 0);
    view_->AlignPitchToY(72, 0);
  }

  // The stack's height can change with a new panel, so it is moved back onto the bottom edge and
  // the roll's scroll bar margin follows. The panel must exist as soon as AddParams returns, since
  // first() needs a non-empty list.
  ParamsToolBar* AddPanel() {
    state_->AddParams();
    area_->move(0, height() - area_->height());
    view_->SetScrollBarBottomMargin(area_->height());
    return area_->findChildren<ParamsToolBar*>().first();
  }

  PianoState* state() const { return state_; }

 private:
  PianoState* state_;
  PianoWidget* view_;
  ParamsArea* area_;
};

// Lives as long as the picture's widget, with the song of its own.
class ParamsShowcase : public QWidget {
 public:
  ParamsShowcase() {
    Work& work = *stage_.work();
    work.set_duration(16 * kBarTicks);
    work.set_piano_cells(8);
    auto track = std::make_shared<SingTrack>(QStringLiteral("#4DADDA"), QString());
    work.AddTrack(track);
    auto plain = AddPattern(*track, 1, 2);
    for (const auto& [pos, dur, pitch] : {std::tuple{0, 480, 64},
                                          {480, 480, 67},
                                          {960, 240, 69},
                                          {1200, 720, 67},
                                          {2160, 960, 62}}) {
      AddNote(*plain, pos, dur, pitch);
    }
    ShapeCurves(*plain);
    plain->notes().at(1)->set_select(true);

    auto rap_track = std::make_shared<SingTrack>(QStringLiteral("#FF8800"), QString());
    rap_track->set_rap_track(true);
    work.AddTrack(rap_track);
    auto rap = AddPattern(*rap_track, 1, 2);
    rap->set_rap_type(1);
    const QList<std::pair<float, float>> trends = {{58, 63}, {64, 61}, {57, 55}, {62, 66}};
    for (int i = 0; i < trends.size(); ++i) {
      // Notes start at 240, 1080, 1920 and 2760, each 720 long, which leaves gaps of 120 and ends
      // at 3480, inside the 3840 ticks of the pattern.
      auto note = AddNote(*rap, 240 + i * 840, 720, 60);
      note->set_rap_pitch(60);
      note->set_rap_ctrl_info(trends.at(i));
    }
    rap->notes().at(1)->set_left_pitch(65);
    rap->notes().at(1)->set_right_pitch(59);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* plain_page = new ParamsPage(track, plain, kPlainPageHeight);
    auto* rap_page = new ParamsPage(rap_track, rap, kRapPageHeight);
    for (ParamsPage* page : {plain_page, rap_page}) {
      // A page places its children by hand for the size it was built with, so that size is pinned
      // to keep the layout from stretching it.
      page->setFixedSize(page->size());
      layout->addWidget(page);
    }
    // The older panel (lower) edits power over the volume backdrop; the newer one volume.
    plain_page->AddPanel();
    ParamsToolBar* volume = plain_page->AddPanel();
    volume->SetEditParamType(CurveType::kVolume);
    volume->SetPreviewParamType(CurveType::kPower);
    volume->OnFaderButtonClicked();
    rap_page->AddPanel();
  }

 private:
  stage::CanvasStage stage_;
};

}  // namespace

std::vector<GalleryEntry> ParamsEntries() {
  return {{"params_panels", [] { return std::make_unique<ParamsShowcase>(); }}};
}

}  // namespace cantiva::gallery
