/*
 * Checks the text helpers for material records against one sample record: which columns a search
 * text is compared with for a given material type, and how tempo, duration, time signature and
 * segments are written.
 */
#include "view/material/material_texts.h"

#include <gtest/gtest.h>

#include "models/network/material_data.h"

namespace cantiva::test {
namespace {

// Only the type differs between records, so a text that hits under one type and misses under
// another shows which columns that type compares.
MaterialData Record(const QString& type) {
  MaterialData record;
  record.setType(type);
  record.setTitle("Summer Night");
  record.setBpm(92.5F);
  record.setBeatX(6);
  record.setBeatY(8);
  record.setTone("C大调");
  record.setStyle("Lo-Fi");
  record.setAuthor("Beats Lab");
  record.setDuration(125);
  record.setBars(16);
  record.setSegments({7, 9});
  return record;
}

struct SearchCase {
  const char* type;
  const char* text;
  bool shown;
};

class MaterialSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(MaterialSearchTest, ComparesTheColumnsOfItsType) {
  const SearchCase& search = GetParam();
  EXPECT_EQ(material_texts::MatchesSearch(Record(search.type), search.text), search.shown)
      << search.type << " / " << search.text;
}

// "c大" finds the tone "C大调", so case is ignored. For "beat" the duration misses both as 125 and as
// 02:05. For "flow", "6" occurs in the bar count 16 as well as in 6/8, and "9" in the segments as
// well as in 92.5, so either column may give the hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaterialSearchTest,
    ::testing::Values(SearchCase{"beat", "", true}, SearchCase{"beat", "summer", true},
                      SearchCase{"beat", "92.5", true}, SearchCase{"beat", "8", true},
                      SearchCase{"beat", "c大", true}, SearchCase{"beat", "lo-fi", true},
                      SearchCase{"beat", "lab", true}, SearchCase{"beat", "125", false},
                      SearchCase{"beat", "02:05", false}, SearchCase{"beat", "16", false},
                      SearchCase{"flow", "16", true}, SearchCase{"flow", "9", true},
                      SearchCase{"flow", "night", true}, SearchCase{"flow", "lab", false},
                      SearchCase{"flow", "6", true}, SearchCase{"flow", "大调", false},
                      SearchCase{"loop", "summer", true}, SearchCase{"loop", "lab", false}));

// Durations drop the fraction: 185.7 s is 3 minutes and 5 whole seconds. Minutes run on past 59,
// so 6000 s is 100:00 with no hours.
TEST(MaterialTextsTest, NumbersAreWrittenAsTheRowsShowThem) {
  EXPECT_EQ(material_texts::TempoText(120), "120");
  EXPECT_EQ(material_texts::TempoText(92.5F), "92.5");
  EXPECT_EQ(material_texts::TempoText(100.25F), "100.25");
  EXPECT_EQ(material_texts::DurationText(185.7F), "03:05");
  EXPECT_EQ(material_texts::DurationText(6000), "100:00");
  EXPECT_EQ(material_texts::TimeSignatureText(Record("beat")), "6/8");
  EXPECT_EQ(material_texts::SegmentsText(Record("flow")), "7,9");
  EXPECT_EQ(material_texts::SegmentsText(MaterialData()), "");
}

}  // namespace
}  // namespace cantiva::test
