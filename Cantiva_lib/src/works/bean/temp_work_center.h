#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <mutex>

namespace cantiva {

// The fixed palette of track colours ("#RRGGBB", upper case) in two groups of 15, and per
// work id a counter that picks the colour of the next new track. The counter runs through
// 0 to 29, one value per palette entry (group 0, then group 1), and wraps to 0, so
// successive new tracks differ in colour. Counters are not saved. Safe from any thread.
class TempWorkCenter {
 public:
  static TempWorkCenter* instance();

  TempWorkCenter();
  TempWorkCenter(const TempWorkCenter&) = delete;
  TempWorkCenter& operator=(const TempWorkCenter&) = delete;

  // Appends the palette to the two groups; called once by the constructor.
  void InitColor();
  // Group 1 when |group| is not 0, else group 0.
  const QList<QString>& GetColorGroup(int group) const;
  // Advances the work's counter (the first call sets it to 0) and returns its colour.
  QString GetWorkNxtColor(int work_id);
  // The colour of the work's counter, which is created with 0 when the work has none.
  QString GetWorkLatestColor(int work_id);
  // Sets the work's counter from a colour: position k of group 0 gives k, position k of
  // group 1 gives 8 + k, a colour of neither group gives 0.
  void SetWorkColor(int work_id, const QString& colour);

 private:
  QString ColorOfCounter(int counter) const;

  // The palette never changes after construction; the lock guards the counters.
  QList<QString> color_group_0_;
  QList<QString> color_group_1_;
  std::mutex mutex_;
  QMap<int, int> work_counters_;
};

}  // namespace cantiva
