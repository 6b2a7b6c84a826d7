/*
 * Shows one track as a row with check box, name and count, and passes each toggle straight to the
 * shared track object, so the choice outlives the row.
 */
#include "view/dialog/midi/item_import_midi.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include "view/dialog/midi/import_midi_columns.h"

namespace cantiva {

ItemImportMidi::ItemImportMidi(std::shared_ptr<SimpleMidiTrack> track, QWidget* parent)
    : QWidget(parent), track_(std::move(track)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(import_midi_columns::kRowMargin, 0, 0, 0);
  row->setSpacing(0);
  auto* box = new QCheckBox(this);
  box->setObjectName("check_box");
  // Runs before the connection below, so the initial tick does not reach the track through
  // check().
  box->setChecked(true);
  box->setFixedWidth(import_midi_columns::kCheckWidth);
  auto* name = new QLabel(track_->getTrackName(), this);
  name->setObjectName("name_label");
  // Shows a name with markup characters, such as "<b>", literally.
  name->setTextFormat(Qt::PlainText);
  name->setFixedWidth(import_midi_columns::kNameWidth);
  auto* count = new QLabel(track_->getTrackCount(), this);
  count->setObjectName("count_label");
  row->addWidget(box);
  row->addWidget(name);
  row->addWidget(count, 1);
  connect(box, &QCheckBox::toggled, this, &ItemImportMidi::check);
}

void ItemImportMidi::check(bool checked) { track_->setIsCheck(checked); }

}  // namespace cantiva
