#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace cantiva::dialog_parts {

// What a dialog button does, which also picks its look: white on the accent colour for the
// confirming one, white on the dark grey for the others.
enum class ButtonKind { kConfirm, kOther };

// A 60 × 22 button of the common dialog look, never the default button.
QPushButton* MakeButton(const QString& text, ButtonKind kind, const char* object_name,
                        QWidget* parent);

// The panels of the frameless dialogs: the 30 px title strip with rounded top corners and
// the body with rounded bottom corners.
enum class PanelKind { kTitleStrip, kBody };
QWidget* MakePanel(PanelKind kind, const char* object_name, QWidget* parent);

// The two panels that fill a titled frameless dialog: the title strip, whose row holds the
// title label (without margins until the caller sets them), over the body.
struct TitledPanels {
  QWidget* title_strip;
  QHBoxLayout* title_row;
  QWidget* body;
};
struct PanelNames {
  const char* title_strip = "title_widget";
  const char* body = "body_widget";
};
TitledPanels MakeTitledPanels(QDialog* dialog, QLabel* title, const PanelNames& names = {});

// A white 12 px title label, centred.
QLabel* MakeTitleLabel(const QString& text, const char* object_name, QWidget* parent);

// A white 12 px message label, plain text.
QLabel* MakeTextLabel(const QString& text, const char* object_name, QWidget* parent);

// Frameless with a translucent background, so only the rounded panels are painted; deleted
// when closed; styled by the dialogs' style file.
void MakeFramelessTranslucent(QDialog* dialog);

// Applies the dialogs' style file to |dialog| and its children.
void ApplyDialogStyle(QWidget* dialog);

}  // namespace cantiva::dialog_parts
