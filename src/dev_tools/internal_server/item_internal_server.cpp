/*
 * Lays out one server as a row of tick box, description and endpoint lines, and reports ticks. A
 * change of the box runs check(), which writes the state into the shared DebugServerInfo and then
 * emits the signal, so the picker and the row look at the same object.
 */
#include "dev_tools/internal_server/item_internal_server.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "models/network/debug_server_info.h"

namespace cantiva {

namespace {

// The picker gives its list items this same size, and its header repeats the three column widths
// below.
constexpr QSize kRowSize{340, 96};
constexpr int kSideMargin = 6;
constexpr int kCheckColumn = 26;
constexpr int kDescriptionColumn = 60;
constexpr int kAddressColumn = 170;
constexpr char kMeta0Prefix[] = "Meta0：";
constexpr char kMeta1Prefix[] = "Meta1：";
constexpr char kWavePrefix[] = "Wave：";

QLabel* MakeLine(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Descriptions and endpoints come from the server's data; plain text shows any markup in them
  // literally.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

// Shows "<prefix><endpoint>" for a stage the server has, hides the line otherwise.
void ShowEndpoint(QLabel* line, const char* prefix, const DebugEndpointInfo* stage) {
  // The label must already have a parent, since making a parentless widget visible would open it
  // as a window of its own.
  line->setVisible(stage != nullptr);
  // The prefixes end in a full-width colon, which is not ASCII and so has to be decoded as UTF-8.
  if (stage) line->setText(QString::fromUtf8(prefix) + stage->getEndpoint());
}

}  // namespace

ItemInternalServer::ItemInternalServer(const std::shared_ptr<DebugServerInfo>& info,
                                       QWidget* parent)
    : QWidget(parent), info_(info) {
  // InitUI reads info_ at once, so a row needs a non-null server from the start.
  InitUI();
}

void ItemInternalServer::InitUI() {
  setFixedSize(kRowSize);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
  row->setSpacing(0);
  check_box_ = new QCheckBox(this);
  check_box_->setObjectName("server_check_");
  check_box_->setFixedWidth(kCheckColumn);
  row->addWidget(check_box_);
  auto* description = MakeLine("server_description_", this);
  description->setFixedWidth(kDescriptionColumn);
  description->setText(info_->getDescription());
  row->addWidget(description);
  auto* addresses = new QWidget(this);
  addresses->setFixedWidth(kAddressColumn);
  auto* lines = new QVBoxLayout(addresses);
  lines->setContentsMargins(0, 0, 0, 0);
  auto* meta0 = MakeLine("meta0_line_", addresses);
  auto* meta1 = MakeLine("meta1_line_", addresses);
  auto* wave = MakeLine("wave_line_", addresses);
  ShowEndpoint(meta0, kMeta0Prefix, info_->getMeta0Inf0().get());
  ShowEndpoint(meta1, kMeta1Prefix, info_->getMeta1Inf0().get());
  ShowEndpoint(wave, kWavePrefix, info_->getWaveInfo().get());
  lines->addWidget(meta0);
  lines->addWidget(meta1);
  lines->addWidget(wave);
  row->addWidget(addresses);
  row->addStretch();
  connect(check_box_, &QCheckBox::stateChanged, this, &ItemInternalServer::check);
}

// An actual change of state also runs check() and so emits the signal, just as a click does;
// setting the state the box already has emits nothing.
void ItemInternalServer::SetChecked(bool checked) { check_box_->setChecked(checked); }

void ItemInternalServer::check() {
  // Stored before the signal goes out, because the picker's handler reads isCheck() to tell a tick
  // from an untick.
  info_->setIsCheck(check_box_->isChecked());
  emit SlInternalItemCheck(info_);
}

}  // namespace cantiva
