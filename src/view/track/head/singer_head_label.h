#pragma once

#include <QLabel>
#include <QString>
#include <memory>

#include "view/track/head/head_fill.h"
#include "works/bean/track/track.h"

namespace cantiva {

// The 32 × 32 avatar of a track head: the singer's picture (or the audio track's) over a fill
// by state, or, while a head drag is over it, a ring in the track's colour with what the drop
// will do.
class SingerHeadLabel : public QLabel {
  Q_OBJECT

 public:
  enum DrawType : int {
    kAvatar = 0,
    kSwitchSinger = 1,
    kInsertBelow = 2,
    kInsertAbove = 3,
  };

  explicit SingerHeadLabel(QWidget* parent);

  void SetTrack(const std::shared_ptr<const Track>& track);
  void setType(DrawType type);
  DrawType type() const { return type_; }
  void set_selected(bool selected);
  void set_record_midi(bool record);
  void set_hover(bool hover);
  void set_track_color(const QString& color);
  bool is_record_midi() const { return flags_.record; }
  bool is_selected() const { return flags_.selected; }
  bool is_hover() const { return flags_.hover; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void LoadAvatar();
  void ReloadAvatarOf(const QString& singer_id);
  void DrawOverlay(QPainter& painter) const;

  std::shared_ptr<const Track> track_;
  DrawType type_ = kAvatar;
  HeadFlags flags_;
  QString track_color_;
};

}  // namespace cantiva
