/*
 * Reads two kinds of XML tables into rows through one shared walk over the children of the root.
 * The walk gathers attributes first and calls the visitor only after a clean parse, so a malformed
 * document yields no rows at all. Each reader supplies a visitor that turns one element's
 * attributes into a row.
 */
#include "util/pinyin/phone_table_reader.h"

#include <glog/logging.h>

#include <QXmlStreamReader>
#include <functional>

namespace cantiva {
namespace {

using ChildVisitor = std::function<void(const QXmlStreamAttributes& attributes, int index)>;

// Calls |visit| for every element directly below the root, in document order, after the whole
// document has parsed; false when the file cannot be opened or the document is malformed.
bool VisitRootChildren(QFile& file, const ChildVisitor& visit) {
  // The file has to arrive closed, since opening a QFile that is already open fails.
  if (!file.open(QIODevice::ReadOnly)) {
    LOG(ERROR) << "Open " << file.fileName().toStdString() << " fail";
    return false;
  }
  std::vector<QXmlStreamAttributes> children;
  QXmlStreamReader xml(&file);
  int depth = 0;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      // Depth 1 is the root, so 2 picks its direct children and passes over anything nested
      // deeper.
      if (++depth == 2) children.push_back(xml.attributes());
    } else if (token == QXmlStreamReader::EndElement) {
      --depth;
    }
  }
  // atEnd() also turns true on a parse error, so the loop's end alone does not show success.
  const bool parsed = !xml.hasError();
  file.close();
  if (!parsed) return false;
  for (size_t i = 0; i < children.size(); ++i) visit(children[i], static_cast<int>(i));
  return true;
}

PhoneNames SplitPhones(const QByteArray& from) {
  const qsizetype first = from.indexOf(' ');
  const qsizetype last = from.lastIndexOf(' ');
  // A single phone serves as first and last with an empty middle. For "zh ua ng" the blanks are at
  // 2 and 5, which gives "zh", "ua" and "ng".
  if (first < 0) return {from, QByteArray(), from};
  return {from.left(first), from.mid(first + 1, last - first - 1), from.mid(last + 1)};
}

}  // namespace

std::optional<PhoneRows> ReadPhoneMapRows(QFile& file) {
  PhoneRows rows;
  const bool read = VisitRootChildren(file, [&rows](const QXmlStreamAttributes& attributes, int) {
    const QByteArray to = attributes.value(QLatin1String("to")).toUtf8();
    const QByteArray from = attributes.value(QLatin1String("from")).toUtf8();
    const qsizetype tone = to.lastIndexOf(' ');
    // For "zh uang 1" the last blank is at 7, leaving "zh uang", and the key becomes "zhuang".
    // Text without a blank is taken as having no tone.
    QByteArray key = tone < 0 ? to : to.left(tone);
    rows.emplace_back(key.replace(" ", ""), SplitPhones(from));
  });
  if (!read) return std::nullopt;
  return rows;
}

std::optional<IdRows> ReadPhoneSetRows(QFile& file) {
  IdRows rows;
  const bool read =
      VisitRootChildren(file, [&rows](const QXmlStreamAttributes& attributes, int index) {
        if (index == 0) return;
        const QByteArray name = attributes.value(QLatin1String("name")).toUtf8();
        bool is_number = false;
        const int id = attributes.value(QLatin1String("id")).toInt(&is_number);
        if (!is_number) {
          LOG(WARNING) << "Phone " << name.toStdString() << " has no decimal id, left out";
          return;
        }
        rows.emplace_back(name, id);
      });
  if (!read) return std::nullopt;
  return rows;
}

}  // namespace cantiva
