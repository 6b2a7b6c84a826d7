#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QWidget>

#include "models/work/user_work_center.h"
#include "view/common/contract/base_view_interface.h"

namespace cantiva {

class CantivaSearch;
class TemplateWorkWidget;
class UserWorkWidget;

// The works panel of the home window: a two-button switch between the recent works and the
// template works, each button with its list's count, and one search box that filters both
// lists. Passes a list's request to open a work on to the home window.
class HomeWorksWidget : public QWidget, public BaseViewInterface {
  Q_OBJECT

 public:
  static constexpr QSize kSize{550, 280};

  explicit HomeWorksWidget(QWidget* parent = nullptr);

  void InitView() override;
  void InitData() override {}

  UserWorkWidget* recent_page() const { return recent_page_; }
  TemplateWorkWidget* template_page() const { return template_page_; }
  // Both lists have reported their counts at least once.
  bool CountsReported() const { return recent_reported_ && template_reported_; }

 signals:
  void SlJumpCreation(const UserWorkCenter::WorkOpenType& type, int work_id, const QString& path);
  // Once, when the second of the two lists reports its first count.
  void SnCountsReported();

 public slots:
  void OnSwitchButtonToggled(QAbstractButton* bt, bool status);
  void OnSearchTextChanged();
  void OnRecentProjCountChange(int count);
  void OnTemplateProjCountChange(int count);

 private:
  void BuildForm();
  void InitSearch();
  void InitRecentProjPage();
  void InitTemplateProjPage();
  void ShowHidePage();
  void NoteCountReported(bool& reported);

  QRadioButton* recent_rb_ = nullptr;
  QRadioButton* template_rb_ = nullptr;
  CantivaSearch* search_proj_widget_ = nullptr;
  QWidget* content_parent_layout_ = nullptr;
  QButtonGroup* switch_bt_group_ = nullptr;
  UserWorkWidget* recent_page_ = nullptr;
  TemplateWorkWidget* template_page_ = nullptr;
  bool recent_reported_ = false;
  bool template_reported_ = false;
};

}  // namespace cantiva
