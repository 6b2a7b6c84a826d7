#pragma once

#include <QList>
#include <cstdint>

#include "cantiva_model.pb.h"
#include "works/bean/curve/curve_type.h"

namespace cantiva {

namespace curve_nodes_detail {

inline bool IsEditedValue(CurveType type, float value) {
  switch (type) {
    case CurveType::kPitch:
      return value > 0.0f;
    case CurveType::kPower:
      return value >= 0.0f && value <= 1.0f;
    case CurveType::kVolume:
      return value > -1.0f;
  }
  return false;
}

// Whether the value before an unedited tick closes a run there.
inline bool EndsRun(CurveType type, float previous) {
  switch (type) {
    case CurveType::kPitch:
      return previous > 0.0f;
    case CurveType::kPower:
      return previous >= 0.0f;
    case CurveType::kVolume:
      return previous > -1.0f;
  }
  return false;
}

}  // namespace curve_nodes_detail

// Calls |node(pos, value)| for each node of the file's node list of one per-tick curve of a
// singing pattern starting at song tick |real_pos|, in order: a node for every edited tick
// and a single -1 node just after each edited run. What counts as edited depends on the
// curve (pitch above 0, power within 0..1, volume above -1).
template <typename NodeFn>
void ForEachCurveNode(const QList<float>& curve, int real_pos, CurveType type, NodeFn&& node) {
  using curve_nodes_detail::EndsRun;
  using curve_nodes_detail::IsEditedValue;
  const float* values = curve.constData();
  for (qsizetype i = 0; i < curve.size(); ++i) {
    const float value = values[i];
    const auto tick = static_cast<int32_t>(int64_t{real_pos} + i);
    if (IsEditedValue(type, value)) node(tick, value);
    if (i > 0 && value < 0.0f && EndsRun(type, values[i - 1])) node(tick, -1.0f);
  }
}

// The node list of ForEachCurveNode as messages appended to |nodes|.
void AppendCurveNodes(const QList<float>& curve, int real_pos, CurveType type,
                      google::protobuf::RepeatedPtrField<proto::LineParamNode>* nodes);

}  // namespace cantiva
