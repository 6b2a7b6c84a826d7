#pragma once

// Every group and key that the program keeps in "setting.ini" and "project_setting.ini",
// with the defaults that all readers pass. The store itself knows no keys.
namespace cantiva::settings {

// Group "account". The two token keys are only read once to move tokens of earlier versions
// into the secure credential store, and written empty; no token is ever stored here.
inline constexpr char kGroupAccount[] = "account";
inline constexpr char kAccountTunevaleAccessToken[] = "account_tunevale_access_token";
inline constexpr char kAccountTunevaleRefreshToken[] = "account_tunevale_refresh_token";
inline constexpr char kAccountTokenDefault[] = "";
inline constexpr char kAccountRefreshTokenExpireDate[] = "account_refresh_token_expire_date";
inline constexpr char kAccountRefreshTokenExpireDateDefault[] = "";
inline constexpr char kAccountHaveShowCreateAgreement[] = "account_is_have_show_create_agreement1";
inline constexpr bool kAccountHaveShowCreateAgreementDefault = false;
inline constexpr char kAccountAgreeUserAgreement[] =
    "account_is_agree_user_agreement_and_privacy_policy";
inline constexpr bool kAccountAgreeUserAgreementDefault = false;
inline constexpr char kExpireDateFormat[] = "yyyy-MM-dd hh:mm:ss";
// The user agreement and the privacy policy that the agreement dialog links to.
inline constexpr char kAccountUserAgreementUrl[] = "account_user_agreement_url";
inline constexpr char kAccountUserAgreementUrlDefault[] =
    "https://files.cantiva.app/docs/user_agreement.pdf";
inline constexpr char kAccountPrivacyPolicyUrl[] = "account_privacy_policy_url";
inline constexpr char kAccountPrivacyPolicyUrlDefault[] =
    "https://files.cantiva.app/docs/privacy_policy.pdf";

// Group "app_setting".
inline constexpr char kGroupAppSetting[] = "app_setting";
inline constexpr char kAppSettingUniqueCode[] = "app_setting_unique_code";
inline constexpr char kAppSettingUniqueCodeDefault[] = "";
inline constexpr char kAppSettingIsFirstStart[] = "app_setting_is_first_start";
inline constexpr bool kAppSettingIsFirstStartDefault = true;
inline constexpr char kChatFirstShow[] = "chat_first_show1";
inline constexpr bool kChatFirstShowDefault = true;
inline constexpr char kBeginnerGuideIsShow[] = "beginner_guide_is_show_3";
inline constexpr char kMidiGuideIsShow[] = "midi_guide_is_show_2";
inline constexpr char kMaterialLibGuideIsShow[] = "material_lib_guide_is_show_5";
inline constexpr char kNewUiIsShow[] = "new_ui_is_show";
inline constexpr char kMarkTrackIsShow[] = "mark_track_is_show";
// The five guides above have been shown; none has at first.
inline constexpr bool kGuideIsShowDefault = false;
// The catalogue singer who sings the note tutorial's melody (a 36-character UUID text).
inline constexpr char kNoteGuideSingerId[] = "note_guide_singer_id";
inline constexpr char kNoteGuideSingerIdDefault[] = "6f1c2a7e-3b9d-4e58-a0c4-2d7f9b1e8c35";

// Group "app_version".
inline constexpr char kGroupAppVersion[] = "app_version";
inline constexpr char kAppVersionIgnoreVersionCode[] = "app_version_ignore_version_code";
inline constexpr int kAppVersionIgnoreVersionCodeDefault = -1;

// Group "network": where the web services are. The open-API client id and signing key are
// credentials without a built-in value; the key is never in this file, only the path of the
// PEM file that holds it.
inline constexpr char kGroupNetwork[] = "network";
inline constexpr char kNetworkAppServiceUrl[] = "network_app_service_url";
inline constexpr char kNetworkAppServiceUrlDefault[] = "https://api.cantiva.app";
inline constexpr char kNetworkOpenApiUrl[] = "network_open_api_url";
inline constexpr char kNetworkOpenApiUrlDefault[] = "https://openapi.tunevale.com";
inline constexpr char kNetworkFeedbackUrl[] = "network_feedback_url";
inline constexpr char kNetworkFeedbackUrlDefault[] = "https://feedback.cantiva.app/report/feedback";
inline constexpr char kNetworkOpenApiClientId[] = "network_open_api_client_id";
inline constexpr char kNetworkOpenApiSigningKeyFile[] = "network_open_api_signing_key_file";
inline constexpr char kNetworkCredentialDefault[] = "";

// Group "crash_with_log".
inline constexpr char kGroupCrashWithLog[] = "crash_with_log";
inline constexpr char kLatestCrashDumpId[] = "cl_latest_crash_dump_id";
inline constexpr char kLatestCrashDumpIdDefault[] = "";
inline constexpr char kLatestCrashWorkId[] = "cl_latest_crash_work_id";
inline constexpr int kLatestCrashWorkIdDefault = 0;
inline constexpr char kNotShowUploadCrashTips[] = "cl_is_nr_show_upload_crash_tips";
inline constexpr bool kNotShowUploadCrashTipsDefault = false;
inline constexpr char kUploadCrashProFile[] = "cl_is_upload_crash_pro_file";
inline constexpr bool kUploadCrashProFileDefault = false;
inline constexpr char kNeedSensorFlush[] = "cl_need_sensor_flush";
inline constexpr bool kNeedSensorFlushDefault = true;

// Group "preferences".
inline constexpr char kGroupPreferences[] = "preferences";
inline constexpr char kPreferencesBpm[] = "preferences_bpm";
inline constexpr double kPreferencesBpmDefault = 120.0;
inline constexpr char kPreferencesBeatX[] = "preferences_beat_x";
inline constexpr int kPreferencesBeatXDefault = 4;
inline constexpr char kPreferencesBeatY[] = "preferences_beat_y";
inline constexpr int kPreferencesBeatYDefault = 4;
inline constexpr char kPreferencesTone[] = "preferences_tone";
inline constexpr char kPreferencesToneDefault[] = "-";
inline constexpr char kPreferencesExportAudioFmt[] = "preferences_export_audio_fmt";
inline constexpr char kPreferencesExportAudioFmtDefault[] = "WAV";
inline constexpr char kPreferencesAutoBreath[] = "preferences_auto_breath";
inline constexpr bool kPreferencesAutoBreathDefault = true;
inline constexpr char kPreferencesLastPlay[] = "preferences_last_play";
inline constexpr bool kPreferencesLastPlayDefault = false;
inline constexpr char kPreferencesPeakLimiter[] = "preferences peak limiter";
inline constexpr bool kPreferencesPeakLimiterDefault = false;
inline constexpr char kPreferencesOverlyVibrato[] = "preferences_overly_vibrato";
inline constexpr bool kPreferencesOverlyVibratoDefault = true;
inline constexpr char kPreferencesRollType[] = "preferences_roll_type";
inline constexpr int kPreferencesRollTypeDefault = 0;
inline constexpr char kPreferencesControlArea[] = "preferences_control_area";
inline constexpr bool kPreferencesControlAreaDefault = false;
inline constexpr char kPreferencesMarkTrack[] = "preferences_mark_track";
inline constexpr char kPreferencesTempoTrack[] = "preferences_tempo_track";
inline constexpr char kPreferencesBeatTrack[] = "preferences_beat_track";
inline constexpr char kPreferencesToneTrack[] = "preferences_tone_track";
// The four lanes above are shown at first.
inline constexpr bool kPreferencesLaneShownDefault = true;
inline constexpr char kSingerListVisibility[] = "singer_list_visibility";
inline constexpr bool kSingerListVisibilityDefault = false;
inline constexpr char kPreferencesGeometry[] = "preferences_geometry_1_2_1_4";
inline constexpr char kPreferencesGeometryDefault[] = "empty";
inline constexpr char kPreferencesMaterialSetBpm[] = "preferences_material_set_bpm_1";
inline constexpr bool kPreferencesMaterialSetBpmDefault = true;
// Import and export folders; their default is the desktop folder
// (PathUtils::GetDefaultSaveDirectory()).
inline constexpr char kPreferencesImportAudioPath[] = "preferences_import_audio_path";
inline constexpr char kPreferencesImportMidiPath[] = "preferences_import_midi_path";
inline constexpr char kPreferencesImportA2mPath[] = "preferences_import_a2m_path";
inline constexpr char kPreferencesImportBgmSplitPath[] = "preferences_import_bgm_split_path";
inline constexpr char kPreferencesExportMidiPath[] = "preferences_export_midi_path";
inline constexpr char kPreferencesExportBgmSplitPath[] = "preferences_export_bgm_split_path";
inline constexpr char kPreferencesImportWorkPath[] = "preferences_import_work_path";
inline constexpr char kPreferencesExportWorkPath[] = "preferences_export_work_path";

// Group "project".
inline constexpr char kGroupProject[] = "project";
inline constexpr char kProjectExportSetting[] = "project_export_setting_1";
inline constexpr char kProjectExportSettingDefault[] = "";

// Group "singer".
inline constexpr char kGroupSinger[] = "singer";
inline constexpr char kSingerCollect[] = "singer_collect";
// Read with GetQStrListData, whose default is the empty list.

// "project_setting.ini": one group per project path of earlier versions.
inline constexpr char kProjSettingSingerList[] = "proj_setting_singer_list";
inline constexpr char kProjSettingSingerListDefault[] = "";

}  // namespace cantiva::settings
