// Cost of the text cipher on a 4 KB text, split into its parts: the PBKDF2
// key derivation, our Rijndael-256 CBC alone, and OpenSSL's AES-256-CBC on
// the same bytes as a yardstick.

#include "platform/crypto/Cbc.h"
#include "platform/crypto/Cipher.h"
#include "platform/crypto/KeyDerivation.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <array>
#include <string>

namespace {

// Input size of the text benchmarks and the byte count behind their throughput. It is a multiple
// of the 16-byte AES block, so PKCS#7 adds a whole block: 4096 bytes become 4112.
constexpr size_t kTextBytes = 4096;
constexpr std::string_view kPassword = "benchmark password";

// Built on the first call and kept until exit, so views into it stay valid and later calls cost no
// copying.
const std::string& Text() {
    static const std::string text = [] {
        std::string t;
        // The sentence has 45 characters, so 91 copies give 4095, one short; the 92nd makes 4140
        // and the resize cuts it to 4096.
        while (t.size() < kTextBytes)
            t += "Squadron 3, hold formation at angels twelve. ";
        t.resize(kTextBytes);
        return t;
    }();
    return text;
}

// A view of the static string's own bytes, not a copy.
std::span<const uint8_t> TextBytes() {
    return {reinterpret_cast<const uint8_t*>(Text().data()), Text().size()};
}

// The elements not listed are zero. Both ciphers get this same key; of the 32-byte IV below,
// AES-CBC reads only the first 16 bytes.
constexpr std::array<uint8_t, 32> kKey{9, 8, 7, 6, 5, 4, 3, 2, 1};
constexpr std::array<uint8_t, 32> kIv{1, 2, 3, 4, 5, 6, 7, 8, 9};

// Takes the password rather than a key, so the figure covers the whole path and can be set against
// the partial benchmarks below.
void BM_CryptoCipherEncrypt4K(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Cipher::Encrypt(Text(), kPassword));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(BM_CryptoCipherEncrypt4K);

void BM_CryptoCipherDecrypt4K(benchmark::State& state) {
    // Encrypted once before the loop, which keeps this cost out of the decrypt figure.
    const std::string cipherText = platform::Cipher::Encrypt(Text(), kPassword);
    for (auto _ : state) {
        platform::CipherResult result = platform::Cipher::Decrypt(cipherText, kPassword);
        // A failed decrypt marks the run as an error, so its time is not reported as a valid
        // result.
        if (!result) state.SkipWithError("decrypt failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(BM_CryptoCipherDecrypt4K);

// Reports time only, since the cost does not depend on the text. SHA-1 yields 20 bytes, so a
// 32-byte key takes two PBKDF2 blocks, each with the full iteration count.
void BM_CryptoPbkdf2Sha1x1000(benchmark::State& state) {
    const std::array<uint8_t, 32> salt{5};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            platform::Pbkdf2HmacSha1(kPassword, salt, platform::Cipher::kIterations, 32));
}
BENCHMARK(BM_CryptoPbkdf2Sha1x1000);

void BM_CryptoRijndael256CbcEncrypt4K(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::EncryptCbc(kKey, kIv, TextBytes()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(BM_CryptoRijndael256CbcEncrypt4K);

void BM_CryptoRijndael256CbcDecrypt4K(benchmark::State& state) {
    const platform::Bytes cipherText = platform::EncryptCbc(kKey, kIv, TextBytes());
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::DecryptCbc(kKey, kIv, cipherText));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}
BENCHMARK(BM_CryptoRijndael256CbcDecrypt4K);

// OpenSSL's AES-256-CBC with PKCS#7 through EVP, context set up each time as our CBC does.
void OpenSslAes256Cbc(benchmark::State& state, bool encrypt) {
    std::vector<uint8_t> input(TextBytes().begin(), TextBytes().end());
    // Decryption sets the size: OpenSSL asks for room for the input plus one block, 4112 + 16 =
    // 4128, which is 4096 + 32.
    std::vector<uint8_t> output(kTextBytes + 32);
    if (!encrypt) {
        int n = 0, tail = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, kKey.data(), kIv.data());
        EVP_EncryptUpdate(ctx, output.data(), &n, input.data(), static_cast<int>(input.size()));
        EVP_EncryptFinal_ex(ctx, output.data() + n, &tail);
        EVP_CIPHER_CTX_free(ctx);
        // Update writes n = 4096 bytes and Final adds a tail of 16, so the decrypt input becomes
        // 4112 bytes.
        input.assign(output.begin(), output.begin() + n + tail);
    }
    for (auto _ : state) {
        int n = 0, tail = 0;
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        bool ok;
        if (encrypt) {
            // The chain stops at the first failing call. Final writes at offset n, directly behind
            // what Update produced.
            ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, kKey.data(), kIv.data()) == 1 &&
                 EVP_EncryptUpdate(ctx, output.data(), &n, input.data(), static_cast<int>(input.size())) ==
                     1 &&
                 EVP_EncryptFinal_ex(ctx, output.data() + n, &tail) == 1;
        } else {
            // Update holds back the last block because it may be padding, so n is 4096; Final
            // checks that padding and adds nothing here.
            ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, kKey.data(), kIv.data()) == 1 &&
                 EVP_DecryptUpdate(ctx, output.data(), &n, input.data(), static_cast<int>(input.size())) ==
                     1 &&
                 EVP_DecryptFinal_ex(ctx, output.data() + n, &tail) == 1;
        }
        EVP_CIPHER_CTX_free(ctx);
        if (!ok) state.SkipWithError("OpenSSL failed");
        // Exposing the buffer and clobbering memory keeps the compiler from dropping the writes.
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    // Counts plaintext bytes in both directions, although decryption reads 4112, so the two rates
    // compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextBytes));
}

void BM_CryptoOpenSslAes256CbcEncrypt4K(benchmark::State& state) {
    OpenSslAes256Cbc(state, true);
}
BENCHMARK(BM_CryptoOpenSslAes256CbcEncrypt4K);

void BM_CryptoOpenSslAes256CbcDecrypt4K(benchmark::State& state) {
    OpenSslAes256Cbc(state, false);
}
BENCHMARK(BM_CryptoOpenSslAes256CbcDecrypt4K);

} // namespace

// The bench executable has no main of its own yet; this one serves every bench/*.cpp.
