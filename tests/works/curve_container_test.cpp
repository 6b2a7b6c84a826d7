/*
 * Checks the container that holds a pattern's three curves as float lists of equal length, where
 * -1 marks a value that was not edited. Most tests fill a source with numbers that tell both curve
 * and index, pass it through a copy, window, write or resize, and compare the resulting lists.
 * Particular care goes to ranges that run over an end and to copies, which share their lists until
 * one side writes. The logging tests read the captured log instead of the lists.
 */
#include "works/bean/curve/curve_container.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

#include "log_capture.h"

namespace cantiva {
namespace {

// Value i of curve t is t * 100 + i, so 102 can come from nowhere but index 2 of curve 1. A mix-up
// of curves or an offset that is off by one shows up in the numbers.
std::shared_ptr<CurveContainer> Numbered(int count) {
  auto curves = std::make_shared<CurveContainer>(count);
  for (int type = 0; type < kCurveTypeCount; ++type) {
    for (int i = 0; i < count; ++i) curves->Curve(type)[i] = static_cast<float>(type * 100 + i);
  }
  return curves;
}

// A new container is filled with -1 and not with 0, since 0 is a value that a curve can hold.
TEST(CurveContainerTest, NewContainerHoldsThreeUneditedLists) {
  CurveContainer curves(5);
  EXPECT_EQ(curves.Size(), 5);
  for (int type = 0; type < kCurveTypeCount; ++type) {
    EXPECT_EQ(curves.Curve(type), QList<float>(5, -1.0f));
  }
}

TEST(CurveContainerTest, CopyOfRangeClipsAtTheEnd) {
  // Ten values are asked for from index 2, but five values leave just indices 2, 3 and 4.
  const auto copy = Numbered(5)->Copy(2, 10);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Size(), 3);
  EXPECT_EQ(copy->Curve(1), (QList<float>{102, 103, 104}));
}

// Copying a range gives a null pointer when there is nothing to take: an empty source, a start
// equal to the size, or a negative start. Callers have to check the result, unlike with Window.
TEST(CurveContainerTest, CopyOfRangeIsNullWhenEmptyOrOutside) {
  const CurveContainer empty(0);
  EXPECT_FALSE(empty.Copy(0, 3));
  EXPECT_FALSE(Numbered(5)->Copy(5, 1));
  EXPECT_FALSE(Numbered(5)->Copy(-1, 1));
}

// Window returns a container of exactly the asked length and fills the places outside the source
// with -1. From start -2 with count 4, places 0 and 1 lie before the source and places 2 and 3
// take its values 0 and 1. A count of zero or less gives an empty container, not null.
TEST(CurveContainerTest, WindowPadsWithUneditedValuesOutsideTheContainer) {
  struct Case {
    int start;
    int count;
    QList<float> expected;  // of the second curve
  };
  const Case cases[] = {
      {1, 3, {101, 102, 103}},
      {0, 5, {100, 101, 102, 103, 104}},
      {3, 4, {103, 104, -1, -1}},
      {-2, 4, {-1, -1, 100, 101}},
      {-1, 7, {-1, 100, 101, 102, 103, 104, -1}},
      {6, 2, {-1, -1}},
      {-5, 2, {-1, -1}},
      {2, 0, {}},
      {2, -3, {}},
  };
  const auto source = Numbered(5);
  for (const Case& c : cases) {
    const auto window = source->Window(c.start, c.count);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Size(), c.expected.size()) << c.start << " " << c.count;
    EXPECT_EQ(window->Curve(1), c.expected) << c.start << " " << c.count;
    // The other curves are cut to the same length, so the lists stay equally long.
    EXPECT_EQ(window->Curve(2).size(), c.expected.size());
  }
  EXPECT_EQ(source->Window(0, 2)->Curve(2), (QList<float>{200, 201}));
}

// Just the lengths are checked, not the values, because a container made for overwriting is meant
// to be filled by its caller. A negative length counts as zero.
TEST(CurveContainerTest, ContainerForOverwriteHasThreeListsOfTheLength) {
  const auto curves = CurveContainer::MakeForOverwrite(4);
  EXPECT_EQ(curves->Size(), 4);
  for (int type = 0; type < kCurveTypeCount; ++type) EXPECT_EQ(curves->Curve(type).size(), 4);
  EXPECT_EQ(CurveContainer::MakeForOverwrite(-1)->Size(), 0);
}

// Set writes from the start index up to the end of the target and returns how many values fitted
// in each list. A target of 9 with start 7 has room for 2 of the 10 source values, while start 9
// leaves room for none.
TEST(CurveContainerTest, SetClipsAtTheEndAndReportsTheCount) {
  struct Case {
    int target_size;
    int source_size;
    int start;
    int written;
  };
  for (const Case& c : {Case{9, 10, 7, 2}, Case{9, 10, 9, 0}, Case{9, 3, 1, 3}, Case{0, 3, 0, 0}}) {
    CurveContainer target(c.target_size);
    EXPECT_EQ(target.Set(Numbered(c.source_size), c.start), c.written) << c.start;
    // With nothing written the start can lie at the end of the list, where reading the value would
    // be out of range.
    if (c.written > 0) {
      EXPECT_EQ(target.Curve(2)[c.start], 200.0f);
    }
  }
}

// Both calls write nothing, but just the empty source is worth a log line. An empty target is
// passed over without that message.
TEST(CurveContainerTest, SetLogsOnlyAnEmptySource) {
  test::LogCapture into_empty;
  CurveContainer(0).Set(Numbered(3), 0);
  EXPECT_FALSE(into_empty.Contains(google::GLOG_INFO, "Curve container is empty"));

  test::LogCapture from_empty;
  CurveContainer target(4);
  EXPECT_EQ(target.Set(std::make_shared<CurveContainer>(0), 0), 0);
  EXPECT_TRUE(from_empty.Contains(google::GLOG_INFO, "Curve container is empty"));
}

// Growing through Resize adds zeros, not the -1 of unedited values, so a caller that wants
// unedited padding has to write it itself.
TEST(CurveContainerTest, ResizePadsWithZeroAndCuts) {
  auto curves = Numbered(5);
  curves->Resize(8);
  EXPECT_EQ(curves->Curve(0), (QList<float>{0, 1, 2, 3, 4, 0, 0, 0}));
  curves->Resize(3);
  EXPECT_EQ(curves->Curve(0), (QList<float>{0, 1, 2}));
  EXPECT_EQ(curves->Curve(2).size(), 3);
}

// A copy is read on worker threads while the original is edited: it never shares storage.
// The address of each list's values as a reader sees them.
std::array<const float*, kCurveTypeCount> ValuesOf(const CurveContainer& curves) {
  // The const access matters: a non-const one could make a shared QList copy its values, and the
  // addresses would change through the mere act of looking.
  std::array<const float*, kCurveTypeCount> values{};
  for (int type = 0; type < kCurveTypeCount; ++type) values[type] = curves.Curve(type).constData();
  return values;
}

// Compares the addresses of the values to see which lists are shared. Sharing is per list: writing
// curve 1 of the copy gives that curve its own storage, while curves 0 and 2 still point to the
// source's.
TEST(CurveContainerTest, ACopySharesEachListUntilThatListIsWritten) {
  const auto source = Numbered(4);
  const auto before = ValuesOf(*source);
  CurveContainer copy(source);
  // Reading either side leaves the lists shared.
  EXPECT_EQ(ValuesOf(std::as_const(copy)), before);
  EXPECT_EQ(std::as_const(copy).Curve(1), std::as_const(*source).Curve(1));

  // Non-const access detaches the shared list before the value is written, so the source keeps its
  // 100 at this index.
  copy.Curve(1)[0] = 42;
  const auto after = ValuesOf(std::as_const(copy));
  EXPECT_NE(after[1], before[1]);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(ValuesOf(*source), before);
  EXPECT_EQ(std::as_const(*source).Curve(1)[0], 100);
  EXPECT_EQ(std::as_const(copy).Curve(1), (QList<float>{42, 101, 102, 103}));
  // A list no longer shared is written in place.
  copy.Curve(1)[1] = 43;
  EXPECT_EQ(std::as_const(copy).Curve(1).constData(), after[1]);

  // Building from a null pointer is allowed and gives an empty container.
  EXPECT_EQ(CurveContainer(std::shared_ptr<CurveContainer>()).Size(), 0);
}

// Runs each kind of write twice, once on the copy and once on the original, and compares the side
// that was not written with a fresh set of numbers. A new method that writes to the lists belongs
// in this table.
TEST(CurveContainerTest, EveryWriteLeavesTheOtherSideOfACopyAsItWas) {
  struct Case {
    const char* name;
    std::function<void(CurveContainer&)> write;
  };
  const Case cases[] = {
      {"index", [](CurveContainer& c) { c.Curve(1)[2] = 42; }},
      {"fill", [](CurveContainer& c) { c.Curve(2).fill(7); }},
      {"copy", [](CurveContainer& c) { c.Copy(std::make_shared<CurveContainer>(4)); }},
      {"copy from", [](CurveContainer& c) { c.Copy(std::make_shared<CurveContainer>(1), 3); }},
      {"set", [](CurveContainer& c) { c.Set(std::make_shared<CurveContainer>(2), 1); }},
      {"resize", [](CurveContainer& c) { c.Resize(2); }},
  };
  const auto untouched = Numbered(4);
  for (const Case& c : cases) {
    const auto source = Numbered(4);
    CurveContainer copy(source);
    c.write(copy);
    for (int type = 0; type < kCurveTypeCount; ++type) {
      EXPECT_EQ(source->Curve(type), untouched->Curve(type)) << c.name;
    }
    // The other direction: the original is written and the copy must keep the old values.
    const auto original = Numbered(4);
    CurveContainer other(original);
    c.write(*original);
    for (int type = 0; type < kCurveTypeCount; ++type) {
      EXPECT_EQ(other.Curve(type), untouched->Curve(type)) << c.name;
    }
  }
}

// Copying into an existing container keeps the target's length. Values beyond it are dropped, and
// places the source does not reach keep what they had: one value copied to index 1 turns {100,
// 101} into {100, 100}.
TEST(CurveContainerTest, CopyWritesOverThisLength) {
  CurveContainer target(2);
  target.Copy(Numbered(4));
  EXPECT_EQ(target.Curve(1), (QList<float>{100, 101}));
  target.Copy(Numbered(1), 1);
  EXPECT_EQ(target.Curve(1), (QList<float>{100, 100}));
  // A source that runs past the end is cut there.
  target.Copy(Numbered(4), 1);
  // Index 0 still holds 200 from the first copy, and index 1 now has the source's first value,
  // also 200.
  EXPECT_EQ(target.Curve(2), (QList<float>{200, 200}));
  EXPECT_EQ(target.Size(), 2);
}

// A curve of 1000 values is logged in three lines of 480, 480 and 40 values.
TEST(CurveContainerTest, DumpLogs480ValuesPerLine) {
  CurveContainer curves(1000);
  curves.Curve(0).fill(1.5f);
  test::LogCapture log;
  curves.Dump();
  std::vector<std::string> pitch_lines;
  for (const auto& record : log.records()) {
    // The lines before the first "Count" header belong to the first curve. What follows is about
    // the next one.
    if (record.text.rfind("Count ", 0) == 0) break;
    pitch_lines.push_back(record.text);
  }
  ASSERT_EQ(pitch_lines.size(), 3u);
  EXPECT_EQ(pitch_lines[0].rfind("Curve 1.5, 1.5, ", 0), 0u);
  // Each value is followed by ", ", the last one of a line too, so the number of separators equals
  // the number of values.
  auto count_values = [](const std::string& line) {
    size_t n = 0;
    for (size_t at = line.find(", "); at != std::string::npos; at = line.find(", ", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count_values(pitch_lines[0]), 480u);
  EXPECT_EQ(count_values(pitch_lines[1]), 480u);
  EXPECT_EQ(count_values(pitch_lines[2]), 40u);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Count 1000"));
  // The unedited power curve logs its header alone.
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Count 0"));
}

}  // namespace
}  // namespace cantiva
