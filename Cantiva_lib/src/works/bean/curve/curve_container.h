#pragma once

#include <QList>
#include <array>
#include <memory>
#include <utility>

#include "util/copy_on_write.h"
#include "works/bean/curve/curve_type.h"

namespace cantiva {

// Three equally long lists of floats (pitch, power, volume), one value per tick of the
// owning pattern (or per frame for copies made for synthesis). -1 marks a value the user
// has not edited. Every operation that changes a length changes all three lists alike;
// values are stored as given, never validated.
//
// Copies share each list until one side writes it: a copy of a whole song costs no value
// copies, and the first write to a shared list copies that list alone. A worker may read a
// copy taken on the user-interface thread while the user edits the original: the write copies
// first, or, when the worker has let go of the copy, is ordered after its reads.
//
// Only the non-const Curve() writes, so readers take the const overload (std::as_const on a
// writable container) to leave a shared list shared.
class CurveContainer {
 public:
  // Three lists of `count` values, every value -1.
  explicit CurveContainer(int count);
  // Three lists of `count` values for a caller that overwrites every value: their values are
  // unset until then.
  static std::shared_ptr<CurveContainer> MakeForOverwrite(int count);
  // A copy of `other`, sharing its lists (an empty container when `other` is null).
  explicit CurveContainer(const std::shared_ptr<const CurveContainer>& other);

  // Length of the lists.
  int Size() const;
  // The list of curve `type` (0 to 2), this container's own (copied first when a copy shares
  // it), writable by index and through data(); callers do not change its length through it.
  // The reference stays this container's own until the container is next copied.
  QList<float>& Curve(int type);
  const QList<float>& Curve(int type) const;

  // Writes the first Size() values of each of `other`'s lists over this container's;
  // `other` must be at least as long.
  void Copy(const std::shared_ptr<const CurveContainer>& other);
  // A new container holding the values start .. start + count - 1 (count clipped at the
  // end); null when this container is empty or `start` lies outside it.
  std::shared_ptr<CurveContainer> Copy(int start, int count) const;
  // A new container of `count` values per list from `start` (count below 0 counts as 0),
  // -1 wherever the window lies outside this container.
  std::shared_ptr<CurveContainer> Window(int start, int count) const;
  // Writes all of `other`'s values from `start`, clipped at this container's end.
  void Copy(const std::shared_ptr<const CurveContainer>& other, int start);
  // Writes `other` from `start`, clipped at this container's end; returns the number of
  // values written per list.
  int Set(const std::shared_ptr<const CurveContainer>& other, int start);

  // True when Size() is 0 (and logs that it is).
  bool Empty() const;
  // Cuts or extends every list to `count`; added values are 0.
  void Resize(int count);
  // Logs the positive values of each curve, 480 to a line, and their count.
  void Dump() const;

 private:
  // Writes `other` from `start`, clipped at this container's end; the number of values
  // written per list (0 when `start` lies outside).
  int WriteFrom(const CurveContainer& other, int start);

  // A list whose copy has values of its own, so that the shared holder copies it deeply.
  struct OwnList {
    explicit OwnList(QList<float> list) : values(std::move(list)) {}
    OwnList(const OwnList& other);
    QList<float> values;
  };
  using SharedList = CopyOnWrite<OwnList>;

  // Three lists made by `make_list()`.
  template <typename MakeList>
  static std::array<SharedList, kCurveTypeCount> ListsOf(MakeList make_list);
  explicit CurveContainer(std::array<SharedList, kCurveTypeCount> curves);

  std::array<SharedList, kCurveTypeCount> curves_;
};

}  // namespace cantiva
