/*
 * Encrypts and decrypts single blocks with AES, using substitution tables worked out at compile
 * time from field arithmetic. ExpandKey turns a key into one 16-byte round key per round plus a
 * first one; Encrypt walks through them forwards and Decrypt backwards. Both share the same step
 * helpers, which change the state in place and take a flag or a table for the inverse direction.
 * Nothing is kept between calls, so the caller holds the expanded key.
 */
#include "view/shell/aes_block_cipher.h"

namespace cantiva {

namespace {

constexpr int kWordSize = 4;
constexpr int kColumns = 4;
constexpr uint8_t kReductionPolynomial = 0x1b;
constexpr uint8_t kAffineConstant = 0x63;
// A key of n words is used in n + 6 rounds.
constexpr int kRoundsBeyondKeyWords = 6;

// Doubling in the field: when the top bit is shifted out, the polynomial's low bits are folded
// back in. 0x57 gives 0xae, and 0xae gives 0x5c ^ 0x1b = 0x47.
constexpr uint8_t Times2(uint8_t value) {
  return static_cast<uint8_t>((value << 1) ^ ((value & 0x80) ? kReductionPolynomial : 0));
}

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
  // Adds up, by XOR, the doublings of a that the bits of b select: 0x57 times 3 is 0x57 ^ 0xae =
  // 0xf9.
  uint8_t product = 0;
  while (b != 0) {
    if (b & 1) product ^= a;
    a = Times2(a);
    b >>= 1;
  }
  return product;
}

constexpr uint8_t RotateLeft(uint8_t value, int shift) {
  return static_cast<uint8_t>((value << shift) | (value >> (8 - shift)));
}

constexpr uint8_t Affine(uint8_t value) {
  return value ^ RotateLeft(value, 1) ^ RotateLeft(value, 2) ^ RotateLeft(value, 3) ^
         RotateLeft(value, 4) ^ kAffineConstant;
}

// The standard substitution box: the multiplicative inverse followed by the affine map. The
// powers of 3 run through every non-zero element, and the inverse of 3^k is 3^(255 - k).
constexpr std::array<uint8_t, 256> MakeSBox() {
  constexpr int kNonZero = 255;
  constexpr uint8_t kGenerator = 3;
  std::array<uint8_t, 256> power{};
  std::array<int, 256> logarithm{};
  uint8_t element = 1;
  for (int k = 0; k < kNonZero; ++k) {
    // At this point element is 3^k, so power and logarithm are filled as inverses of each other.
    power[k] = element;
    logarithm[element] = k;
    element = Multiply(element, kGenerator);
  }
  std::array<uint8_t, 256> box{};
  // Zero has no inverse and no logarithm, so it goes through the affine map as it is and gives
  // 0x63.
  box[0] = Affine(0);
  for (int value = 1; value < 256; ++value) {
    // The remainder matters for value 1: its logarithm is 0, and exponent 255 must wrap to 0, as
    // power[255] is never filled.
    box[value] = Affine(power[(kNonZero - logarithm[value]) % kNonZero]);
  }
  return box;
}

constexpr std::array<uint8_t, 256> MakeInverseSBox(const std::array<uint8_t, 256>& box) {
  std::array<uint8_t, 256> inverse{};
  // The box is a permutation, so each entry is written exactly once.
  for (int value = 0; value < 256; ++value) inverse[box[value]] = static_cast<uint8_t>(value);
  return inverse;
}

constexpr std::array<uint8_t, 256> kSBox = MakeSBox();
constexpr std::array<uint8_t, 256> kInverseSBox = MakeInverseSBox(kSBox);
// Stops the build if the computed tables miss these known values.
static_assert(kSBox[0x00] == 0x63 && kSBox[0x53] == 0xed && kInverseSBox[0x63] == 0x00);

using Block = AesBlockCipher::Block;

// XOR undoes itself, so both directions use this step. Round 2 takes bytes 32 to 47 of the
// expanded key.
void AddRoundKey(Block& state, const QByteArray& expanded, int round) {
  for (int i = 0; i < AesBlockCipher::kBlockSize; ++i) {
    state[i] ^= static_cast<uint8_t>(expanded[round * AesBlockCipher::kBlockSize + i]);
  }
}

void Substitute(Block& state, const std::array<uint8_t, 256>& box) {
  for (uint8_t& byte : state) byte = box[byte];
}

// The state is column-major: byte r of column c is state[4c + r]. Row r moves left by r
// columns (right when |inverse|).
void ShiftRows(Block& state, bool inverse) {
  // Reading from a copy is needed, as the bytes of a row are overwritten while others still depend
  // on them.
  const Block original = state;
  for (int row = 1; row < kWordSize; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      // Adding kColumns keeps the index from going negative: row 1, column 0 reads column 3 when
      // inverse.
      const int from = inverse ? (column - row + kColumns) % kColumns : (column + row) % kColumns;
      state[column * kWordSize + row] = original[from * kWordSize + row];
    }
  }
}

// Each column times the fixed polynomial: {02 03 01 01}, or {0e 0b 0d 09} when |inverse|.
void MixColumns(Block& state, bool inverse) {
  const std::array<uint8_t, kWordSize> factors =
      inverse ? std::array<uint8_t, kWordSize>{0x0e, 0x0b, 0x0d, 0x09}
              : std::array<uint8_t, kWordSize>{0x02, 0x03, 0x01, 0x01};
  for (int column = 0; column < kColumns; ++column) {
    uint8_t* word = &state[column * kWordSize];
    const std::array<uint8_t, kWordSize> in{word[0], word[1], word[2], word[3]};
    for (int row = 0; row < kWordSize; ++row) {
      uint8_t mixed = 0;
      for (int k = 0; k < kWordSize; ++k) {
        // Each row uses the factors turned right by its number, so row 1 of the forward direction
        // has 01 02 03 01.
        mixed ^= Multiply(factors[(k - row + kWordSize) % kWordSize], in[k]);
      }
      word[row] = mixed;
    }
  }
}

}  // namespace

int AesBlockCipher::RoundsFor(int key_size) {
  switch (key_size) {
    case kKeySize128:
    case kKeySize192:
    case kKeySize256:
      // Keys of 16, 24 and 32 bytes give 10, 12 and 14 rounds.
      return key_size / kWordSize + kRoundsBeyondKeyWords;
    default:
      return 0;
  }
}

QByteArray AesBlockCipher::ExpandKey(const QByteArray& key) {
  const int rounds = RoundsFor(static_cast<int>(key.size()));
  if (rounds == 0) return QByteArray();
  const int key_words = static_cast<int>(key.size()) / kWordSize;
  // A 16-byte key needs 4 × 11 = 44 words, or 176 bytes.
  const int total_words = kColumns * (rounds + 1);
  QByteArray expanded = key;
  expanded.resize(total_words * kWordSize);
  uint8_t round_constant = 0x01;
  // Each new word is built from the one before it and the one key_words back, so the words must be
  // made in rising order.
  for (int i = key_words; i < total_words; ++i) {
    std::array<uint8_t, kWordSize> temp{};
    for (int k = 0; k < kWordSize; ++k) {
      temp[k] = static_cast<uint8_t>(expanded[(i - 1) * kWordSize + k]);
    }
    if (i % key_words == 0) {
      // The word is rotated by one byte and substituted. The right side is complete before temp is
      // assigned, so it reads the old bytes.
      temp = {static_cast<uint8_t>(kSBox[temp[1]] ^ round_constant), kSBox[temp[2]], kSBox[temp[3]],
              kSBox[temp[0]]};
      round_constant = Times2(round_constant);
    } else if (key_words > 6 && i % key_words == kWordSize) {
      for (uint8_t& byte : temp) byte = kSBox[byte];
    }
    for (int k = 0; k < kWordSize; ++k) {
      expanded[i * kWordSize + k] = static_cast<char>(
          static_cast<uint8_t>(expanded[(i - key_words) * kWordSize + k]) ^ temp[k]);
    }
  }
  return expanded;
}

AesBlockCipher::Block AesBlockCipher::Encrypt(const Block& plain, const QByteArray& expanded) {
  // 176 bytes give 10 rounds; an empty result of ExpandKey must not be passed in.
  const int rounds = static_cast<int>(expanded.size()) / kBlockSize - 1;
  Block state = plain;
  AddRoundKey(state, expanded, 0);
  for (int round = 1; round <= rounds; ++round) {
    Substitute(state, kSBox);
    ShiftRows(state, false);
    // The last round has no column mixing, and Decrypt counts on that by starting without it.
    if (round != rounds) MixColumns(state, false);
    AddRoundKey(state, expanded, round);
  }
  return state;
}

AesBlockCipher::Block AesBlockCipher::Decrypt(const Block& cipher, const QByteArray& expanded) {
  const int rounds = static_cast<int>(expanded.size()) / kBlockSize - 1;
  Block state = cipher;
  AddRoundKey(state, expanded, rounds);
  // Takes back the rounds of Encrypt from the last to the first. Each turn ends by removing the
  // key and then the mixing of the round before; round 0 was only a key addition, so nothing is
  // unmixed there.
  for (int round = rounds - 1; round >= 0; --round) {
    ShiftRows(state, true);
    Substitute(state, kInverseSBox);
    AddRoundKey(state, expanded, round);
    if (round != 0) MixColumns(state, true);
  }
  return state;
}

}  // namespace cantiva
