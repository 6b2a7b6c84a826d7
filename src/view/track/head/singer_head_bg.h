#pragma once

#include <QString>
#include <QWidget>

#include "view/track/head/head_fill.h"

namespace cantiva {

// The background of a track head's main area: a fill by state and, on rap tracks, the rap tag.
class SingerHeadBg : public QWidget {
  Q_OBJECT

 public:
  explicit SingerHeadBg(QWidget* parent);

  void set_selected(bool selected);
  void set_record_midi(bool record);
  void set_rap_track(bool rap);
  void set_hover(bool hover);
  void set_track_color(const QString& color);
  bool is_selected() const { return flags_.selected; }
  bool is_record_midi() const { return flags_.record; }
  bool is_hover() const { return flags_.hover; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString track_color_;
  HeadFlags flags_;
  bool rap_track_ = false;
};

}  // namespace cantiva
