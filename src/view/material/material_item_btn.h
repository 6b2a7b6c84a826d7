#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "view/material/material_files.h"

namespace cantiva {

class MaterialData;
class MaterialDownload;

// The round button of a material row: it downloads the material's files, shows the download
// as a growing arc, and then starts or stops the audition. A failed or damaged download
// returns the button to its idle state, so that a click tries again.
class MaterialItemBtn : public QWidget {
  Q_OBJECT

 public:
  enum MaterialItemStatus { NotDownloaded = 0, Downloading = 1, Playing = 2, Ready = 3 };

  explicit MaterialItemBtn(QWidget* parent);

  QSize sizeHint() const override;
  // Keeps |record| and checks its local files on the global pool; the button shows Ready
  // once they are found.
  void SetData(const std::shared_ptr<MaterialData>& record);
  // The local-file check of |record| now; files unchanged since their last hash are not
  // read again.
  bool CheckMaterialExist(const std::shared_ptr<MaterialData>& record);
  void SetHover(bool hover);
  void SetPlayStatus(bool play);

  MaterialItemStatus status() const { return status_; }
  int progress_angle() const { return angle_; }

 signals:
  void PlayStatus(bool play, const QString& path);
  // A press on the button, for the row to select itself and remember where it began.
  void Pressed(QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void StartDownload();
  void OnDownloadFailed();
  void SetStatus(MaterialItemStatus status);

  std::shared_ptr<MaterialData> record_;
  MaterialItemStatus status_ = NotDownloaded;
  bool hover_ = false;
  int angle_ = 0;
  MaterialFileDigests digests_;
  MaterialDownload* download_;
};

}  // namespace cantiva
