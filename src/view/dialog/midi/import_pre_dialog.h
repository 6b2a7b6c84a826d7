#pragma once

#include <QDialog>

class QCheckBox;

namespace cantiva {

// Asks, when the selected track already holds something, whether to clear it or use a new
// empty track for an import; the two boxes are independent. "确定" accepts, "取消" rejects.
// Frameless tool window, deleted when closed.
class ImportPreDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ImportPreDialog(QWidget* parent = nullptr);

  bool isCheck1() const;
  bool isCheck2() const;

 public slots:
  void onPost();
  void onCancel();

 private:
  QCheckBox* clear_track_;
  QCheckBox* new_track_;
};

}  // namespace cantiva
