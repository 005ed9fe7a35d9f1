/*
 * Wraps OpenSSL's EVP calls for MD5, two-key triple-DES and Base64 in functions on byte spans and
 * strings. Both cipher directions go through one helper. Bad input to decoding or decrypting comes
 * back as nullopt, while an algorithm OpenSSL does not offer throws.
 */
#include "engine/crypto/LegacyCrypto.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine::crypto {
namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// OpenSSL's default PKCS7 padding stays on: encrypting adds it, and decrypting checks and strips
// it in the final call. ECB takes no initialisation vector, hence the last null argument of the
// init call.
std::optional<Bytes> RunCipher(const Md5Digest& key, std::span<const std::uint8_t> input,
                               bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        throw std::runtime_error("triple-DES: out of memory");
    }
    // DES-EDE (two-key) sits in OpenSSL 3's default provider, unlike single DES.
    if (EVP_CipherInit_ex(context.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr,
                          encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("triple-DES: the cipher is not available in this OpenSSL");
    }
    // Padding adds 1 to 8 bytes, so one spare block is enough: 5 bytes become 8, and 8 become 16.
    // The buffer is cut to the real length at the end.
    Bytes output(input.size() + 8);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

}  // namespace

Md5Digest Md5(std::span<const std::uint8_t> data) {
    Md5Digest digest{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 ||
        size != digest.size()) {
        throw std::runtime_error("MD5 is not available in this OpenSSL");
    }
    return digest;
}

Md5Digest Md5(std::string_view text) {
    return Md5(AsBytes(text));
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
    // Four characters for each started group of three bytes: 5 bytes give 4 * (7 / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((data.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                        static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string Base64Encode(std::string_view text) {
    return Base64Encode(AsBytes(text));
}

// Checks the characters first, since EVP_DecodeBlock tolerates surrounding whitespace and does not
// report the padding. "TQ==" decodes to 3 bytes, less 2 for padding, leaving 1.
std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Padding only at the end, at most two.
            if (i + 2 < text.size()) {
                return std::nullopt;
            }
            ++padding;
        } else if (!alphabet || padding > 0) {
            return std::nullopt;
        }
    }
    Bytes out(text.size() / 4 * 3);
    const int written =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) < padding) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the padding's bytes as zeros.
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

Bytes DesEdeEcbEncrypt(const Md5Digest& key, std::span<const std::uint8_t> plain) {
    return *RunCipher(key, plain, true);
}

std::optional<Bytes> DesEdeEcbDecrypt(const Md5Digest& key, std::span<const std::uint8_t> cipher) {
    // Padding makes even an empty plain text one block of 8, so an empty cipher text cannot be
    // valid.
    if (cipher.empty() || cipher.size() % 8 != 0) {
        return std::nullopt;
    }
    return RunCipher(key, cipher, false);
}

}  // namespace engine::crypto
