#pragma once

// Names of the rendering request parameters. A reader tests that a key is present before it
// converts the value.
namespace cantiva::rendering_keys {

// double, seconds of song time: the play position the waiting fragments are ordered around.
inline constexpr char kPlayPos[] = "play_pos";
// Present (whatever its value) on a singing request made for an audio export.
inline constexpr char kExportAudio[] = "export_audio";
// bool on an address change; absent counts as true.
inline constexpr char kClearCache[] = "clear_cache";
inline constexpr char kBaseMetaUrl[] = "base_meta_url";
inline constexpr char kAdditionMetaUrl[] = "addition_meta_url";
inline constexpr char kWaveUrl[] = "wave_url";
// int on an interrupt: 1 a user interrupt, anything else a failure.
inline constexpr char kErrorCode[] = "wr_error_code";
// int: the gRPC status code of a failed call, only when it is not 0.
inline constexpr char kGrpcCode[] = "wr_grpc_code";
inline constexpr char kSysErrorInfo[] = "sys_error_info";
// A FragmentFeature value: the fragment whose call failed.
inline constexpr char kTargetFragment[] = "target_fragment";
inline constexpr char kTargetTrackId[] = "target_track_id";
inline constexpr char kTargetPatternId[] = "target_pattern_id";

}  // namespace cantiva::rendering_keys
