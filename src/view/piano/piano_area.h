#pragma once

#include <QPoint>
#include <QWidget>

#include "view/piano/roll/piano_contract.h"

class QVBoxLayout;

namespace cantiva {

class ParamsArea;
class PianoLeftWidget;
class PianoPresenter;
class PianoState;
class PianoToolBar;
class PianoWidget;

// The piano-roll page of the editor's piano dock: the roll with its quantize corner, the
// parameter panels pinned to the bottom edge over it, and the tool bar that the editor window
// makes the dock's title bar. It follows the pattern chosen in the track view.
//
// Set-up: the constructor makes the presenter and its connections; the creator then calls
// InitView (the controller, the roll, the tool bar and the parameter area, in that order) and
// InitData (the page's own connections).
class PianoArea : public QWidget, public PianoContract::ViewInterface {
  Q_OBJECT

 public:
  explicit PianoArea(QWidget* parent);
  ~PianoArea() override;

  void InitView() override;
  void InitData() override;

  void SetScrollBarBottomMargin(int margin) override;
  void SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                     const std::shared_ptr<const SingPattern>& pattern) override;
  void UpdatePattern(const std::shared_ptr<const SingPattern>& pattern) override;
  void ExpandWorksDurationWhenNeed() override;
  void JumpPatternViewPort(int tick, double pitch) override;
  void TrackSoloChanged(const std::shared_ptr<const Track>& track) override;

  QPoint GetBtnQuantizePos() const;
  // Pins the parameter area to the bottom edge at the page's width, keeping its height.
  void ChangeParamsArea();
  PianoToolBar* tool_bar() const { return tool_bar_; }

  PianoState* state() const { return state_; }
  PianoWidget* view() const { return view_; }
  ParamsArea* params_area() const { return params_area_; }
  PianoLeftWidget* left_widget() const { return left_widget_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OpenParamsArea(bool open);
  // The tutorial's lyric editor opens a moment after the request.
  void ShowGuideLyricEditorSoon();
  // Keeps the quantize corner over the key strip, above the ruler.
  void PlaceLeftWidget();

  QVBoxLayout* layout_;
  ParamsArea* params_area_ = nullptr;
  PianoState* state_ = nullptr;
  PianoPresenter* presenter_;
  PianoWidget* view_ = nullptr;
  PianoToolBar* tool_bar_ = nullptr;
  PianoLeftWidget* left_widget_ = nullptr;
};

}  // namespace cantiva
