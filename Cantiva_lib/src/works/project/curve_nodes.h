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

namespace curve_nodes_detail {

// Writes the |count| ticks of a run between two valid nodes |span| ticks apart, the first
// of them |first_covered| ticks past the earlier node. Each tick takes
// rise * (covered / span) + base, the same float operations as a tick on its own would;
// the ticks go in blocks of a fixed size, which the compiler turns into vector operations.
// A covered count lies between 1 and span - 1, so it always fits 32 unsigned bits, and
// converting it from there rounds as converting it from 64 bits does.
inline void FillInterpolatedRun(float* out, qsizetype count, uint32_t first_covered, float rise,
                                float span, float base) {
  const auto value_at = [&](qsizetype j) {
    const float covered = static_cast<float>(first_covered + static_cast<uint32_t>(j));
    return rise * (covered / span) + base;
  };
  constexpr qsizetype kBlock = 8;
  qsizetype j = 0;
  for (; j + kBlock <= count; j += kBlock) {
    for (qsizetype k = 0; k < kBlock; ++k) out[j + k] = value_at(j + k);
  }
  for (; j < count; ++j) out[j] = value_at(j);
}

}  // namespace curve_nodes_detail

namespace curve_nodes_detail {

// The value of a tick the user has not edited.
inline constexpr float kUneditedValue = -1.0f;

// WriteCurveNodes and WriteWholeCurve in one: with |kMarksUnedited|, every tick no node gives
// a value is set to kUneditedValue instead of being left alone.
template <bool kMarksUnedited, typename Nodes>
void WriteNodes(const Nodes& nodes, int64_t real_pos, float* curve, qsizetype size) {
  const auto unedited = [curve](qsizetype from, qsizetype to) {
    if constexpr (kMarksUnedited) std::fill(curve + from, curve + to, kUneditedValue);
  };
  if (nodes.size() == 0) {
    unedited(0, size);
    return;
  }
  const auto& first = nodes[0];
  const auto& last = nodes[nodes.size() - 1];
  // Only the ticks from the first node to the last one can change.
  qsizetype begin = std::clamp<int64_t>(first.pos() - real_pos, 0, size);
  qsizetype end = std::clamp<int64_t>(int64_t{last.pos()} - real_pos + 1, 0, size);
  if (begin >= end) {
    unedited(0, size);
    return;
  }
  unedited(0, begin);
  unedited(end, size);
  const auto write_node = [curve, &unedited](qsizetype i, float value) {
    if (value >= 0.0f) {
      curve[i] = value;
    } else {
      unedited(i, i + 1);
    }
  };
  // The first node can only fall on the first tick, the last node only on the last one.
  if (real_pos + begin == first.pos()) write_node(begin++, first.value());
  if (begin < end && real_pos + end - 1 == last.pos()) write_node(--end, last.value());
  // The nodes are taken to be in tick order, as the writer leaves them: the cursor, the
  // first node not before the current tick, only moves forward.
  qsizetype cursor = 0;
  const auto count = static_cast<qsizetype>(nodes.size());
  for (qsizetype i = begin; i < end;) {
    const int64_t tick = real_pos + i;
    while (cursor < count && nodes[cursor].pos() < tick) ++cursor;
    // No node lies ahead: the remaining ticks are unedited.
    if (cursor == count) {
      unedited(i, end);
      return;
    }
    // tick is past the first node, so the cursor has left it and a previous node exists,
    // lying before tick; the interpolation never divides by zero.
    const auto& next = nodes[cursor];
    const auto& previous = nodes[cursor - 1];
    // The ticks before the next node share this pair of nodes.
    const qsizetype run_end = std::min<int64_t>(end, next.pos() - real_pos);
    if (previous.value() >= 0.0f && next.value() >= 0.0f) {
      const float span = static_cast<float>(int64_t{next.pos()} - previous.pos());
      FillInterpolatedRun(curve + i, run_end - i, static_cast<uint32_t>(tick - previous.pos()),
                          next.value() - previous.value(), span, previous.value());
    } else {
      unedited(i, run_end);
    }
    if (run_end == end) return;
    // A node of its own: the first of a run after an end node, or the next tick of a run.
    // Its value is taken as it is; interpolating towards it would give the same value but
    // for rounding, and saving and opening must not change a curve.
    write_node(run_end, next.value());
    i = run_end + 1;
  }
}

}  // namespace curve_nodes_detail

// Writes |nodes| (anything with size() and nodes[i].pos() / .value()) into the per-tick
// curve |values| of a pattern starting at song tick |real_pos|, as
// ProjectFileManager::ApplyLineParamNodes describes: the first and the last node and every
// node in between take their own value when it is not negative, and the ticks between two
// consecutive nodes that both hold one are interpolated; every other tick is left alone.
template <typename Nodes>
void WriteCurveNodes(const Nodes& nodes, int64_t real_pos, QList<float>& values) {
  if (nodes.size() == 0) return;
  curve_nodes_detail::WriteNodes<false>(nodes, real_pos, values.data(), values.size());
}

// As WriteCurveNodes over a curve of unedited ticks, into the |size| values at |curve|, which
// may hold anything beforehand: every tick is written once.
template <typename Nodes>
void WriteWholeCurve(const Nodes& nodes, int64_t real_pos, float* curve, qsizetype size) {
  curve_nodes_detail::WriteNodes<true>(nodes, real_pos, curve, size);
}

// The node list of ForEachCurveNode as messages appended to |nodes|.
void AppendCurveNodes(const QList<float>& curve, int real_pos, CurveType type,
                      google::protobuf::RepeatedPtrField<proto::LineParamNode>* nodes);

}  // namespace cantiva
