#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>

namespace cantiva {

// The AES block cipher (FIPS-197) on one 16-byte block, for keys of 16, 24 or 32 bytes.
class AesBlockCipher {
 public:
  static constexpr int kBlockSize = 16;
  static constexpr int kKeySize128 = 16;
  static constexpr int kKeySize192 = 24;
  static constexpr int kKeySize256 = 32;
  using Block = std::array<uint8_t, kBlockSize>;

  // Rounds for a key of |key_size| bytes; 0 for any other size.
  static int RoundsFor(int key_size);

  // The key followed by the derived words: 16 × (rounds + 1) bytes; empty for a key of
  // another size than 16, 24 or 32 bytes.
  static QByteArray ExpandKey(const QByteArray& key);

  // |expanded| must come from ExpandKey.
  static Block Encrypt(const Block& plain, const QByteArray& expanded);
  static Block Decrypt(const Block& cipher, const QByteArray& expanded);
};

}  // namespace cantiva
