#pragma once
// Random secrets and one-way hashes of the backend service, on libsodium. Session tickets,
// recovery tokens and redemption codes come from the system's secure random source; what the
// database keeps of a ticket or token is its hash, so a copy of the database signs nobody in.

#include <cstddef>
#include <string>
#include <string_view>

namespace server::crypto {

// Initialises libsodium once; every function below calls it. Throws when it cannot.
void EnsureSodium();

// `bytes` random bytes as lower-case hex (a session ticket is 32 bytes: 64 characters).
std::string RandomHex(std::size_t bytes);

// `length` characters drawn uniformly from an alphabet without look-alikes (no 0/O, 1/I/L):
// 31 symbols, about 4.95 bits each.
std::string RandomCode(std::size_t length);

// BLAKE2b-256 of the text, hex: the stored form of tickets and tokens.
std::string HashSecret(std::string_view secret);

std::string Base64UrlEncode(std::string_view bytes);
// False on text that is not unpadded base64url.
bool Base64UrlDecode(std::string_view text, std::string& bytes);

}  // namespace server::crypto
