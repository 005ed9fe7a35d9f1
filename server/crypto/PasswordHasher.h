#pragma once
// Argon2id password hashes (libsodium crypto_pwhash_str). The cost is a setting: the default is
// libsodium's "interactive" level (2 passes over 64 MiB, tens of milliseconds per hash), which
// is what an on-line sign-in can afford while making each guess of a stolen hash as dear; tests
// use the minimum. At most `parallel` hashes run at once, which bounds the memory a burst of
// sign-ins can take (64 MiB each at the default) and keeps threads free for other requests.
// Verification reads the cost from the stored string, so a cost change applies to new hashes
// and older ones still verify.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

namespace server::crypto {

struct PasswordCost {
    unsigned long long opsLimit = 0;  // 0: libsodium's interactive level
    std::size_t memLimit = 0;         // bytes; 0: libsodium's interactive level
    static PasswordCost Interactive();
    static PasswordCost Minimum();  // for tests only: fast and weak
};

class PasswordHasher {
public:
    explicit PasswordHasher(PasswordCost cost, std::size_t parallel = 4);

    std::string Hash(const std::string& password);
    bool Verify(const std::string& hash, const std::string& password);

private:
    class Slot;
    PasswordCost cost_;
    std::size_t free_;
    std::mutex mutex_;
    std::condition_variable released_;
};

}  // namespace server::crypto
