#pragma once

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "view/singer/singer_list_contract.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace cantiva {

class AuditionPlayer;
class ItemSingerListWidget;
class SingerListWidgetPresenter;
class SingerSearchWidget;

// The singer library dock: every catalogue singer as one row, narrowed by one tag, the
// favourites-only switch and the search keyword together; one audition at a time for the
// whole dock.
class SingerListWidget : public QWidget, public SingerListContract::ViewInterface {
  Q_OBJECT

 public:
  explicit SingerListWidget(QWidget* parent = nullptr);
  ~SingerListWidget() override;

  void InitView() override;
  void InitData() override;
  void LoadSingerListWidget(const QList<std::shared_ptr<AISinger>>& singers) override;

  // The rap singer's row in its window's coordinates, 12 pixels wider and 10 higher, for the
  // rap guide; empty when the list holds no rap singer.
  QRect GetRapSingerRect() const;
  void UpdateListWidgetByFilter();
  // The row whose audition runs, if any.
  ItemSingerListWidget* playingRow() const { return playing_row_; }

 public slots:
  void SlTextChanged();
  void SlAllCollectedChanged(int state);
  void SlSingerItemCollectStateChange(const QString& singer_id);
  void SlPreparedSingerAvatarSuccess(const QString& singer_id);
  void SlPreparedSingerTrackBgSuccess(const QString& singer_id);
  void PlayStatusChanged(ItemSingerListWidget* row, bool play);

 private:
  using Filter = bool (SingerListWidget::*)(QListWidgetItem*, ItemSingerListWidget*);

  void BuildForm();
  void InitSn();
  void InitPlayer();
  void InitTags(const QList<std::shared_ptr<AISinger>>& singers);
  void OnTagClicked(int id);
  void OnSampleFinished();
  ItemSingerListWidget* RowOf(const QString& singer_id) const;

  bool ItemTagsFilter(QListWidgetItem* item, ItemSingerListWidget* row);
  bool ItemCollectedFilter(QListWidgetItem* item, ItemSingerListWidget* row);
  bool ItemKeyWordFilter(QListWidgetItem* item, ItemSingerListWidget* row);

  SingerListWidgetPresenter* presenter_;
  QMap<int, Filter> filters_;
  QString keyword_;
  QString current_tag_;
  QPointer<ItemSingerListWidget> rap_row_;
  AuditionPlayer* player_ = nullptr;
  QPointer<ItemSingerListWidget> playing_row_;
  QButtonGroup* tag_group_ = nullptr;
  QFrame* singer_list_frame_;
  QWidget* list_area_;
  SingerSearchWidget* search_singer_widget_;
  QCheckBox* all_collected_cb_;
  QFrame* tag_container_;
  QLabel* empty_collection_lb_;
  QListWidget* singer_list_widget_;
};

}  // namespace cantiva
