#pragma once

#include <google/protobuf/util/json_util.h>

#include <string>

#include "fragment_feature_v3.pb.h"

namespace cantiva {

// The fragment cache record as compact JSON keyed by the schema's own field names
// ("fade_start1", "startFrameIndex", "consonant_duration"), default values left out.
google::protobuf::util::Status FragmentCacheRecordToJson(const aiv3::ProtoFragmentFeature& record,
                                                         std::string* json);

// Parses JSON written by FragmentCacheRecordToJson with the parser's default options.
google::protobuf::util::Status FragmentCacheRecordFromJson(const std::string& json,
                                                           aiv3::ProtoFragmentFeature* record);

}  // namespace cantiva
