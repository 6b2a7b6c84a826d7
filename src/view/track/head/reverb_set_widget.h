#pragma once

#include <QString>
#include <QWidget>

namespace cantiva {

class FocusClearLineEdit;
class WidgetValueIndicator;

// A reverb level slider that also shows the preset's name. It keeps no song state: a drag
// reports every level through ValueChange and its end through CommitValue, and the host
// applies them. While the reverb is off it ignores the mouse.
class ReverbSetWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ReverbSetWidget(QWidget* parent);
  ~ReverbSetWidget() override;

  void SwitchReverb(bool on);
  void SetReverbParams(const QString& preset_name, float level);
  bool is_on() const { return on_; }
  float level() const { return level_; }
  const QString& preset_name() const { return preset_name_; }

  double getPaintXForLevel(double level) const;
  double getLevelForPaintX(int x) const;

  FocusClearLineEdit* entry() const { return entry_; }
  WidgetValueIndicator* indicator() const { return indicator_; }

 signals:
  void ValueChange(float level);
  void CommitValue(float level);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void FollowPointer(const QMouseEvent* event);
  void CommitTyped(const QString& text);

  WidgetValueIndicator* indicator_;
  FocusClearLineEdit* entry_;
  float level_ = 0.5f;
  QString preset_name_;
  bool on_ = false;
  bool pressed_ = false;
};

}  // namespace cantiva
