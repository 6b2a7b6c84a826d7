/*
 * Turns an error code into its fixed Chinese text by table position, so kTexts must keep the order
 * of WorksParseError::Code.
 */
#include "works/project/works_parse_error.h"

#include <array>

namespace cantiva {

QString WorksParseError::errorString() const {
  static const std::array<const char*, 9> kTexts = {
      "没有错误",      "文件不存在", "文件打开失败",  "json解析失败", "不存在note",
      "proto解析错误", "版本不匹配", "BPM不符合规范", "未知错误",
  };
  if (code_ < 0 || code_ >= static_cast<int32_t>(kTexts.size())) return QString();
  return QString::fromUtf8(kTexts[code_]);
}

}  // namespace cantiva
