/*
 * Builds the chat dock and the two lists of the material library, already filled, as widgets a
 * gallery entry can hand out. Chat and Library work alike: a static account or hub is put in place
 * of the shared instance, the dock is built and initialised, and then the content is pushed in, as
 * messages or through the hub's signals. The override ends when the builder returns, while the
 * static object lives on for the widget to use. Material and Materials supply the sample records,
 * and ShowStates then brings four rows into different button states.
 */
#include "side_dock_entries.h"

#include <QApplication>
#include <QEnterEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>

#include "models/account/user_account.h"
#include "models/hub/model_provider.h"
#include "models/network/chat_info.h"
#include "models/network/material_data.h"
#include "util/scoped_instance_override.h"
#include "view/chat/chat_text.h"
#include "view/chat/chat_widget.h"
#include "view/material/material_data_item.h"
#include "view/material/material_item_btn.h"
#include "view/material/material_lib_widget.h"

namespace cantiva::gallery {

namespace {

// Adjacent literals join into one JSON text. The chatter's key is the id that the welcome and the
// answer in Chat carry, so the two must change together.
constexpr char kSignInReply[] =
    R"({"access_token":"gallery","refresh_token":"gallery","singers":[],)"
    R"("chatters":[{"gallery-chatter":{"name":"小星"}}]})";

std::unique_ptr<QWidget> Chat() {
  // An account of its own whose sign-in reply lists one chatter; nothing reaches the
  // credential store.
  static UserAccount account;
  // As a static initialiser this parses the reply on the first call alone; later calls reuse the
  // signed-in account. The cast to void only quiets the unused-variable warning.
  static const bool signed_in = account.updateInfoByServerResult(kSignInReply);
  (void)signed_in;
  account.setTunevaleName(QStringLiteral("星河里的歌手小林"));
  // The override has to start before the dock is constructed, so that account lookups during
  // construction and initialisation find this account.
  ScopedInstanceOverride<UserAccount> scoped(&account);
  auto dock = std::make_unique<ChatWidget>();
  dock->InitView();
  dock->InitData();
  dock->resize(420, 620);
  // The last argument separates the sides of the talk: false here and on the answer, true on the
  // question.
  auto welcome = std::make_shared<ChatInfo>(
      QStringLiteral("gallery-chatter"), account.GetUserAvatarImgPath(),
      chat_text::WelcomeText(account.getTunevaleName(), QStringLiteral("小星")), false);
  welcome->set_first_message(true);
  dock->AddUserMsg(welcome);
  dock->AddUserMsg(std::make_shared<ChatInfo>(QString(), account.GetUserAvatarImgPath(),
                                              QStringLiteral("怎么给歌词换一个<演唱>方法？"),
                                              true));
  auto answer = std::make_shared<ChatInfo>(
      QStringLiteral("gallery-chatter"), QString(),
      QStringLiteral("选中音符后，在右侧的参数面板里切换演唱方法就好啦~\n试试看吧！"), false);
  answer->set_like(true);
  dock->AddAIMsg(answer);
  return dock;
}

// Makes one record. The URLs and the checksum text come from the title alone, so titles must
// differ for records to be told apart; ShowStates uses the URL and checksum to name the row being
// downloaded. The lower beat number is fixed at 4, so a |beat_x| of 3 means 3/4.
std::shared_ptr<MaterialData> Material(const QString& type, const QString& title, float bpm,
                                       int beat_x, const QString& style,
                                       const QList<int>& segments) {
  auto record = std::make_shared<MaterialData>();
  record->setType(type);
  record->setTitle(title);
  record->setBpm(bpm);
  record->setBeatX(beat_x);
  record->setBeatY(4);
  record->setTone(QStringLiteral("C大调"));
  record->setStyle(style);
  record->setAuthor(QStringLiteral("Tunevale Beats"));
  record->setDuration(185.7F);
  record->setBars(8);
  record->setSegments(segments);
  record->setUrl(QStringLiteral("https://files.gallery.invalid/") + title + ".mp3");
  record->setSampleUrl(QStringLiteral("https://files.gallery.invalid/") + title + "_s.mp3");
  record->setMd5(QStringLiteral("gallery-") + title);
  record->setFileLen(100);
  return record;
}

// Alternates "beat" and "flow" records, four of each. For index 1 the first is 96.5 BPM, 3/4 and
// "R&B", the second 96 BPM with segments 8, 8, 13. The suffix on the second title keeps its URLs
// apart from those of the first.
QList<std::shared_ptr<MaterialData>> Materials() {
  QList<std::shared_ptr<MaterialData>> list;
  const QString titles[] = {"夏夜晚风", "城市霓虹", "雨后街角", "一路向前"};
  for (int index = 0; index < 4; ++index) {
    list << Material("beat", titles[index], 88.5F + 8 * index, index == 1 ? 3 : 4,
                     index % 2 ? "R&B" : "流行", {});
    list << Material("flow", titles[index] + "节奏", 90 + 6 * index, 4, QString(),
                     {8, 8, 12 + index});
  }
  return list;
}

// Shows the four button states on the rows of |list|: idle and hovered, downloading with a
// part of the arc, ready, and playing with its bar.
void ShowStates(ModelProvider& hub, QListWidget* list) {
  // Item 0 of the list is skipped, so rows 0 to 3 are items 1 to 4. The cast gives null for any
  // other kind of widget and the callers don't check, so the list must already hold its four
  // record rows.
  auto row = [list](int index) {
    return qobject_cast<MaterialDataItem*>(list->itemWidget(list->item(index + 1)));
  };
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(row(0), &enter);
  MaterialItemBtn* downloading = row(1)->button();
  // A click needs both events in this order. The second button argument is what is still held
  // after the event: the left button on press, nothing on release.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent click(type, QPointF(9, 9), QPointF(9, 9), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(downloading, &click);
  }
  // The progress signal must describe the row that was clicked: same URL, same checksum, and the
  // request kind that fits the record's type. It reports 60 out of 100, the length Material gives
  // every record.
  const auto& record = *row(1)->data();
  const bool accompaniment = record.getType() == "beat";
  emit hub.SnRepDownloadProgressChangedByNet(record.getUrl(), 60, 100,
                                             accompaniment
                                                 ? NetworkProvider::DOWNLOAD_MATERIAL_AUDITION
                                                 : NetworkProvider::DOWNLOAD_MATERIAL_RHYTHM,
                                             record.getMd5());
  row(2)->SetPlayStatus(false);
  row(3)->SetPlayStatus(true);
  // Position 400 of 1000 puts the bar at two fifths.
  row(3)->SetPlayPos(400, 1000);
  row(3)->SetSelect(true);
}

std::unique_ptr<QWidget> Library(bool rhythm) {
  static ModelProvider hub;
  ScopedInstanceOverride<ModelProvider> scoped(&hub);
  auto dock = std::make_unique<MaterialLibWidget>();
  dock->InitView();
  dock->InitData();
  dock->resize(502, 420);
  // A signal reaches only what is connected when it is emitted and is not kept for later, so the
  // dock must be built and initialised first.
  emit hub.SnRepMaterialDataSuccessByNet(Materials());
  // The button is looked up by its object name; renaming it in the dock would still compile but
  // give null here.
  if (rhythm) dock->findChild<QRadioButton*>("type_beat")->click();
  ShowStates(hub, rhythm ? dock->beat_list() : dock->bgm_list());
  return dock;
}

}  // namespace

std::vector<GalleryEntry> SideDockEntries() {
  return {
      {"chat_dock", Chat},
      {"material_library_accompaniments", [] { return Library(false); }},
      {"material_library_rhythm_patterns", [] { return Library(true); }},
  };
}

}  // namespace cantiva::gallery
