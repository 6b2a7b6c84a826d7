/*
 * Builds the singers, the scripted drag and dialog, and the shown heads that the head tests share.
 * The constructor fills the catalogue and the seams before a test body runs; a test adds its
 * tracks and then calls OpenHeads().
 */
#include "head_fixture.h"

#include <QDrag>
#include <QTest>

#include "view/track/head/base_track_head_widget_factory.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_metadata.h"

namespace cantiva::test {

std::shared_ptr<AISinger> HeadTest::Singer(const QString& id, const QString& name, bool sing,
                                           bool rap, const QString& color) {
  auto singer = std::make_shared<AISinger>();
  singer->setHashId(id);
  singer->setName(name);
  singer->setIsSing(sing);
  singer->setIsRap(rap);
  // Without a colour the singer gets no metadata object at all, as with Ann.
  if (!color.isEmpty()) {
    auto metadata = std::make_shared<SingerMetadata>();
    metadata->setTrackColor(color);
    singer->setMetadataPtr(metadata);
  }
  return singer;
}

HeadTest::HeadTest() {
  singers_.AddSinger(Singer(kAnn, QStringLiteral("Ann"), true, false));
  singers_.AddSinger(Singer(kBea, QStringLiteral("Bea"), true, false, kBeaColor));
  // Copies the payloads, since the QDrag owns its MIME data, and returns without starting a
  // blocking drag.
  seams_.run_drag = [this](QDrag* drag) {
    QList<std::pair<QString, QByteArray>> carried;
    for (const QString& format : drag->mimeData()->formats()) {
      carried.append({format, drag->mimeData()->data(format)});
    }
    drags_.append(carried);
  };
  seams_.run_color_dialog = [this](const QColor& initial,
                                   const TrackHeadSeams::ColorPreview& preview) {
    dialog_initial = initial;
    for (const QColor& color : dialog_colors) preview(color);
    // An empty list counts as Cancel, because last() needs an element.
    if (!dialog_ok || dialog_colors.isEmpty()) return std::optional<QColor>();
    return std::optional<QColor>(dialog_colors.last());
  };
}

// Members are destroyed in reverse order, which would take the seams before heads_. Clearing here
// lets the heads go while the seams and the base's view state still exist.
HeadTest::~HeadTest() { heads_.clear(); }

void HeadTest::OpenHeads() {
  OpenView();
  for (int index = 0; index < work().TrackSize(); ++index) {
    // Made without a parent, so the unique_ptr is the only owner.
    std::unique_ptr<SingerHeadItem> made(
        BaseTrackHeadWidgetFactory::create(work().GetTrackByIndex(index), state_.get(), nullptr));
    made->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
    heads_.push_back(std::move(made));
  }
}

}  // namespace cantiva::test
