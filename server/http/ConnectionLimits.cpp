/*
 * Counts open connections in total and per address key under one mutex. TryOpen takes a slot and
 * returns it as a movable Place, whose destructor gives it back through Release, so the limits
 * object must outlive its places.
 */
#include "server/http/ConnectionLimits.h"

#include <cstring>
#include <utility>

namespace server::http {

ConnectionLimits::ConnectionLimits(std::size_t total, std::size_t perAddress)
    : totalCap_(total), perAddressCap_(perAddress) {}

ConnectionLimits::Place::Place(ConnectionLimits& owner, std::string address)
    : owner_(&owner), address_(std::move(address)) {}

// The source loses its owner, so a slot is released once however often its Place is moved.
ConnectionLimits::Place::Place(Place&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)), address_(std::move(other.address_)) {}

ConnectionLimits::Place::~Place() {
    if (owner_ != nullptr) {
        owner_->Release(address_);
    }
}

std::optional<ConnectionLimits::Place> ConnectionLimits::TryOpen(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (totalCap_ > 0 && open_ >= totalCap_) {
        return std::nullopt;
    }
    std::size_t& count = byAddress_[address];
    if (perAddressCap_ > 0 && count >= perAddressCap_) {
        if (count == 0) {
            byAddress_.erase(address);
        }
        return std::nullopt;
    }
    ++count;
    ++open_;
    // The temporary Place dies while the mutex is still held; its owner is null by then, so it
    // does not call Release and deadlock.
    return Place(*this, address);
}

void ConnectionLimits::Release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --open_;
    auto found = byAddress_.find(address);
    // Erasing at zero keeps the map from growing with every address ever seen.
    if (found != byAddress_.end() && --found->second == 0) {
        byAddress_.erase(found);
    }
}

std::size_t ConnectionLimits::Open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

std::string ConnectionLimits::AddressKey(const unsigned char* bytes, std::size_t size) {
    static const unsigned char MAPPED_PREFIX[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    const char* text = reinterpret_cast<const char*>(bytes);
    if (size == 16 && std::memcmp(bytes, MAPPED_PREFIX, sizeof MAPPED_PREFIX) == 0) {
        return std::string(text + 12, 4);
    }
    // The first 8 bytes are the /64 network, so changing the lower half of an address gains no
    // extra slots.
    if (size == 16) {
        return std::string(text, 8);
    }
    return std::string(text, size);
}

}  // namespace server::http
