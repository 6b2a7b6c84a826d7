#pragma once

#include <QString>

#include "view/common/menu/picker_menu.h"

namespace cantiva {

// Snap division of the piano roll; the current one is that of the current work.
class MenuSetAdsorb : public PickerMenu {
  Q_OBJECT

 public:
  explicit MenuSetAdsorb(QWidget* parent = nullptr);
  void AddMenuAction();

 signals:
  void SelectAdsorb(const QString& entry);
};

// Time signature; "自定义" asks for a custom one and is ticked when no listed one matches.
class MenuSetBeat : public PickerMenu {
  Q_OBJECT

 public:
  static const char kCustomEntry[];

  // An empty |current| stands for the current work's first time signature.
  explicit MenuSetBeat(QWidget* parent = nullptr, QString current = QString());
  void AddMenuAction();
  void setBeatStr(const QString& current) { current_ = current; }

 signals:
  void SelectBeat(const QString& entry);
  void StartCustom();

 private:
  QString current_;
};

// Reverb preset, by its index among the shared preset names.
class MenuSetReverb : public PickerMenu {
  Q_OBJECT

 public:
  MenuSetReverb(int currentIndex, QWidget* parent = nullptr);
  void AddMenuAction();

 signals:
  void SelectReverbType(int index);

 private:
  int current_index_;
};

// Naming of the key strip (note names or scale degrees), kept in the settings.
class MenuSetRoll : public PickerMenu {
  Q_OBJECT

 public:
  explicit MenuSetRoll(QWidget* parent = nullptr);
  void AddMenuAction();

 signals:
  void SetRollType(int index);
};

// Key of the song; "-" is no key.
class MenuSetTone : public PickerMenu {
  Q_OBJECT

 public:
  // An empty |current| stands for the key of the current work's first key change.
  explicit MenuSetTone(QWidget* parent = nullptr, QString current = QString());
  void AddMenuAction();

 signals:
  void SetTone(const QString& entry);

 private:
  QString current_;
};

// Audio format of exports; an empty |current| stands for "WAV".
class MenuSetAudioFmt : public PickerMenu {
  Q_OBJECT

 public:
  explicit MenuSetAudioFmt(QWidget* parent = nullptr, QString current = QString());
  void AddMenuAction();

 signals:
  void SetAudioFmt(const QString& entry);

 private:
  QString current_;
};

}  // namespace cantiva
