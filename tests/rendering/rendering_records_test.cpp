/*
 * Checks the plain data types of the pipeline without running it: the request and response events
 * and the LRU cache. The cache has no call that lists its order, so the tests infer it from which
 * keys survive further puts. A Get counts as a use and changes that order, so the sequence of
 * reads in these tests matters.
 */
#include <gtest/gtest.h>

#include "models/rendering/lru_cache.h"
#include "models/rendering/work_rendering_event.h"

namespace cantiva {
namespace {

using Request = WorkRenderingRequestEvent;
using Response = WorkRenderingResponseEvent;

TEST(RenderingRequestTest, TypeNamesForLogLines) {
  // The values 6 and -1 sit just outside the valid range on either side and share the fallback
  // name.
  const std::pair<int, const char*> cases[] = {{0, "歌声合成"}, {1, "获取参数"}, {2, "跳转进度"},
                                               {3, "更换Url"},  {4, "打断任务"}, {5, "释放资源"},
                                               {6, "无"},       {-1, "无"}};
  for (const auto& [type, name] : cases) {
    EXPECT_EQ(Request(static_cast<Request::WorkRenderingRequestEventType>(type)).GetTypeName(),
              QString::fromUtf8(name))
        << type;
  }
}

TEST(RenderingRequestTest, PutParameterKeepsTheLastValue) {
  Request request(Request::Shutdown);
  request.PutParameter("wr_error_code", 1);
  request.PutParameter("wr_error_code", 24);
  // The second put replaces the first, leaving one entry with the value 24.
  EXPECT_EQ(request.getParameter().size(), 1);
  EXPECT_EQ(request.getParameter().value("wr_error_code").toInt(), 24);
}

TEST(RenderingResponseTest, FreshFailMessageHoldsTheDefaults) {
  const Response response(Response::FailMessage);
  EXPECT_EQ(response.getType(), Response::FailMessage);
  EXPECT_TRUE(response.getFailMsg().isEmpty());
  EXPECT_EQ(response.getLevel(), Response::Normal);
  EXPECT_EQ(response.getFraHash(), 0UL);
  EXPECT_EQ(response.getPatternId().pattern_ptr_id, 0);
  EXPECT_EQ(response.getPatternId().track_id.track_ptr_id, 0);
  // The engine ids start at -1 and not at 0 like the pointer ids, so an unset engine id differs
  // from 0.
  EXPECT_EQ(response.getPatternId().audio_track_id, -1);
  EXPECT_EQ(response.getPatternId().audio_pattern_id, -1);
}

// Each step puts (p) or gets (g) a key; `present` lists the keys left afterwards, most
// recently used first.
struct LruCase {
  const char* name;
  int capacity;
  std::vector<std::pair<char, int>> steps;
  std::vector<int> present;
};

TEST(LRUCacheTest, OrderFollowsUse) {
  // In the case "a get protects", three puts give 3, 2, 1. The get turns that into 1, 3, 2, so
  // putting 4 evicts 2 and leaves 4, 1, 3.
  const LruCase cases[] = {
      {"fills up", 3, {{'p', 1}, {'p', 2}, {'p', 3}}, {3, 2, 1}},
      {"evicts the oldest", 3, {{'p', 1}, {'p', 2}, {'p', 3}, {'p', 4}}, {4, 3, 2}},
      {"a get protects", 3, {{'p', 1}, {'p', 2}, {'p', 3}, {'g', 1}, {'p', 4}}, {4, 1, 3}},
      {"a put of a present key evicts nothing",
       3,
       {{'p', 1}, {'p', 2}, {'p', 3}, {'p', 1}},
       {1, 3, 2}},
      {"a missed get changes nothing", 2, {{'p', 1}, {'p', 2}, {'g', 9}, {'p', 3}}, {3, 2}},
  };
  for (const LruCase& c : cases) {
    LRUCache<int, int> cache(c.capacity);
    for (const auto& [op, key] : c.steps) {
      if (op == 'p') {
        // The value is derived from the key, so an entry returned for the wrong key is noticed.
        cache.Put(key, key * 10);
      } else {
        cache.Get(key);
      }
    }
    EXPECT_EQ(cache.size(), static_cast<int>(c.present.size())) << c.name;
    // Reading in reverse recency keeps the order while checking every value.
    for (auto key = c.present.rbegin(); key != c.present.rend(); ++key) {
      EXPECT_EQ(cache.Get(*key), *key * 10) << c.name << " key " << *key;
    }
    // One more put evicts exactly the least recently used of the listed keys.
    if (static_cast<int>(c.present.size()) == c.capacity) {
      cache.Put(100, 1);
      // A missed lookup returns a default value, here 0, which no stored entry has because the
      // keys start at 1.
      EXPECT_EQ(cache.Get(c.present.back()), 0) << c.name;
    }
  }
}

TEST(LRUCacheTest, SixHundredEntriesThenEmptied) {
  LRUCache<QString, std::shared_ptr<int>> cache(600);
  for (int i = 0; i < 600; ++i) cache.Put(QString::number(i), std::make_shared<int>(i));
  // This read makes "0" the most recent entry, so the 601st key pushes out "1" instead.
  ASSERT_TRUE(cache.Get("0"));
  cache.Put("new", std::make_shared<int>(-1));
  EXPECT_FALSE(cache.Get("1"));
  EXPECT_TRUE(cache.Get("0"));
  EXPECT_EQ(cache.Get("absent"), nullptr);

  cache.Clear();
  EXPECT_EQ(cache.size(), 0);
  EXPECT_FALSE(cache.Get("0"));
  // Fills the cache to the brim again: "k0" would be evicted if any entry from before the clear
  // still took up room.
  for (int i = 0; i < 600; ++i) cache.Put(QString("k%1").arg(i), std::make_shared<int>(i));
  EXPECT_TRUE(cache.Get("k0"));
  EXPECT_EQ(cache.capacity(), 600);
}

}  // namespace
}  // namespace cantiva
