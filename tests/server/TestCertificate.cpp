/*
 * Builds a P-256 key and a certificate signed with that same key, then writes both as PEM files a
 * TLS server can load. The ASSERT macros return from this function only, so a caller that must
 * stop on failure has to check for it.
 */
#include "tests/server/TestCertificate.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace server::test {

void WriteSelfSignedCertificate(const std::filesystem::path& cert,
                                const std::filesystem::path& key) {
    EVP_PKEY* pkey = EVP_EC_gen("P-256");
    ASSERT_NE(pkey, nullptr);
    X509* x509 = X509_new();
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509), 0);
    X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 60 * 60);
    X509_set_pubkey(x509, pkey);
    X509_NAME* name = X509_get_subject_name(x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x509, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, x509, x509, nullptr, nullptr, 0);
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    // X509_add_ext stores a copy, so san is still ours to free.
    X509_add_ext(x509, san, -1);
    X509_EXTENSION_free(san);
    // Signed last, because the signature covers the fields and extensions set above.
    ASSERT_GT(X509_sign(x509, pkey, EVP_sha256()), 0);
    FILE* certFile = std::fopen(cert.c_str(), "w");
    FILE* keyFile = std::fopen(key.c_str(), "w");
    ASSERT_TRUE(certFile && keyFile);
    PEM_write_X509(certFile, x509);
    PEM_write_PrivateKey(keyFile, pkey, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(certFile);
    std::fclose(keyFile);
    X509_free(x509);
    EVP_PKEY_free(pkey);
}

}  // namespace server::test
