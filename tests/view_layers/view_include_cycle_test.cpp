/*
 * Guards the layering of the editor's view folders and tests the graph code that does so. The
 * first test reads the real sources and fails with the offending include lines if the folders
 * include each other in a circle. The others write small source trees into a temporary directory
 * and compare the nodes, the cycle or its description with known answers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ostream>
#include <utility>
#include <vector>

#include "folder_include_graph.h"

namespace cantiva::test {
namespace {

// Each editor folder reaches another only downward, so that a folder can be read, built and
// tested with only what lies beneath it.
TEST(ViewIncludeCycleTest, TheFoldersOfTheEditorIncludeOneAnotherWithoutACycle) {
  const FolderIncludeGraph graph = FolderIncludeGraph::Read(CANTIVA_VIEW_SOURCE_DIR, "view/");
  // A wrong or empty source directory would give a graph without edges, and the cycle check below
  // would pass without having looked at anything.
  ASSERT_TRUE(graph.folders().contains("shell"))
      << "no sources read from " << CANTIVA_VIEW_SOURCE_DIR;
  const QList<FolderInclude> cycle = graph.FindCycle();
  EXPECT_TRUE(cycle.isEmpty()) << "include cycle between the folders of src/view: "
                               << DescribeCycle(cycle).toStdString();
}

using Sources = std::vector<std::pair<const char*, const char*>>;

// A made-up source tree: each file's path below the root and its text.
class FolderIncludeGraphTest : public ::testing::Test {
 protected:
  // Writes the files below root_ and reads them back as a graph. mkpath() is needed because
  // QFile::open() does not create missing folders. The checks are EXPECT, since ASSERT can't be
  // used in a function that returns a value. Each file is closed at the end of its round, so its
  // text is on disk before the graph is read.
  FolderIncludeGraph Read(const Sources& sources) const {
    for (const auto& [path, text] : sources) {
      const QString file = QDir(root_.path()).filePath(path);
      EXPECT_TRUE(QDir().mkpath(QFileInfo(file).path()));
      QFile out(file);
      EXPECT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(text);
    }
    return FolderIncludeGraph::Read(root_.path(), "view/");
  }

  // Belongs to one test at a time and is removed with the fixture, so trees do not mix.
  QTemporaryDir root_;
};

// The search starts at "a", which only leads into the cycle; a second line making an edge that
// is already known is not named.
TEST_F(FolderIncludeGraphTest, ACycleIsNamedWithTheIncludeLinesThatMakeIt) {
  const FolderIncludeGraph graph = Read({
      {"a/entry.cpp", "#include \"view/b/one.h\"\n"},
      {"b/one.h", "#pragma once\n#include \"view/c/two.h\"\n"},
      {"c/two.cpp", "#include \"view/c/two.h\"\n\n  #  include <view/d/three.h>\n"},
      {"c/two.h", "#include \"view/d/three.h\"\n"},
      {"d/three.h", "#include \"view/b/one.h\"\n"},
  });
  const QList<FolderInclude> cycle = graph.FindCycle();
  // The edge from c to d comes from two.cpp because that name sorts before two.h. Its line number
  // is 3, as the blank line counts, and its text loses the outer spaces but keeps those after the
  // "#". The first line of two.cpp stays inside c and makes no edge.
  EXPECT_EQ(cycle, (QList<FolderInclude>{
                       {"b", "c", "b/one.h", 2, "#include \"view/c/two.h\""},
                       {"c", "d", "c/two.cpp", 3, "#  include <view/d/three.h>"},
                       {"d", "b", "d/three.h", 1, "#include \"view/b/one.h\""},
                   }));
  EXPECT_EQ(DescribeCycle(cycle).toStdString(),
            "b -> c -> d -> b\n"
            "  b/one.h:2: #include \"view/c/two.h\"\n"
            "  c/two.cpp:3: #  include <view/d/three.h>\n"
            "  d/three.h:1: #include \"view/b/one.h\"");
}

TEST_F(FolderIncludeGraphTest, AFolderAndItsSubfolderAreTwoFolders) {
  const FolderIncludeGraph graph = Read({
      {"piano/state.h", "#include \"view/piano/roll/scene.h\"\n"},
      {"piano/roll/scene.cpp", "#include \"view/piano/state.h\"\n"},
  });
  // If the subfolder were folded into its parent, both includes would stay within one folder and
  // no cycle would be found.
  EXPECT_EQ(graph.folders(), (QStringList{"piano", "piano/roll"}));
  EXPECT_EQ(DescribeCycle(graph.FindCycle()).toStdString(),
            "piano -> piano/roll -> piano\n"
            "  piano/state.h:1: #include \"view/piano/roll/scene.h\"\n"
            "  piano/roll/scene.cpp:1: #include \"view/piano/state.h\"");
}

struct AcyclicCase {
  const char* name;
  Sources sources;

  // GoogleTest finds this by argument lookup and prints the name of the case instead of its raw
  // bytes.
  friend void PrintTo(const AcyclicCase& c, std::ostream* out) { *out << c.name; }
};

class AcyclicTreeTest : public FolderIncludeGraphTest,
                        public ::testing::WithParamInterface<AcyclicCase> {};

TEST_P(AcyclicTreeTest, HasNoCycle) {
  const QList<FolderInclude> cycle = Read(GetParam().sources).FindCycle();
  EXPECT_TRUE(cycle.isEmpty()) << DescribeCycle(cycle).toStdString();
}

// Each tree comes close to a cycle or tries one rule of the reader. In Downward, c is reached from
// both a and b, and the second arrival meets a finished folder, not a cycle. WithinOneFolder has
// files that include each other, but edges inside a folder are dropped. The next two hold lines
// that must not count: one lacks the "view/" prefix, the other has text before the "#". In
// OtherFileKinds the way back stands in a .ui file, which is not read. The names become part of
// the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Trees, AcyclicTreeTest,
    ::testing::Values(AcyclicCase{"Downward",
                                  {{"a/x.cpp",
                                    "#include \"view/b/y.h\"\n#include \"view/c/z.h\"\n"},
                                   {"b/y.h", "#include \"view/c/z.h\"\n"},
                                   {"c/z.h", "#pragma once\n"}}},
                      AcyclicCase{"WithinOneFolder",
                                  {{"a/x.h", "#include \"view/a/y.h\"\n"},
                                   {"a/y.h", "#include \"view/a/x.h\"\n"}}},
                      AcyclicCase{"OutsideThePrefix",
                                  {{"a/x.h", "#include \"models/a/y.h\"\n#include \"b/y.h\"\n"},
                                   {"b/y.h", "#include \"view/a/x.h\"\n"}}},
                      AcyclicCase{"NotAnIncludeLine",
                                  {{"a/x.h",
                                    "// #include \"view/b/y.h\"\nconst char* k = \"#include "
                                    "\\\"view/b/y.h\\\"\";\n"},
                                   {"b/y.h", "#include \"view/a/x.h\"\n"}}},
                      AcyclicCase{"OtherFileKinds",
                                  {{"a/x.h", "#include \"view/b/y.h\"\n"},
                                   {"b/y.ui", "#include \"view/a/x.h\"\n"},
                                   {"b/y.h", "#pragma once\n"}}}),
    [](const ::testing::TestParamInfo<AcyclicCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cantiva::test
