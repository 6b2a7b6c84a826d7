/*
 * Pins the text rules of PathUtils that cut names, suffixes and folders out of addresses and
 * paths, and the checks that decide whether a name may be used inside a folder. Most rules share
 * the signature of text in and text out, so one parameterized test runs them all from tables. No
 * files are needed: the functions are judged by the returned text alone. A refused name comes back
 * as an empty text, which callers must handle.
 */
#include <gtest/gtest.h>

#include <QString>

#include "util/path_utils.h"

namespace cantiva {
namespace {

using NameRule = QString (*)(const QString&);

// One row: the rule to call, its input and the exact result. rule_name serves only to label the
// row in the output.
struct NameCase {
  const char* rule_name;
  NameRule rule;
  const char* input;
  const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.rule_name << "(" << c.input << ")"; }

class PathNameRuleTest : public ::testing::TestWithParam<NameCase> {};

// Calls the rule through the function pointer of the row, so a new rule of this signature needs
// rows but no new test.
TEST_P(PathNameRuleTest, GivesExpectedName) {
  EXPECT_EQ(GetParam().rule(QString::fromUtf8(GetParam().input)),
            QString::fromUtf8(GetParam().expected));
}

// Fills the first two fields of NameCase at once, so it depends on their order: RULE(GetBaseName)
// becomes "GetBaseName", &PathUtils::GetBaseName.
#define RULE(name) #name, &PathUtils::name

// The rows hold the exact results, uneven ones included. GetFileNameByUrl turns "x/abc.def" into
// "abc.d", five characters, which is the index of the dot in the whole address. GetFileNameByUrl2
// drops the last suffix only when there is a slash, so plain "name.png" stays whole, and a dot in
// the host does not count. GetImgNameWithTypeByUrl removes ".png", ".PNG" and ".JPG", leaves the
// dot of ".jpg", and keeps ".gif".
INSTANTIATE_TEST_SUITE_P(
    UrlNames, PathNameRuleTest,
    ::testing::Values(
        NameCase{RULE(GetFileNameWithTypeByUrl), "https://h.example/a/b/name.png", "name.png"},
        NameCase{RULE(GetFileNameWithTypeByUrl), "name.png", "name.png"},
        NameCase{RULE(GetFileNameByUrl), "https://downloads.example.com/releases/package-1.2.zip",
                 "package-1.2.zip"},
        NameCase{RULE(GetFileNameByUrl), "x/abc.def", "abc.d"},
        NameCase{RULE(GetFileNameByUrl), "abc", "abc"},
        NameCase{RULE(GetFileNameByUrl2), "https://h.example/img/name.png", "name"},
        NameCase{RULE(GetFileNameByUrl2), "https://cdn.h.example/file", "file"},
        NameCase{RULE(GetFileNameByUrl2), "name.png", "name.png"},
        NameCase{RULE(GetFileNameByUrl2), "https://h.example/img/a.b.png", "a.b"},
        NameCase{RULE(GetImgNameWithTypeByUrl), "h/a/pic.png", "pic"},
        NameCase{RULE(GetImgNameWithTypeByUrl), "h/a/pic.PNG", "pic"},
        NameCase{RULE(GetImgNameWithTypeByUrl), "h/a/pic.JPG", "pic"},
        NameCase{RULE(GetImgNameWithTypeByUrl), "h/a/pic.jpg", "pic."},
        NameCase{RULE(GetImgNameWithTypeByUrl), "h/a/pic.gif", "pic.gif"}));

// Names that would leave their folder or name no file are refused with an empty text,
// even where the plain rule gives the whole address back.
INSTANTIATE_TEST_SUITE_P(
    RefusedUrlNames, PathNameRuleTest,
    ::testing::Values(
        NameCase{RULE(GetFileNameWithTypeByUrl), "https://h.example/img/", ""},
        NameCase{RULE(GetFileNameWithTypeByUrl), "https://h.example/img/..", ""},
        NameCase{RULE(GetFileNameWithTypeByUrl), "https://h.example/a\\..\\b.png", ""},
        NameCase{RULE(GetFileNameByUrl), "https://h.example/img/", ""},
        NameCase{RULE(GetFileNameByUrl), "..", ""},
        NameCase{RULE(GetFileNameByUrl2), "https://h.example/img/", ""},
        NameCase{RULE(GetFileNameByUrl2), "https://h.example/img/.png", ""},
        NameCase{RULE(GetFileNameByUrl2), "https://h.example/img/...png", ""},
        NameCase{RULE(GetFileNameByUrl2), "https://h.example/x\\..\\..\\evil.png", ""},
        NameCase{RULE(GetFileNameByUrl2), "", ""},
        NameCase{RULE(GetImgNameWithTypeByUrl), "h/a/", ""}));

// GetUrlSuffix keeps the dot and returns the whole text when there is none, while GetExtension
// leaves the dot out. GetBaseName removes just the last suffix. For "/a/b/c.wav", GetAbsolutePath
// gives the folder, GetUpAbsolutePath the folder above it, and GetFileNameByAbsPath the name of
// the containing folder, "b", not of the file.
INSTANTIATE_TEST_SUITE_P(
    PathRules, PathNameRuleTest,
    ::testing::Values(NameCase{RULE(GetUrlSuffix), "a/b.c.mp3", ".mp3"},
                      NameCase{RULE(GetUrlSuffix), "a/bcd", "a/bcd"},
                      NameCase{RULE(GetBaseName), "/a/b/song.take2.mela3", "song.take2"},
                      NameCase{RULE(GetBaseName), "/a/b/song", "song"},
                      NameCase{RULE(GetExtension), "/a/b/song.take2.mela3", "mela3"},
                      NameCase{RULE(GetAbsolutePath), "/a/b/c.wav", "/a/b"},
                      NameCase{RULE(GetUpAbsolutePath), "/a/b/c.wav", "/a"},
                      NameCase{RULE(GetFileNameByAbsPath), "/a/b/c.wav", "b"}));

#undef RULE

struct ExtensionCase {
  const char* name;
  const char* extension;
  const char* expected;
};

void PrintTo(const ExtensionCase& c, std::ostream* os) {
  *os << "\"" << c.name << "\" + \"" << c.extension << "\"";
}

class EnsureExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

// An extension counts as present only after a dot, and its case is ignored.
TEST_P(EnsureExtensionTest, AppendsOnlyAMissingExtension) {
  EXPECT_EQ(PathUtils::EnsureFilenameExtension(GetParam().name, GetParam().extension),
            QString(GetParam().expected));
}

// "song.MELA3" stays as it is, but "songmela3" has no dot and becomes "songmela3.mela3". An empty
// extension adds no dot, and an empty name stays empty instead of becoming ".mela3".
INSTANTIATE_TEST_SUITE_P(Table, EnsureExtensionTest,
                         ::testing::Values(ExtensionCase{"song.MELA3", "mela3", "song.MELA3"},
                                           ExtensionCase{"song", "mela3", "song.mela3"},
                                           ExtensionCase{"songmela3", "mela3", "songmela3.mela3"},
                                           ExtensionCase{"song", "", "song"},
                                           ExtensionCase{"", "mela3", ""}));

TEST(SafeFileNameTest, RefusesSeparatorsDotsAndEmptyNames) {
  // Two dots in a row are refused wherever they stand, even in "a..b", and both kinds of slash are
  // refused on every platform. A single leading dot is allowed, as in ".hidden".
  for (const char* name : {"", ".", "..", "a/b", "a\\b", "..hidden", "a..b"}) {
    EXPECT_FALSE(PathUtils::IsSafeFileName(name)) << name;
  }
  for (const char* name : {"name", "name.png", ".hidden", "a.b.c", "歌手头像.png"}) {
    EXPECT_TRUE(PathUtils::IsSafeFileName(QString::fromUtf8(name))) << name;
  }
}

TEST(SafeFileNameTest, FileInFolderBuildsOnlyFromPlainNames) {
  // Only text is joined here, so the folder does not have to exist.
  EXPECT_EQ(PathUtils::FileInFolder("/data/img", "a.png"), "/data/img/a.png");
  for (const char* name : {"", "..", "../a.png", "sub/a.png", "a\\b.png"}) {
    EXPECT_EQ(PathUtils::FileInFolder("/data/img", name), "") << name;
  }
}

TEST(SafeFileNameTest, ParentStepsAnywhereInAPathAreFound) {
  // A parent step is a whole segment of two dots, with either slash as the separator, at the
  // start, middle or end of the path.
  for (const char* path : {"/data/../etc/x", "..", "/data/img/..", "C:\\data\\..\\x"}) {
    EXPECT_FALSE(PathUtils::HasNoParentStep(path)) << path;
  }
  // "a..b" passes here although IsSafeFileName refuses it, because there the dots are only part of
  // a segment. An empty path has no step and passes too.
  for (const char* path : {"/data/img/a.png", "/data/a..b/c", "/data/.hidden/x", ""}) {
    EXPECT_TRUE(PathUtils::HasNoParentStep(path)) << path;
  }
}

TEST(PathDigestTest, TextDigest) {
  // Empty text gives an empty digest, not the MD5 of zero bytes that GetFileMd5 gives for an empty
  // file.
  EXPECT_EQ(PathUtils::GetStrMD5(""), "");
  EXPECT_EQ(PathUtils::GetStrMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace cantiva
