#pragma once

#include <QList>
#include <algorithm>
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

// One node of a curve's node list: a song tick and its value (negative: the stretch from
// here to the next node stays unedited).
struct CurveNode {
  int32_t pos_ = 0;
  float value_ = 0.0f;

  int32_t pos() const { return pos_; }
  float value() const { return value_; }
};

// Writes |nodes| (anything with size() and nodes[i].pos() / .value()) into the per-tick
// curve |values| of a pattern starting at song tick |real_pos|, as
// ProjectFileManager::ApplyLineParamNodes describes.
template <typename Nodes>
void WriteCurveNodes(const Nodes& nodes, int64_t real_pos, QList<float>& values) {
  if (nodes.size() == 0) return;
  const auto& first = nodes[0];
  const auto& last = nodes[nodes.size() - 1];
  // Only the ticks from the first node to the last one can change.
  const qsizetype begin = std::clamp<int64_t>(first.pos() - real_pos, 0, values.size());
  const qsizetype end = std::clamp<int64_t>(int64_t{last.pos()} - real_pos + 1, 0, values.size());
  float* curve = values.data();
  // Only moves forward: the nodes are taken to be in tick order, as the writer leaves them.
  qsizetype cursor = 0;
  const auto count = static_cast<qsizetype>(nodes.size());
  for (qsizetype i = begin; i < end; ++i) {
    const int64_t tick = real_pos + i;
    if (tick == first.pos()) {
      if (first.value() >= 0.0f) curve[i] = first.value();
      continue;
    }
    if (tick == last.pos()) {
      if (last.value() >= 0.0f) curve[i] = last.value();
      continue;
    }
    while (cursor < count && nodes[cursor].pos() < tick) ++cursor;
    if (cursor == count) continue;
    // tick is past the first node, so the cursor has left it and a previous node exists,
    // lying before tick; the interpolation never divides by zero.
    const auto& next = nodes[cursor];
    const auto& previous = nodes[cursor - 1];
    if (next.pos() == tick) {
      // A node of its own: the first of a run after an end node, or the next tick of a run.
      // Its value is taken as it is; interpolating towards it would give the same value but
      // for rounding, and saving and opening must not change a curve.
      if (next.value() >= 0.0f) curve[i] = next.value();
      continue;
    }
    if (previous.value() >= 0.0f && next.value() >= 0.0f) {
      const float covered = static_cast<float>(tick - previous.pos());
      const float span = static_cast<float>(int64_t{next.pos()} - previous.pos());
      curve[i] = (next.value() - previous.value()) * (covered / span) + previous.value();
    }
  }
}

// The node list of ForEachCurveNode as messages appended to |nodes|.
void AppendCurveNodes(const QList<float>& curve, int real_pos, CurveType type,
                      google::protobuf::RepeatedPtrField<proto::LineParamNode>* nodes);

}  // namespace cantiva
