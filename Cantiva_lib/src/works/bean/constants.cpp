/*
 * Defines the shared lists, service addresses and web page addresses during static initialization.
 * Addresses are read from the environment with a built-in fallback, and the endpoints are then put
 * together from the two base addresses. The definitions depend on their order: a base has to stand
 * above everything that appends to it.
 */
#include "works/bean/constants.h"

#include <QtGlobal>

namespace cantiva {

namespace {

// A configured address from the environment, else |fallback|.
QString ConfiguredAddress(const char* variable, const char* fallback) {
  // The fallback applies only when the variable is unset; one that is set but empty yields an
  // empty address.
  return qEnvironmentVariable(variable, QString::fromLatin1(fallback));
}

// A configured base address without trailing "/", so that appending an endpoint path never
// doubles it.
QString ConfiguredBase(const char* variable, const char* fallback) {
  // Every trailing slash goes, not just one: "host//" becomes "host", and an address made only of
  // slashes becomes empty.
  QString address = ConfiguredAddress(variable, fallback);
  while (address.endsWith('/')) address.chop(1);
  return address;
}

}  // namespace

// QString reads these literals as UTF-8, so the file has to be saved in that encoding for the
// names to display correctly.
const QList<QString> kParamTypeNames = {"音高", "力度", "音量"};
const QList<QString> kParamTypeMenuNames = {" - ", "力度", "音量"};
const QString kAudioFileFilter = "*.mp3 *.wav *.flac *.ape *.m4a *.ogg *.mp4 *.mp2";
const QList<int32_t> kBeatDenominators = {1, 2, 4, 8, 16};
// This list and the two below run in parallel, so a preset is added or moved in all three: type 3
// is the fourth name, "板式2", with a default wet level of -17 dB.
const QList<QString> kReverbPresetNames = {"厅堂1", "厅堂2", "板式1", "板式2", "房间1", "房间2"};
const QList<int32_t> kReverbTypes = {0, 1, 2, 3, 4, 5};
const QList<float> kReverbDefaultWetDb = {-18.0f, -15.0f, -25.0f, -17.0f, -15.0f, -12.0f};

// Variables in one source file are initialized from top to bottom, so this is ready when the
// endpoints below use it. Between source files that order is not guaranteed, so another file's
// static initializer should not read these constants.
const QString kAppServiceBaseUrl =
    ConfiguredBase("CANTIVA_APP_SERVICE_BASE_URL", "https://api.cantiva.invalid");
const QString kTunevaleOpenApiBaseUrl =
    ConfiguredBase("CANTIVA_TUNEVALE_OPENAPI_BASE_URL", "https://openapi.tunevale.invalid");
const QString kChatFeedbackUrl = ConfiguredAddress(
    "CANTIVA_CHAT_FEEDBACK_URL", "https://common.cantiva.invalid/report/feedback");
const QString kSingerApiUrl =
    ConfiguredAddress("CANTIVA_SINGER_API_URL", "https://singer.cantiva.invalid/singer");

// Taken exactly as configured: no slash is trimmed and no port is added, so an override has to
// supply both host and port.
const QString kSynthServiceEndpoint =
    ConfiguredAddress("CANTIVA_SYNTH_SERVICE_ENDPOINT", "synth.cantiva.invalid:5020");

const QString kAccountLoginUrl = kAppServiceBaseUrl + "/account/login";
const QString kAccountRefreshUrl = kAppServiceBaseUrl + "/account/refresh";
const QString kUnionLoginUrl = kAppServiceBaseUrl + "/union/login/";
const QString kUnionRefreshUrl = kAppServiceBaseUrl + "/union/refresh/";
// Differs from kUnionLoginUrl only in the final slash, so the two are not interchangeable where a
// path segment is appended.
const QString kUnionLoginBareUrl = kAppServiceBaseUrl + "/union/login";
const QString kRenderingServerListUrl = kAppServiceBaseUrl + "/admin/user/singer";
const QString kVersionUpdateUrl = kAppServiceBaseUrl + "/version/update";
const QString kDiagUploadUrl = kAppServiceBaseUrl + "/diag/upload";
const QString kChatUrl = kAppServiceBaseUrl + "/chatter/chat";
const QString kMaterialListUrl = kAppServiceBaseUrl + "/union/sounds";
const QString kUtilsUrl = kAppServiceBaseUrl + "/utils/";

// This and the five addresses after it share the second base, so overriding that one variable
// redirects them all.
const QString kTunevaleAnonymousLoginUrl =
    kTunevaleOpenApiBaseUrl + "/openapi/music/basic/oauth2/login/anonymous";
const QString kTunevaleQrCodeKeyUrl =
    kTunevaleOpenApiBaseUrl + "/openapi/music/basic/user/oauth2/qrcodekey/get/v2";
const QString kTunevaleQrLoginResultUrl =
    kTunevaleOpenApiBaseUrl + "/openapi/music/basic/oauth2/device/login/qrcode/get";
const QString kTunevaleUserInfoUrl =
    kTunevaleOpenApiBaseUrl + "/openapi/music/basic/user/info/bytoken/get/v2";
const QString kTunevaleTokenRefreshUrl =
    kTunevaleOpenApiBaseUrl + "/openapi/music/basic/user/oauth2/token/refresh/v2";
const QString kTunevaleCommentAddUrl =
    kTunevaleOpenApiBaseUrl + "/openapi/v1/resource/comments/add";

// Ends in an open query parameter, so a value can be appended directly.
const QString kWebLoginUrl = kAppServiceBaseUrl + "/account/login?authcode=";
const QString kUserAgreementUrl = ConfiguredAddress(
    "CANTIVA_USER_AGREEMENT_URL", "https://www.cantiva.invalid/docs/user-agreement.pdf");
const QString kPrivacyPolicyUrl = ConfiguredAddress(
    "CANTIVA_PRIVACY_POLICY_URL", "https://www.cantiva.invalid/docs/privacy-policy.pdf");
const QString kProductHomeUrl =
    ConfiguredBase("CANTIVA_PRODUCT_HOME_URL", "https://www.cantiva.invalid");
// The fragment follows the base directly; because trailing slashes were removed, a home address
// configured with or without one gives the same result.
const QString kTutorialUrl = kProductHomeUrl + "#jiaocheng";
const QString kFaqDocUrl =
    ConfiguredAddress("CANTIVA_FAQ_DOC_URL", "https://docs.cantiva.invalid/faq");
const QString kAuthorizationDocUrl = ConfiguredAddress(
    "CANTIVA_AUTHORIZATION_DOC_URL", "https://docs.cantiva.invalid/voice-authorization");
const QString kBeatLabelUrl =
    ConfiguredAddress("CANTIVA_BEAT_LABEL_URL", "https://www.tunevale.invalid/label/beats");
const QString kCustomerServiceUrl = ConfiguredAddress(
    "CANTIVA_CUSTOMER_SERVICE_URL", "https://help.tunevale.invalid/customer-service");
const QString kQuestionnaireUrl =
    ConfiguredAddress("CANTIVA_QUESTIONNAIRE_URL", "https://forms.cantiva.invalid/questionnaire");

const QString kLocalDbName = "cantiva_local.db";
const QString kWorkInfoTable = "cv_work_info_tb";

}  // namespace cantiva
