#include "view/create/main_window_stand_ins.h"

#include <QDockWidget>
#include <QVBoxLayout>

#include "view/create/dock_tool_bar.h"
#include "view/piano/piano_state.h"
#include "view/piano/roll/piano_widget.h"

namespace cantiva::stand_in {

namespace {

// A page named |name| whose single child fills it.
QWidget* Page(QWidget* parent, const char* name) {
  auto* page = new QWidget(parent);
  page->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  return page;
}

}  // namespace

PianoAreaParts MakePianoArea(QDockWidget* dock) {
  QWidget* page = Page(dock, "PianoArea");
  auto* state = new PianoState(page);
  page->layout()->addWidget(new PianoWidget(state, page));
  auto* bar = new DockToolBar(dock);
  bar->SetDockWidget(dock);
  return {page, bar};
}

QWidget* MakeEmpty(QWidget* parent, const char* name) {
  auto* widget = new QWidget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace cantiva::stand_in
