/*
 * Encrypts and decrypts whole strings by running a one-block cipher over them, each block chained
 * to the ciphertext block before it. Both directions expand the key into eleven round keys first,
 * then turn the 16-byte state in place, and decryption undoes the encryption steps in reverse. The
 * substitution tables are built on first use and shared by key expansion and both ciphers. Padding
 * is added before the first block is encrypted and checked only after the last one is decrypted.
 */
#include "engine/platform/aes128_cbc.h"

namespace engine {
namespace {

constexpr size_t BLOCK = 16;
constexpr size_t ROUNDS = 10;

// The S-box and its inverse, computed once from the field's inverses and the affine map rather
// than typed in.
struct SubstitutionTables {
    std::array<uint8_t, 256> forward{};
    std::array<uint8_t, 256> inverse{};

    // The first pass gives p = 3 and q = 0xf6, its inverse, and so forward[3] = 0x7b. The loop
    // tests p at the end because it starts at 1: p returns there only after all 255 non-zero
    // elements, and that last pass fills forward[1].
    SubstitutionTables() {
        uint8_t p = 1;
        uint8_t q = 1;
        // p runs through the field's non-zero elements by powers of 3, q through their inverses.
        do {
            p = static_cast<uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1b : 0));
            q = static_cast<uint8_t>(q ^ (q << 1));
            q = static_cast<uint8_t>(q ^ (q << 2));
            q = static_cast<uint8_t>(q ^ (q << 4));
            if (q & 0x80) q ^= 0x09;
            const auto rotate = [](uint8_t value, int shift) {
                return static_cast<uint8_t>((value << shift) | (value >> (8 - shift)));
            };
            const uint8_t value =
                static_cast<uint8_t>(q ^ rotate(q, 1) ^ rotate(q, 2) ^ rotate(q, 3) ^ rotate(q, 4) ^ 0x63);
            forward[p] = value;
        } while (p != 1);
        // Zero has no inverse, so the loop never reaches it; its entry is the affine map's
        // constant alone.
        forward[0] = 0x63;
        for (size_t i = 0; i < 256; ++i) inverse[forward[i]] = static_cast<uint8_t>(i);
    }
};

// A local static is built at the first call, and the language makes that one construction hold
// even when several threads arrive together.
const SubstitutionTables& Tables() {
    static const SubstitutionTables tables;
    return tables;
}

// Multiplies by 2 in the cipher's field: a bit shifted out of the top is folded back with 0x1b, so
// 0x80 becomes 0x1b.
uint8_t Double(uint8_t value) {
    return static_cast<uint8_t>((value << 1) ^ ((value & 0x80) ? 0x1b : 0));
}

// Adds up, by xor, the doublings of a that b's bits select: for b = 3 the result is a ^ Double(a).
uint8_t Multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1) product ^= a;
        a = Double(a);
        b >>= 1;
    }
    return product;
}

using RoundKeys = std::array<uint8_t, BLOCK*(ROUNDS + 1)>;

RoundKeys ExpandKey(const Aes128Key& key) {
    const auto& sbox = Tables().forward;
    RoundKeys keys{};
    std::copy(key.begin(), key.end(), keys.begin());
    uint8_t roundConstant = 1;
    // Each new word is the word 16 bytes back xored with the word just before it. At the start of
    // every round key that preceding word is first rotated by one byte, substituted and given the
    // round constant, which runs 1, 2, 4 up to 0x80, then 0x1b and 0x36.
    for (size_t i = BLOCK; i < keys.size(); i += 4) {
        std::array<uint8_t, 4> word = {keys[i - 4], keys[i - 3], keys[i - 2], keys[i - 1]};
        if (i % BLOCK == 0) {
            word = {static_cast<uint8_t>(sbox[word[1]] ^ roundConstant), sbox[word[2]], sbox[word[3]],
                    sbox[word[0]]};
            roundConstant = Double(roundConstant);
        }
        for (size_t j = 0; j < 4; ++j) keys[i + j] = keys[i + j - BLOCK] ^ word[j];
    }
    return keys;
}

void AddRoundKey(Aes128Block& state, const RoundKeys& keys, size_t round) {
    for (size_t i = 0; i < BLOCK; ++i) state[i] ^= keys[round * BLOCK + i];
}

// The state is column-major: byte (row r, column c) is state[4 * c + r].
void ShiftRows(Aes128Block& state, bool inverse) {
    const Aes128Block before = state;
    for (size_t row = 1; row < 4; ++row) {
        for (size_t column = 0; column < 4; ++column) {
            // Row 1 of column 0 comes from column 1 when encrypting and from column 3 when
            // decrypting. The added 4 keeps the unsigned subtraction from wrapping below zero.
            const size_t from = inverse ? (column + 4 - row) % 4 : (column + row) % 4;
            state[4 * column + row] = before[4 * from + row];
        }
    }
}

void MixColumns(Aes128Block& state, bool inverse) {
    const std::array<uint8_t, 4> factors =
        inverse ? std::array<uint8_t, 4>{14, 11, 13, 9} : std::array<uint8_t, 4>{2, 3, 1, 1};
    for (size_t column = 0; column < 4; ++column) {
        const std::array<uint8_t, 4> in = {state[4 * column], state[4 * column + 1], state[4 * column + 2],
                                           state[4 * column + 3]};
        for (size_t row = 0; row < 4; ++row) {
            uint8_t value = 0;
            // The factors turn one place to the right with each row: row 0 uses 2, 3, 1, 1 and row
            // 1 uses 1, 2, 3, 1. All four results need the old column, hence the copy in in.
            for (size_t k = 0; k < 4; ++k) value ^= Multiply(in[k], factors[(k + 4 - row) % 4]);
            state[4 * column + row] = value;
        }
    }
}

void EncryptBlock(Aes128Block& state, const RoundKeys& keys) {
    const auto& sbox = Tables().forward;
    AddRoundKey(state, keys, 0);
    for (size_t round = 1; round <= ROUNDS; ++round) {
        for (uint8_t& byte : state) byte = sbox[byte];
        ShiftRows(state, false);
        // The last round leaves out the column mix, and DecryptBlock relies on that when it starts
        // without one.
        if (round != ROUNDS) MixColumns(state, false);
        AddRoundKey(state, keys, round);
    }
}

void DecryptBlock(Aes128Block& state, const RoundKeys& keys) {
    const auto& inverseSbox = Tables().inverse;
    AddRoundKey(state, keys, ROUNDS);
    // Runs from 9 down to 0. Each pass undoes the shift and substitution of round + 1, then the
    // key and the column mix of round itself; round 0 was a bare key addition, so nothing is mixed
    // there.
    for (size_t round = ROUNDS; round-- > 0;) {
        ShiftRows(state, true);
        for (uint8_t& byte : state) byte = inverseSbox[byte];
        AddRoundKey(state, keys, round);
        if (round != 0) MixColumns(state, true);
    }
}

Aes128Block BlockAt(std::string_view text, size_t offset) {
    Aes128Block block{};
    for (size_t i = 0; i < BLOCK; ++i) block[i] = static_cast<uint8_t>(text[offset + i]);
    return block;
}

}  // namespace

std::string Aes128CbcEncrypt(const Aes128Key& key, const Aes128Block& iv, std::string_view plain) {
    const RoundKeys keys = ExpandKey(key);
    // Always 1 to 16, never 0: 5 bytes of text get 11 more and 16 bytes get a whole extra block,
    // so the last byte tells the decrypter how much to cut.
    const size_t padding = BLOCK - plain.size() % BLOCK;
    std::string padded(plain);
    padded.append(padding, static_cast<char>(padding));
    std::string sealed(padded.size(), '\0');
    Aes128Block chain = iv;
    for (size_t offset = 0; offset < padded.size(); offset += BLOCK) {
        Aes128Block state = BlockAt(padded, offset);
        for (size_t i = 0; i < BLOCK; ++i) state[i] ^= chain[i];
        EncryptBlock(state, keys);
        for (size_t i = 0; i < BLOCK; ++i) sealed[offset + i] = static_cast<char>(state[i]);
        chain = state;
    }
    return sealed;
}

std::optional<std::string> Aes128CbcDecrypt(const Aes128Key& key, const Aes128Block& iv,
                                            std::string_view sealed) {
    if (sealed.empty() || sealed.size() % BLOCK != 0) return std::nullopt;
    const RoundKeys keys = ExpandKey(key);
    std::string plain(sealed.size(), '\0');
    Aes128Block chain = iv;
    for (size_t offset = 0; offset < sealed.size(); offset += BLOCK) {
        // DecryptBlock overwrites its state, while the next block must be xored with this
        // ciphertext, so it is kept apart.
        const Aes128Block cipherBlock = BlockAt(sealed, offset);
        Aes128Block state = cipherBlock;
        DecryptBlock(state, keys);
        for (size_t i = 0; i < BLOCK; ++i) plain[offset + i] = static_cast<char>(state[i] ^ chain[i]);
        chain = cipherBlock;
    }
    const auto padding = static_cast<uint8_t>(plain.back());
    // The size check above ensures a last byte exists and that at most 16 bytes are taken from a
    // text at least that long, so the subtraction below cannot wrap.
    if (padding == 0 || padding > BLOCK) return std::nullopt;
    for (size_t i = plain.size() - padding; i < plain.size(); ++i) {
        if (static_cast<uint8_t>(plain[i]) != padding) return std::nullopt;
    }
    plain.resize(plain.size() - padding);
    return plain;
}

}  // namespace engine
