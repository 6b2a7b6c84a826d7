#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>
#include <memory>

class QLabel;

namespace cantiva {

class MaterialData;
class MaterialItemBtn;
class MaterialItemProgress;

// One material of the library: its columns, the download and audition button with the
// audition bar under the title, and the hand-over to the track view by double-click or by
// dragging the row.
class MaterialDataItem : public QWidget {
  Q_OBJECT

 public:
  // Presses within this many pixels of the row's left edge belong to the button column and
  // import nothing on a double-click.
  static constexpr int kButtonColumnWidth = 40;

  MaterialDataItem(const std::shared_ptr<MaterialData>& record, bool accompaniment,
                   QWidget* parent);

  const std::shared_ptr<MaterialData>& data() const { return record_; }
  void SetSelect(bool select);
  void SetPlayStatus(bool play);
  void SetPlayPos(int position, int duration);
  void UpdateBg();

  MaterialItemBtn* button() const { return item_btn_; }
  MaterialItemProgress* progress_bar() const { return progress_bar_; }

 signals:
  void SelectChanged(MaterialDataItem* row);
  void PlayStatus(MaterialDataItem* row, bool play, const QString& path);
  void PosChanged(float fraction);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void BuildForm();
  void InitView();
  void HandlePress(const QPointF& position, Qt::MouseButtons buttons);
  // The file handed to the track view: a rhythm pattern's MIDI file, an accompaniment's audio.
  QString HandedFile() const;
  void StartDrag(const QPoint& hot_spot);
  QLabel* Cell(int column) const;

  std::shared_ptr<MaterialData> record_;
  bool accompaniment_;
  bool hovered_ = false;
  bool selected_ = false;
  bool present_ = false;
  QPointF press_pos_;
  QColor ground_;
  QWidget* item_bg_ = nullptr;
  MaterialItemBtn* item_btn_ = nullptr;
  QLabel* title_label_ = nullptr;
  MaterialItemProgress* progress_bar_ = nullptr;
  QList<QWidget*> containers_;
  QList<QLabel*> cells_;
};

}  // namespace cantiva
