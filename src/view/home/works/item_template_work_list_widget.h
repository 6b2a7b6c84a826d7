#pragma once

#include <QWidget>
#include <memory>

#include "models/resource/template_work_info.h"

namespace cantiva {

// One row of the template works list: the template's folder name, singers, duration and
// styles.
class ItemTemplateWorkListWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize kSize{550, 20};

  explicit ItemTemplateWorkListWidget(const std::shared_ptr<TemplateWorkInfo>& info,
                                      QWidget* parent = nullptr);

  QString GetWorkPath() const { return info_->get_file_path(); }

 private:
  std::shared_ptr<TemplateWorkInfo> info_;
};

}  // namespace cantiva
