/*
 * Builds a confirmation on titled_frame's panels and, when confirmed, turns its check box into a
 * stored preference. It does not read that preference, so whether to show the dialog is the
 * caller's decision.
 */
#include "view/dialog/bgm/import_bgm_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/hub/model_provider.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/common/titled_frame.h"

namespace cantiva {

namespace {

constexpr char kPreferencesGroup[] = "preferences";
constexpr char kShowNoticeKey[] = "preferences_material_set_bpm_1";
constexpr QSize kDialogSize{360, 180};
constexpr int kBodyMargin = 20;

}  // namespace

ImportBgmDialog::ImportBgmDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ImportBgmDialog");
  dialog_parts::MakeFramelessTranslucent(this);
  // Adding to the current flags keeps the frameless one set just above.
  setWindowFlags(windowFlags() | Qt::Tool);
  setFixedSize(kDialogSize);
  const titled_frame::Panels panels = titled_frame::Make(this, tr("提示"));

  auto* column = new QVBoxLayout(panels.body);
  column->setContentsMargins(kBodyMargin, kBodyMargin, kBodyMargin, 0);
  auto* message = new QLabel(tr("添加伴奏后将改变您的工程速度，确认要使用该伴奏吗？"), panels.body);
  message->setObjectName("message_label");
  message->setWordWrap(true);
  column->addWidget(message);
  never_again_ = new QCheckBox(tr("下次不再提醒"), panels.body);
  never_again_->setObjectName("never_again_box");
  column->addWidget(never_again_);
  column->addStretch();
  const titled_frame::Buttons buttons = titled_frame::MakeButtons(panels.body, tr("确认"));
  // The column already leaves 20 px at the right; with the row's own 20 kept, the buttons would
  // sit 40 px from the edge.
  buttons.row->layout()->setContentsMargins(0, 0, 0, kBodyMargin);
  column->addWidget(buttons.row);
  titled_frame::ApplyStyle(this);

  connect(buttons.confirm, &QPushButton::clicked, this, &ImportBgmDialog::onPost);
  connect(buttons.cancel, &QPushButton::clicked, this, &ImportBgmDialog::onCancel);
}

void ImportBgmDialog::onPost() {
  // The key holds whether to show the notice: a ticked box stores false, an unticked one true.
  ModelProvider::instance()->LocalReqPutData(kPreferencesGroup, kShowNoticeKey,
                                             !never_again_->isChecked());
  accept();
}

void ImportBgmDialog::onCancel() { reject(); }

}  // namespace cantiva
