/*
 * Checks AES encryption, key expansion and padding against known values, then a text cipher with a
 * hex key string and the helper that reads such a key from the environment. Each table of cases
 * feeds one parameterised test. Refused input is expected to give an empty result, so that is what
 * the tests look for, while an unknown key size falls back to 128 bits. Ciphertext is mostly
 * compared as lower-case hex through HexOf().
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "view/shell/encryption_utils.h"
#include "view/shell/qaes_encryption.h"

namespace cantiva {
namespace {

using Aes = QAESEncryption;

QByteArray Hex(const char* digits) { return QByteArray::fromHex(digits); }

// 00 01 02 ... counting on for |size| bytes.
QByteArray CountingKey(int size) {
  QByteArray key;
  for (int i = 0; i < size; ++i) key.append(static_cast<char>(i));
  return key;
}

// printArray() is handed a writable pointer, so it gets a copy. The level, mode and padding only
// serve to make an instance.
QString HexOf(const QByteArray& bytes) {
  QByteArray copy = bytes;
  return QAESEncryption(Aes::AES_128, Aes::ECB, Aes::ZERO)
      .printArray(reinterpret_cast<unsigned char*>(copy.data()), static_cast<int>(copy.size()));
}

// 32 hex digits make 16 bytes, exactly one block, so zero padding adds nothing and the ciphertext
// can be compared whole.
constexpr char kFipsPlain[] = "00112233445566778899aabbccddeeff";

struct BlockCase {
  QAESEncryption::Aes level;
  int key_size;
  const char* cipher;
};

class FipsVectorTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(FipsVectorTest, EncryptsTheStandardsExampleAndDecryptsItBack) {
  const QByteArray key = CountingKey(GetParam().key_size);
  const QByteArray cipher =
      Aes::Crypt(GetParam().level, Aes::ECB, Hex(kFipsPlain), key, QByteArray(), Aes::ZERO);
  EXPECT_EQ(HexOf(cipher), GetParam().cipher);
  EXPECT_EQ(Aes::Decrypt(GetParam().level, Aes::ECB, cipher, key, QByteArray(), Aes::ZERO),
            Hex(kFipsPlain));
}

INSTANTIATE_TEST_SUITE_P(
    KeySizes, FipsVectorTest,
    ::testing::Values(BlockCase{Aes::AES_128, 16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                      BlockCase{Aes::AES_192, 24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                      BlockCase{Aes::AES_256, 32, "8ea2b7ca516745bfeafc49904b496089"},
                      // An unknown key size counts as 128 bits.
                      BlockCase{static_cast<QAESEncryption::Aes>(9), 16,
                                "69c4e0d86a7b0430d8cdb78070b4c55a"}));

// The size is in bytes: one 16-byte key per round plus the starting one, so 10, 12 and 14 rounds
// give 176, 208 and 240.
struct ExpansionCase {
  QAESEncryption::Aes level;
  const char* key;
  int size;
  const char* last_word;
};

class KeyExpansionTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(KeyExpansionTest, StartsWithTheKeyAndEndsWithTheStandardsLastWord) {
  const QByteArray expanded = Aes::ExpandKey(GetParam().level, Aes::ECB, Hex(GetParam().key));
  ASSERT_EQ(expanded.size(), GetParam().size);
  EXPECT_TRUE(expanded.startsWith(Hex(GetParam().key)));
  EXPECT_EQ(HexOf(expanded.right(4)), GetParam().last_word);
}

INSTANTIATE_TEST_SUITE_P(
    KeySizes, KeyExpansionTest,
    ::testing::Values(
        ExpansionCase{Aes::AES_128, "2b7e151628aed2a6abf7158809cf4f3c", 176, "b6630ca6"},
        ExpansionCase{Aes::AES_192, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", 208,
                      "01002202"},
        ExpansionCase{Aes::AES_256,
                      "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", 240,
                      "706c631e"}));

struct ModeCase {
  QAESEncryption::Mode mode;
  const char* cipher;
};

class ChainedModeTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  const QByteArray key_ = Hex("2b7e151628aed2a6abf7158809cf4f3c");
  // 32 bytes make two blocks, since a single one would not show how the second depends on the
  // first.
  const QByteArray plain_ = Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
};

TEST_P(ChainedModeTest, ChainsBlocksFromTheIvAndRefusesAnyIvButSixteenBytes) {
  const QByteArray iv = CountingKey(16);
  QAESEncryption aes(Aes::AES_128, GetParam().mode, Aes::ZERO);
  const QByteArray cipher = aes.encode(plain_, key_, iv);
  EXPECT_EQ(HexOf(cipher), GetParam().cipher);
  EXPECT_EQ(aes.decode(cipher, key_, iv), plain_);
  for (const QByteArray& bad_iv : {QByteArray(), iv.left(15)}) {
    EXPECT_TRUE(aes.encode(plain_, key_, bad_iv).isEmpty()) << bad_iv.size();
    EXPECT_TRUE(aes.decode(cipher, key_, bad_iv).isEmpty()) << bad_iv.size();
  }
}

// CFB and OFB agree in the first 16 bytes, because both XOR the plaintext with the encrypted iv.
// They part in the second block: CFB feeds back the ciphertext, OFB the key stream.
INSTANTIATE_TEST_SUITE_P(
    Modes, ChainedModeTest,
    ::testing::Values(
        ModeCase{Aes::CBC, "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        ModeCase{Aes::CFB, "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"},
        ModeCase{Aes::OFB, "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"}));

TEST(QAESEncryptionTest, RefusesAnUnknownModeAKeyOfTheWrongSizeAndPartialBlocks) {
  const QByteArray key = CountingKey(16);
  // Key and iv are valid here, so only the mode can cause the refusal. Unlike an unknown key size,
  // an unknown mode has no fallback.
  EXPECT_TRUE(Aes::Crypt(Aes::AES_128, static_cast<QAESEncryption::Mode>(7), Hex(kFipsPlain), key,
                         CountingKey(16), Aes::ZERO)
                  .isEmpty());
  // 16 key bytes are too few for AES-192, which takes 24, and in the next check for AES-256, which
  // takes 32.
  EXPECT_TRUE(
      Aes::Crypt(Aes::AES_192, Aes::ECB, Hex(kFipsPlain), key, QByteArray(), Aes::ZERO).isEmpty());
  EXPECT_TRUE(Aes::ExpandKey(Aes::AES_256, Aes::ECB, key).isEmpty());
  EXPECT_TRUE(
      Aes::Decrypt(Aes::AES_128, Aes::ECB, QByteArray(15, 'x'), key, QByteArray(), Aes::ZERO)
          .isEmpty());
  // ECB takes no iv and ignores one.
  EXPECT_EQ(Aes::Crypt(Aes::AES_128, Aes::ECB, Hex(kFipsPlain), key, QByteArray(3, 'i'), Aes::ZERO),
            Aes::Crypt(Aes::AES_128, Aes::ECB, Hex(kFipsPlain), key, QByteArray(), Aes::ZERO));
}

struct PaddingCase {
  QAESEncryption::Padding padding;
  int length;
  QByteArray tail;  // what follows the data
};

class PaddingTest : public ::testing::TestWithParam<PaddingCase> {};

// decode() keeps the padding, so a round trip shows what encode() added.
TEST_P(PaddingTest, EncodeAddsThePaddingAndRemovalTakesItAway) {
  const QByteArray key = CountingKey(16);
  const QByteArray data(GetParam().length, 'd');
  QAESEncryption aes(Aes::AES_128, Aes::ECB, GetParam().padding);
  const QByteArray padded = aes.decode(aes.encode(data, key), key);
  EXPECT_EQ(padded, data + GetParam().tail);
  // The filler 'd' is neither 0 nor 0x80, so where no padding was added, removal finds nothing to
  // cut.
  EXPECT_EQ(aes.removePadding(padded), data);
}

// Five bytes lack 11 to a full block: 11 zeros, 11 times 0x0b, or 0x80 and 10 zeros. A full block
// gets a whole extra one only with PKCS7, so there the last byte is always a count.
INSTANTIATE_TEST_SUITE_P(Kinds, PaddingTest,
                         ::testing::Values(PaddingCase{Aes::ZERO, 5, QByteArray(11, '\0')},
                                           PaddingCase{Aes::ZERO, 16, QByteArray()},
                                           PaddingCase{Aes::PKCS7, 5, QByteArray(11, '\x0b')},
                                           PaddingCase{Aes::PKCS7, 16, QByteArray(16, '\x10')},
                                           PaddingCase{Aes::ISO, 5, "\x80" + QByteArray(10, '\0')},
                                           PaddingCase{Aes::ISO, 15, "\x80"},
                                           PaddingCase{Aes::ISO, 16, QByteArray()}));

struct RemovalCase {
  QAESEncryption::Padding padding;
  QByteArray data;
  QByteArray result;
};

class PaddingRemovalTest : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(PaddingRemovalTest, FollowsTheRulesOfItsKind) {
  EXPECT_EQ(Aes::RemovePadding(GetParam().data, GetParam().padding), GetParam().result);
}

// Data with a zero byte inside needs an explicit length, since the constructor from a plain string
// stops at the first one. Zero removal cuts only the trailing run, so the zero between b and c
// stays. PKCS7 data is left alone when the count is zero, negative or larger than the data, as
// with 5 in three bytes. ISO data without a 0x80 before its trailing zeros stays whole.
INSTANTIATE_TEST_SUITE_P(
    Rules, PaddingRemovalTest,
    ::testing::Values(RemovalCase{Aes::ZERO, QByteArray("ab\0c\0\0", 6), QByteArray("ab\0c", 4)},
                      RemovalCase{Aes::ZERO, QByteArray(4, '\0'), QByteArray()},
                      RemovalCase{Aes::PKCS7, "abcd\x02\x02", "abcd"},
                      // Only the count is read, not the bytes it covers.
                      RemovalCase{Aes::PKCS7, "abc\x02", "ab"},
                      RemovalCase{Aes::PKCS7, QByteArray("abc\0", 4), QByteArray("abc\0", 4)},
                      // A count read as negative: unsigned it would cut 128 bytes.
                      RemovalCase{Aes::PKCS7, QByteArray(199, 'a') + '\x80',
                                  QByteArray(199, 'a') + '\x80'},
                      RemovalCase{Aes::PKCS7, "ab\x05", "ab\x05"},
                      RemovalCase{Aes::ISO, QByteArray("ab\x80\0\0", 5), "ab"},
                      RemovalCase{Aes::ISO, "ab\x80", "ab"},
                      RemovalCase{Aes::ISO, QByteArray("ab\x01\0", 4), QByteArray("ab\x01\0", 4)},
                      RemovalCase{Aes::ISO, QByteArray(3, '\0'), QByteArray(3, '\0')},
                      RemovalCase{Aes::ISO, QByteArray(), QByteArray()}));

constexpr char kKeyString[] = "0123456789ABCDEF0123456789ABCDEF";

TEST(TextCipherTest, RoundTripsWholeBlocksAndLeavesTheZeroPaddingOtherwise) {
  const TextCipher cipher(kKeyString);
  ASSERT_TRUE(cipher.usable());
  const QString whole = QString::fromUtf8("你好世界abcd");  // 16 UTF-8 bytes
  const QString encoded = cipher.Encode(whole);
  // One 16-byte block makes 24 Base64 characters, the last two of them padding; a longer text
  // would mean that a full block had been padded.
  EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9+/]{22}==$").match(encoded).hasMatch())
      << encoded.toStdString();
  EXPECT_EQ(cipher.Decode(encoded), whole);
  const QString part = QString::fromUtf8("你好");  // 6 bytes
  // The 6 bytes are filled up with 10 zeros, and Decode() keeps them: such text comes back with 10
  // null characters that a caller has to expect.
  EXPECT_EQ(cipher.Decode(cipher.Encode(part)), part + QString(10, QChar(0)));
  EXPECT_NE(TextCipher("FEDCBA9876543210FEDCBA9876543210").Encode(whole), encoded);
}

TEST(TextCipherTest, AKeyStringOfAnyOtherFormEncryptsNothing) {
  // The accepted form is 32 upper-case hex digits. Among the cases that break it are lower-case
  // letters, 31 digits, 33 digits and a final G.
  for (const char* key :
       {"", "0123456789abcdef0123456789abcdef", "0123456789ABCDEF0123456789ABCDE",
        "0123456789ABCDEF0123456789ABCDEFA", "0123456789ABCDEF0123456789ABCDEG"}) {
    const TextCipher cipher(key);
    EXPECT_FALSE(cipher.usable()) << key;
    EXPECT_EQ(cipher.Encode("text"), "") << key;
    EXPECT_EQ(cipher.Decode("AAAAAAAAAAAAAAAAAAAAAA=="), "") << key;
  }
}

TEST(EncryptionUtilsTest, TakesItsKeyFromTheEnvironmentAtFirstUse) {
  // The key is read at first use, so the variable has to be set before anything calls
  // EncryptionUtils. Decoding still works after it is unset, so the key is kept from then on.
  qputenv(EncryptionUtils::kKeyVariable, kKeyString);
  const QString encoded = EncryptionUtils::encodeStr("abcdefghijklmnop");
  qunsetenv(EncryptionUtils::kKeyVariable);
  EXPECT_EQ(encoded, TextCipher(kKeyString).Encode("abcdefghijklmnop"));
  EXPECT_EQ(EncryptionUtils::decodeStr(encoded), "abcdefghijklmnop");
}

}  // namespace
}  // namespace cantiva
