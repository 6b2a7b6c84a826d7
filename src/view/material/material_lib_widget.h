/*
 * Declares the dock as a widget that is also the presenter's view. The view interface is inherited
 * privately, so loading goes through the presenter while InitView and InitData stay public. Call
 * InitView once and then InitData: most pointers below are null until one of the build steps sets
 * them. The slots are the ends of the row and search box signals.
 */
#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

#include "view/material/material_lib_contract.h"

class QButtonGroup;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

namespace cantiva {

class AuditionPlayer;
class MaterialDataItem;
class MaterialLibPresenter;
class SingerSearchWidget;

// The material library dock: accompaniments and rhythm patterns in two lists, one shown at a
// time, filtered by one search box, with one audition player for all rows.
class MaterialLibWidget : public QWidget, private MaterialLibContract::ViewInterface {
  Q_OBJECT

 public:
  explicit MaterialLibWidget(QWidget* parent = nullptr);
  ~MaterialLibWidget() override;

  void InitView() override;
  void InitData() override;
  QSize sizeHint() const override;

  // Null before InitView, like beat_list().
  QListWidget* bgm_list() const { return bgm_list_; }
  QListWidget* beat_list() const { return beat_list_; }

 public slots:
  void SelectChanged(MaterialDataItem* row);
  void PlayStatusChanged(MaterialDataItem* row, bool play, const QString& path);
  void PlayPosChanged(float fraction);
  void SearchTextChanged();

 private:
  using Filter = bool (MaterialLibWidget::*)(QListWidgetItem*, MaterialDataItem*);

  void LoadMaterialBgm(const QList<std::shared_ptr<MaterialData>>& list) override;
  void LoadMaterialBeat(const QList<std::shared_ptr<MaterialData>>& list) override;

  void BuildForm();
  void InitListWidget();
  void InitTypeSwitch();
  void InitSearch();
  void InitTabItem();
  void InitPlayer();
  void AddRows(QListWidget* list, const QList<std::shared_ptr<MaterialData>>& records,
               bool accompaniment);
  void FilterList(QListWidget* list);
  bool ItemFilter(QListWidgetItem* item, MaterialDataItem* row);

  // Owned, and deleted in the destructor.
  MaterialLibPresenter* presenter_;
  QWidget* list_container_ = nullptr;
  QHBoxLayout* list_layout_ = nullptr;
  SingerSearchWidget* search_widget_ = nullptr;
  QRadioButton* type_bgm_ = nullptr;
  QRadioButton* type_beat_ = nullptr;
  QButtonGroup* type_group_ = nullptr;
  QListWidget* bgm_list_ = nullptr;
  QListWidget* beat_list_ = nullptr;
  // Null until a row is first selected; not owned, the list holds the row.
  MaterialDataItem* selected_row_ = nullptr;
  // The row that last asked to play or stop; null before that.
  MaterialDataItem* audition_row_ = nullptr;
  AuditionPlayer* player_ = nullptr;
  // Tests a row has to pass to stay shown, by FilterKey.
  QMap<int, Filter> filters_;
  // The text of the last search change, read by ItemFilter.
  QString search_text_;
};

}  // namespace cantiva
