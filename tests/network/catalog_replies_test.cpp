/*
 * Feeds literal JSON bodies to the catalogue parsers and checks the records they return, without a
 * service or an event loop. The material and server cases show how far a fault spreads: a wrong
 * value falls back to a default or an empty string, a wrong element still gives a record, and only
 * the server list tells a failed parse from an empty result. The task cases run a table of bodies
 * through one loop that checks the status together with both result addresses. The tests share no
 * state.
 */
#include "models/network/catalog_replies.h"

#include <gtest/gtest.h>

namespace cantiva::test {
namespace {

TEST(MaterialReplyTest, EmptyElementTakesTheDefaults) {
  // An empty object counts as one material filled with defaults, so it is not dropped. The size is
  // asserted because the next step dereferences element 0.
  const auto materials = ParseMaterialList(R"({"sounds":[{}]})");
  ASSERT_EQ(materials.size(), 1);
  const MaterialData& m = *materials[0];
  EXPECT_FLOAT_EQ(m.getBpm(), 120.0F);
  EXPECT_EQ(m.getBeatX(), 4);
  EXPECT_EQ(m.getBeatY(), 4);
  EXPECT_EQ(m.getTone(), "C大调");
  EXPECT_TRUE(m.getTitle().isEmpty());
  EXPECT_FLOAT_EQ(m.getDuration(), 0.0F);
  EXPECT_EQ(m.getBars(), 0);
  EXPECT_EQ(m.getFileLen(), 0);
}

TEST(MaterialReplyTest, FullElementFillsEveryField) {
  const auto materials = ParseMaterialList(R"({"sounds":[{"type":"bgm","title":"t","style":"s",
      "bpm":96.5,"beat_x":3,"beat_y":8,"tone":"A小调","author":"a","url":"u","sample_url":"su",
      "metadata":{"duration":{"second":12.5},"bars":9,"segments":[1,"x",3],"md5":"m",
                  "sample_md5":"sm","file_size":2048}}]})");
  ASSERT_EQ(materials.size(), 1);
  const MaterialData& m = *materials[0];
  EXPECT_EQ(m.getType(), "bgm");
  EXPECT_EQ(m.getStyle(), "s");
  EXPECT_FLOAT_EQ(m.getBpm(), 96.5F);
  EXPECT_EQ(m.getBeatX(), 3);
  EXPECT_EQ(m.getBeatY(), 8);
  EXPECT_EQ(m.getTone(), "A小调");
  EXPECT_EQ(m.getAuthor(), "a");
  EXPECT_EQ(m.getUrl(), "u");
  EXPECT_EQ(m.getSampleUrl(), "su");
  // The duration sits one level deeper than its neighbours, at metadata.duration.second, while
  // bars and the hashes are read straight from metadata.
  EXPECT_FLOAT_EQ(m.getDuration(), 12.5F);
  EXPECT_EQ(m.getBars(), 9);
  // The text in the middle becomes 0 instead of being left out: [1,"x",3] gives {1, 0, 3}, so the
  // later entries keep their positions.
  EXPECT_EQ(m.getSegments(), QList<int>({1, 0, 3}));
  EXPECT_EQ(m.getMd5(), "m");
  EXPECT_EQ(m.getSampleMd5(), "sm");
  EXPECT_EQ(m.getFileLen(), 2048);
}

TEST(MaterialReplyTest, MistypedValuesTakeTheDefaults) {
  // Numbers can be wrong too: 3.5 is not whole, and 4294967296 is 2^32, which no 32-bit int holds.
  // Cutting the first to 3 or wrapping the second to 0 would fail the checks for 4 below. The bare
  // 7 is no object, yet it counts as the second element.
  const auto materials = ParseMaterialList(
      R"({"sounds":[{"bpm":"fast","beat_x":3.5,"beat_y":4294967296,"tone":7,"title":1},7]})");
  ASSERT_EQ(materials.size(), 2);
  EXPECT_FLOAT_EQ(materials[0]->getBpm(), 120.0F);
  EXPECT_EQ(materials[0]->getBeatX(), 4);
  EXPECT_EQ(materials[0]->getBeatY(), 4);
  EXPECT_EQ(materials[0]->getTone(), "C大调");
  EXPECT_TRUE(materials[0]->getTitle().isEmpty());
  EXPECT_EQ(materials[1]->getTone(), "C大调");
}

TEST(MaterialReplyTest, MetadataThatIsEmptyOrNotAnObjectIsSkipped) {
  // These are pasted into the body as raw JSON, so the string form has to bring its own quotes.
  for (const char* metadata : {"{}", "[1]", "\"m\""}) {
    const QByteArray body =
        QString(R"({"sounds":[{"title":"t","metadata":%1}]})").arg(metadata).toUtf8();
    const auto materials = ParseMaterialList(body);
    ASSERT_EQ(materials.size(), 1) << metadata;
    EXPECT_EQ(materials[0]->getTitle(), "t");
    EXPECT_TRUE(materials[0]->getMd5().isEmpty());
    EXPECT_TRUE(materials[0]->getSegments().isEmpty());
  }
}

TEST(MaterialReplyTest, NoSoundsGiveNoRecord) {
  // An unreadable body and a valid empty list give the same result, so a caller of this parser
  // cannot tell them apart by it.
  for (const char* body : {R"({"sounds":[]})", "{}", "not json", R"({"sounds":{}})"}) {
    EXPECT_TRUE(ParseMaterialList(body).isEmpty()) << body;
  }
}

TEST(ServerListReplyTest, MissingServersIsAFailureAndAnEmptyListIsNot) {
  EXPECT_FALSE(ParseServerList("{}"));
  EXPECT_FALSE(ParseServerList("[]"));
  // The result is tested first and dereferenced second: it is false for a missing key, but true
  // and empty for an empty list.
  const auto empty = ParseServerList(R"({"servers":[]})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->isEmpty());
}

TEST(ServerListReplyTest, NestedRecordsAreMadeOnlyForPresentKeys) {
  // The server has meta0 and wave but no meta1, and its first singer's conf has meta1 and wave but
  // no meta0, so present and absent keys are checked at both levels.
  const auto servers = ParseServerList(R"({"servers":[{"description":"d","source":"s",
      "meta0":{"endpoint":"e0:5020","types":["a",1],"version":"v","description":"m0",
               "owners":["o"]},
      "wave":{"endpoint":"w:5020"},
      "singers":[{"name":"n","example":"x","conf":{"meta1":{"power":"p","breath":"b",
                 "falsetto":"f","energy":"en"},"wave":"abc"}},{"name":"bare"}]}, 3]})");
  ASSERT_TRUE(servers);
  ASSERT_EQ(servers->size(), 2);
  const DebugServerInfo& server = *servers->at(0);
  EXPECT_EQ(server.getDescription(), "d");
  EXPECT_EQ(server.getSource(), "s");
  ASSERT_TRUE(server.getMeta0Inf0());
  EXPECT_EQ(server.getMeta0Inf0()->getEndpoint(), "e0:5020");
  // An entry that is not text keeps its place as an empty string, so ["a",1] gives two types.
  EXPECT_EQ(server.getMeta0Inf0()->getTypes(), QList<QString>({"a", ""}));
  EXPECT_EQ(server.getMeta0Inf0()->getOwners(), QList<QString>({"o"}));
  EXPECT_EQ(server.getMeta0Inf0()->getVersion(), "v");
  EXPECT_FALSE(server.getMeta1Inf0());
  ASSERT_TRUE(server.getWaveInfo());
  EXPECT_EQ(server.getWaveInfo()->getEndpoint(), "w:5020");
  ASSERT_EQ(server.getSingerInfoList().size(), 2);
  const DebugSingerInfo& singer = *server.getSingerInfoList()[0];
  EXPECT_EQ(singer.getName(), "n");
  EXPECT_EQ(singer.getExample(), "x");
  ASSERT_TRUE(singer.getConf());
  EXPECT_FALSE(singer.getConf()->getMeta0());
  ASSERT_TRUE(singer.getConf()->getMeta1());
  EXPECT_EQ(singer.getConf()->getMeta1()->getFalsetto(), "f");
  EXPECT_EQ(singer.getConf()->getMeta1()->getEnergy(), "en");
  ASSERT_TRUE(singer.getConf()->getWave());
  // Inside conf the wave value is plain text, unlike the server's wave, which is an object with an
  // endpoint.
  EXPECT_EQ(singer.getConf()->getWave()->getBaseInt(), "abc");
  // A singer without a conf key has a null conf, so code that walks the singers must test the
  // pointer first.
  EXPECT_FALSE(server.getSingerInfoList()[1]->getConf());
  // An element that is not an object still yields a record.
  EXPECT_TRUE(servers->at(1)->getDescription().isEmpty());
}

TEST(TaskStatusReplyTest, StatusAndResultUrls) {
  // A missing status, an unreadable body and a status sent as text are all reported as 404.
  // Addresses are read only with status 200: the 500 row also carries file_url "f", yet both
  // addresses must stay empty. The 7 sent as accompany_url reads as empty without disturbing
  // file_url.
  const struct {
    const char* body;
    int status;
    const char* file_url;
    const char* accompany_url;
  } cases[] = {
      {"{}", 404, "", ""},
      {"garbage", 404, "", ""},
      {R"({"status":"200"})", 404, "", ""},
      {R"({"status":202})", 202, "", ""},
      {R"({"status":200})", 200, "", ""},
      {R"({"status":200,"message":{"file_url":"f","accompany_url":7}})", 200, "f", ""},
      {R"({"status":500,"message":{"file_url":"f"}})", 500, "", ""},
  };
  for (const auto& c : cases) {
    const TaskStatusReply reply = ParseTaskStatus(c.body);
    EXPECT_EQ(reply.status, c.status) << c.body;
    EXPECT_EQ(reply.file_url, c.file_url) << c.body;
    EXPECT_EQ(reply.accompany_url, c.accompany_url) << c.body;
  }
}

}  // namespace
}  // namespace cantiva::test
