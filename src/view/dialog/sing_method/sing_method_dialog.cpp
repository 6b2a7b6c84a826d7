/*
 * Builds the confirmation form and turns its two buttons and one option into signals; it changes
 * no song data itself. The constructor does the whole layout through the shared song dialog parts,
 * then connects the buttons. A receiver may first get CreatePatternToSaveInfo(true) when the
 * option is checked, and afterwards SaveInfo(true) or SaveInfo(false), so the option's report does
 * not mean that the switch is confirmed.
 */
#include "view/dialog/sing_method/sing_method_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/song_common/song_dialog_parts.h"

namespace cantiva {

namespace {

using song_dialog_parts::TextKind;

constexpr QSize kDialogSize{384, 227};
constexpr int kTitleMaxWidth = 340;
constexpr int kTextMargin = 12;
constexpr int kOptionHeight = 30;
constexpr int kOptionLeftMargin = 12;
// Right margin 24 and no bottom margin: the column itself leaves kBottomMargin below the row.
constexpr song_dialog_parts::ButtonRowShape kButtonRow{30, QMargins(0, 0, 24, 0), 20,
                                                       theme::kDialogButtonSize, false};
constexpr int kBottomMargin = 16;

}  // namespace

SingMethodDialog::SingMethodDialog(QWidget* parent) : QDialog(parent) { BuildForm(); }

void SingMethodDialog::BuildForm() {
  setObjectName("SingMethodDialog");
  setFixedSize(kDialogSize);
  setModal(true);
  dialog_parts::MakeFramelessTranslucent(this);

  QLabel* title = song_dialog_parts::MakeText(tr("唱法切换"), TextKind::kTitle, "label", this);
  title->setMaximumWidth(kTitleMaxWidth);
  const dialog_parts::TitledPanels panels =
      dialog_parts::MakeTitledPanels(this, title, {"widget_4", "widget"});
  panels.title_row->setAlignment(title, Qt::AlignCenter);
  QWidget* body = panels.body;

  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, kBottomMargin);
  column->setSpacing(0);
  QLabel* text = song_dialog_parts::MakeText(
      tr("切换到新唱法后，当前唱法的相关参数将不被保留，可选择新建演唱轨道保留当前唱法信息，"
         "或直接切换新唱法。"),
      TextKind::kLabel, "label_2", body);
  text->setWordWrap(true);
  text->setMargin(kTextMargin);
  column->addWidget(text);
  column->addWidget(song_dialog_parts::MakeSeparator(body));
  auto* option_row = new QHBoxLayout();
  option_row->setContentsMargins(kOptionLeftMargin, 0, 0, 0);
  auto* option = new QRadioButton(tr("新建演唱轨道保留当前唱法信息"), body);
  option->setObjectName("radioButton");
  option->setFixedHeight(kOptionHeight);
  // Alone in an exclusive group, the option cannot be unchecked once checked: a lone
  // auto-exclusive button could.
  auto* group = new QButtonGroup(this);
  group->addButton(option);
  option_row->addWidget(option);
  option_row->addStretch();
  column->addLayout(option_row);
  column->addStretch();
  const auto buttons = song_dialog_parts::AddButtonRow(column, body, kButtonRow);
  // AddButtonRow returns just the buttons; their parent is the row widget it created.
  buttons.cancel->parentWidget()->setObjectName("widget_3");
  // Comes once the parts carry the names and properties that style rules select by.
  song_dialog_parts::ApplyStyle(this);

  connect(buttons.cancel, &QPushButton::clicked, this, &SingMethodDialog::OnCancel);
  connect(buttons.confirm, &QPushButton::clicked, this, &SingMethodDialog::OnConfirm);
  // The option starts unchecked and cannot be unchecked by the user, so this reports true once at
  // most; not touching it sends nothing.
  connect(option, &QRadioButton::toggled, this, &SingMethodDialog::CreatePatternToSaveInfo);
}

void SingMethodDialog::OnCancel() {
  // Emitted before reject(), so a directly connected receiver has the answer by the time exec()
  // returns.
  emit SaveInfo(false);
  reject();
}

void SingMethodDialog::OnConfirm() {
  emit SaveInfo(true);
  accept();
}

}  // namespace cantiva
