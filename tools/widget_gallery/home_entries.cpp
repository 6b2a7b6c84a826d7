#include "home_entries.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "home_works_entries.h"
#include "models/account/user_account.h"
#include "util/path_root_override.h"
#include "util/path_utils.h"
#include "util/scoped_instance_override.h"
#include "view/home/app_banner_widget.h"
#include "view/home/home_widget.h"
#include "view/home/login_button.h"
#include "view/home/works/home_works_widget.h"

namespace cantiva::gallery {

namespace {

constexpr QSize kPictureSize{180, 290};

struct SamplePicture {
  const char* file;
  const char* title;
  const char* top;
  const char* bottom;
};

// Draws an event picture: a two-colour ground with its title.
void DrawPicture(const SamplePicture& sample, const QString& path) {
  QImage image(kPictureSize, QImage::Format_ARGB32);
  QPainter painter(&image);
  QLinearGradient ground(0, 0, 0, kPictureSize.height());
  ground.setColorAt(0, QColor(sample.top));
  ground.setColorAt(1, QColor(sample.bottom));
  painter.fillRect(image.rect(), ground);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(22);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(image.rect().adjusted(12, 40, -12, 0), Qt::AlignHCenter | Qt::TextWordWrap,
                   QString::fromUtf8(sample.title));
  painter.end();
  image.save(path);
}

// Three events whose pictures are drawn into the picture cache.
QList<AppEventInfo> SampleEvents() {
  const SamplePicture samples[] = {
      {"spring.png", "春日翻唱季", "#7B5CFF", "#1C1F22"},
      {"duet.png", "双人合唱挑战", "#EB612B", "#24282C"},
      {"rap.png", "说唱新歌手", "#4DADDA", "#101216"},
  };
  QDir().mkpath(PathUtils::GetHeadImgPath());
  QList<AppEventInfo> events;
  for (const SamplePicture& sample : samples) {
    const QString url = QStringLiteral("https://pictures.example/banner/") + sample.file;
    DrawPicture(sample, PathUtils::GetHeadImgPath() + "/" + sample.file);
    events.append(AppEventInfo(url, QStringLiteral("https://events.example/")));
  }
  return events;
}

std::unique_ptr<QWidget> SignedInHome() {
  // An account of its own: only the service login and the name, nothing reaches the store.
  static UserAccount account;
  account.setAfAccessToken(QStringLiteral("gallery"));
  account.setAfRefreshToken(QStringLiteral("gallery"));
  account.setTunevaleUnionId(QStringLiteral("gallery"));
  account.setTunevaleName(QStringLiteral("星河里的歌手小林"));
  ScopedInstanceOverride<UserAccount> scoped(&account);
  auto home = std::make_unique<HomeWidget>();
  home->InitView();
  home->login_button()->SetOnline();
  FillWorksPanel(home->works());
  // The pictures lie in a folder of the gallery's own, kept for the process; the banner
  // takes their paths as the events are set.
  static QTemporaryDir folder;
  const ScopedPathRootOverride roots(PathRoots{folder.path(), QString()});
  home->CheckAppEventSuccess(SampleEvents());
  return home;
}

}  // namespace

std::vector<GalleryEntry> HomeEntries() { return {{"home_signed_in_banner", SignedInHome}}; }

}  // namespace cantiva::gallery
