#pragma once

#include <QList>
#include <array>
#include <memory>

#include "works/bean/curve/curve_type.h"

namespace cantiva {

// Three equally long lists of floats (pitch, power, volume), one value per tick of the
// owning pattern (or per frame for copies made for synthesis). -1 marks a value the user
// has not edited. Every operation that changes a length changes all three lists alike;
// values are stored as given, never validated.
//
// A copy holds values of its own from the start, so a worker may read a copy taken on the
// user-interface thread while the user edits the original.
class CurveContainer {
 public:
  // Three lists of `count` values, every value -1.
  explicit CurveContainer(int count);
  // Three lists of `count` values for a caller that overwrites every value: their values are
  // unset until then.
  static std::shared_ptr<CurveContainer> MakeForOverwrite(int count);
  // A deep copy of `other` (an empty container when `other` is null).
  explicit CurveContainer(const std::shared_ptr<CurveContainer>& other);

  // Length of the lists.
  int Size() const;
  // The list of curve `type` (0 to 2), writable by index; callers do not change its
  // length through it.
  QList<float>& Curve(int type);
  const QList<float>& Curve(int type) const;

  // Writes the first Size() values of each of `other`'s lists over this container's;
  // `other` must be at least as long.
  void Copy(const std::shared_ptr<CurveContainer>& other);
  // A new container holding the values start .. start + count - 1 (count clipped at the
  // end); null when this container is empty or `start` lies outside it.
  std::shared_ptr<CurveContainer> Copy(int start, int count) const;
  // A new container of `count` values per list from `start` (count below 0 counts as 0),
  // -1 wherever the window lies outside this container.
  std::shared_ptr<CurveContainer> Window(int start, int count) const;
  // Writes all of `other`'s values from `start`, clipped at this container's end.
  void Copy(const std::shared_ptr<CurveContainer>& other, int start);
  // Writes `other` from `start`, clipped at this container's end; returns the number of
  // values written per list.
  int Set(const std::shared_ptr<CurveContainer>& other, int start);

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

  std::array<QList<float>, kCurveTypeCount> curves_;
};

}  // namespace cantiva
