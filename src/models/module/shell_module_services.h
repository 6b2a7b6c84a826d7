#pragma once

#include <QObject>

// The buses of the top tool bar and the chat dock, outside the program's namespace.

// Dock visibility forwarded by the editor window to the top tool bar.
class TopBarModuleService : public QObject {
  Q_OBJECT

 public:
  static TopBarModuleService* instance();

 signals:
  void SingerDockShowOrHide(bool show);
  void ChatDockShowOrHide(bool show);
  void MaterialDockShowOrHide(bool show);
};

class ChatModuleService : public QObject {
  Q_OBJECT

 public:
  static ChatModuleService* instance();

 signals:
  void SnInsertFirstShowChatMessage();
};
