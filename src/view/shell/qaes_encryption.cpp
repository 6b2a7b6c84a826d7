/*
 * Runs AES over whole blocks in ECB, CBC, CFB or OFB mode, leaving the work on a single block to
 * AesBlockCipher. Encoding pads the data and enters the same Process loop that decoding enters
 * directly. Decoded data therefore still carries its padding, and removing it is a separate step
 * for the caller. A key, vector or data length that does not fit gives an empty result.
 */
#include "view/shell/qaes_encryption.h"

#include "view/shell/aes_block_cipher.h"

namespace cantiva {

namespace {

using Block = AesBlockCipher::Block;
constexpr int kBlockSize = AesBlockCipher::kBlockSize;
constexpr char kIsoMarker = static_cast<char>(0x80);

int KeySizeOf(QAESEncryption::Aes level) {
  switch (level) {
    case QAESEncryption::AES_192:
      return AesBlockCipher::kKeySize192;
    case QAESEncryption::AES_256:
      return AesBlockCipher::kKeySize256;
    default:
      return AesBlockCipher::kKeySize128;
  }
}

// Reads a whole block, so at least kBlockSize bytes must follow offset; Process checks the lengths
// beforehand.
Block BlockAt(const QByteArray& data, qsizetype offset) {
  Block block{};
  for (int i = 0; i < kBlockSize; ++i) block[i] = static_cast<uint8_t>(data[offset + i]);
  return block;
}

Block Xor(const Block& a, const Block& b) {
  Block result{};
  for (int i = 0; i < kBlockSize; ++i) result[i] = a[i] ^ b[i];
  return result;
}

void Append(QByteArray& out, const Block& block) {
  out.append(reinterpret_cast<const char*>(block.data()), kBlockSize);
}

}  // namespace

QAESEncryption::QAESEncryption(Aes level, Mode mode, Padding padding)
    : key_size_(KeySizeOf(level)), mode_(mode), padding_(padding) {}

QByteArray QAESEncryption::encode(const QByteArray& rawText, const QByteArray& key,
                                  const QByteArray& iv) const {
  return Process(Pad(rawText), key, iv, true);
}

QByteArray QAESEncryption::decode(const QByteArray& rawText, const QByteArray& key,
                                  const QByteArray& iv) const {
  return Process(rawText, key, iv, false);
}

QByteArray QAESEncryption::removePadding(const QByteArray& rawText) const {
  return RemovePadding(rawText, padding_);
}

QByteArray QAESEncryption::expandKey(const QByteArray& key) const {
  // The empty result is how Process learns that the key does not fit the level.
  if (key.size() != key_size_) return QByteArray();
  return AesBlockCipher::ExpandKey(key);
}

QByteArray QAESEncryption::Crypt(Aes level, Mode mode, const QByteArray& rawText,
                                 const QByteArray& key, const QByteArray& iv, Padding padding) {
  return QAESEncryption(level, mode, padding).encode(rawText, key, iv);
}

QByteArray QAESEncryption::Decrypt(Aes level, Mode mode, const QByteArray& rawText,
                                   const QByteArray& key, const QByteArray& iv, Padding padding) {
  return QAESEncryption(level, mode, padding).decode(rawText, key, iv);
}

QByteArray QAESEncryption::ExpandKey(Aes level, Mode mode, const QByteArray& key) {
  // Key expansion does not use the padding, so ISO here is only a filler argument.
  return QAESEncryption(level, mode, ISO).expandKey(key);
}

QByteArray QAESEncryption::RemovePadding(const QByteArray& rawText, Padding padding) {
  if (rawText.isEmpty()) return rawText;
  switch (padding) {
    case ZERO: {
      // Zero bytes at the end of the text itself cannot be told from padding and go with it.
      qsizetype end = rawText.size();
      while (end > 0 && rawText[end - 1] == '\0') --end;
      return rawText.left(end);
    }
    case PKCS7: {
      // The last byte says how many bytes to drop: 16 bytes ending in 13 leave 3. A count below 1
      // or above the data's length returns the text unchanged.
      const int count = static_cast<signed char>(rawText.back());
      if (count <= 0 || count > rawText.size()) return rawText;
      return rawText.left(rawText.size() - count);
    }
    case ISO: {
      // Steps back over the zeros to the marker and cuts there; without a marker the text is
      // returned whole.
      qsizetype last = rawText.size() - 1;
      while (last >= 0 && rawText[last] == '\0') --last;
      if (last < 0 || rawText[last] != kIsoMarker) return rawText;
      return rawText.left(last);
    }
  }
  return rawText;
}

QString QAESEncryption::printArray(unsigned char* buf, int len) const {
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(buf), len).toHex());
}

// For 5 bytes, ZERO adds 11 zeros, PKCS7 adds 11 bytes of value 11, and ISO adds the marker and 10
// zeros. Whole blocks stay as they are under ZERO and ISO, while PKCS7 adds a full block so that
// the last byte is a count.
QByteArray QAESEncryption::Pad(const QByteArray& rawText) const {
  const int remainder = static_cast<int>(rawText.size() % kBlockSize);
  switch (padding_) {
    case ZERO:
      return remainder == 0 ? rawText : rawText + QByteArray(kBlockSize - remainder, '\0');
    case PKCS7: {
      const int count = kBlockSize - remainder;
      return rawText + QByteArray(count, static_cast<char>(count));
    }
    case ISO:
      return remainder == 0 ? rawText
                            : rawText + kIsoMarker + QByteArray(kBlockSize - remainder - 1, '\0');
  }
  return rawText;
}

QByteArray QAESEncryption::Process(const QByteArray& data, const QByteArray& key,
                                   const QByteArray& iv, bool encrypting) const {
  // This range check relies on ECB being the first and OFB the last mode in the enum.
  if (mode_ < ECB || mode_ > OFB) return QByteArray();
  // ECB ignores the vector; the other modes read one whole block from it below.
  if (mode_ != ECB && iv.size() != kBlockSize) return QByteArray();
  if (data.size() % kBlockSize != 0) return QByteArray();
  const QByteArray expanded = expandKey(key);
  if (expanded.isEmpty()) return QByteArray();
  QByteArray out;
  out.reserve(data.size());
  // The previous cipher block (CBC, CFB) or the last key-stream block (OFB).
  Block chain = mode_ == ECB ? Block{} : BlockAt(iv, 0);
  for (qsizetype offset = 0; offset < data.size(); offset += kBlockSize) {
    const Block in = BlockAt(data, offset);
    Block result{};
    switch (mode_) {
      case ECB:
        result = encrypting ? AesBlockCipher::Encrypt(in, expanded)
                            : AesBlockCipher::Decrypt(in, expanded);
        break;
      case CBC:
        result = encrypting ? AesBlockCipher::Encrypt(Xor(in, chain), expanded)
                            : Xor(AesBlockCipher::Decrypt(in, expanded), chain);
        // The next block chains on the ciphertext, which is the output when encrypting and the
        // input when decrypting.
        chain = encrypting ? result : in;
        break;
      case CFB:
        // CFB uses the cipher's encrypting direction both ways, since it only needs the same key
        // stream to XOR with.
        result = Xor(in, AesBlockCipher::Encrypt(chain, expanded));
        chain = encrypting ? result : in;
        break;
      case OFB:
        // The key stream depends on the key and the vector but not on the data, so encrypting and
        // decrypting are the same operation.
        chain = AesBlockCipher::Encrypt(chain, expanded);
        result = Xor(in, chain);
        break;
    }
    Append(out, result);
  }
  return out;
}

}  // namespace cantiva
