/*
 * Builds a complete piano page for the page tests: a singer with two methods, a song that uses
 * that singer, then the page itself, shown and active. Opening patterns and pressing keys go
 * through the page.
 */
#include "page_fixture.h"

#include <QTest>

#include "works/bean/ai_singer.h"
#include "works/bean/singing_method.h"

namespace cantiva::test {

namespace {

const QSize kPageSize(1200, 700);
constexpr int kSixteenthCells = 16;
// The rap style with the free-rhythm choice.
constexpr int kRapTypeFree = 3;

std::shared_ptr<SingingMethod> Method(const QString& id, const QString& name) {
  auto method = std::make_shared<SingingMethod>();
  method->setId(id);
  method->setName(name);
  return method;
}

}  // namespace

PageTest::PageTest() {
  auto singer = std::make_shared<AISinger>();
  singer->setHashId(QStringLiteral("s1"));
  singer->addSingMethod(Method(QStringLiteral("m1"), QStringLiteral("流行")));
  singer->addSingMethod(Method(QStringLiteral("m2"), QStringLiteral("美声")));
  // Added before the song is built, because the song refers to the singer by the id s1.
  singers_.AddSinger(singer);

  BuildRollSong({.cells = kSixteenthCells,
                 .singer_id = QStringLiteral("s1"),
                 .open_notes = {{0, 480, 60}, {480, 480, 62}},
                 .rap_type = kRapTypeFree});

  page_ = std::make_unique<PianoArea>(nullptr);
  page_->InitView();
  page_->InitData();
  state_ = page_->state();
  bar_ = page_->tool_bar();
  page_->resize(kPageSize);
  page_->show();
  page_->activateWindow();
  // Activation arrives asynchronously, so the fixture waits for it. EXPECT is used because the
  // fatal ASSERT macros contain a return that a constructor does not allow.
  EXPECT_TRUE(QTest::qWaitForWindowActive(page_.get()));
}

// Destroys the page first, while the remaining fixture members and the song are still alive.
PageTest::~PageTest() { page_.reset(); }

void PageTest::Open(const std::shared_ptr<SingTrack>& track,
                    const std::shared_ptr<SingPattern>& pattern) {
  page_->SwitchPattern(track, pattern);
}

void PageTest::Key(int key) {
  QTest::keyClick(page_.get(), static_cast<Qt::Key>(key));
  // Handles events that the key press posted, so a test sees the finished result.
  QCoreApplication::processEvents();
}

}  // namespace cantiva::test
