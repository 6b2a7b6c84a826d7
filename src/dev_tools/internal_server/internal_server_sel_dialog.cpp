/*
 * Fills a picker with the servers the hub reports and turns the ticked one into a request to
 * change the synthesis endpoints. The constructor builds the form and sends the list request; the
 * reply arrives in InitList, which adds one row per server. Each row reports ticks to
 * OnListItemChecked, which keeps at most one server in selected_. Confirming reads selected_, adds
 * that server's singers to the catalogue, emits the endpoints and closes the dialog.
 */
#include "dev_tools/internal_server/internal_server_sel_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dev_tools/internal_server/item_internal_server.h"
#include "models/hub/model_provider.h"
#include "models/network/debug_server_info.h"
#include "models/rendering/work_rendering_event.h"
#include "models/singer/singer_handle.h"
#include "view/common/theme/theme.h"
#include "view/dialog/common/dialog_parts.h"
#include "view/dialog/common/titled_frame.h"
#include "works/bean/ai_singer.h"

namespace cantiva {

namespace {

constexpr QSize kDialogSize{360, 426};
constexpr QMargins kContentMargins{10, 20, 10, 20};
// Equals the fixed size ItemInternalServer gives itself; change both together, or a row no longer
// fits its list item.
constexpr QSize kRowSize{340, 96};
// The same 26, 60 and 170 pixels as the tick box, description and address columns of
// ItemInternalServer, so titles stand above their columns.
constexpr int kColumnWidths[] = {26, 60, 170};
constexpr const char* kColumnTitles[] = {"选择", "简介", "地址"};
constexpr char kStyle[] = "internal_server";
constexpr char kBaseMetaUrl[] = "base_meta_url";
constexpr char kAdditionMetaUrl[] = "addition_meta_url";
constexpr char kWaveUrl[] = "wave_url";

QWidget* MakeHeader(QWidget* parent) {
  auto* header = new QWidget(parent);
  header->setObjectName("server_header_");
  auto* row = new QHBoxLayout(header);
  // 10 - 4 gives a left margin of 6, the side margin of a row, which lines the header up with the
  // rows below it.
  row->setContentsMargins(kContentMargins.left() - 4, 0, 0, 0);
  row->setSpacing(0);
  for (int column = 0; column < 3; ++column) {
    auto* title = new QLabel(QObject::tr(kColumnTitles[column]), header);
    title->setFixedWidth(kColumnWidths[column]);
    row->addWidget(title);
  }
  row->addStretch();
  return header;
}

// A debug singer of |server| as a catalogue singer; |index| counts from 0 in reply order.
std::shared_ptr<AISinger> CatalogueSinger(const DebugServerInfo& server,
                                          const DebugSingerInfo& debug, int index) {
  auto singer = std::make_shared<AISinger>();
  // With source "lab", the first singer gets "lab_0" and the third "lab_2". The id depends on the
  // position in the reply, so another order gives the same singer another id.
  singer->setHashId(server.getSource() + QLatin1Char('_') + QString::number(index));
  singer->setName(debug.getName());
  // The name serves as the general font; the fonts of the single stages are set below where the
  // configuration has a non-empty value.
  singer->setFont(debug.getName());
  const auto& conf = debug.getConf();
  // Without a configuration the singer keeps just its id, name and general font.
  if (!conf) return singer;
  if (const auto& meta0 = conf->getMeta0()) {
    if (!meta0->getPhone().isEmpty()) singer->setFontPhone(meta0->getPhone());
    if (!meta0->getPitch().isEmpty()) singer->setFontPitch(meta0->getPitch());
  }
  if (const auto& meta1 = conf->getMeta1(); meta1 && !meta1->getEnergy().isEmpty()) {
    singer->setFontEnergy(meta1->getEnergy());
  }
  if (const auto& wave = conf->getWave(); wave && !wave->getBaseInt().isEmpty()) {
    singer->setFontWave(wave->getBaseInt());
  }
  return singer;
}

}  // namespace

InternalServerSelDialog::InternalServerSelDialog(QWidget* parent) : QDialog(parent) {
  dialog_parts::MakeFramelessTranslucent(this);
  setWindowFlag(Qt::Tool);
  BuildForm();
  auto* hub = ModelProvider::instance();
  // Connected before the request is emitted, so a reply delivered during the emit still reaches
  // InitList. BuildForm has to run earlier still, because InitList adds to server_list_.
  connect(hub, &ModelProvider::SnRepInternalRenderingServerSuccessByNet, this,
          &InternalServerSelDialog::InitList);
  // A failed list leaves the picker empty; there is nothing to tell a developer here.
  emit hub->SnReqInternalRenderingServerByNet();
}

void InternalServerSelDialog::BuildForm() {
  setFixedSize(kDialogSize);
  const titled_frame::Panels panels = titled_frame::Make(this, tr("选择地址"));
  auto* column = new QVBoxLayout(panels.body);
  column->setContentsMargins(kContentMargins);
  auto* hint = dialog_parts::MakeTextLabel(tr("请选择调试地址"), "hint_label_", panels.body);
  column->addWidget(hint);
  auto* panel = new QWidget(panels.body);
  panel->setObjectName("server_panel_");
  panel->setAttribute(Qt::WA_StyledBackground);
  auto* panel_column = new QVBoxLayout(panel);
  panel_column->setContentsMargins(0, 0, 0, 0);
  panel_column->addWidget(MakeHeader(panel));
  server_list_ = new QListWidget(panel);
  server_list_->setObjectName("server_list_");
  server_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  server_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  panel_column->addWidget(server_list_, 1);
  column->addWidget(panel, 1);
  const titled_frame::Buttons buttons = titled_frame::MakeButtons(panels.body, tr("确认"));
  column->addWidget(buttons.row);
  connect(buttons.confirm, &QPushButton::clicked, this, &InternalServerSelDialog::onPost);
  connect(buttons.cancel, &QPushButton::clicked, this, &InternalServerSelDialog::onCancel);
  titled_frame::ApplyStyle(this);
  // Appends to the sheet already set instead of replacing it; coming last, these rules win over
  // earlier ones of equal specificity.
  setStyleSheet(styleSheet() + theme::StyleSheet(kStyle));
}

void InternalServerSelDialog::InitList(const QList<std::shared_ptr<DebugServerInfo>>& servers) {
  for (const auto& server : servers) {
    auto* item = new QListWidgetItem(server_list_);
    // The item has no text of its own and does not take its size from the row widget, so the
    // height must be given here.
    item->setSizeHint(kRowSize);
    // A disabled item cannot be selected or highlighted by a click. The row widget is enabled
    // separately, so its tick box still works.
    item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    auto* row = new ItemInternalServer(server, server_list_);
    // The list takes ownership of the row widget and deletes it together with the item.
    server_list_->setItemWidget(item, row);
    connect(row, &ItemInternalServer::SlInternalItemCheck, this,
            &InternalServerSelDialog::OnListItemChecked);
  }
}

// Keeps the ticks exclusive. With A selected, ticking B finds A's row, unticks it and stores B.
// Unticking A itself arrives with previous equal to info, so no row is touched and the selection
// becomes empty. Servers are compared by pointer, not by content.
void InternalServerSelDialog::OnListItemChecked(const std::shared_ptr<DebugServerInfo>& info) {
  if (selected_) {
    const auto previous = selected_;
    // Emptied before the loop because SetChecked(false) makes the old row emit its signal and
    // re-enter this method. The nested call then finds no selection, skips the search and stores
    // null, and the outer call sets the final value at the end.
    selected_.reset();
    for (int index = 0; index < server_list_->count(); ++index) {
      auto* row =
          qobject_cast<ItemInternalServer*>(server_list_->itemWidget(server_list_->item(index)));
      if (row && row->GetServerInfoPtr() == previous && previous != info) {
        previous->setIsCheck(false);
        row->SetChecked(false);
      }
    }
  }
  selected_ = info->isCheck() ? info : nullptr;
}

void InternalServerSelDialog::onPost() {
  // Without a ticked server the button does nothing and the dialog stays open.
  if (!selected_) return;
  WorkRenderingRequestEvent event(WorkRenderingRequestEvent::ChangeUrl);
  // A stage the server lacks adds no parameter to the event, rather than an empty address.
  if (const auto& meta0 = selected_->getMeta0Inf0()) {
    event.PutParameter(kBaseMetaUrl, meta0->getEndpoint());
  }
  if (const auto& meta1 = selected_->getMeta1Inf0()) {
    event.PutParameter(kAdditionMetaUrl, meta1->getEndpoint());
  }
  if (const auto& wave = selected_->getWaveInfo())
    event.PutParameter(kWaveUrl, wave->getEndpoint());
  // The singers are added before the event is emitted, so they are handed to the catalogue before
  // receivers learn of the new endpoints.
  HandleSinger();
  emit ModelProvider::instance()->SnReqRenderingByWorkRendering(event);
  accept();
}

// Needs a non-null selected_, which onPost has checked before calling.
void InternalServerSelDialog::HandleSinger() {
  const auto& debug_singers = selected_->getSingerInfoList();
  for (int index = 0; index < debug_singers.size(); ++index) {
    // A null entry is skipped but still counts: if entry 1 is null, the ids end in 0 and 2.
    if (!debug_singers.at(index)) continue;
    SingerHandle::instance()->AddSinger(
        CatalogueSinger(*selected_, *debug_singers.at(index), index));
  }
}

void InternalServerSelDialog::onCancel() { reject(); }

}  // namespace cantiva
