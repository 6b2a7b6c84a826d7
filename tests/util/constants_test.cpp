/*
 * Pins the literal constants the rest of the program reads: parameter names, the audio file
 * filter, beat denominators, reverb presets, web addresses and local database names. Each test
 * compares a constant with a spelled-out copy, or with the base constant it is built on, so an
 * edit to one half of a pair shows up as a failure. Nothing here touches the network or a
 * database.
 */
#include "works/bean/constants.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace cantiva {
namespace {

TEST(ConstantsTest, CurveNames) {
  EXPECT_EQ(kParamTypeNames, QList<QString>({"音高", "力度", "音量"}));
  EXPECT_EQ(kParamTypeMenuNames.size(), 3);
  // Index 0 is a dash entry where the name list has 音高; indexes 1 and 2 carry the same names in
  // both lists.
  EXPECT_EQ(kParamTypeMenuNames.at(0), " - ");
  EXPECT_EQ(kParamTypeMenuNames.at(1), "力度");
  EXPECT_EQ(kParamTypeMenuNames.at(2), "音量");
}

TEST(ConstantsTest, AudioFileFilter) {
  // Eight patterns of 41 characters in all plus seven single spaces make 48, so a doubled or
  // trailing space fails here.
  EXPECT_EQ(kAudioFileFilter.size(), 48);
  const QStringList patterns = kAudioFileFilter.split(' ');
  EXPECT_EQ(patterns,
            QStringList({"*.mp3", "*.wav", "*.flac", "*.ape", "*.m4a", "*.ogg", "*.mp4", "*.mp2"}));
  EXPECT_FALSE(patterns.contains("*.aac"));
  EXPECT_FALSE(patterns.contains("*.aiff"));
}

TEST(ConstantsTest, BeatDenominators) {
  EXPECT_EQ(kBeatDenominators, QList<int32_t>({1, 2, 4, 8, 16}));
  for (int denominator : {3, 6, 12, 32}) EXPECT_FALSE(kBeatDenominators.contains(denominator));
}

TEST(ConstantsTest, ReverbPresets) {
  // Stops the test on a short list, because the at() calls below need index 5 to exist.
  ASSERT_EQ(kReverbPresetNames.size(), 6);
  ASSERT_EQ(kReverbDefaultWetDb.size(), 6);
  EXPECT_EQ(kReverbTypes, QList<int32_t>({0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(kReverbPresetNames.at(2), "板式1");
  EXPECT_FLOAT_EQ(kReverbDefaultWetDb.at(2), -25.0f);
  EXPECT_EQ(kReverbPresetNames.at(5), "房间2");
  EXPECT_FLOAT_EQ(kReverbDefaultWetDb.at(5), -12.0f);
}

TEST(ConstantsTest, EndpointsAreBasePlusPath) {
  // The paths appended to this base begin with a slash, so a slash at its end would be doubled.
  EXPECT_FALSE(kAppServiceBaseUrl.endsWith('/'));
  EXPECT_EQ(kAccountRefreshUrl, kAppServiceBaseUrl + "/account/refresh");
  EXPECT_EQ(kUnionLoginUrl, kUnionLoginBareUrl + "/");
  EXPECT_EQ(kUtilsUrl, kAppServiceBaseUrl + "/utils/");
  EXPECT_EQ(kTunevaleQrCodeKeyUrl,
            kTunevaleOpenApiBaseUrl + "/openapi/music/basic/user/oauth2/qrcodekey/get/v2");
  EXPECT_TRUE(kChatFeedbackUrl.endsWith("/report/feedback"));
  EXPECT_TRUE(kSingerApiUrl.endsWith("/singer"));
  EXPECT_EQ(kWebLoginUrl, kAppServiceBaseUrl + "/account/login?authcode=");
  EXPECT_EQ(kTutorialUrl, kProductHomeUrl + "#jiaocheng");
  // The loop goes over pointers so that the strings are not copied into the list.
  for (const QString* address : {&kAppServiceBaseUrl, &kTunevaleOpenApiBaseUrl, &kUserAgreementUrl,
                                 &kPrivacyPolicyUrl, &kFaqDocUrl, &kAuthorizationDocUrl,
                                 &kBeatLabelUrl, &kCustomerServiceUrl, &kQuestionnaireUrl}) {
    EXPECT_TRUE(address->startsWith("https://")) << address->toStdString();
  }
}

TEST(ConstantsTest, LocalDatabase) {
  EXPECT_EQ(kLocalDbName, "cantiva_local.db");
  EXPECT_EQ(kWorkInfoTable, "cv_work_info_tb");
}

}  // namespace
}  // namespace cantiva
