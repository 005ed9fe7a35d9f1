/*
 * Hashes and checks passwords with libsodium while limiting how many run at once. Hash and Verify
 * each hold a Slot for their whole run; it takes a place from the shared free_ count and gives it
 * back on destruction, even when an exception leaves the function.
 */
#include "server/crypto/PasswordHasher.h"

#include <sodium.h>

#include <stdexcept>

#include "server/crypto/Secrets.h"

namespace server::crypto {

PasswordCost PasswordCost::Interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

// Holds one of the hasher's parallel places for the length of a hash.
class PasswordHasher::Slot {
public:
    explicit Slot(PasswordHasher& owner) : owner_(owner) {
        std::unique_lock lock(owner_.mutex_);
        // The condition is tested again after each wake-up, so a spurious one cannot push the
        // count below zero.
        owner_.released_.wait(lock, [this] { return owner_.free_ > 0; });
        --owner_.free_;
    }
    ~Slot() {
        {
            std::lock_guard lock(owner_.mutex_);
            ++owner_.free_;
        }
        // Notified after the lock is released, so the woken thread can take the mutex at once.
        owner_.released_.notify_one();
    }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    PasswordHasher& owner_;
};

// Zero places would make each caller wait forever, so 0 becomes 1.
PasswordHasher::PasswordHasher(PasswordCost cost, std::size_t parallel)
    : cost_(cost), free_(parallel == 0 ? 1 : parallel) {
    EnsureSodium();
    auto interactive = PasswordCost::Interactive();
    if (cost_.opsLimit == 0) {
        cost_.opsLimit = interactive.opsLimit;
    }
    if (cost_.memLimit == 0) {
        cost_.memLimit = interactive.memLimit;
    }
}

std::string PasswordHasher::Hash(const std::string& password) {
    Slot slot(*this);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    // The string holds its own random salt, so hashing one password twice gives different results;
    // compare through Verify.
    return out;
}

bool PasswordHasher::Verify(const std::string& hash, const std::string& password) {
    // An empty hash matches no password and is answered without waiting for a place.
    if (hash.empty()) {
        return false;
    }
    Slot slot(*this);
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace server::crypto
