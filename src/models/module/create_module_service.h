#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <memory>

#include "models/work/user_work_center.h"
#include "works/bean/pattern/audio_pattern.h"

namespace cantiva {

// The signal bus of the editor window.
class CreateModuleService : public QObject {
  Q_OBJECT

 public:
  static CreateModuleService* instance();

 signals:
  void SnOpenProjectByCreateService(const UserWorkCenter::WorkOpenType& type, int work_id,
                                    const QString& path);
  void SnOpenDropWorks(const QString& file_path);
  void SnMaxPianoArea();
  void SnShowOrHideSingerDock(bool show);
  void SnShowOrHideChatDock(bool show);
  void SnShowOrHideMaterialDock(bool show);
  void SnGuideNoteRect(QRect rect);
  void SnAddA2MTask(const QString& task, const std::shared_ptr<const AudioPattern>& audio_pattern);
  void SnAddWaveSplitTask(const QString& task, const QString& name);
};

// The bus of the singer library; it carries no signals yet.
class SingerModuleService : public QObject {
  Q_OBJECT

 public:
  static SingerModuleService* instance();
};

// Declared for the work list and the material library; nothing creates them.
class WorkListModuleService : public QObject {
  Q_OBJECT

 public:
  static WorkListModuleService* instance();
};

class MaterialLibModuleService : public QObject {
  Q_OBJECT

 public:
  static MaterialLibModuleService* instance();
};

}  // namespace cantiva
