// Shows every common widget in its states, one picture per gallery entry.
//
//   cantiva-widget-gallery [--screenshot DIR]
//
// With --screenshot it writes DIR/<entry>.png for every entry and exits (1 when a picture
// cannot be written). Runs on a desktop, offscreen (QT_QPA_PLATFORM=offscreen) or under
// xvfb-run.
#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <cstdio>

#include "font_aliases.h"
#include "gallery_entries.h"
#include "gallery_render.h"
#include "tool_usage.h"
#include "view/common/common_widgets.h"
#include "view/shell/cantiva_application.h"

namespace {

// A sheet of every entry's picture under its name.
std::unique_ptr<QScrollArea> BuildSheet() {
  auto area = std::make_unique<QScrollArea>();
  auto* sheet = new QWidget();
  sheet->setStyleSheet("background-color:#101216;color:#EAEAEA;");
  auto* grid = new QGridLayout(sheet);
  constexpr int kColumns = 4;
  int index = 0;
  for (const cantiva::gallery::GalleryEntry& entry : cantiva::gallery::GalleryEntries()) {
    auto* cell = new QLabel(sheet);
    cell->setPixmap(QPixmap::fromImage(cantiva::gallery::RenderEntry(entry)));
    grid->addWidget(new QLabel(entry.name, sheet), (index / kColumns) * 2, index % kColumns);
    grid->addWidget(cell, (index / kColumns) * 2 + 1, index % kColumns);
    ++index;
  }
  area->setWidget(sheet);
  area->setWindowTitle("cantiva-widget-gallery");
  area->resize(1200, 800);
  return area;
}

}  // namespace

constexpr char kUsage[] = "usage: cantiva-widget-gallery [--screenshot DIR]\n";

int main(int argc, char** argv) {
  if (cantiva::tool::AsksForHelp(argc, argv)) return cantiva::tool::PrintUsage(kUsage, true);
  if (const QString error = cantiva::fonts::InstallFontAliases(); !error.isEmpty()) {
    fprintf(stderr, "%s\n", qPrintable(error));
  }
  QApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(cantiva::kAppVersion);
  QCommandLineParser parser;
  parser.setApplicationDescription("Shows the common widgets in their states.");
  const QCommandLineOption screenshot("screenshot", "Write one PNG per widget into DIR and exit.",
                                      "DIR");
  parser.addOption(screenshot);
  parser.process(app);

  int status = 0;
  if (parser.isSet(screenshot)) {
    const QString error = cantiva::gallery::WriteScreenshots(QDir(parser.value(screenshot)));
    if (!error.isEmpty()) {
      fprintf(stderr, "%s\n", qPrintable(error));
      status = 1;
    }
  } else {
    const std::unique_ptr<QScrollArea> sheet = BuildSheet();
    sheet->show();
    status = app.exec();
  }
  cantiva::DestroyCommonWidgets();
  return status;
}
