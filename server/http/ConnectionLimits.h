#pragma once
// The caps on open connections: in all, and per client address (an IPv4 address, or the /64
// network of an IPv6 one, which one subscriber usually holds whole). A connection holds a
// `Place` for as long as it is open; past a cap `TryOpen` answers none and the front refuses
// the connection with a "try later" answer. Thread-safe.

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server::http {

class ConnectionLimits {
public:
    // 0: no cap.
    ConnectionLimits(std::size_t total, std::size_t perAddress);

    class Place {
    public:
        Place(ConnectionLimits& owner, std::string address);
        ~Place();
        Place(Place&& other) noexcept;
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;
        Place& operator=(Place&&) = delete;

    private:
        ConnectionLimits* owner_;
        std::string address_;
    };

    // `address` is the key of the client's address (`AddressKey`).
    std::optional<Place> TryOpen(const std::string& address);
    std::size_t Open() const;

    // The key that connections from one client share: 4 bytes for IPv4 (IPv4-mapped IPv6
    // included), the first 8 bytes of an IPv6 address.
    static std::string AddressKey(const unsigned char* bytes, std::size_t size);

private:
    void Release(const std::string& address);

    std::size_t totalCap_;
    std::size_t perAddressCap_;
    mutable std::mutex mutex_;
    std::size_t open_ = 0;
    std::unordered_map<std::string, std::size_t> byAddress_;
};

}  // namespace server::http
