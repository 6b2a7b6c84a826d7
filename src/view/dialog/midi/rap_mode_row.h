#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace cantiva {

class CvToolTiper;

// "合成模式", the current rap mode, the drop-down button and the "?" mark with its help.
class RapModeRow : public QWidget {
  Q_OBJECT

 public:
  explicit RapModeRow(QWidget* parent);

  QString modeText() const;
  void setModeText(const QString& text);
  void setHelp(const QString& text);
  CvToolTiper* help() const { return help_; }
  QPushButton* dropDown() const { return drop_down_; }

 private:
  QLabel* mode_label_;
  QPushButton* drop_down_;
  CvToolTiper* help_;
};

}  // namespace cantiva
