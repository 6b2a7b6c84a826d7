/*
 * Holds three float lists of equal length behind copy-on-write holders. Reads go through the const
 * Curve() and leave a list shared, while the non-const one separates it first. Reads of a range
 * are built by WindowOf into new containers, and writes of a range meet in WriteFrom, which clips
 * them to this container. Equal lengths are the rule the rest leans on, since Size() looks at the
 * first list alone.
 */
#include "works/bean/curve/curve_container.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace cantiva {

namespace {

// Values per log line when a curve is dumped.
constexpr int kDumpValuesPerLine = 480;

// `count` values of `source` from `start`, -1 where the window leaves it. A window inside
// the source is one bulk copy, with no fill beforehand.
QList<float> WindowOf(const QList<float>& source, int start, int count) {
  // The sum is taken in 64 bits so that a start and count near the int limit cannot overflow.
  const int64_t end = int64_t{start} + count;
  if (start >= 0 && end <= source.size()) {
    return QList<float>(source.constData() + start, source.constData() + end);
  }
  QList<float> window(count, -1.0f);
  // For 10 values, start -2 and count 5 give end 3, first 0 and last 3: v0 to v2 land at index 2,
  // after two -1 values. A window wholly outside has first >= last and stays all -1.
  const int64_t first = std::max<int64_t>(start, 0);
  const int64_t last = std::min<int64_t>(end, source.size());
  if (first < last) {
    std::copy(source.constData() + first, source.constData() + last,
              window.data() + (first - start));
  }
  return window;
}

// A list of `count` values left unset, for a caller that writes every one: sizing a list
// the ordinary way stores each value and the list's size one value at a time.
QList<float> UnsetList(int count) {
  // The values are indeterminate until written, so reading one earlier is undefined behaviour.
  return QList<float>(QArrayDataPointer<float>(QTypedArrayData<float>::allocate(count), count));
}

}  // namespace

// QList's own copy constructor would only share the buffer by reference count; building from a
// pointer range allocates a new one at once.
CurveContainer::OwnList::OwnList(const OwnList& other)
    : values(other.values.constData(), other.values.constData() + other.values.size()) {}

template <typename MakeList>
std::array<CurveContainer::SharedList, kCurveTypeCount> CurveContainer::ListsOf(
    MakeList make_list) {
  // The entries below are written out by hand, so a changed curve count has to stop the build
  // here.
  static_assert(kCurveTypeCount == 3);
  return {SharedList(std::in_place, make_list(0)), SharedList(std::in_place, make_list(1)),
          SharedList(std::in_place, make_list(2))};
}

CurveContainer::CurveContainer(std::array<SharedList, kCurveTypeCount> curves)
    : curves_(std::move(curves)) {}

CurveContainer::CurveContainer(int count)
    : CurveContainer(ListsOf([count](int) { return QList<float>(std::max(0, count), -1.0f); })) {}

std::shared_ptr<CurveContainer> CurveContainer::MakeForOverwrite(int count) {
  return std::shared_ptr<CurveContainer>(
      new CurveContainer(ListsOf([count](int) { return UnsetList(std::max(0, count)); })));
}

// Copying the array copies the holders and not the values, which stay shared until a non-const
// Curve() call.
CurveContainer::CurveContainer(const std::shared_ptr<const CurveContainer>& other)
    : CurveContainer(other ? other->curves_ : CurveContainer(0).curves_) {}

int CurveContainer::Size() const { return static_cast<int>(Curve(0).size()); }

QList<float>& CurveContainer::Curve(int type) { return curves_[type].Write().values; }

const QList<float>& CurveContainer::Curve(int type) const { return curves_[type].Read().values; }

// `other` must not be null. WriteFrom clips to the shorter length, so a shorter `other` leaves the
// tail as it was.
void CurveContainer::Copy(const std::shared_ptr<const CurveContainer>& other) {
  WriteFrom(*other, 0);
}

std::shared_ptr<CurveContainer> CurveContainer::Copy(int start, int count) const {
  const int size = Size();
  // A count of 0 passes and gives an empty container, not null. With 10 values, start 8 and count
  // 5 give the last 2.
  if (size == 0 || start < 0 || start >= size || count < 0) return nullptr;
  return Window(start, std::min(count, size - start));
}

std::shared_ptr<CurveContainer> CurveContainer::Window(int start, int count) const {
  count = std::max(count, 0);
  return std::shared_ptr<CurveContainer>(
      new CurveContainer(ListsOf([&](int type) { return WindowOf(Curve(type), start, count); })));
}

void CurveContainer::Copy(const std::shared_ptr<const CurveContainer>& other, int start) {
  WriteFrom(*other, start);
}

int CurveContainer::Set(const std::shared_ptr<const CurveContainer>& other, int start) {
  // Size() is asked here rather than Empty(), so only an empty `other` is logged.
  if (Size() == 0) return 0;
  if (!other || other->Empty()) return 0;
  return WriteFrom(*other, start);
}

int CurveContainer::WriteFrom(const CurveContainer& other, int start) {
  const int size = Size();
  if (start < 0 || start >= size) return 0;
  // With 10 values here, 6 in `other` and start 7, 3 are written per list and the remaining 3
  // dropped.
  const int count = std::min(other.Size(), size - start);
  for (int type = 0; type < kCurveTypeCount; ++type) {
    std::copy_n(other.Curve(type).cbegin(), count, Curve(type).begin() + start);
  }
  return count;
}

bool CurveContainer::Empty() const {
  if (Size() != 0) return false;
  LOG(INFO) << "Curve container is empty";
  return true;
}

void CurveContainer::Resize(int count) {
  // Added values are 0, not the -1 that marks an unedited value.
  for (int type = 0; type < kCurveTypeCount; ++type) Curve(type).resize(std::max(0, count), 0.0f);
}

void CurveContainer::Dump() const {
  for (int type = 0; type < kCurveTypeCount; ++type) {
    const QList<float>& curve = Curve(type);
    std::ostringstream line;
    line.precision(3);
    line << "Curve ";
    // Starts true so that a curve without positive values still logs its heading.
    bool line_pending = true;
    int count = 0;
    for (float value : curve) {
      if (value <= 0) continue;
      line << value << ", ";
      line_pending = true;
      if (++count % kDumpValuesPerLine == 0) {
        LOG(INFO) << line.str();
        line.str(std::string());
        line_pending = false;
      }
    }
    // After exactly 480 values the line has just been logged, and the flag keeps an empty one from
    // following.
    if (line_pending) LOG(INFO) << line.str();
    LOG(INFO) << "Count " << count;
  }
}

}  // namespace cantiva
