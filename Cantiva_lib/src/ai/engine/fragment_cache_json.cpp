/*
 * Converts fragment cache records to and from JSON, reporting failure through the returned
 * protobuf status.
 */
#include "ai/engine/fragment_cache_json.h"

namespace cantiva {

google::protobuf::util::Status FragmentCacheRecordToJson(const aiv3::ProtoFragmentFeature& record,
                                                         std::string* json) {
  google::protobuf::util::JsonPrintOptions options;
  // Protobuf would otherwise print "fade_start1" as "fadeStart1"; its parser accepts both
  // spellings.
  options.preserve_proto_field_names = true;
  return google::protobuf::util::MessageToJsonString(record, json, options);
}

google::protobuf::util::Status FragmentCacheRecordFromJson(const std::string& json,
                                                           aiv3::ProtoFragmentFeature* record) {
  // By default, a field unknown to the schema makes the parse fail.
  return google::protobuf::util::JsonStringToMessage(json, record);
}

}  // namespace cantiva
