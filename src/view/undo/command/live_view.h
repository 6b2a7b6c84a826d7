#pragma once

#include <QList>

namespace cantiva {

// A view's controller that undo commands look up when they run instead of keeping a pointer to
// it: a command can outlive the controller it was made with (the roll or the track view made
// again), and then the one made since is brought up to date. The newest controller of a kind
// that still lives is the one in use; Current() is null while there is none.
//
// User-interface thread only.
template <typename Controller>
class LiveView {
 public:
  static Controller* Current() {
    return Live().isEmpty() ? nullptr : static_cast<Controller*>(Live().last());
  }

  LiveView(const LiveView&) = delete;
  LiveView& operator=(const LiveView&) = delete;

 protected:
  LiveView() { Live().append(this); }
  ~LiveView() { Live().removeOne(this); }

 private:
  static QList<LiveView*>& Live() {
    static QList<LiveView*> live;
    return live;
  }
};

}  // namespace cantiva
