#pragma once
// Certificates for the TLS tests of our HTTP fronts.

#include <filesystem>

namespace server::test {

// A self-signed P-256 certificate for 127.0.0.1, valid a day, written as PEM files.
void WriteSelfSignedCertificate(const std::filesystem::path& cert,
                                const std::filesystem::path& key);

}  // namespace server::test
