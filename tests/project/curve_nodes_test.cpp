/*
 * Checks the writers that spread nodes, each a tick and a value, over a curve in which index i
 * stands for tick real_pos + i. Short curves worked out by hand fix the rules; then a plain
 * tick-by-tick writer kept here runs over awkward node lists, and the results are compared bit for
 * bit. A negative node value is a break: it is not written, and nothing is interpolated to or from
 * it.
 */
#include "works/project/curve_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace cantiva {
namespace {

struct Case {
  const char* name;
  std::vector<CurveNode> nodes;
  int64_t real_pos;
  QList<float> expected;  // the curve written over one of zeros of the same length
};

// Hand-worked curves: runs interpolated between valid nodes, a negative node breaking a run,
// the last node out of order, a pattern starting between two nodes, and nodes beyond it.
TEST(CurveNodesTest, WritesEachTickFromTheNodesAroundIt) {
  // In "BrokenRun" the node at 12 is negative, so 12 and its neighbours 11 and 13 keep their
  // zeros. In "LastNodeOutOfOrder" the last node's tick, 4, ends the writing: ticks 1 to 3 lie on
  // the line from 0 to 8 (1.5, 2.0, 2.5), and tick 4 takes the last node's 9.0 instead of the
  // line's 3.0. In "PatternBetweenNodes" index 0 is tick 100, halfway from 98 to 102, hence 2.0.
  const QList<Case> cases = {
      {"OneRun", {{10, 1.0f}, {14, 3.0f}}, 10, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 0.0f}},
      {"BrokenRun",
       {{10, 1.0f}, {12, -1.0f}, {14, 2.0f}, {16, 4.0f}},
       10,
       {1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 3.0f, 4.0f, 0.0f}},
      {"LastNodeOutOfOrder",
       {{0, 1.0f}, {8, 5.0f}, {4, 9.0f}},
       0,
       {1.0f, 1.5f, 2.0f, 2.5f, 9.0f, 0.0f}},
      {"PatternBetweenNodes", {{98, 1.0f}, {102, 3.0f}}, 100, {2.0f, 2.5f, 3.0f, 0.0f}},
      {"NodesPastThePattern", {{0, 2.0f}, {10, 12.0f}}, 0, {2.0f, 3.0f, 4.0f}},
      {"ThirdsRoundAsTheyFall", {{0, 0.0f}, {3, 1.0f}}, 0, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    QList<float> curve(c.expected.size(), 0.0f);
    WriteCurveNodes(c.nodes, c.real_pos, curve);
    EXPECT_EQ(curve, c.expected) << c.name;
  }
}

// The tick-by-tick writer the run-by-run one replaced, kept as the reference it must match
// bit for bit.
void ReferenceWriteCurveNodes(const std::vector<CurveNode>& nodes, int64_t real_pos,
                              QList<float>& values) {
  if (nodes.empty()) return;
  const CurveNode& first = nodes.front();
  const CurveNode& last = nodes.back();
  // Clamping keeps the range inside the curve: nodes from -50 to 500 over 100 values give 0 to
  // 100. Nodes that all lie before the pattern give an empty range, as with a last node at 10 and
  // real_pos 20, where -9 becomes 0.
  const qsizetype begin = std::clamp<int64_t>(first.pos() - real_pos, 0, values.size());
  const qsizetype end = std::clamp<int64_t>(int64_t{last.pos()} - real_pos + 1, 0, values.size());
  // Only moves forward, as the ticks rise. With nodes at 9 of values 2, 5 and -1, tick 9 stops at
  // the first and takes 2; tick 10 passes all three, so -1 is the previous node and the ticks up
  // to the next node stay as they were.
  qsizetype cursor = 0;
  const auto count = static_cast<qsizetype>(nodes.size());
  for (qsizetype i = begin; i < end; ++i) {
    const int64_t tick = real_pos + i;
    // Tested before the last node, so the first one wins when both lie on the same tick.
    if (tick == first.pos()) {
      if (first.value() >= 0.0f) values[i] = first.value();
      continue;
    }
    if (tick == last.pos()) {
      if (last.value() >= 0.0f) values[i] = last.value();
      continue;
    }
    while (cursor < count && nodes[cursor].pos() < tick) ++cursor;
    if (cursor == count) continue;
    const CurveNode& next = nodes[cursor];
    // Never reads before the list: a tick in the range other than the first node's lies after it,
    // so the cursor has moved past index 0.
    const CurveNode& previous = nodes[cursor - 1];
    if (next.pos() == tick) {
      if (next.value() >= 0.0f) values[i] = next.value();
      continue;
    }
    if (previous.value() >= 0.0f && next.value() >= 0.0f) {
      const float covered = static_cast<float>(tick - previous.pos());
      // Subtracted in 64 bits, since the distance between two int32 ticks can exceed int32.
      const float span = static_cast<float>(int64_t{next.pos()} - previous.pos());
      // The order of operations is part of the reference: multiplying before dividing could round
      // differently and change the last bit.
      values[i] = (next.value() - previous.value()) * (covered / span) + previous.value();
    }
  }
}

// Bit for bit: equal floats of different bits, or NaNs, would slip through ==.
void ExpectSameBits(const QList<float>& written, const QList<float>& expected, const char* name) {
  // ASSERT ends the helper on a size mismatch, so the loop cannot read past the shorter list.
  ASSERT_EQ(written.size(), expected.size()) << name;
  for (qsizetype i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::bit_cast<uint32_t>(written[i]), std::bit_cast<uint32_t>(expected[i]))
        << name << " at " << i << ": " << written[i] << " against " << expected[i];
  }
}

struct ReferenceCase {
  const char* name;
  std::vector<CurveNode> nodes;
  int64_t real_pos;
  qsizetype length;
};

// Node lists over curves pre-filled with a marker, so every tick left alone shows too.
TEST(CurveNodesTest, WritesTheCurveTheTickByTickWriterWrote) {
  constexpr int32_t kFar = std::numeric_limits<int32_t>::max();
  constexpr int32_t kFarBack = std::numeric_limits<int32_t>::min();
  // The last cases strain the arithmetic. A span from the lowest to the highest int32 needs 64-bit
  // differences. A pattern of 151 ticks from kFar - 150 ends exactly on kFar, where an int32 end
  // of kFar + 1 would overflow. Counts near 1 << 25 are beyond 1 << 24, up to which a float holds
  // every integer, so the rounding has to match as well.
  const QList<ReferenceCase> cases = {
      {"LongRunsAndOddLengths", {{0, 0.1f}, {37, 7.3f}, {38, 7.4f}, {100, 0.2f}}, 0, 101},
      {"EndNodesBreakingRuns",
       {{3, 50.0f}, {20, 52.0f}, {21, -1.0f}, {40, 49.5f}, {59, 48.0f}, {60, -1.0f}},
       0,
       64},
      {"EveryTickANode", {{0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {3, 4.0f}}, 0, 4},
      {"DuplicateTicks", {{0, 1.0f}, {9, 2.0f}, {9, 5.0f}, {9, -1.0f}, {30, 3.0f}}, 0, 31},
      {"FirstAndLastOnOneTick", {{5, 1.0f}, {2, 8.0f}, {5, 3.0f}}, 0, 10},
      {"LastBeforeFirst", {{20, 1.0f}, {30, 2.0f}, {10, 3.0f}}, 0, 40},
      {"OutOfOrderInTheMiddle", {{0, 1.0f}, {40, 9.0f}, {12, 4.0f}, {25, 2.0f}, {60, 6.0f}}, 0, 61},
      {"NegativeFirstAndLast", {{0, -1.0f}, {10, 2.0f}, {20, -1.0f}}, 0, 21},
      {"ClampedAtBothEnds", {{-50, 1.0f}, {10, 2.0f}, {500, 90.0f}}, 0, 100},
      {"PatternInsideOneRun", {{100, 1.0f}, {1000, 900.0f}}, 300, 70},
      {"PatternAfterTheNodes", {{0, 1.0f}, {10, 2.0f}}, 20, 10},
      {"PatternBeforeTheNodes", {{50, 1.0f}, {60, 2.0f}}, 0, 10},
      {"SpanOfTheWholeTickRange", {{kFarBack, 0.5f}, {kFar, 1000.0f}}, 0, 300},
      {"PatternFarIntoTheSong", {{kFar - 200, 3.0f}, {kFar, 1.0f}}, kFar - 150, 151},
      {"CountsPastExactFloats", {{0, 0.0f}, {1 << 26, 64.0f}}, (1 << 25) - 17, 90},
  };
  for (const ReferenceCase& c : cases) {
    // No node carries -7 and negative values are never written, so a tick still at -7 was left
    // alone.
    QList<float> expected(c.length, -7.0f);
    ReferenceWriteCurveNodes(c.nodes, c.real_pos, expected);
    QList<float> written(c.length, -7.0f);
    WriteCurveNodes(c.nodes, c.real_pos, written);
    ExpectSameBits(written, expected, c.name);
    // Written whole over values left unset, every tick no node gives a value is unedited.
    QList<float> whole_expected(c.length, -1.0f);
    ReferenceWriteCurveNodes(c.nodes, c.real_pos, whole_expected);
    // WriteWholeCurve must set every element itself; one it missed would remain NaN and differ
    // from the expected bits.
    QList<float> whole(c.length, std::numeric_limits<float>::quiet_NaN());
    WriteWholeCurve(c.nodes, c.real_pos, whole.data(), whole.size());
    ExpectSameBits(whole, whole_expected, c.name);
  }
}

TEST(CurveNodesTest, NoNodesLeaveTheCurveAloneOrUneditedWhenWrittenWhole) {
  QList<float> curve = {4.0f, 5.0f};
  WriteCurveNodes(std::vector<CurveNode>(), 0, curve);
  EXPECT_EQ(curve, (QList<float>{4.0f, 5.0f}));
  // The same empty list now fills the curve with -1, the value for an unedited tick, instead of
  // keeping 4 and 5.
  WriteWholeCurve(std::vector<CurveNode>(), 0, curve.data(), curve.size());
  EXPECT_EQ(curve, (QList<float>{-1.0f, -1.0f}));
}

}  // namespace
}  // namespace cantiva
