#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// Process-wide constants, built before main() and never changed afterwards, so they may be
// read from any thread without a lock. List order is part of the contract.
namespace cantiva {

// Display names of the curve types pitch, power and volume, indexed by CurveType.
extern const QList<QString> kParamTypeNames;
// Entries of the parameter panels' curve-type menus, indexed by CurveType; entry 0 is " - ".
extern const QList<QString> kParamTypeMenuNames;
// Name filter of importable audio files: wildcard patterns separated by single spaces.
extern const QString kAudioFileFilter;
// The only allowed lower numbers of a time signature.
extern const QList<int32_t> kBeatDenominators;
// Reverb presets: names and default wet levels (dB) indexed by reverb type; the types in
// menu order.
extern const QList<QString> kReverbPresetNames;
extern const QList<int32_t> kReverbTypes;
extern const QList<float> kReverbDefaultWetDb;

// Service addresses. Each comes from the environment variable named beside it when that is
// set at start-up, else from a placeholder that names no real host. The two bases are scheme
// and host only; a trailing "/" of a configured base is dropped, because every endpoint
// below is a base with its path appended. Endpoints are fixed once built: changing the
// environment later changes nothing.
extern const QString kAppServiceBaseUrl;       // CANTIVA_APP_SERVICE_BASE_URL
extern const QString kTunevaleOpenApiBaseUrl;  // CANTIVA_TUNEVALE_OPENAPI_BASE_URL
extern const QString kChatFeedbackUrl;         // CANTIVA_CHAT_FEEDBACK_URL (complete address)
extern const QString kSingerApiUrl;            // CANTIVA_SINGER_API_URL (complete address)
// host:port of the synthesis service (port 5020).
extern const QString kSynthServiceEndpoint;  // CANTIVA_SYNTH_SERVICE_ENDPOINT

// Endpoints of the application service.
extern const QString kAccountLoginUrl;
extern const QString kAccountRefreshUrl;
extern const QString kUnionLoginUrl;      // with the trailing slash
extern const QString kUnionRefreshUrl;    // with the trailing slash
extern const QString kUnionLoginBareUrl;  // without it
extern const QString kRenderingServerListUrl;
extern const QString kVersionUpdateUrl;
extern const QString kDiagUploadUrl;
extern const QString kChatUrl;
extern const QString kMaterialListUrl;
extern const QString kUtilsUrl;  // with the trailing slash

// Endpoints of the music platform's open API.
extern const QString kTunevaleAnonymousLoginUrl;
extern const QString kTunevaleQrCodeKeyUrl;
extern const QString kTunevaleQrLoginResultUrl;
extern const QString kTunevaleUserInfoUrl;
extern const QString kTunevaleTokenRefreshUrl;
extern const QString kTunevaleCommentAddUrl;

// Web pages opened in the user's browser, configured like the service addresses.
extern const QString kWebLoginUrl;          // application service host, "/account/login?authcode="
extern const QString kUserAgreementUrl;     // CANTIVA_USER_AGREEMENT_URL
extern const QString kPrivacyPolicyUrl;     // CANTIVA_PRIVACY_POLICY_URL
extern const QString kProductHomeUrl;       // CANTIVA_PRODUCT_HOME_URL (a base)
extern const QString kTutorialUrl;          // the product page with "#jiaocheng"
extern const QString kFaqDocUrl;            // CANTIVA_FAQ_DOC_URL
extern const QString kAuthorizationDocUrl;  // CANTIVA_AUTHORIZATION_DOC_URL
extern const QString kBeatLabelUrl;         // CANTIVA_BEAT_LABEL_URL
extern const QString kCustomerServiceUrl;   // CANTIVA_CUSTOMER_SERVICE_URL
extern const QString kQuestionnaireUrl;     // CANTIVA_QUESTIONNAIRE_URL

// The local works database (in PathUtils::GetDbPath()) and its works table.
extern const QString kLocalDbName;
extern const QString kWorkInfoTable;

}  // namespace cantiva
