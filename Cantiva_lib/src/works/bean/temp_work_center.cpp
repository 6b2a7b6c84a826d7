/*
 * Deals out track colours from a fixed palette, with a separate position for each work. A work's
 * stored counter is turned into a colour by ColorOfCounter, which takes no lock itself and is
 * called with the mutex held. The palette is filled during construction and only read afterwards,
 * so looking colours up needs no lock.
 */
#include "works/bean/temp_work_center.h"

#include "util/single_instance.h"

namespace cantiva {

namespace {

// Counter offset that SetWorkColor records for a colour of group 1.
constexpr int kGroup1CounterOffset = 8;

}  // namespace

TempWorkCenter* TempWorkCenter::instance() { return SingleInstance<TempWorkCenter>::Get(); }

TempWorkCenter::TempWorkCenter() { InitColor(); }

// Because this appends, a second call would double both groups and shift the counters of group 1.
void TempWorkCenter::InitColor() {
  color_group_0_.append({"#8E9CB6", "#FEC37D", "#F77E66", "#F4BAAF", "#B1BEB9", "#C5BDB2",
                         "#CECB88", "#6B8175", "#CFC6A8", "#B2B2A8", "#EFF0EA", "#818C98",
                         "#4E6E62", "#CEA48D", "#FF4DD2"});
  color_group_1_.append({"#CA7E35", "#DFB63A", "#E6FF47", "#F7FFA0", "#A8FFA0", "#67EE45",
                         "#007DC0", "#50B9FA", "#4FE1D0", "#99BCFF", "#BC87FF", "#886CE4",
                         "#FF94A6", "#00FF9F", "#FF4DD2"});
}

const QList<QString>& TempWorkCenter::GetColorGroup(int group) const {
  return group != 0 ? color_group_1_ : color_group_0_;
}

// Counters 0 to 14 name group 0 in order, 15 to 29 group 1; neighbouring counters (29 and
// 0 included) name different colours.
QString TempWorkCenter::ColorOfCounter(int counter) const {
  // Counter 17, for example, is past the 15 colours of group 0 and gives position 2 of group 1,
  // "#E6FF47".
  const int in_group_0 = static_cast<int>(color_group_0_.size());
  return counter < in_group_0 ? color_group_0_.at(counter)
                              : color_group_1_.at(counter - in_group_0);
}

QString TempWorkCenter::GetWorkNxtColor(int work_id) {
  std::lock_guard lock(mutex_);
  const int last = 2 * static_cast<int>(color_group_0_.size()) - 1;
  const auto found = work_counters_.find(work_id);
  if (found == work_counters_.end()) {
    work_counters_.insert(work_id, 0);
    return ColorOfCounter(0);
  }
  *found = *found == last ? 0 : *found + 1;
  return ColorOfCounter(*found);
}

QString TempWorkCenter::GetWorkLatestColor(int work_id) {
  std::lock_guard lock(mutex_);
  auto found = work_counters_.find(work_id);
  // This entry counts as the first colour, so a following GetWorkNxtColor moves on to counter 1.
  if (found == work_counters_.end()) found = work_counters_.insert(work_id, 0);
  return ColorOfCounter(*found);
}

void TempWorkCenter::SetWorkColor(int work_id, const QString& colour) {
  // Group 0 is searched first, so "#FF4DD2", which ends both groups, gives 14. The match is
  // case-sensitive.
  int counter = static_cast<int>(color_group_0_.indexOf(colour));
  if (counter < 0) {
    const auto in_group_1 = color_group_1_.indexOf(colour);
    counter = in_group_1 < 0 ? 0 : kGroup1CounterOffset + static_cast<int>(in_group_1);
  }
  std::lock_guard lock(mutex_);
  work_counters_[work_id] = counter;
}

}  // namespace cantiva
