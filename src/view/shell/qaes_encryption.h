#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace cantiva {

// AES (FIPS-197) on byte strings with a choice of key size, block mode and padding.
// encode() pads, then encrypts; decode() decrypts and leaves the padding in place. Results
// are empty for an unknown mode, a key of another size than the chosen one, an iv of other
// than 16 bytes in a mode other than ECB, or data that is not whole blocks once padded (an
// unknown padding adds and removes nothing).
class QAESEncryption : public QObject {
  Q_OBJECT

 public:
  // Key sizes of 128, 192 and 256 bits; any other value counts as 128. The enumerations
  // hold any int, so a value from outside is checked rather than undefined.
  enum Aes : int { AES_128 = 0, AES_192 = 1, AES_256 = 2 };
  // CFB feeds back whole 128-bit blocks.
  enum Mode : int { ECB = 0, CBC = 1, CFB = 2, OFB = 3 };
  // Zero bytes; PKCS#7; one 0x80 byte then zero bytes.
  enum Padding : int { ZERO = 0, PKCS7 = 1, ISO = 2 };

  QAESEncryption(Aes level, Mode mode, Padding padding);

  QByteArray encode(const QByteArray& rawText, const QByteArray& key,
                    const QByteArray& iv = QByteArray()) const;
  QByteArray decode(const QByteArray& rawText, const QByteArray& key,
                    const QByteArray& iv = QByteArray()) const;
  QByteArray removePadding(const QByteArray& rawText) const;
  // The key followed by the derived words, 16 × (rounds + 1) bytes; empty for a key of
  // another size than the chosen one.
  QByteArray expandKey(const QByteArray& key) const;

  static QByteArray Crypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                          const QByteArray& iv, Padding padding);
  static QByteArray Decrypt(Aes level, Mode mode, const QByteArray& rawText, const QByteArray& key,
                            const QByteArray& iv, Padding padding);
  static QByteArray ExpandKey(Aes level, Mode mode, const QByteArray& key);
  static QByteArray RemovePadding(const QByteArray& rawText, Padding padding);

  // |len| bytes as lower-case hexadecimal digits without separators.
  QString printArray(unsigned char* buf, int len) const;

 private:
  // The padded data in the chosen mode; |encrypting| picks the direction.
  QByteArray Process(const QByteArray& data, const QByteArray& key, const QByteArray& iv,
                     bool encrypting) const;
  QByteArray Pad(const QByteArray& rawText) const;

  const int key_size_;
  const Mode mode_;
  const Padding padding_;
};

}  // namespace cantiva
