#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "undo_test.h"
#include "util/scoped_instance_override.h"
#include "view/create/top_bar/top_bar_parts.h"
#include "view/create/top_bar/top_tool_bar.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {

// The bar with its toasts noted instead of shown.
class TipNotingBar : public TopToolBar {
 public:
  struct Tip {
    QString text;
    ToastMsg::TOAST_LEVEL level;
    bool operator==(const Tip&) const = default;
  };

  void showTips(const QString& text, ToastMsg::TOAST_LEVEL level) override {
    tips.append({text, level});
  }

  QList<Tip> tips;
};

// The top tool bar shown in a window of its own on the undo history's fixture (the real
// transport and song mirror, hub requests recorded), with the stand-ins of the other parts
// replaced by the test's and a singer catalogue of its own.
class TopBarTest : public UndoTest {
 protected:
  // Opens the current work and builds the bar as the editor window does.
  void MakeBar();
  // Answers the play request: the pipeline's UnBlocking.
  void Unblock() { Respond(WorkRenderingResponseEvent::UnBlocking); }
  void Deliver(WorkRenderingResponseEvent::WorkRenderingResponseEventType type,
               const std::shared_ptr<SingPattern>& pattern, uint64_t hash);
  // Clicks a button of the bar.
  void Click(QWidget* control);
  // Focuses a field, replaces its text by typing and presses Return.
  void Type(QWidget* field, const QString& text);
  const TopToolBarForm& form() const { return bar_->form(); }
  QList<TipNotingBar::Tip> tips() const { return bar_->tips; }
  int pushes() const { return stack().count(); }

  TopBarParts parts_;
  ScopedInstanceOverride<TopBarParts> scoped_parts_{&parts_};
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  std::unique_ptr<TipNotingBar> bar_;
};

}  // namespace cantiva::test
