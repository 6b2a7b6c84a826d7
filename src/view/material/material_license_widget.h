#pragma once

#include <QWidget>

class QLabel;

namespace cantiva {

// The attribution note under the accompaniments: who provides the library, that it is for
// exchange and study only, and where the authorisation document is.
class MaterialLicenseWidget : public QWidget {
  Q_OBJECT

 public:
  explicit MaterialLicenseWidget(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* lead_lb_;
  QLabel* label_link_lb_;
  QLabel* close_lb_;
  QLabel* second_lead_lb_;
  QLabel* doc_link_lb_;
};

}  // namespace cantiva
