#pragma once

#include <functional>

namespace cantiva {

// The one place where the home window makes the editor window it hands a work to. The shell
// installs the maker that builds the editor window and calls its InitView() and InitData();
// tests put a recorder in its place. Without a maker the hand-over makes no window and says
// so in the log. User-interface thread.
class EditorWindowFactory {
 public:
  using Maker = std::function<void()>;

  // Makes the editor window with the installed maker.
  static void Make();
  // Installs |maker| for the rest of the process; returns the one it replaces.
  static Maker Install(Maker maker);

  // Installs a maker while alive and puts the previous one back.
  class Scoped {
   public:
    explicit Scoped(Maker maker) : previous_(Install(std::move(maker))) {}
    ~Scoped() { Install(std::move(previous_)); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

   private:
    Maker previous_;
  };
};

}  // namespace cantiva
