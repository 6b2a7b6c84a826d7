/*
 * Opens a window-modal editor filled with the open pattern's lyrics and, on confirmation, cuts the
 * text into tokens and spreads them from the same first note.
 */
#include "view/piano/roll/lyric_dialog.h"

#include <QCoreApplication>

#include "view/common/toast/cv_toast.h"
#include "view/dialog/edit/op_edit_dialog.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/piano_state.h"

namespace cantiva {

void OpenLyricDialog(PianoState* state, const QString& title, int first) {
  if (!state->HasPattern()) return;
  auto* dialog = new OpEditDialog(state->widget());
  // open() returns at once, so the dialog outlives this call and deletes itself when it closes.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setTitle(title);
  dialog->setHint(QCoreApplication::translate("PianoState", "注：“-”表示延音"));
  dialog->setContent(state->pattern()->GetLyrics(first, true));
  // With the state as context object, Qt drops this connection if the state is destroyed before
  // the dialog.
  QObject::connect(
      dialog, &OpEditDialog::ConfirmContent, state, [state, first](const QString& text) {
        if (text.isEmpty()) {
          CvToast::instance()->showTips(ToastMsg::TOAST_ERROR,
                                        QCoreApplication::translate("PianoState", "输入为空"));
          return;
        }
        const QList<QString> tokens = EditWordManager::HandleRawText(text);
        if (!tokens.isEmpty()) EditWordManager::RefreshAllLyrics(state, first, tokens);
      });
  dialog->setWindowModality(Qt::WindowModal);
  dialog->open();
}

}  // namespace cantiva
