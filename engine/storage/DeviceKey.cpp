/*
 * Loads or creates a 32-byte key file and uses the key to seal and open byte strings. LoadOrCreate
 * is the way to obtain a first key: it starts libsodium, has CreateKeyFile make a missing file,
 * then reads and checks whatever file is in place. Seal puts a fresh nonce in front of its output,
 * and Open reads it back from there, so a sealed string needs only the key and the same associated
 * data to be opened.
 */
#include "engine/storage/DeviceKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {

constexpr std::size_t NONCE_SIZE = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TAG_SIZE = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(DeviceKey::SIZE == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

// Takes the error code as an argument so that a caller can save errno before cleanup calls change
// it.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, int code) {
    throw std::runtime_error("device key file '" + file.string() + "': " + what + ": " +
                             std::generic_category().message(code));
}

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        // A failed open's negative result is left alone, so callers can wrap first and check
        // afterwards.
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Carries on after short writes: if 20 of 32 bytes go out, the next call starts at byte 20 with 12
// left. An interrupted call is simply repeated.
bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes a fresh key to a private temporary file, makes it durable, then links it into place:
// a crash leaves either no key file or a whole one, and a key file made meanwhile by another
// process wins.
void CreateKeyFile(const std::filesystem::path& file) {
    std::array<unsigned char, DeviceKey::SIZE> key{};
    randombytes_buf(key.data(), key.size());
    std::filesystem::path temporary = file;
    temporary += ".new-" + std::to_string(randombytes_random());
    {
        // O_EXCL refuses an existing name, so two processes that draw the same suffix cannot write
        // into one file.
        FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            sodium_memzero(key.data(), key.size());
            Fail(file, "cannot create", errno);
        }
        // The contents are synced before the link below gives them the final name; otherwise a
        // power loss could leave that name on an incomplete file.
        bool written = WriteAll(fd.get(), key.data(), key.size()) && ::fsync(fd.get()) == 0;
        int code = errno;
        sodium_memzero(key.data(), key.size());
        if (!written) {
            ::unlink(temporary.c_str());
            Fail(file, "cannot write", code);
        }
    }
    // link fails with EEXIST where rename would replace the other process's key. The temporary
    // name is dropped in either case.
    int linked = ::link(temporary.c_str(), file.c_str());
    int code = errno;
    ::unlink(temporary.c_str());
    if (linked != 0 && code != EEXIST) {
        Fail(file, "cannot create", code);
    }
    // Syncing the folder makes the new name durable. This is best effort: a failure here is not
    // reported.
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    FileDescriptor folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0) {
        ::fsync(folderFd.get());
    }
}

}  // namespace

DeviceKey DeviceKey::LoadOrCreate(const std::filesystem::path& file) {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium cannot be initialised");
    }
    int opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing file leads to a new key; other errors, such as denied permission, are
    // reported below. The second open reads whichever process's file won.
    if (opened < 0 && errno == ENOENT) {
        CreateKeyFile(file);
        opened = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    FileDescriptor fd(opened);
    if (fd.get() < 0) {
        Fail(file, "cannot open", errno);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        Fail(file, "cannot read", errno);
    }
    // A file of 31 or 33 bytes is refused rather than replaced, because a new key could not open
    // values sealed under the old one.
    if (!S_ISREG(status.st_mode) || status.st_size != static_cast<off_t>(SIZE)) {
        throw std::runtime_error("device key file '" + file.string() + "' does not hold a " +
                                 std::to_string(SIZE) + "-byte key");
    }
    DeviceKey key;
    std::size_t got = 0;
    while (got < SIZE) {
        ssize_t n = ::read(fd.get(), key.key_.data() + got, SIZE - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file sets no errno, so a file that shrank after the size check is reported as
        // EIO. The destructor wipes the part already read.
        if (n <= 0) {
            Fail(file, "cannot read", n < 0 ? errno : EIO);
        }
        got += static_cast<std::size_t>(n);
    }
    return key;
}

// An array cannot be handed over like a pointer, so the bytes are copied and the source wiped.
DeviceKey::DeviceKey(DeviceKey&& other) noexcept : key_(other.key_) {
    sodium_memzero(other.key_.data(), other.key_.size());
}

DeviceKey& DeviceKey::operator=(DeviceKey&& other) noexcept {
    // Without this test a self-move would wipe the key.
    if (this != &other) {
        key_ = other.key_;
        sodium_memzero(other.key_.data(), other.key_.size());
    }
    return *this;
}

DeviceKey::~DeviceKey() {
    sodium_memzero(key_.data(), key_.size());
}

std::string DeviceKey::Seal(std::string_view plaintext, std::string_view associatedData) const {
    // Layout is nonce, ciphertext, tag: 5 bytes of plaintext give 24 + 5 + 16 = 45.
    std::string sealed(NONCE_SIZE + plaintext.size() + TAG_SIZE, '\0');
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(out, NONCE_SIZE);
    unsigned long long cipherSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + NONCE_SIZE, &cipherSize, reinterpret_cast<const unsigned char*>(plaintext.data()),
        plaintext.size(), reinterpret_cast<const unsigned char*>(associatedData.data()),
        associatedData.size(), nullptr, out, key_.data());
    sealed.resize(NONCE_SIZE + static_cast<std::size_t>(cipherSize));
    return sealed;
}

std::optional<std::string> DeviceKey::Open(std::string_view sealed,
                                           std::string_view associatedData) const {
    // Also keeps the subtraction below from wrapping around. Exactly 40 bytes is valid and opens
    // to an empty string.
    if (sealed.size() < NONCE_SIZE + TAG_SIZE) {
        return std::nullopt;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
    std::string plaintext(sealed.size() - NONCE_SIZE - TAG_SIZE, '\0');
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plaintext.data()), &plainSize, nullptr,
            in + NONCE_SIZE, sealed.size() - NONCE_SIZE,
            reinterpret_cast<const unsigned char*>(associatedData.data()), associatedData.size(),
            in, key_.data()) != 0) {
        return std::nullopt;
    }
    plaintext.resize(static_cast<std::size_t>(plainSize));
    return plaintext;
}

}  // namespace engine
